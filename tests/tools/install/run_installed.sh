#!/bin/sh
# run_installed.sh CMAKE BUILD_DIR: installs BUILD_DIR into a temporary prefix and runs the
# installed game from an unrelated folder. Fails on the first thing that is not right.
set -eu
cmake=$1
build=$2
root=$(mktemp -d "${TMPDIR:-/tmp}/ovelspire-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
prefix=$root/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

game=$prefix/bin/ovelspire
test -x "$game"
test -f "$prefix/share/ovelspire/config/default.json"
test -f "$prefix/share/ovelspire/content/scenes/catalogue.json"
# The rendered pictures are there; the sources they were made from are not.
test -n "$(find "$prefix/share/ovelspire/content/art" -name '*.png' | head -n 1)"
test -z "$(find "$prefix/share/ovelspire/content" -name '*.svg' | head -n 1)"
test ! -e "$prefix/share/ovelspire/content/publisher"
test ! -e "$prefix/ovelspire-folders.txt"

# Run from a folder of its own with the build tree's folder list out of reach.
mkdir -p "$root/elsewhere" "$root/data"
cd "$root/elsewhere"
printf 'start\nwait 5.2\nexpect scene Home\n' >"$root/home.scn"
"$game" --headless --scenario "$root/home.scn"
"$game" --headless --frames 30 --data-dir "$root/data"
"$game" --screenshot "$root/home.png" --after 0.3 --data-dir "$root/data"
test -s "$root/home.png"
# A moved tree still runs: nothing points back at the prefix it was installed under.
mv "$prefix" "$root/moved"
"$root/moved/bin/ovelspire" --headless --frames 5 --data-dir "$root/data" >/dev/null
echo "installed tree runs"
