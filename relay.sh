#!/usr/bin/env bash
# Installs what is missing, builds the relay server and starts it (by default on 127.0.0.1:7777).
#   ./relay.sh [zapra-relay options]      for example: ./relay.sh --listen 0.0.0.0:7777
exec env ZAPRA_PROGRAM=zapra-relay "$(dirname "$0")/run.sh" "$@"
