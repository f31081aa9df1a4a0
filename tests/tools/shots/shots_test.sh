#!/bin/sh
# shots_test.sh SHOTS_BINARY WORK_FOLDER
set -u
shots=$1
dir=$2/shots_test
rm -rf "$dir" && mkdir -p "$dir" || exit 1
cd "$dir" || exit 1

printf 'start\nwait 2\nshot first.png\nwait 3.2\nload Play0\nframes 2\nexpect banner shown\nshot second.png\n' > ok.shots
"$shots" ok.shots || { echo "the script failed"; exit 1; }
for f in first.png second.png; do
  [ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "$f is no PNG"; exit 1; }
done

printf 'load Play0\nexpect scene Home\nshot never.png\n' > bad.shots
out=$("$shots" bad.shots 2>&1); rc=$?
echo "$out"
[ $rc -eq 1 ] || { echo "exit code $rc, not 1"; exit 1; }
echo "$out" | grep -q "bad.shots:2: expect scene Home" || { echo "no line number"; exit 1; }
[ ! -e never.png ] || { echo "a picture after a failed line"; exit 1; }
echo "shots: ok"
