#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test:
# unit tests, scenario scripts and the window tests; then, when clang is installed, a short
# run (20 s each, in parallel) of every fuzz harness (fuzz/, preset fuzz); then builds the
# browser version and drives it in headless Chromium (scripts/web_test.sh; OVELSPIRE_SKIP_WEB=1
# leaves it out).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake --preset test >/dev/null
cmake --build --preset test -j"$(nproc)"
ctest --preset test -j"$(nproc)"
if command -v clang++ >/dev/null; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz --target fuzzers -j"$(nproc)"
  ctest --preset fuzz -j"$(nproc)"
else
  echo "clang++ not found: fuzz harnesses not run" >&2
fi
if [[ "${OVELSPIRE_SKIP_WEB:-0}" != 1 ]]; then
  scripts/web_test.sh
fi
