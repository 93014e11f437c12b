#!/usr/bin/env bash
# The browser version: builds it, or serves it.
#   scripts/web.sh [OUT_DIR]       builds into OUT_DIR (default build-web/site): index.html and the
#                                  files it loads, for any static file server
#   scripts/web.sh serve [PORT]    serves build-web/site (built first when missing) on 127.0.0.1
# From Debian packages only: emscripten, and the source packages of the libraries (fetched with
# apt-get source and built once into a cache outside the checkout, scripts/web-deps.sh). Installs
# what is missing when run as root (a deb-src line under /etc/apt/sources.list.d/ included).
# ccache, when present, sits in front of em++ for the game's own sources.
# The designers' data packed into the site is first checked by the desktop game itself
# (scripts/web-check-data.sh: its start-up check, every template and screen built once, run
# headless on exactly those files, by build/updraft, configured and brought up to date for it);
# data it refuses builds no site, and the page does not check it again.
# UPDRAFT_JOBS (or UPDRAFT_WEB_JOBS) caps the parallel jobs (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

install_tools() {
  local missing=()
  command -v emcc >/dev/null || missing+=(emscripten)
  command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
  command -v cmake >/dev/null || missing+=(cmake)
  command -v make >/dev/null || missing+=(make)
  [ -d /usr/include/nlohmann ] || missing+=(nlohmann-json3-dev)
  [ -f /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] || missing+=(fonts-dejavu-core)
  local need_src=0
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version' || need_src=1
  if [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ]; then return 0; fi
  if [ "$(id -u)" != 0 ]; then
    echo "web.sh: needs ${missing[*]:-} $([ $need_src = 1 ] && echo 'and a deb-src line for apt-get source'); run as root once" >&2
    exit 1
  fi
  if [ $need_src -eq 1 ]; then
    cat > /etc/apt/sources.list.d/updraft-deb-src.sources <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  apt-get update -q
  [ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# The desktop game that checks the data (scripts/web-check-data.sh), brought up to date in build/.
build_checker() {
  local jobs=$1
  if [ ! -f build/CMakeCache.txt ]; then
    scripts/install-deps.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUPDRAFT_TESTS=OFF -DUPDRAFT_BENCH=OFF >/dev/null
  fi
  cmake --build build -j"$jobs" --target updraft >/dev/null
}

build() {
  local out=${1:-build-web/site}
  local jobs=${UPDRAFT_WEB_JOBS:-${UPDRAFT_JOBS:-4}}
  install_tools
  local prefix
  prefix=$(scripts/web-deps.sh | tail -1)
  local cache=${UPDRAFT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/updraft-web}
  export EM_CACHE=$(dirname "$prefix")/em-cache EM_FROZEN_CACHE= NODE_PATH=/usr/share/nodejs
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
  fi
  emcmake cmake -S web -B build-web/obj -DCMAKE_BUILD_TYPE=Release -DUPDRAFT_WEB_PREFIX="$prefix" "${launcher[@]}" >/dev/null
  cmake --build build-web/obj -j"$jobs" --target updraft_web_data
  build_checker "$jobs"
  scripts/web-check-data.sh build-web/obj/data build/updraft || { echo "web.sh: no site built" >&2; exit 1; }
  cmake --build build-web/obj -j"$jobs"
  mkdir -p "$out"
  cp build-web/obj/updraft.js build-web/obj/updraft.wasm build-web/obj/updraft.data "$out"/
  cp -r web/page/. "$out"/
  # The service worker's cache is named after what it caches, so a new build replaces the old one.
  local version
  version=$(cat "$out"/updraft.js "$out"/updraft.wasm "$out"/updraft.data "$out"/index.html | sha256sum | cut -c1-12)
  sed -i "s/@BUILD@/$version/" "$out"/sw.js
  echo "web.sh: built $out (cache $cache)"
}

serve() {
  local port=${1:-8080}
  [ -f build-web/site/index.html ] || build build-web/site
  echo "web.sh: serving http://127.0.0.1:$port/"
  cd build-web/site
  exec python3 -m http.server "$port" --bind 127.0.0.1
}

if [ "${1:-}" = serve ]; then
  serve "${2:-}"
else
  build "${1:-}"
fi
