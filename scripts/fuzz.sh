#!/usr/bin/env bash
# Long fuzzing runs of the readers of outside input (fuzz/), one harness after another.
# Builds the fuzz preset (clang) first.
#
#   scripts/fuzz.sh                      every harness, 10 million inputs each, on one core
#   scripts/fuzz.sh --runs 1000000 xml   one harness, a million inputs
#   scripts/fuzz.sh --seconds 600        every harness for ten minutes each
#   scripts/fuzz.sh --jobs 14 scenario   the inputs shared out over 14 processes (different
#                                        random seeds, one corpus that each reads the others'
#                                        finds from)
#
# Each input has 2 s before it counts as a hang; leaks count as failures. Logs go to
# build/fuzz/logs/<harness>.log (<harness>.<job>.log with --jobs), anything found to
# build/fuzz/crash-<harness>-*.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=10000000
seconds=0
jobs=1
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --seconds) seconds="$2"; runs=-1; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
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
  if [ "$seconds" != 0 ]; then
    extra=(-max_total_time="$seconds")
  else
    extra=(-runs=$(( (runs + jobs - 1) / jobs )))
  fi
  # One process logs to <harness>.log; several to <harness>.<job>.log, each with its own seed.
  logs=() pids=()
  for j in $(seq 1 "$jobs"); do
    if [ "$jobs" -le 1 ]; then
      logs+=("$build/logs/$n.log") seed=()
    else
      logs+=("$build/logs/$n.$j.log") seed=(-seed="$j")
    fi
    "$build/fuzz_$n" "${a[@]}" "${extra[@]}" "${seed[@]}" > "${logs[-1]}" 2>&1 &
    pids+=($!)
  done
  echo "fuzz_$n: $jobs process(es), ${extra[*]} each (logs: ${logs[0]}${logs[1]:+ ...})"
  total=0
  for j in "${!pids[@]}"; do
    if ! wait "${pids[$j]}"; then
      echo "  FAILED: see ${logs[$j]}"
      status=1
    fi
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "${logs[$j]}")
    total=$(( total + ${units:-0} ))
  done
  echo "  inputs run in all: $total"
done
exit $status
