#!/usr/bin/env bash
# Rebuilds the asset generator and rewrites data/ (and preview sheets in build-assetgen/preview).
# usage: tools/assetgen/regenerate.sh [family ...]   (families: see main.cpp)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/deps.sh" assetgen
build=${ASSETGEN_BUILD:-$root/build-assetgen}
cmake -S "$root/tools/assetgen" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2
cd "$root"
"$build/assetgen" data "$build/preview" "$@"
