#!/usr/bin/env bash
# Builds and starts the game in a window. Extra arguments go to the game (see --help).
#   ./run.sh --local [ARGS...]   also starts the sample publisher server on 127.0.0.1:8089
#                                and runs the game with config/local.json, so the game shows
#                                the sample promotion data (docs/publisher.md)
#   ./run.sh --web [PORT]        builds the browser version (preset "web") and serves it on
#                                http://127.0.0.1:PORT/ (default 8090) until Ctrl+C
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == "--web" ]]; then
  port=${2:-8090}
  # The host tools (cmake, the art renderer) and Emscripten with the wasm libraries: the web
  # preset's toolchain file must exist before its first configure.
  scripts/deps.sh
  scripts/web_deps.sh
  cmake --preset web >/dev/null
  cmake --build --preset web -j"$(nproc)"
  echo "Ovelspire in the browser: http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
fi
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
