#!/usr/bin/env bash
# The Debian package as a player gets it: builds it with CPack in build-package/ (optimised, with
# debug information that the package strips, so that the compiler cache of the test build serves), installs it with dpkg (apt-get pulls in what it depends on), then, from another
# directory and with the build tree out of reach, runs the installed programs, plays a headless
# level with the pilot, validates the desktop entry and the AppStream metadata, and removes the
# package again. Needs root or sudo. Usage: scripts/test-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-build-package}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
if dpkg-query -W -f='${Status}' updraft 2>/dev/null | grep -q "install ok installed"; then
  echo "test-package: an updraft package is installed already; remove it first (apt-get remove updraft)"
  exit 1
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUPDRAFT_TESTS=OFF -DUPDRAFT_BENCH=OFF > /dev/null
cmake --build "$build" -j"${JOBS:-4}" --target updraft updraft-save updraft-testserver updraft_icons
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls -t "$build"/updraft_*.deb | head -n 1)

# Only a copy of the package goes on, and the build that made it is moved out of the way.
work=$(mktemp -d)
hidden="$root/.test-package-hidden-$$"
installed=0
cleanup() {
  if [ "$installed" -eq 1 ]; then "${sudo_cmd[@]}" dpkg --purge updraft > /dev/null || true; fi
  if [ -d "$hidden" ]; then mv "$hidden" "$root/$build"; fi
  rm -rf "$work"
}
trap cleanup EXIT
cp "$deb" "$work/"
mv "$root/$build" "$hidden"
echo "test-package: package $(basename "$deb"), $(du -k "$work/$(basename "$deb")" | cut -f1) KB"
dpkg-deb --info "$work/$(basename "$deb")" | grep -E '^ (Package|Version|Depends|Installed-Size):'

export DEBIAN_FRONTEND=noninteractive
installed=1
if ! "${sudo_cmd[@]}" dpkg -i "$work/$(basename "$deb")" > "$work/dpkg.log" 2>&1; then
  "${sudo_cmd[@]}" apt-get install -f -y -qq --no-install-recommends > "$work/apt.log" 2>&1 || {
    cat "$work/dpkg.log" "$work/apt.log"; exit 1; }
fi
dpkg-query -W -f='${Status}\n' updraft | grep -q "install ok installed" || { echo "not installed"; cat "$work/dpkg.log"; exit 1; }

cd "$work"
fail() { echo "test-package: $1"; exit 1; }
[ "$(command -v updraft)" = /usr/bin/updraft ] || fail "updraft is not /usr/bin/updraft"
updraft --version | grep -Eq '^updraft [0-9]+\.[0-9]+\.[0-9]+' || fail "updraft --version: $(updraft --version)"
updraft-save --version | grep -Eq '^updraft-save [0-9]+\.[0-9]+\.[0-9]+' || fail "updraft-save --version"
updraft-testserver --version | grep -Eq '^updraft-testserver [0-9]' || fail "updraft-testserver --version"
player=$(mktemp -d)
timeout 300 updraft --headless --autoplay --data-dir "$player" --dump "$work/dump.json" 2> "$work/run.txt" || {
  cat "$work/run.txt"; fail "the headless level did not run"; }
grep -Eq '"isLevelComplete": *true|"isGameOver": *true' "$work/dump.json" || fail "the pilot's level did not end"
rm -rf "$player"

desktop-file-validate /usr/share/applications/org.updraft.Updraft.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net /usr/share/metainfo/org.updraft.Updraft.metainfo.xml || fail "appstreamcli validate"
for side in 16 24 32 48 64 128 256 512; do
  [ -s "/usr/share/icons/hicolor/${side}x${side}/apps/org.updraft.Updraft.png" ] || fail "no ${side} px icon"
done
[ -s /usr/share/icons/hicolor/scalable/apps/org.updraft.Updraft.svg ] || fail "no SVG icon"
man -l /usr/share/man/man6/updraft.6* > /dev/null 2>&1 || [ -s /usr/share/man/man6/updraft.6 ] || fail "no manual page"
[ -s /usr/share/doc/updraft/copyright ] || fail "no copyright file"

echo "test-package: installed files:"
dpkg-query -L updraft | while read -r f; do [ -f "$f" ] && du -b "$f"; done | sort -k2 | awk '{printf "  %9d  %s\n", $1, $2}'

"${sudo_cmd[@]}" dpkg --purge updraft > /dev/null
installed=0
[ ! -e /usr/bin/updraft ] && [ ! -e /usr/share/updraft ] || fail "files left after removal"
echo "test-package: the package installs, runs and removes cleanly"
