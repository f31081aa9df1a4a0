#!/usr/bin/env bash
# Builds and starts the game in a window. Extra arguments go to the game (see --help).
#   ./run.sh --local [ARGS...]   also starts the sample publisher server on 127.0.0.1:8089
#                                and runs the game with config/local.json, so the game shows
#                                the sample promotion data (docs/publisher.md)
set -euo pipefail
cd "$(dirname "$0")"
local_publisher=0
if [[ "${1:-}" == "--local" ]]; then
  local_publisher=1
  shift
fi
scripts/deps.sh
cmake --preset release >/dev/null
if [[ $local_publisher == 1 ]]; then
  cmake --build --preset release -j"$(nproc)" --target ovelspire ovelspire-publisher
  build/release/tools/publisher/ovelspire-publisher --quiet &
  publisher_pid=$!
  trap 'kill "$publisher_pid" 2>/dev/null || true' EXIT
  build/release/ovelspire --config config/local.json "$@"
else
  cmake --build --preset release -j"$(nproc)" --target ovelspire
  exec build/release/ovelspire "$@"
fi
