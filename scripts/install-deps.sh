#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Updraft need, skipping what is
# already there. Safe to run again. Needs root (or sudo) only when something is missing.
set -euo pipefail

packages=(
  build-essential clang-14 cmake pkg-config ccache libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libcairo2-dev libbox2d-dev libasio-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfontconfig-dev fonts-dejavu-core xvfb
  file desktop-file-utils appstream
  xdotool x11-utils libx11-dev openbox
  mono-mcs mono-runtime
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
