#!/usr/bin/env bash
# ./run under Ctrl+C, with a display and without. ./run is started in a session of its own
# (setsid), as a terminal starts a command; once the program's window is up, SIGINT goes
# to ./run's whole process group, as the terminal's Ctrl+C does. Then ./run must have said
# how the program ended and exited with 130, and nothing it started may be left: no
# process in its group, no Wine process of the prefix, not the Xvfb it started.
#
#   bash tests/scripts/run_interrupt_test.sh
#
# Needs ForceFocus.exe built and the Wine prefix build/wine/prefix made. ./run runs in a
# prefix of its own (build/wine/prefix-run, a copy), so that the test may run while
# ./check's wineservers serve the other Windows tests, and it finds build/windows as it
# was last configured (it neither configures nor builds anything there). About ten seconds.
set -uo pipefail
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh
ff_install_traps

prefix="$FF_WINEPREFIX_RUN"
ff_own_run_prefix || exit 1
run_env=("${FF_RUN_ENV[@]}")
failures=0
fail() {
  ff_err "run_interrupt_test: $*"
  failures=$((failures + 1))
}

# Processes (other than zombies) that run Wine in `prefix`: the wineserver, the program,
# the prefix's services.
wine_processes() {
  local environ dir
  grep -lzxF "WINEPREFIX=$prefix" /proc/[0-9]*/environ 2>/dev/null | while read -r environ; do
    dir=${environ%/environ}
    case "$(readlink "$dir/exe" 2>/dev/null)" in */wine*) ;; *) continue ;; esac
    [ "$(awk '/^State:/ { print $2 }' "$dir/status" 2>/dev/null)" = Z ] && continue
    printf '%s ' "${dir#/proc/}"
  done
}

form_shown() { xdotool search --onlyvisible --name '^Form2$' >/dev/null 2>&1; }
said() { grep -qF -- "$1" "$out"; }

# interrupt MODE ENV...: runs ./run with ENV (env's arguments), interrupts it, checks.
interrupt() {
  local mode=$1 leader rc xvfb="" started interrupted up gone watchdog
  shift
  out=$(mktemp "$FF_LOG_DIR/run-interrupt-$mode.XXXXXX")
  # A script starts its background commands with SIGINT ignored, and a shell cannot trap
  # a signal it was started ignoring; a terminal starts a command with SIGINT at its
  # default, so that is restored first.
  started=$(date +%s.%N)
  env --default-signal=INT,QUIT "$@" setsid ./run </dev/null >"$out" 2>&1 &
  leader=$!
  FF_BG_PIDS+=("$leader")
  # From a script, ./run is no group leader when started, so setsid makes its session in
  # place: its process group is its own pid, as under a terminal.
  [ "$(ps -o pgid= -p "$leader" | tr -d ' ')" = "$leader" ] || fail "$mode: ./run is not the leader of its group"

  if [ "$mode" = display ]; then
    ff_until 90 form_shown || fail "$mode: no window 'Form2' on DISPLAY=$DISPLAY"
  else
    ff_until 90 said "Ctrl+C stops it" || fail "$mode: ./run never said the program runs"
    xvfb=$(sed -n 's/^\[ff\] Xvfb started on DISPLAY=:[0-9]* (pid \([0-9]*\))$/\1/p' "$out")
    [ -n "$xvfb" ] || fail "$mode: cannot tell which Xvfb ./run started"
  fi

  up=$(ff_elapsed "$started")
  interrupted=$(date +%s.%N)
  kill -INT -- "-$leader"
  # Should ./run hang, its group is killed after 30 s (and the test fails).
  (
    for _ in $(seq 150); do
      sleep 0.2
      kill -0 "$leader" 2>/dev/null || exit 0
    done
    kill -KILL -- "-$leader"
    exit 1
  ) &
  watchdog=$!
  wait "$leader"
  rc=$?
  gone=$(ff_elapsed "$interrupted")
  wait "$watchdog" || fail "$mode: ./run still ran 30 s after Ctrl+C; its group was killed"
  [ $rc -eq 130 ] || fail "$mode: ./run exited with $rc after Ctrl+C, not 130"
  grep -qE '^\[ff\] ForceFocus (was ended by SIG[A-Z0-9]+|exited with code [0-9]+) after Ctrl\+C$' "$out" ||
    fail "$mode: ./run did not say how the program ended"

  # Wine's processes take a moment to go once their server has been told to end them.
  ff_until 3 eval '! pgrep -g "$leader" >/dev/null' ||
    fail "$mode: left in ./run's process group: $(pgrep -a -g "$leader" | tr '\n' ';')"
  ff_until 3 eval '[ -z "$(wine_processes)" ]' || fail "$mode: Wine processes of the prefix left: $(wine_processes)"
  if [ -n "$xvfb" ] && kill -0 "$xvfb" 2>/dev/null; then
    fail "$mode: the Xvfb ./run started (pid $xvfb) is still running"
  fi
  ff_log "$mode: window up after $up, ./run gone $gone after Ctrl+C, exit code $rc; it said: $(grep -E '^\[ff\] ForceFocus .* after Ctrl\+C$' "$out" | sed 's/^\[ff\] //')"
  if [ $failures -gt 0 ]; then
    sed 's/^/    | /' "$out" >&2
  fi
  rm -f "$out"
}

[ -z "$(wine_processes)" ] || { ff_err "run_interrupt_test: Wine already runs in $prefix"; exit 1; }

# With a display: a private Xvfb of this test stands for the user's.
FF_FORCE_XVFB=1 ff_start_display || exit 1
interrupt display -u FF_FORCE_XVFB DISPLAY="$DISPLAY" "${run_env[@]}"
interrupt no-display -u FF_FORCE_XVFB -u DISPLAY "${run_env[@]}"

[ $failures -eq 0 ] || exit 1
ff_log "run_interrupt_test: passed (with a display and without)"
