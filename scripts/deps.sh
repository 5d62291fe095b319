#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and (with "assetgen") the asset generator need;
# "fuzz" adds clang with libFuzzer and the symbolizer for the fuzz targets (fuzz/run.sh); "web"
# the browser build's compiler, a browser, npm and the browser test's one npm package, locked in
# web/package-lock.json (web.sh, web/test.sh).
# Installs only what is missing; uses sudo when not root.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
          libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
          libgl-dev libglu1-mesa-dev libgl1-mesa-dri zlib1g-dev
          libgtest-dev xvfb xauth xdotool x11-apps imagemagick
          libboost-dev  # Boost.Beast and Asio: the relay server (relay/)
          dpkg-dev file)  # dpkg-dev and file: the Debian package (scripts/package.sh)
for extra in "$@"; do
  case "$extra" in
    assetgen) packages+=(libfreetype-dev fonts-dejavu-core libpng-dev libvorbis-dev sox) ;;
    fuzz) packages+=(clang libclang-rt-14-dev llvm-14) ;;
    # The browser build: the compiler (its JavaScript optimiser needs acorn), the browser its
    # test drives, and npm for that test's one package (web/package-lock.json).
    web) packages+=(emscripten node-acorn chromium)
         command -v npm >/dev/null || packages+=(npm) ;;
    *) echo "deps.sh: unknown extra '$extra' (assetgen, fuzz, web)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test drives the system's Chromium through puppeteer-core (never a downloaded browser).
web=$(cd "$(dirname "$0")/../web" && pwd)
if [[ " $* " == *" web "* && ! -d "$web/node_modules/puppeteer-core" ]]; then
  echo "Installing the browser test's npm package (web/package-lock.json)"
  (cd "$web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
