#!/usr/bin/env bash
# scripts/install-deps --help names every package each command needs, with what it is for
# and which commands need it, and exits 0; neither --help nor --list asks apt or dpkg
# anything (they are replaced by stand-ins that note any call and fail).
#
#   bash tests/scripts/install_deps_test.sh
#
# Needs bash only. Under a second.
set -uo pipefail
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh

failures=0
fail() {
  ff_err "install_deps_test: $*"
  failures=$((failures + 1))
}

stand_ins=$(mktemp -d) || exit 1
trap 'rm -rf "$stand_ins"' EXIT
for tool in apt-get apt dpkg dpkg-query sudo; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 1\n' "$tool" "$stand_ins" >"$stand_ins/$tool"
  chmod +x "$stand_ins/$tool"
done
# deps ARGS...: scripts/install-deps with the stand-ins first on the PATH.
deps() { PATH="$stand_ins:$PATH" scripts/install-deps "$@"; }

help=$(deps --help 2>&1)
rc=$?
[ $rc -eq 0 ] || fail "--help exits with $rc, not 0"

# Each package of each command: one line of the help that names it, the commands that
# need it among them, and a purpose after them.
for command in run benchmark check package; do
  packages=$(deps --for "$command" --list) || { fail "--for $command --list failed"; continue; }
  [ -n "$packages" ] || fail "--for $command --list names no package"
  for package in $packages; do
    line=$(grep -E "^  $(sed 's/[.+]/\\&/g' <<<"$package") " <<<"$help")
    if [ "$(grep -c . <<<"$line")" -ne 1 ]; then
      fail "the help has no one line for $package (needed by $command)"
      continue
    fi
    needed_by=$(awk '{ for (i = 2; i <= NF && $i ~ /^(run|benchmark|check|package)$/; i++) printf "%s ", $i }' <<<"$line")
    grep -qw -- "$command" <<<"$needed_by" || fail "the help's line of $package does not say that $command needs it: $line"
    purpose=$(awk -v n="$(wc -w <<<"$needed_by")" '{ for (i = n + 2; i <= NF; i++) printf "%s ", $i }' <<<"$line")
    [ "$(wc -w <<<"$purpose")" -ge 3 ] || fail "the help does not say what $package is for: $line"
  done
done

if [ -s "$stand_ins/calls" ]; then
  fail "--help or --list called the package tools:"
  sed 's/^/    | /' "$stand_ins/calls" >&2
fi
[ $failures -eq 0 ] || exit 1
ff_log "install_deps_test: --help names each command's packages and what each is for, and installs nothing"
