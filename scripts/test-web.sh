#!/usr/bin/env bash
# The browser build tested in a real browser: builds it (scripts/web.sh), installs playwright-core
# from npm into web/test (the lockfile's version; no browser is downloaded, Debian's chromium is
# used), and plays it there, against the desktop binary of build/ for the same-run comparison.
#   scripts/test-web.sh        (the CI's web stage)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" = 0 ]; then
  missing=()
  command -v chromium >/dev/null || missing+=(chromium)
  command -v npm >/dev/null || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] || DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
fi
scripts/web.sh build-web/site
if [ ! -x build/updraft ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(( $(nproc) < 4 ? $(nproc) : 4 ))" --target updraft
fi
(cd web/test && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
(cd web/test && UPDRAFT_WEB_SHOTS="$PWD/../../build-web/shots" npm test)
