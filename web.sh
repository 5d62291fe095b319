#!/usr/bin/env bash
# Builds the browser version (installing what is missing) into build-web/web/ and serves it on
# http://127.0.0.1:8000/ with a plain static server. WEB_PORT=8080 ./web.sh serves elsewhere;
# ./web.sh --build-only builds and stops.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
./scripts/deps.sh web
./web/build.sh build-web
[ "${1:-}" = "--build-only" ] && exit 0

port=${WEB_PORT:-8000}
echo "Zapra in a browser: http://127.0.0.1:$port/  (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/web
