#!/bin/sh
# run_installed.sh CMAKE BUILD_DIR SOURCE_DIR VERSION: installs BUILD_DIR into a temporary
# prefix, checks the files a desktop and a distribution need (menu entry, icons, AppStream
# record, manual page, copyright and changelog; validated with desktop-file-validate,
# appstreamcli and man when they are installed) and runs the installed game from an unrelated
# folder. Fails on the first thing that is not right.
set -eu
cmake=$1
build=$2
source=$3
version=$4
root=$(mktemp -d "${TMPDIR:-/tmp}/ovelspire-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
# A prefix laid out as a system's /usr, so that appstreamcli can read it as a file tree.
prefix=$root/tree/usr
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "run_installed.sh: $*" >&2
  exit 1
}

game=$prefix/bin/ovelspire
test -x "$game"
test -f "$prefix/share/ovelspire/config/default.json"
test -f "$prefix/share/ovelspire/content/scenes/catalogue.json"
# The rendered pictures are there; the sources they were made from are not.
test -n "$(find "$prefix/share/ovelspire/content/art" -name '*.png' | head -n 1)"
test -z "$(find "$prefix/share/ovelspire/content" -name '*.svg' | head -n 1)"
test ! -e "$prefix/share/ovelspire/content/publisher"
test ! -e "$prefix/ovelspire-folders.txt"

# --- Desktop files ------------------------------------------------------------------------
id=com.tavrenix.ovelspire
entry=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
man=$prefix/share/man/man6/ovelspire.6.gz
doc=$prefix/share/doc/ovelspire
for f in "$entry" "$metainfo" "$man" "$doc/copyright" "$doc/changelog.gz"; do
  test -f "$f" || fail "missing ${f#"$prefix"/}"
done

# The entry starts the game by its name, with no terminal, under Game and KidsGame, and names
# the icon installed below.
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Exec)" = ovelspire ] || fail "entry: Exec=$(value Exec), expected ovelspire"
[ "$(value Terminal)" = false ] || fail "entry: Terminal=$(value Terminal)"
for category in Game KidsGame; do
  case ";$(value Categories)" in *";$category;"*) ;; *) fail "entry: no $category in Categories" ;; esac
done
icon=$(value Icon)
[ -n "$icon" ] || fail "entry: no Icon"

# PNG icons of each usual size, each really of that size, and the scalable one.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 22 24 32 48 64 128 256 512; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
  test -f "$png" || fail "missing icon ${png#"$prefix"/}"
  [ "$(od -An -c -j1 -N3 "$png" | tr -d ' ')" = PNG ] || fail "${png#"$prefix"/} is not a PNG"
  [ "$(png_size "$png")" = "${size}x${size}" ] || fail "${png#"$prefix"/} is $(png_size "$png")"
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" || fail "no scalable icon"

# The record and the changelog name the version built; the copyright file is Debian's
# machine-readable format with the project's licence text.
first_release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$first_release" = "$version" ] || fail "metainfo: newest release $first_release, built $version"
changelog_top=$(gzip -dc "$doc/changelog.gz" | head -n 1)
case "$changelog_top" in "ovelspire ($version) "*) ;; *) fail "changelog starts: $changelog_top" ;; esac
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "copyright: not the machine-readable format"
grep -q '^License: Expat$' "$doc/copyright" || fail "copyright: no Expat (MIT) licence"
licence=$(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" | sed '/^$/d')
[ -n "$licence" ] || fail "LICENSE: no MIT licence text"
[ "$(sed -n '/^ Permission is hereby granted/,$p' "$doc/copyright" | sed 's/^ //; /^\.$/d')" = "$licence" ] ||
  fail "copyright: not LICENSE's text"

# Every screenshot is a picture of the repository's docs/ folder, of the size the record says.
shots=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">[^<]*/\(docs/[^/<]*\.png\)</image>.*|\1x\2 \3|p' "$metainfo")
[ -n "$shots" ] || fail "metainfo: no screenshots of docs/"
echo "$shots" | while read -r size path; do
  test -f "$source/$path" || fail "metainfo: screenshot $path is not in the repository"
  [ "$(png_size "$source/$path")" = "$size" ] || fail "metainfo: $path is $(png_size "$source/$path"), not $size"
done

# The manual page lists every option of --help.
page=$root/ovelspire.6
gzip -dc "$man" | sed 's/\\-/-/g' >"$page"
for option in $("$game" --help | grep -o -- '--[a-z-]*' | sort -u); do
  grep -qw -- "$option" "$page" || fail "manual page: no $option"
done

# The validators, where installed: any message at all fails.
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  # The tree: the record's launchable is the entry installed beside it.
  out=$(appstreamcli validate-tree --no-net "$root/tree" 2>&1) ||
    fail "appstreamcli validate-tree: $out"
fi
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "manual page: $warnings"
fi

# --- Running ------------------------------------------------------------------------------
# Run from a folder of its own with the build tree's folder list out of reach.
mkdir -p "$root/elsewhere" "$root/data"
cd "$root/elsewhere"
printf 'start\nwait 5.2\nexpect scene Home\n' >"$root/home.scn"
"$game" --headless --scenario "$root/home.scn"
"$game" --headless --frames 30 --data-dir "$root/data"
"$game" --screenshot "$root/home.png" --after 0.3 --data-dir "$root/data"
test -s "$root/home.png"
# The Debian package's layout: the executable in games/ beside share/.
mkdir "$prefix/games"
ln "$game" "$prefix/games/ovelspire" 2>/dev/null || cp "$game" "$prefix/games/ovelspire"
"$prefix/games/ovelspire" --headless --frames 5 --data-dir "$root/data" >/dev/null
rm -r "$prefix/games"
# A moved tree still runs: nothing points back at the prefix it was installed under.
mv "$root/tree" "$root/moved"
"$root/moved/usr/bin/ovelspire" --headless --frames 5 --data-dir "$root/data" >/dev/null
echo "installed tree runs"
