#!/usr/bin/env bash
# Builds the browser version (preset "web") and drives it in headless Chromium as a phone
# (tests/web/web_test.mjs), served by platform/web/serve.py: installable, offline after a first
# visit, full screen, the back gesture, a hidden tab, two tabs, frames a second, a drag.
#
#   scripts/web_test.sh [SCREENSHOT_DIR]
#
# puppeteer-core (version 24: the last that runs on Debian's Node 20) comes from npm into
# build/web-test/node_modules once; the browser is Debian's /usr/bin/chromium. Downloads that
# fail or stall end the script with a message; nothing waits for ever.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
# Emscripten and the wasm libraries first: the web preset names Emscripten's toolchain file,
# which must exist before the first configure.
scripts/web_deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j"${WEB_JOBS:-6}" >/dev/null
dir=build/web-test
mkdir -p "$dir"
if [ ! -f "$dir/node_modules/puppeteer-core/package.json" ]; then
  if ! command -v npm >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
      DEBIAN_FRONTEND=noninteractive timeout 900 apt-get install -y --no-install-recommends npm
    else
      echo "web_test: npm is missing: sudo apt-get install -y --no-install-recommends npm" >&2
      exit 1
    fi
  fi
  echo "web_test: installing puppeteer-core@24 from npm"
  [ -f "$dir/package.json" ] || echo '{ "private": true }' >"$dir/package.json"
  if ! (cd "$dir" && timeout 600 npm install --no-audit --no-fund --silent \
    --fetch-timeout=60000 --fetch-retries=2 puppeteer-core@24); then
    echo "web_test: could not install puppeteer-core from npm" >&2
    exit 1
  fi
fi
# Node resolves the test's imports from the test's own folder: run a copy beside node_modules.
cp tests/web/web_test.mjs "$dir/web_test.mjs"
OVELSPIRE_ROOT="$(pwd)" timeout 300 node "$dir/web_test.mjs" build/web/site "$@"
echo "web_test: passed ($(($(date +%s) - start)) s)"
