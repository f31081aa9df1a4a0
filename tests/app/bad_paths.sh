#!/bin/sh
# ovelspire with a path option that names nothing or the wrong kind of thing: status 2 and a
# message naming the option and the path, before any window, scene or settings file is touched.
set -u
game=$1
root=$2
rm -rf "$root"
mkdir -p "$root/folder" "$root/data"
: >"$root/file.json"
mkfifo "$root/fifo"
fails=0
check() {  # check EXPECTED-MESSAGE ARGS...
  want=$1
  shift
  out=$("$game" --headless --frames 1 "$@" 2>&1)
  rc=$?
  if [ $rc -ne 2 ] || ! printf '%s\n' "$out" | grep -qF -- "$want"; then
    echo "FAILED: $* -> status $rc: $out (expected 2 and '$want')"
    fails=$((fails + 1))
  fi
}
check "ovelspire: --content $root/none: no such folder" --content "$root/none"
check "ovelspire: --content $root/file.json: a file, not a folder" --content "$root/file.json"
check "ovelspire: --content $root/fifo: a FIFO, not a folder" --content "$root/fifo"
check "ovelspire: --config $root/none.json: no such file" --config "$root/none.json"
check "ovelspire: --config $root/folder: a folder, not a file" --config "$root/folder"
check "ovelspire: --config $root/fifo: a FIFO, not a file" --config "$root/fifo"
check "ovelspire: --data-dir $root/none: no such folder" --data-dir "$root/none"
check "ovelspire: --data-dir $root/file.json: a file, not a folder" --data-dir "$root/file.json"
check "ovelspire: --data-dir $root/fifo: a FIFO, not a folder" --data-dir "$root/fifo"
check "ovelspire: --data-dir /dev/null: a device, not a folder" --data-dir /dev/null
check "ovelspire: --scenario $root/none.scn: no such file" --scenario "$root/none.scn"
# A good data folder and content folder still run.
if ! "$game" --headless --frames 1 --data-dir "$root/data" --content "$root/folder" >/dev/null 2>&1; then
  echo "FAILED: good folders did not run"
  fails=$((fails + 1))
fi
# Nothing was made where the missing folders were named.
[ -e "$root/none" ] && { echo "FAILED: $root/none was made"; fails=$((fails + 1)); }
[ $fails -eq 0 ] && echo "every bad path: status 2"
exit $fails
