# shellcheck shell=bash
# Shared by ./check, ./run and scripts/wine-exec (source it; it runs nothing by itself).
#
# Everything lives under build/: the two CMake builds, the Wine prefixes (build/wine),
# screenshots (build/screens) and the logs of background processes (build/logs). Nothing
# touches ~/.wine. Background processes never inherit the caller's stdout/stderr, so a CI
# runner or ctest reading them is not kept waiting after we finish.

FF_ROOT=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
FF_LOG_DIR="$FF_ROOT/build/logs"
# The same paths as the cache defaults in cmake/mingw-w64-x86_64.cmake.
export FF_WINEPREFIX_96="$FF_ROOT/build/wine/prefix"
export FF_WINEPREFIX_120="$FF_ROOT/build/wine/prefix120"

# Debian packages the build and the tests need; the optional ones (clang and its libFuzzer
# runtime, for the fuzz target) are installed when the distribution has them.
FF_PACKAGES=(cmake g++ make python3 g++-mingw-w64-x86-64-posix wine64 wine fonts-wine
             xvfb xdotool imagemagick googletest x11-utils clang-format)
FF_OPTIONAL_PACKAGES=(clang libclang-rt-14-dev)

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

# Prints the given package names that are not installed.
ff_missing_packages() {
  local installed
  installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null |
              awk '$2 == "installed" { print $1 }')
  local p
  for p in "$@"; do
    grep -qxF -- "$p" <<<"$installed" || printf '%s\n' "$p"
  done
}

# Installs what is missing; quiet and without any apt call when nothing is.
ff_install_deps() {
  local missing optional skipped_file="$FF_ROOT/build/.ff-optional-unavailable"
  mapfile -t missing < <(ff_missing_packages "${FF_PACKAGES[@]}")
  mapfile -t optional < <(ff_missing_packages "${FF_OPTIONAL_PACKAGES[@]}")
  if [ -f "$skipped_file" ]; then
    # Optional packages the repositories did not have last time are not asked for again.
    mapfile -t optional < <(printf '%s\n' "${optional[@]}" | grep -vxF -f "$skipped_file" | grep .)
  fi
  [ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ] && return 0

  mkdir -p "$FF_LOG_DIR"
  local log="$FF_LOG_DIR/apt.log" start
  start=$(date +%s.%N)
  ff_log "installing packages: $(printf '%s ' "${missing[@]}" "${optional[@]}")(log: ${log#"$FF_ROOT"/})"
  if ! ff_sudo apt-get update >>"$log" 2>&1; then
    tail -n 20 "$log" >&2
    ff_err "apt-get update failed"
    return 1
  fi
  local available=() p
  for p in "${optional[@]}"; do
    if apt-cache policy "$p" 2>/dev/null | grep -q 'Candidate: [^(]'; then
      available+=("$p")
    else
      ff_log "optional package $p is not in the repositories; going without it"
      printf '%s\n' "$p" >>"$skipped_file"
    fi
  done
  if ! DEBIAN_FRONTEND=noninteractive ff_sudo apt-get install -y -q \
         "${missing[@]}" "${available[@]}" >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    ff_err "apt-get install failed"
    return 1
  fi
  ff_log "apt-get done in $(ff_elapsed "$start")"
}

# ff_configure_build [windows] [native]: configures (once) and builds; both by default.
# FF_WINDOWS_CMAKE_ARGS / FF_NATIVE_CMAKE_ARGS add configure options (first configure only).
ff_configure_build() {
  local which=("$@")
  [ ${#which[@]} -eq 0 ] && which=(windows native)
  local w dir args
  for w in "${which[@]}"; do
    case "$w" in
      windows)
        dir="$FF_ROOT/build/windows"
        # shellcheck disable=SC2206
        args=(-DCMAKE_TOOLCHAIN_FILE="$FF_ROOT/cmake/mingw-w64-x86_64.cmake"
              -DCMAKE_BUILD_TYPE=Release ${FF_WINDOWS_CMAKE_ARGS:-}) ;;
      native)
        dir="$FF_ROOT/build/native"
        # shellcheck disable=SC2206
        args=(${FF_NATIVE_CMAKE_ARGS:-}) ;;
      *) ff_err "ff_configure_build: unknown build '$w'"; return 2 ;;
    esac
    # Configure once; later builds re-run CMake by themselves when a CMake file changes.
    # A configure that failed half-way left a cache but no build system: redo it.
    if [ ! -f "$dir/CMakeCache.txt" ] || { [ ! -f "$dir/Makefile" ] && [ ! -f "$dir/build.ninja" ]; }; then
      ff_log "configuring the $w build (${dir#"$FF_ROOT"/})"
      cmake -S "$FF_ROOT" -B "$dir" "${args[@]}" || { ff_err "configuring $w failed"; return 1; }
    fi
    ff_log "building the $w build"
    cmake --build "$dir" -j2 || { ff_err "the $w build failed"; return 1; }
  done
}

# Environment every Wine call of ours gets; sets FF_WINE / FF_WINESERVER.
ff_wine_env() {
  export WINEARCH=win64 WINEDEBUG=-all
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
# session and ends it about a second after the last windowed program exits. Each GUI test
# would pay for that start, and ctest would wait out that second, because the desktop
# process inherited the test's output. A hidden window that lives as long as the server
# keeps one desktop process up, started from here with its output in our log.
ff_desktop_keeper_exe() {
  local exe="$FF_ROOT/build/wine/ff-desktop-keeper.exe"
  if [ ! -f "$exe" ] || [ "$exe" -ot "${BASH_SOURCE[0]}" ]; then
    mkdir -p "$(dirname "$exe")"
    x86_64-w64-mingw32-gcc-posix -O1 -s -o "$exe" -x c - <<'KEEPER' >>"$FF_LOG_DIR/wineserver.log" 2>&1 || return 1
#include <windows.h>
#include <stdio.h>
int main(void) {
  WNDCLASSW wc = {0};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(NULL);
  wc.lpszClassName = L"FFDesktopKeeper";
  if (!RegisterClassW(&wc)) return 1;
  /* Never shown: it only holds the desktop open. It pumps messages so that broadcasts
     to all top-level windows are not held up by it. */
  if (!CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1,
                       NULL, NULL, wc.hInstance, NULL)) return 1;
  printf("ready\n");
  fflush(stdout);
  MSG m;
  while (GetMessageW(&m, NULL, 0, 0) > 0) DispatchMessageW(&m);
  return 0;
}
KEEPER
  fi
  printf '%s\n' "$exe"
}

ff_start_desktop_keeper() {
  local exe log
  log="$FF_LOG_DIR/desktop-keeper-$(basename "$WINEPREFIX").log"
  exe=$(ff_desktop_keeper_exe) || { ff_log "note: no desktop keeper (compile failed)"; return 0; }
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

# Starts a private Xvfb when there is no DISPLAY or FF_FORCE_XVFB is set (not 0).
ff_start_display() {
  if [ -n "${DISPLAY:-}" ] && { [ -z "${FF_FORCE_XVFB:-}" ] || [ "${FF_FORCE_XVFB}" = 0 ]; }; then
    return 0
  fi
  mkdir -p "$FF_LOG_DIR"
  local log="$FF_LOG_DIR/xvfb.log" n pid
  for n in $(seq 90 299); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >>"$log" 2>&1 &
    pid=$!
    for _ in $(seq 1 100); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        FF_XVFB_PID=$pid
        export DISPLAY=":$n"
        ff_log "Xvfb started on DISPLAY=:$n"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break   # lost the display number to someone else
      sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  ff_err "could not start Xvfb (log: $log)"
  return 1
}

# ff_start_wineserver [PREFIX...]: a persistent wineserver per prefix (default
# $WINEPREFIX), so program launches skip the server start-up. A server left over from an
# interrupted run is replaced.
ff_start_wineserver() {
  ff_wine_env
  local prefixes=("$@") p rc
  [ ${#prefixes[@]} -eq 0 ] && prefixes=("$WINEPREFIX")
  for p in "${prefixes[@]}"; do
    WINEPREFIX="$p" ff_wineserver -p
    rc=$?
    if [ $rc -eq 2 ]; then
      WINEPREFIX="$p" ff_wineserver -k
      WINEPREFIX="$p" timeout 20 "$FF_WINESERVER" -w </dev/null >/dev/null 2>&1
      WINEPREFIX="$p" ff_wineserver -p
      rc=$?
    fi
    if [ $rc -ne 0 ]; then
      ff_err "could not start the wineserver for $p (log: $FF_LOG_DIR/wineserver.log)"
      return 1
    fi
    FF_WINESERVER_PREFIXES+=("$p")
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

ff_install_traps() {
  trap 'ff_cleanup' EXIT
  trap 'ff_cleanup; exit 130' INT
  trap 'ff_cleanup; exit 143' TERM
}
