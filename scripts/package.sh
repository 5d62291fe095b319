#!/usr/bin/env bash
# Builds the Debian package of the game: a release build for /usr in build-package/ with Debian's
# hardening flags, packed by CPack. As Debian's policy asks of games, the program goes to
# /usr/games (the data stay in /usr/share/zapra). Prints the package's path on the last line.
#   scripts/package.sh        (ZAPRA_PACKAGE_BUILD=<folder> builds elsewhere)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build=${ZAPRA_PACKAGE_BUILD:-$root/build-package}

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
generator=(-G "Unix Makefiles")
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
  -DZAPRA_TESTS=OFF -DZAPRA_SANITIZE=OFF -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" -j "$(nproc)" --target zapra zapra-relay zapra_manual
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/zapra_*.deb
