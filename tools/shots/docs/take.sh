#!/bin/sh
# Writes the README's pictures in docs/ from the scripts here, each in the window size its
# first lines name: tools/shots/docs/take.sh [SCRIPT...] from anywhere (it works from the
# repository root, where the scripts' "shot docs/..." lines point). Needs the release build's
# ovelspire-shots and xvfb-run (scripts/deps.sh installs it).
set -eu
root=$(cd "$(dirname "$0")/../../.." && pwd)
shots=${OVELSPIRE_SHOTS:-$root/build/release/tools/shots/ovelspire-shots}
[ -x "$shots" ] || { echo "take.sh: no $shots; build the release preset first" >&2; exit 1; }
[ $# -gt 0 ] || set -- "$root"/tools/shots/docs/*.shots
cd "$root"
status=0
for script in "$@"; do
  size=$(head -n 3 "$script" | grep -o '[0-9]*x[0-9]*' | head -n 1)
  echo "take.sh: $(basename "$script") ($size)"
  xvfb-run -a -s "-screen 0 1280x1024x24" env SDL_AUDIODRIVER=dummy "$shots" "$script" "$size" ||
    status=1
done
exit $status
