#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test:
# unit tests, scenario scripts and the window tests; then builds the browser version and
# drives it in headless Chromium (scripts/web_test.sh; OVELSPIRE_SKIP_WEB=1 leaves it out).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)"
ctest --preset test -j"$(nproc)"
if [[ "${OVELSPIRE_SKIP_WEB:-0}" != 1 ]]; then
  scripts/web_test.sh
fi
