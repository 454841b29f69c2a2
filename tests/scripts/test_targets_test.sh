#!/usr/bin/env bash
# What ./check builds for a selection of entries (scripts/test-targets, read from ctest's
# list of this build's entries): each case of the table selects entries as a user would
# and must name exactly the files those entries run, no more, and say whether any of them
# runs under Wine (./check then makes the prefixes) or every entry is selected (./check
# then builds everything).
#
#   bash tests/scripts/test_targets_test.sh
#
# Needs build/windows configured (ctest reads its list there). About two seconds.
set -uo pipefail
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh

failures=0
fail() {
  ff_err "test_targets_test: $*"
  failures=$((failures + 1))
}

# expect 'OPTIONS' 'LINES': scripts/test-targets with OPTIONS prints exactly LINES (in any
# order; "|" between lines).
expect() {
  local options=$1 want got
  want=$(tr '|' '\n' <<<"$2" | sort)
  # shellcheck disable=SC2086  # the options are words, as on a command line
  got=$(scripts/test-targets --presets windows,native,fuzz $options | sort) ||
    { fail "'$options': scripts/test-targets failed"; return; }
  if [ "$got" != "$want" ]; then
    fail "'$options': got"
    sed 's/^/    | /' <<<"$got" >&2
    printf '  wanted\n' >&2
    sed 's/^/    | /' <<<"$want" >&2
  fi
}

w="needs windows" n="needs native" f="needs fuzz"
# One Windows entry: its one program.
expect "-R ^window_startup$" "wine|$w tests/window_tests.exe"
# The driver of the process entries, not the folder its --program-dir names.
expect "-R ^process_reproduction$" "wine|$w tests/process/process_tests.exe"
# A script's programs, named by REQUIRED_FILES.
expect "-R ^run_lab$" "wine|$w ForceFocusLab.exe"
# Every argument that is a program: the tour's driver and the program it drives.
expect "-R ^process_tour_mended$" "wine|$w tools/tour_driver.exe|$w ForceFocusMended.exe"
# Host entries: programs of the other build folders, and no Wine.
expect "-R ^host_core_tests$" "$n tests/core_tests"
expect "-R ^host_fuzz_seeds$" "$f description_fuzzer"
# A host entry that runs only a script needs nothing built.
expect "-R ^host_icon$" ""
# The quick label.
expect "-L quick -R ^(window_startup|host_core_tests)$" "wine|$w tests/window_tests.exe|$n tests/core_tests"
# Nothing selected: nothing to build.
expect "-R ^no_such_entry$" ""

# Every entry selected: "all", with or without options.
for options in "" "-R ."; do
  # shellcheck disable=SC2086  # the options are words
  got=$(scripts/test-targets --presets windows,native,fuzz $options | grep -cx all)
  [ "$got" = 1 ] || fail "'$options' selects every entry, but scripts/test-targets did not say all"
done
# Not every entry: no "all".
if scripts/test-targets --presets windows,native,fuzz -E '^host_icon$' | grep -x all >/dev/null; then
  fail "'-E ^host_icon\$' leaves an entry out, but scripts/test-targets said all"
fi

[ $failures -eq 0 ] || exit 1
ff_log "test_targets_test: passed"
