#!/usr/bin/env bash
# Proves the asset generator is deterministic: builds it into <build dir>, runs every family twice
# into two fresh folders and compares the outputs byte for byte. Every file must match, and a
# sample covering each family (pictures in every format, the font, a map, the model, an icon, a WAV and the
# Ogg music) must be among them, and the committed data/ must hold the same bytes. Exits non-zero
# with a message on any difference.
# usage: tools/assetgen/check_deterministic.sh <build dir>
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 <build dir>" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S "$root/tools/assetgen" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for run in a b; do
  if ! "$build/assetgen" "$work/$run/data" "$work/$run/preview" >"$work/$run.log" 2>&1; then
    echo "check_deterministic: the generator failed (run $run):" >&2
    cat "$work/$run.log" >&2
    exit 1
  fi
done

sample=(logo.png circle.tga brightdot2.bmp smoke2.tga fx/fireball_5.png font.glf explosion.shader
        msltrail.part tepeler.map maps/kanyon.deco maps/rock_ground.png quotes.txt quotes_en.txt credits.txt icons/zapra-48.png
        tris.md2 blue.bmp vehicle.obj sound/fire.wav sound/met3.ogg cluster_crate.png bouncing_rocket.png
        dust.part sound/cluster.wav)
status=0
for f in "${sample[@]}"; do
  if [ ! -f "$work/a/data/$f" ]; then
    echo "check_deterministic: the generator did not write data/$f" >&2
    status=1
  fi
done

(cd "$work/a/data" && find . -type f | sort) >"$work/a.files"
(cd "$work/b/data" && find . -type f | sort) >"$work/b.files"
if ! cmp -s "$work/a.files" "$work/b.files"; then
  echo "check_deterministic: the two runs wrote different sets of files:" >&2
  diff "$work/a.files" "$work/b.files" >&2 || true
  status=1
fi
while read -r f; do
  if ! cmp -s "$work/a/data/$f" "$work/b/data/$f"; then
    echo "check_deterministic: data/${f#./} differs between two runs" >&2
    status=1
  fi
done <"$work/a.files"

# The committed data/ is what this generator writes. The Ogg music is left out here: its bytes
# depend on the libvorbis release that encodes it, not on our code.
while read -r f; do
  case "$f" in *.ogg) continue ;; esac
  if ! cmp -s "$work/a/data/$f" "$root/data/$f"; then
    echo "check_deterministic: data/${f#./} is not what the generator writes (run tools/assetgen/regenerate.sh)" >&2
    status=1
  fi
done <"$work/a.files"

if [ $status -eq 0 ]; then
  echo "check_deterministic: $(wc -l <"$work/a.files") files identical across two runs"
fi
exit $status
