# shellcheck shell=bash
# Shared by ./run, ./check, ./benchmark and the scripts here (source it; it runs nothing
# by itself).
#
# Everything lives under build/: the CMake builds (one folder per preset of
# CMakePresets.json), the Wine prefixes (build/wine), screenshots (build/screens) and the
# logs of background processes (build/logs). Nothing touches ~/.wine. Background processes
# never inherit the caller's stdout/stderr, so a CI runner or ctest reading them is not
# kept waiting after we finish.

FF_ROOT=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
FF_LOG_DIR="$FF_ROOT/build/logs"
# The same paths as the cache defaults in cmake/mingw-w64-x86_64.cmake.
# Given in the environment, they replace these (the test of ./run's Ctrl+C gives ./run a
# prefix of its own, so that it never meets the server ./check runs for the tests).
export FF_WINEPREFIX_96="${FF_WINEPREFIX_96:-$FF_ROOT/build/wine/prefix}"
export FF_WINEPREFIX_120="${FF_WINEPREFIX_120:-$FF_ROOT/build/wine/prefix120}"
# The prefix in which tests/scripts/run_interrupt_test.sh runs ./run.
FF_WINEPREFIX_RUN="$FF_ROOT/build/wine/prefix-run"

# State for ff_cleanup.
FF_XVFB_PID=""
FF_WINESERVER_PREFIXES=()
FF_BG_PIDS=()
FF_CLEANED=""

ff_log() { printf '[ff] %s\n' "$*"; }
ff_err() { printf '[ff] error: %s\n' "$*" >&2; }

ff_elapsed() { # ff_elapsed START_SECONDS -> "12.3 s"
  awk -v s="$1" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f s", e - s }'
}

# ff_until SECONDS COMMAND...: runs the command every 0.1 s until it succeeds; whether it
# did within SECONDS. The time only bounds a hang: what is waited for is the condition.
ff_until() {
  local until=$((SECONDS + $1))
  shift
  until "$@"; do
    [ $SECONDS -lt $until ] || return 1
    sleep 0.1
  done
}

# Phases: ./run and ./check time their steps (packages, configure, build, prefix, tests),
# say each one's time as it ends and all of them in one line at the end, also when a step
# fails or is interrupted, so that a slow or failed first run says where its time went.
FF_PHASE=""          # the phase running, and when it began
FF_PHASE_START=""
FF_PHASE_TIMES=()    # "NAME 12.3 s[ (failed)]" of each phase ended, in order
FF_PHASES_START=""
FF_PHASES_SAID=""

# ff_phase NAME: ends the running phase, if any, as done, and starts NAME.
ff_phase() {
  ff_phase_end
  FF_PHASE=$1
  FF_PHASE_START=$(date +%s.%N)
  [ -n "$FF_PHASES_START" ] || FF_PHASES_START=$FF_PHASE_START
}

# ff_phase_end [OUTCOME]: ends the running phase, if any; OUTCOME ("failed") is said with
# its time.
ff_phase_end() {
  [ -n "$FF_PHASE" ] || return 0
  ff_phase_record "$FF_PHASE" "$FF_PHASE_START" "$(date +%s.%N)" "${1:-}"
  FF_PHASE=""
}

# ff_phase_record NAME START END [OUTCOME]: a phase timed by someone else, such as ./run's
# prefix, made beside the build in a process of its own.
ff_phase_record() {
  local seconds
  seconds=$(awk -v s="$2" -v e="$3" 'BEGIN { printf "%.1f", e - s }')
  FF_PHASE_TIMES+=("$1 $seconds s${4:+ ($4)}")
  [ -n "$FF_PHASES_START" ] || FF_PHASES_START=$2
  ff_log "phase $1: $seconds s${4:+, $4}"
}

# ff_phases_summary [EXIT_STATUS]: ends the running phase (failed when EXIT_STATUS is not 0,
# interrupted after a signal) and says every phase's time in one line, once.
ff_phases_summary() {
  local status=${1:-0} line="" phase
  [ -z "$FF_PHASES_SAID" ] || return 0
  case $status in
    0) ff_phase_end ;;
    130|143) ff_phase_end interrupted ;;
    *) ff_phase_end failed ;;
  esac
  [ ${#FF_PHASE_TIMES[@]} -gt 0 ] || return 0
  FF_PHASES_SAID=1
  for phase in "${FF_PHASE_TIMES[@]}"; do
    line+="${line:+, }$phase"
  done
  ff_log "phases: $line; in all $(ff_elapsed "$FF_PHASES_START")"
}

ff_sudo() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    ff_err "need root (or sudo) to run: $*"
    return 1
  fi
}

# ff_install_deps run|check|benchmark|package: the packages that command needs (scripts/install-deps).
ff_install_deps() {
  "$FF_ROOT/scripts/install-deps" --for "$1"
}

# ff_configure PRESET: configures build/PRESET from the configure preset of that name.
# FF_<PRESET>_CMAKE_ARGS (FF_WINDOWS_CMAKE_ARGS, FF_NATIVE_CMAKE_ARGS, FF_FUZZ_CMAKE_ARGS)
# adds options. Whenever those options or the presets differ from the ones the folder was
# last configured with, it is configured again from scratch (--fresh): an option given,
# changed or dropped then takes effect, a dropped one going back to its default instead of
# lingering in the cache. Otherwise configuring is left to the build, which re-runs CMake
# by itself when a CMake file changed. The presets are compared by content, not date: a
# checkout that only touches CMakePresets.json configures nothing.
ff_configure() {
  local preset="$1" dir="$FF_ROOT/build/$1" var args record want log
  var="FF_$(printf '%s' "$preset" | tr '[:lower:]' '[:upper:]')_CMAKE_ARGS"
  args=${!var:-}
  record="$dir/.ff-cmake-args"
  want=$(ff_configure_record "$args") || return 1
  if [ -f "$dir/CMakeCache.txt" ] && [ -f "$dir/build.ninja" ] && [ "$(cat "$record" 2>/dev/null)" = "$want" ]; then
    return 0
  fi
  mkdir -p "$FF_LOG_DIR"
  log="$FF_LOG_DIR/configure-$preset.log"
  ff_log "configuring build/$preset: cmake --preset $preset --fresh${args:+ $args} (log: ${log#"$FF_ROOT"/})"
  rm -f "$record"
  # shellcheck disable=SC2086  # the options are words, as on a command line
  if ! (cd "$FF_ROOT" && cmake --preset "$preset" --fresh $args) >"$log" 2>&1; then
    tail -n 25 "$log" >&2
    ff_err "configuring build/$preset failed"
    return 1
  fi
  printf '%s\n' "$want" >"$record"
}

# ff_configure_record ARGS: what ff_configure keeps in a folder's .ff-cmake-args: the
# options on the first line, the presets' checksum on the second.
ff_configure_record() {
  local sum
  sum=$(sha256sum <"$FF_ROOT/CMakePresets.json") || return 1
  printf 'args: %s\npresets: %s\n' "$1" "${sum%% *}"
}

# ff_own_run_prefix: for a test of ./run beside ./check's Wine tests, makes the prefix
# $FF_WINEPREFIX_RUN (a copy of the 96-dpi one) and sets FF_RUN_ENV to env's arguments that
# make ./run use it and find build/windows as it was last configured (configuring it again
# would rebuild it).
ff_own_run_prefix() {
  ff_prefix "$FF_WINEPREFIX_RUN" 96 "$FF_WINEPREFIX_96" || return 1
  FF_RUN_ENV=(FF_WINEPREFIX_96="$FF_WINEPREFIX_RUN" FF_WINDOWS_CMAKE_ARGS="$(ff_configured_args windows)")
}

# ff_configured_args PRESET: the options build/PRESET was last configured with, for a
# command that must find the folder as it is (configuring it again would rebuild it).
ff_configured_args() {
  sed -n 's/^args: //p' "$FF_ROOT/build/$1/.ff-cmake-args" 2>/dev/null
}

# ff_build PRESET [TARGET...]: builds the targets of that build preset (CMakePresets.json),
# or the TARGETs (targets or files of its folder) instead.
ff_build() {
  local preset=$1
  shift
  local targets=()
  [ $# -eq 0 ] || targets=(--target "$@")
  ff_log "building: cmake --build --preset $preset${targets[*]:+ ${targets[*]}}"
  (cd "$FF_ROOT" && cmake --build --preset "$preset" "${targets[@]}") ||
    { ff_err "the build (preset $preset) failed"; return 1; }
}

# ff_configuration_current PRESET: brings build/PRESET's configuration up to date with the
# CMake files (CMake runs again when one changed since, as the next build would run it),
# and builds nothing: ctest then lists the entries that build will make.
ff_configuration_current() {
  local log="$FF_LOG_DIR/regenerate-$1.log"
  mkdir -p "$FF_LOG_DIR"
  if ! ninja -C "$FF_ROOT/build/$1" build.ninja >"$log" 2>&1; then
    tail -n 25 "$log" >&2
    ff_err "configuring build/$1 again failed"
    return 1
  fi
}

# ff_build_outputs PRESET FILE...: the FILEs (relative to build/PRESET) that its build
# makes, one a line; the others (a folder, a file of the sources) are left out.
ff_build_outputs() {
  local dir="$FF_ROOT/build/$1"
  shift
  ninja -C "$dir" -t targets all 2>/dev/null | awk -F': ' '
    FILENAME == "-" { if ($2 != "phony") made[$1] = 1; next }
    ($0 in made) { print }' - <(printf '%s\n' "$@")
}

# ff_describe_status STATUS: how a process that `wait` reported STATUS for ended.
ff_describe_status() {
  local status=$1 signal
  if [ "$status" -gt 128 ] && signal=$(kill -l "$((status - 128))" 2>/dev/null); then
    printf 'was ended by SIG%s' "$signal"
  else
    printf 'exited with code %s' "$status"
  fi
}

# Environment every Wine call of ours gets; sets FF_WINE / FF_WINESERVER.
ff_wine_env() {
  # FF_WINEDEBUG replaces the channels: "-all,warn+debugstr" shows the focus trace.
  export WINEARCH=win64 WINEDEBUG="${FF_WINEDEBUG:--all}"
  # No Mono/Gecko install dialogs, and no menu entries written to the user's desktop.
  # No debugger either: on a crash Wine starts winedbg, whose crash dialog waits with
  # nobody to answer it (the test hangs until its timeout). Without it the crash is one
  # line ("Unhandled page fault ...") and the exit code is the exception's low byte (5 for
  # an access violation). FF_WINEDBG=1 brings winedbg back, dialog off (see ff_prefix), for
  # a backtrace by hand; its exit code was once seen as 0 there, so tests do without it.
  if [ "${FF_WINEDBG:-0}" = 1 ]; then
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  else
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
  fi
  if [ -x /usr/lib/wine/wine64 ]; then
    FF_WINE=/usr/lib/wine/wine64        # Debian: /usr/bin/wine wants wine32 for its hint
  else
    FF_WINE=$(command -v wine64 || command -v wine)
  fi
  if [ -x /usr/lib/wine/wineserver64 ]; then
    FF_WINESERVER=/usr/lib/wine/wineserver64
  else
    FF_WINESERVER=$(command -v wineserver)
  fi
  export WINELOADER="$FF_WINE" WINESERVER="$FF_WINESERVER"
}

# ff_wineserver ARGS...: runs the wineserver of $WINEPREFIX detached from our output.
# Returns 2 when a server for the prefix is running already.
ff_wineserver() {
  mkdir -p "$FF_LOG_DIR" 2>/dev/null
  "$FF_WINESERVER" "$@" </dev/null >>"$FF_LOG_DIR/wineserver.log" 2>&1
}

# The first Wine process of a server session starts the prefix's service processes
# (services.exe, winedevice.exe, plugplay.exe, ...), which inherit its stdout/stderr and
# live as long as the server. Starting them from a throwaway process keeps them off the
# output of whatever runs next (ctest would wait for them until its timeout).
ff_wine_warm_up() {
  "$FF_WINE" cmd.exe /c exit </dev/null >>"$FF_LOG_DIR/wineserver.log" 2>&1
}

# Wine starts the desktop process (explorer.exe /desktop) for the first window of a
# session and ends it about a second after the last windowed program exits; a GUI test
# would pay for that start each time, and ctest would wait out that second. The desktop
# keeper (harness/tools/desktop_keeper.cpp, built with the Windows build) holds one desktop process
# up as long as the server runs, started from here with its output in our log.
ff_start_desktop_keeper() {
  local exe="$FF_ROOT/build/windows/tools/desktop_keeper.exe" log
  if [ ! -f "$exe" ]; then
    ff_log "note: no desktop keeper (build it: cmake --build --preset windows --target desktop_keeper)"
    return 0
  fi
  log="$FF_LOG_DIR/desktop-keeper-$(basename "$WINEPREFIX").log"
  : >"$log"
  "$FF_WINE" "$exe" </dev/null >>"$log" 2>&1 &
  local _
  for _ in $(seq 1 100); do
    grep -q ready "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  ff_log "note: the desktop keeper of $WINEPREFIX did not start (log: $log)"
}

# ff_prefix PREFIXDIR [DPI] [TEMPLATE]: makes a private Wine prefix, once. With DPI, the
# desktop has that many pixels per inch (LogPixels). With TEMPLATE (a finished prefix),
# a new prefix is a copy of it instead of a fresh wineboot: much faster.
# Call it while no wineserver runs for PREFIXDIR (it waits for the server to exit).
ff_prefix() {
  local dir="$1" dpi="${2:-}" template="${3:-}"
  ff_wine_env
  local stamp="$dir/.ff-prefix"
  local want
  want="ff-prefix 2; $("$FF_WINE" --version 2>/dev/null); dpi ${dpi:-default}"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
    return 0
  fi

  mkdir -p "$FF_LOG_DIR" "$(dirname "$dir")"
  local log start
  log="$FF_LOG_DIR/prefix-$(basename "$dir").log"
  start=$(date +%s.%N)
  if [ ! -f "$dir/system.reg" ]; then
    rm -rf "$dir"   # a half-made prefix from an interrupted run
    if [ -n "$template" ] && [ -f "$template/.ff-prefix" ]; then
      ff_log "making Wine prefix ${dir#"$FF_ROOT"/} as a copy of ${template#"$FF_ROOT"/}"
      cp -a "$template" "$dir" || { ff_err "copying $template failed"; return 1; }
      # That file names the template's wineserver directory; the copy gets its own.
      rm -f "$dir/wineserver" "$dir/.ff-prefix"
    else
      ff_log "making Wine prefix ${dir#"$FF_ROOT"/} (wineboot, about half a minute; log: ${log#"$FF_ROOT"/})"
      if ! WINEPREFIX="$dir" "$FF_WINE" wineboot -i </dev/null >>"$log" 2>&1; then
        tail -n 20 "$log" >&2
        ff_err "wineboot failed for $dir"
        return 1
      fi
    fi
  else
    ff_log "updating the settings of Wine prefix ${dir#"$FF_ROOT"/}"
  fi

  # Wine 8 does not look in /usr/share/wine/fonts, so without copies there is no Tahoma.
  mkdir -p "$dir/drive_c/windows/Fonts"
  cp -f /usr/share/wine/fonts/*.ttf "$dir/drive_c/windows/Fonts/" 2>/dev/null

  # Managed=N: no window manager is needed for keyboard focus to reach our windows.
  # ShowCrashDialog=0: with FF_WINEDBG=1 a crash prints a backtrace instead of a dialog.
  local reg="$dir/drive_c/ff-settings.reg" dpi_line='"LogPixels"=-'
  [ -n "$dpi" ] && dpi_line=$(printf '"LogPixels"=dword:%08x' "$dpi")
  {
    printf 'REGEDIT4\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n"ShowCrashDialog"=dword:00000000\n\n'
    printf '[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n%s\n\n' "$dpi_line"
  } >"$reg"
  if ! WINEPREFIX="$dir" "$FF_WINE" regedit /S 'C:\ff-settings.reg' </dev/null >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    ff_err "could not write the settings of $dir"
    return 1
  fi
  rm -f "$reg"
  # The registry reaches the disk when the server exits.
  WINEPREFIX="$dir" "$FF_WINESERVER" -w </dev/null >>"$log" 2>&1
  printf '%s\n' "$want" >"$stamp"
  ff_log "Wine prefix ${dir#"$FF_ROOT"/} ready (${dpi:-default} dpi) in $(ff_elapsed "$start")"
}

# Starts a private Xvfb when there is no DISPLAY or FF_FORCE_XVFB is set (not 0), and
# exports DISPLAY. Xvfb picks a free display number itself (-displayfd) and writes it once
# it accepts connections. It runs in a session of its own: a Ctrl+C in the terminal reaches
# the scripts, which stop the programs on it first and then it (ff_cleanup), instead of
# ending it under the programs. Its screen is FF_XVFB_SCREEN (default 1280x1024x24).
#
# -noreset: an X server resets itself whenever its last client disconnects, and a client
# that connects during the reset is turned away. ./run and the tests look for windows with
# xdotool, a short connection at a time, on a display where nothing else holds one yet, while
# Wine's desktop process (explorer.exe, started by the program's first window) opens its own:
# when a reset came between, the desktop process could not load its display driver ("no
# driver could be loaded") and the program exited with code 1 before its window appeared,
# more often the busier the machine. Without resets a client always finds the server as
# the last one left it.
ff_start_display() {
  if [ -n "${DISPLAY:-}" ] && { [ -z "${FF_FORCE_XVFB:-}" ] || [ "${FF_FORCE_XVFB}" = 0 ]; }; then
    return 0
  fi
  mkdir -p "$FF_LOG_DIR"
  local log="$FF_LOG_DIR/xvfb.log" number_file n="" _
  number_file=$(mktemp "$FF_LOG_DIR/xvfb-display.XXXXXX") || return 1
  # Started from a script, Xvfb is no process group leader, so setsid makes the new
  # session in Xvfb's own process (no fork): $! is Xvfb.
  setsid Xvfb -displayfd 3 -screen 0 "${FF_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$number_file" </dev/null >>"$log" 2>&1 &
  FF_XVFB_PID=$!
  for _ in $(seq 1 200); do
    # A whole line: the number is complete.
    if read -r n <"$number_file" && [ -n "$n" ]; then
      rm -f "$number_file"
      export DISPLAY=":$n"
      ff_log "Xvfb started on DISPLAY=:$n (pid $FF_XVFB_PID)"
      return 0
    fi
    kill -0 "$FF_XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$number_file"
  ff_err "could not start Xvfb (log: $log)"
  return 1
}

# ff_start_wineserver [--bare] [PREFIX...]: a persistent wineserver per prefix (default
# $WINEPREFIX), so program launches skip the server start-up, and so that ff_cleanup ends
# every Wine process of the prefix with it. A server left over from an interrupted run is
# replaced. Unless --bare, the prefix's service processes and the desktop keeper are
# started too (ff_wine_warm_up, ff_start_desktop_keeper): what a run of many programs
# wants, and a single program does not need.
ff_start_wineserver() {
  ff_wine_env
  local bare="" p rc
  if [ "${1:-}" = --bare ]; then
    bare=1
    shift
  fi
  local prefixes=("$@")
  [ ${#prefixes[@]} -eq 0 ] && prefixes=("$WINEPREFIX")
  # FF_WINESERVER_OPTIONS: more options for the server (-d1: a line per request, into the
  # server's log; ./benchmark --requests).
  for p in "${prefixes[@]}"; do
    # shellcheck disable=SC2086  # the options are words, as on a command line
    WINEPREFIX="$p" ff_wineserver -p ${FF_WINESERVER_OPTIONS:-}
    rc=$?
    if [ $rc -eq 2 ]; then
      WINEPREFIX="$p" ff_wineserver -k
      WINEPREFIX="$p" timeout 20 "$FF_WINESERVER" -w </dev/null >/dev/null 2>&1
      # shellcheck disable=SC2086
      WINEPREFIX="$p" ff_wineserver -p ${FF_WINESERVER_OPTIONS:-}
      rc=$?
    fi
    if [ $rc -ne 0 ]; then
      ff_err "could not start the wineserver for $p (log: $FF_LOG_DIR/wineserver.log)"
      return 1
    fi
    FF_WINESERVER_PREFIXES+=("$p")
    [ -n "$bare" ] && continue
    WINEPREFIX="$p" ff_wine_warm_up
    WINEPREFIX="$p" ff_start_desktop_keeper
  done
}

# Stops what we started: programs, wineservers (and with them every Wine process of those
# prefixes), Xvfb. Safe to call more than once.
ff_cleanup() {
  [ -n "$FF_CLEANED" ] && return 0
  FF_CLEANED=1
  local pid p
  for pid in "${FF_BG_PIDS[@]}"; do
    kill "$pid" 2>/dev/null
  done
  for p in "${FF_WINESERVER_PREFIXES[@]}"; do
    WINEPREFIX="$p" "$FF_WINESERVER" -k </dev/null >/dev/null 2>&1
  done
  for p in "${FF_WINESERVER_PREFIXES[@]}"; do
    WINEPREFIX="$p" timeout 20 "$FF_WINESERVER" -w </dev/null >/dev/null 2>&1
  done
  for pid in "${FF_BG_PIDS[@]}"; do
    wait "$pid" 2>/dev/null
  done
  if [ -n "$FF_XVFB_PID" ]; then
    kill "$FF_XVFB_PID" 2>/dev/null
    wait "$FF_XVFB_PID" 2>/dev/null
  fi
  return 0
}

# ff_pin_to_one_cpu [CPU]: runs this script, and all it starts from now on, on one CPU
# (default the last; "none" leaves it free). Under Wine every step is a round trip between
# the program, the wineserver and the X server; spread over CPUs, each one waits for a CPU
# to wake, which in a virtual machine costs several times the work itself and varies from
# run to run (the window tests run about eight times faster pinned).
ff_pin_to_one_cpu() {
  local cpu="${1:-$(($(nproc) - 1))}"
  [ "$cpu" = none ] && return 0
  command -v taskset >/dev/null 2>&1 || return 0
  if taskset -cp "$cpu" $$ >/dev/null; then
    ff_log "running on CPU $cpu only from here on"
  else
    ff_err "could not pin to CPU $cpu; going on unpinned"
  fi
}

# Cleanup on every way out. A second Ctrl+C does not cut the cleanup short.
ff_install_traps() {
  trap 'ff_phases_summary $?; ff_cleanup' EXIT
  trap 'trap "" INT TERM; ff_cleanup; exit 130' INT
  trap 'trap "" INT TERM; ff_cleanup; exit 143' TERM
}
