#!/usr/bin/env bash
# Builds and starts the game in a window. Extra arguments go to the game (see --help).
#   ./run.sh --local [ARGS...]   also starts the sample publisher server on 127.0.0.1:8089
#                                and runs the game with config/local.json, so the game shows
#                                the sample promotion data (docs/publisher.md)
#   ./run.sh --web [PORT] [--host ADDR]
#                                builds the browser version (preset "web") and serves it with
#                                platform/web/serve.py (precompressed files, the right types) on
#                                http://127.0.0.1:PORT/ (default 8090) until Ctrl+C; --host
#                                0.0.0.0 (or this machine's address) lets a phone on the same
#                                network in, and the addresses to type are printed
set -euo pipefail
cd "$(dirname "$0")"
if [[ "${1:-}" == "--web" ]]; then
  shift
  port=8090
  host=127.0.0.1
  while [[ $# -gt 0 ]]; do
    case "$1" in
      --host)
        [[ $# -ge 2 ]] || { echo "run.sh: --host needs an address" >&2; exit 2; }
        host=$2
        shift 2
        ;;
      --host=*)
        host=${1#--host=}
        shift
        ;;
      *)
        [[ "$1" =~ ^[0-9]+$ ]] || { echo "run.sh: --web takes a port number and --host ADDR, not '$1'" >&2; exit 2; }
        port=$1
        shift
        ;;
    esac
  done
  # The host tools (cmake, the art renderer) and Emscripten with the wasm libraries: the web
  # preset's toolchain file must exist before its first configure.
  scripts/deps.sh
  scripts/web_deps.sh
  cmake --preset web >/dev/null
  cmake --build --preset web -j"$(nproc)"
  echo "Ovelspire in the browser (Ctrl+C stops the server):"
  exec python3 platform/web/serve.py --host "$host" --port "$port" --directory build/web/site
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
