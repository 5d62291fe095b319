#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and (with "assetgen") the asset generator need.
# Installs only what is missing; uses sudo when not root.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
          libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
          libgl-dev libglu1-mesa-dev libgl1-mesa-dri zlib1g-dev
          libgtest-dev xvfb xauth xdotool x11-apps imagemagick)
if [ "${1:-}" = "assetgen" ]; then
  packages+=(libfreetype-dev fonts-dejavu-core libpng-dev libvorbis-dev sox)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
