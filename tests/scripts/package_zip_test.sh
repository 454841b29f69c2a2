#!/usr/bin/env bash
# The zip for Windows users as a user gets it: ./package makes it into a fresh folder; its
# name and its entries are exactly what the README inside promises, its checksum file
# matches, its text files have CRLF line ends; unpacked into another fresh folder (a path
# with a space and letters beyond ASCII), each program is run from there under Wine by
# the driver (tests/package/package_test.cpp): the windows come up, the two programs differ
# at step 3, the lab opens each packed variant and refuses a broken copy of one, and no
# program carries a symbol table.
#
#   bash tests/scripts/package_zip_test.sh PACKAGE_TESTS_EXE
#
# Needs the Wine prefix build/wine/prefix, DISPLAY and the wineserver that ./check starts.
# It finds build/windows as it was last configured (configuring it again would rebuild it).
set -uo pipefail
driver=${1:?usage: package_zip_test.sh PACKAGE_TESTS_EXE}
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh

failures=0
fail() {
  ff_err "package_zip_test: $*"
  failures=$((failures + 1))
}

mkdir -p build/package-test || exit 1
scratch=$(mktemp -d "$FF_ROOT/build/package-test/run.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

start=$(date +%s.%N)
if ! FF_WINDOWS_CMAKE_ARGS="$(ff_configured_args windows)" ./package --out "$scratch/made" >"$scratch/package.out" 2>&1; then
  sed 's/^/    | /' "$scratch/package.out" >&2
  fail "./package failed"
  exit 1
fi
ff_log "package_zip_test: ./package took $(ff_elapsed "$start")"

name=ForceFocus-1.0.0-win64
zip="$scratch/made/$name.zip"
[ -f "$zip" ] || { ls -l "$scratch/made" >&2; fail "./package wrote no $name.zip"; exit 1; }
(cd "$scratch/made" && sha256sum --check --quiet "$name.zip.sha256") || fail "$name.zip.sha256 does not match the zip"

# Every file the zip holds, in its one top folder; nothing more, nothing less.
expected="$name/ForceFocus.exe
$name/ForceFocusLab.exe
$name/ForceFocusMended.exe
$name/LICENSE.txt
$name/README.txt
$name/variants/box-grayed.form
$name/variants/invert-checked.form
$name/variants/target-hidden.form
$name/variants/two-targets.form"
listed=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
if [ "$listed" != "$expected" ]; then
  fail "the zip's files differ from the promised ones (< promised, > in the zip):"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$listed") | grep '^[<>]' >&2
fi

unpacked_parent="$scratch/Téléchargements de Zoé"
mkdir -p "$unpacked_parent" || exit 1
unzip -q "$zip" -d "$unpacked_parent" || { fail "unzip failed"; exit 1; }
unpacked="$unpacked_parent/$name"

# What Notepad opens: every line ends in CR LF (the Notepad of Windows 7 shows bare LF
# ends as one line), and the packed variants are the tree's, line for line.
for file in "$unpacked"/README.txt "$unpacked"/LICENSE.txt "$unpacked"/variants/*.form; do
  text=${file#"$unpacked"/}
  if [ ! -s "$file" ]; then
    fail "$text is missing or empty"
  elif ! awk '!/\r$/ { bad = 1 } END { exit bad }' "$file"; then
    fail "$text has a line without CRLF"
  fi
done
for variant in docs/variants/*.form; do
  packed="$unpacked/variants/$(basename "$variant")"
  [ -f "$packed" ] || continue   # the list above names it
  cmp -s "$variant" <(tr -d '\r' <"$packed") || fail "variants/$(basename "$variant") is not docs/variants' but for its line ends"
done

start=$(date +%s.%N)
scripts/wine-exec "$driver" "--program-dir=$unpacked" || fail "the programs run from the unpacked zip failed (above)"
ff_log "package_zip_test: the programs from the unpacked zip took $(ff_elapsed "$start")"

[ $failures -eq 0 ] || exit 1
ff_log "package_zip_test: passed"
