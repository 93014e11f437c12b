#!/usr/bin/env bash
# Builds the libraries the web version links (SDL2, Box2D, pixman, cairo, freetype, SDL2_ttf,
# SDL2_mixer) to wasm static libraries from Debian's own source packages, once, into a cache
# directory outside the checkout keyed by the emscripten version, the source package versions and
# this recipe. Prints the installed prefix on its last line. A prefix already built is reused.
#   scripts/web-deps.sh            (needs emscripten, dpkg-dev and a deb-src line: see web.sh)
# UPDRAFT_WEB_CACHE overrides the cache root (default ${XDG_CACHE_HOME:-~/.cache}/updraft-web).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${UPDRAFT_WEB_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
packages=(libsdl2 box2d pixman cairo freetype libsdl2-ttf libsdl2-mixer)

versions=$(emcc --version | sed -n 1p)
for p in "${packages[@]}"; do
  v=$(apt-cache showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
  [ -n "$v" ] || { echo "web-deps: no source package '$p' (is there a deb-src line? see scripts/web.sh)" >&2; exit 1; }
  versions+=" $p=$v"
done
# Raise recipe when a build option below changes, so that a new prefix is built.
recipe=1
key=$(echo "$versions recipe=$recipe" | sha256sum | cut -c1-16)
root=${UPDRAFT_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/updraft-web}
top=$root/$key
prefix=$top/prefix
if [ -f "$top/done" ]; then echo "$prefix"; exit 0; fi

mkdir -p "$top/src" "$prefix" "$top/em-cache"
log=$top/build.log
echo "web-deps: building ${packages[*]} into $top (log $log)" >&2
echo "$versions" > "$top/versions"

# Debian's emscripten keeps its cache read-only and frozen; the ports and libraries built below
# need a writable copy ("0" still counts as frozen: the variable must be empty).
if [ ! -f "$top/em-cache/.copied" ]; then
  cp -a /usr/share/emscripten/cache/. "$top/em-cache/"
  touch "$top/em-cache/.copied"
fi
export EM_CACHE=$top/em-cache EM_FROZEN_CACHE= NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
flags="-O2"

source_dir() { # the unpacked directory of source package $1, fetched with apt-get source once
  local dir
  dir=$(find "$top/src/$1" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | sed -n 1p)
  if [ -z "$dir" ]; then
    mkdir -p "$top/src/$1"
    (cd "$top/src/$1" && apt-get source -q "$1" >>"$log" 2>&1) || { echo "web-deps: apt-get source $1 failed (see $log)" >&2; exit 1; }
    dir=$(find "$top/src/$1" -mindepth 1 -maxdepth 1 -type d | sed -n 1p)
  fi
  echo "$dir"
}

cmake_package() { # $1 package, then cmake options
  local name=$1; shift
  exec {lock}>"$top/lock.$name"; flock "$lock"
  [ -f "$top/stamp.$name" ] && return 0
  local dir; dir=$(source_dir "$name")
  echo "web-deps: $name" >&2
  {
    emcmake cmake -S "$dir" -B "$top/build/$name" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@"
    cmake --build "$top/build/$name" -j"$jobs"
    cmake --install "$top/build/$name"
  } >>"$log" 2>&1 || { echo "web-deps: $name failed (see $log)" >&2; exit 1; }
  touch "$top/stamp.$name"
}

configure_package() { # $1 package, then configure options (built in its source tree)
  local name=$1; shift
  exec {lock}>"$top/lock.$name"; flock "$lock"
  [ -f "$top/stamp.$name" ] && return 0
  local dir; dir=$(source_dir "$name")
  echo "web-deps: $name" >&2
  (
    cd "$dir"
    # Older config.sub files do not know the wasm target; pixman's does.
    [ "$name" != pixman ] && [ -f "$top/src/pixman.config.sub" ] && cp "$top/src/pixman.config.sub" build/config.sub 2>/dev/null || true
    # Debian's patches leave configure.ac newer than the generated files, which make would then
    # regenerate with an automake the machine may not have: the generated files are made newer.
    if [ -f aclocal.m4 ]; then touch aclocal.m4; sleep 1; touch configure; find . -name Makefile.in -exec touch {} +; fi
    [ -f config.h.in ] && touch config.h.in
    emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten --disable-shared --enable-static \
      CFLAGS="$flags" "$@"
    # The libraries alone: their test programs want threads the wasm build leaves out.
    case $name in
      pixman) emmake make -C pixman -j"$jobs" install && emmake make install-pkgconfigDATA ;;
      cairo) emmake make -C src -j"$jobs" install ;;
      *) emmake make -j"$jobs" install ;;
    esac
  ) >>"$log" 2>&1 || { echo "web-deps: $name failed (see $log)" >&2; exit 1; }
  touch "$top/stamp.$name"
}

# SDL2's configure steps take minutes of one core each: the libraries that do not need it build
# beside it, and the two that do after it.
libraries() {
  cmake_package box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  cmake_package freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cp "$(source_dir pixman)/config.sub" "$top/src/pixman.config.sub"
  configure_package pixman --disable-openmp --disable-gtk --disable-libpng --disable-arm-simd \
    --disable-arm-neon --disable-arm-iwmmxt --disable-mips-dspr2 --disable-vmx --disable-loongson-mmi \
    --disable-mmx --disable-sse2 --disable-ssse3
  # Cairo: the image surface only (no PNG, fonts, X or GL); its configure cannot run a wasm test
  # program for the float layout, so it is told.
  configure_package cairo ax_cv_c_float_words_bigendian=no \
    pixman_CFLAGS="-I$prefix/include/pixman-1" pixman_LIBS="-L$prefix/lib -lpixman-1" \
    --disable-xlib --disable-xcb --disable-xlib-xrender --disable-png --disable-ft --disable-fc \
    --disable-svg --disable-pdf --disable-ps --disable-script --disable-interpreter --disable-gobject \
    --disable-trace --disable-valgrind --disable-full-testing --disable-glesv2 --disable-gl --disable-egl \
    --disable-glx --disable-wgl --disable-quartz --disable-win32 --disable-directfb --disable-tee \
    --disable-xml --disable-symbol-lookup --enable-pthread=no CFLAGS="$flags -DCAIRO_NO_MUTEX=1"
}
( cmake_package libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF ) &
sdl=$!
libraries
wait "$sdl" || exit 1
cmake_package libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_INSTALL=ON
cmake_package libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_INSTALL=ON

rm -rf "$top/build" "$top/src"
touch "$top/done"
echo "$prefix"
