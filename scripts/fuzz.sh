#!/usr/bin/env bash
# Long fuzzing runs of the readers of outside input (fuzz/), one harness after another on
# one core each. Builds the fuzz preset (clang) first.
#
#   scripts/fuzz.sh                      every harness, 10 million inputs each
#   scripts/fuzz.sh --runs 1000000 xml   one harness, a million inputs
#   scripts/fuzz.sh --seconds 600        every harness for ten minutes each
#
# Each input has 2 s before it counts as a hang; leaks count as failures. Logs go to
# build/fuzz/logs/<harness>.log, anything found to build/fuzz/crash-<harness>-*.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=10000000
seconds=0
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; runs=-1; shift 2 ;;
    -h|--help) sed -n '2,12p' "$0"; exit 0 ;;
    *) names+=("$1"); shift ;;
  esac
done
[ ${#names[@]} -eq 0 ] && names=(xml picture config settings scenario content)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${OVELSPIRE_JOBS:-4}" >/dev/null
build=build/fuzz
mkdir -p "$build/logs"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
status=0
for n in "${names[@]}"; do
  # The seed folders and length cap CTest uses for this harness.
  args=$(ctest --test-dir "$build" -R "^fuzz_$n\$" --show-only=json-v1 |
         python3 -c 'import json,sys; t=json.load(sys.stdin)["tests"][0]["command"][1:]; print("\n".join(a for a in t if not a.startswith("-max_total_time")))')
  mapfile -t a <<< "$args"
  extra=(-runs="$runs")
  [ "$seconds" != 0 ] && extra=(-max_total_time="$seconds")
  echo "fuzz_$n: ${extra[*]} (log: $build/logs/$n.log)"
  if "$build/fuzz_$n" "${a[@]}" "${extra[@]}" > "$build/logs/$n.log" 2>&1; then
    grep -E "^(Done|stat::number_of_executed_units)" "$build/logs/$n.log" | sed "s/^/  /"
  else
    echo "  FAILED: see $build/logs/$n.log"
    status=1
  fi
done
exit $status
