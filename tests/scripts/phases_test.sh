#!/usr/bin/env bash
# The phases that ./run and ./check time (ff_phase, scripts/common.sh): each script of the
# table runs phases as those commands do and ends as they can (done, failed, a phase that
# failed but the command went on, interrupted, a phase timed in another process); its
# output must say each phase's time as it ended and, as its last line, all of them with
# how each ended, once. A script that starts no phase says nothing of phases.
#
#   bash tests/scripts/phases_test.sh
#
# Needs bash only. About five seconds.
set -uo pipefail
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh

failures=0
fail() {
  ff_err "phases_test: $*"
  failures=$((failures + 1))
}

t='[0-9]+\.[0-9] s'
# expect NAME CODE LAST SCRIPT: SCRIPT, run with common.sh's traps, exits with CODE and its
# last line of output matches LAST (an extended regular expression, whole line).
expect() {
  local name=$1 code=$2 last=$3 script=$4 out rc
  out=$(bash -c '. scripts/common.sh; ff_install_traps; '"$script" 2>&1)
  rc=$?
  [ $rc -eq "$code" ] || fail "$name: exit code $rc, not $code"
  if ! tail -n 1 <<<"$out" | grep -qxE -- "$last"; then
    fail "$name: the last line is not /$last/; the output:"
    sed 's/^/    | /' <<<"$out" >&2
  fi
  if [ "$(grep -c '^\[ff\] phases: ' <<<"$out")" -gt 1 ]; then
    fail "$name: more than one line of all the phases"
  fi
  LAST_OUTPUT=$out
}

expect ended 0 "\[ff\] phases: packages $t, build $t; in all $t" \
  'ff_phase packages; ff_phase build; exit 0'
grep -qxE "\[ff\] phase packages: $t" <<<"$LAST_OUTPUT" || fail "ended: no line for the phase packages as it ended"
expect failed 1 "\[ff\] phases: packages $t, build $t \(failed\); in all $t" \
  'ff_phase packages; ff_phase build; exit 1'
grep -qxE "\[ff\] phase build: $t, failed" <<<"$LAST_OUTPUT" || fail "failed: no line for the failed phase"
expect going_on 1 "\[ff\] phases: format $t \(failed\), tests $t; in all $t" \
  'ff_phase format; ff_phase_end failed; ff_phase tests; ff_phase_end; exit 1'
expect interrupted 130 "\[ff\] phases: packages $t, build $t \(interrupted\); in all $t" \
  'ff_phase packages; ff_phase build; kill -INT $$; sleep 10'
expect elsewhere 0 "\[ff\] phases: build $t, prefix \(beside the build\) 12\.5 s, start $t; in all $t" \
  'ff_phase build; ff_phase_end; ff_phase_record "prefix (beside the build)" 100 112.5; ff_phase start; exit 0'
expect said_once 0 "after" 'ff_phase build; ff_phases_summary; echo after; exit 0'
grep -qxE "\[ff\] phases: build $t; in all $t" <<<"$LAST_OUTPUT" || fail "said_once: no line of all the phases"
expect none 0 "after" 'echo after; exit 0'
! grep -q phase <<<"$LAST_OUTPUT" || fail "none: a script without phases spoke of phases"
# A phase's time is its own: a second of sleep in the second phase, none in the first.
expect timed 0 "\[ff\] phases: packages 0\.[0-9] s, build [1-9]\.[0-9] s; in all [1-9]\.[0-9] s" \
  'ff_phase packages; ff_phase build; sleep 1.2; exit 0'

[ $failures -eq 0 ] || exit 1
ff_log "phases_test: passed"
