#!/usr/bin/env bash
# The picture of the window in other colours: ForceFocus_infobk.exe (the real description
# with Color = clInfoBk and Font.Color = clRed on the form, see tests/process/CMakeLists.txt)
# beside the shipped ForceFocus.exe, each run in turn under Wine in a private Xvfb,
# cut to its window and put side by side with ImageMagick into
# docs/screens/colours-infobk.png (the single pictures stay in build/screens/).
set -uo pipefail
cd -- "$(dirname -- "$0")/.." || exit 1

. scripts/common.sh
ff_install_traps

ff_install_deps run || exit 1
ff_configure windows || exit 1
(cd "$FF_ROOT" && cmake --build build/windows --target ForceFocus ForceFocus_infobk) || exit 1
ff_wine_env
export WINEPREFIX="$FF_WINEPREFIX_96"
ff_prefix "$WINEPREFIX" 96 || exit 1
FF_XVFB_SCREEN=${FF_XVFB_SCREEN:-800x600x24} FF_FORCE_XVFB=${FF_FORCE_XVFB:-1} ff_start_display || exit 1
ff_start_wineserver --bare "$WINEPREFIX" || exit 1
mkdir -p build/screens docs/screens

# shoot EXE FILE: starts the program, waits for its window, saves the window and closes it.
shoot() {
  local exe=$1 file=$2 pid wid="" deadline=$((SECONDS + 60))
  scripts/wine-exec "$exe" </dev/null >>"$FF_LOG_DIR/colour-screens.log" 2>&1 &
  pid=$!
  FF_BG_PIDS+=("$pid")
  while [ -z "$wid" ]; do
    kill -0 "$pid" 2>/dev/null || { ff_err "$exe ended before its window appeared"; return 1; }
    [ $SECONDS -lt $deadline ] || { ff_err "no window 'Form2' of $exe"; return 1; }
    wid=$(xdotool search --onlyvisible --name '^Form2$' 2>/dev/null | head -n 1)
    [ -z "$wid" ] && sleep 0.2
  done
  sleep 1   # let it finish painting
  unset X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$file" || return 1
  # The window has the focus (there is no window manager to give it elsewhere): Alt+F4.
  xdotool key alt+F4
  deadline=$((SECONDS + 20))
  while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
  kill -0 "$pid" 2>/dev/null && { ff_err "$exe did not end after Alt+F4"; return 1; }
  wait "$pid"
  ff_log "picture: $file"
}

shoot build/windows/ForceFocus.exe build/screens/colours-shipped.png || exit 1
shoot build/windows/tests/process/ForceFocus_infobk.exe build/screens/colours-infobk.png || exit 1
convert build/screens/colours-shipped.png -background white -splice 0x0 \
  \( -size 16x1 xc:white \) build/screens/colours-infobk.png -gravity north +append \
  docs/screens/colours-infobk.png || exit 1
ff_log "picture: $FF_ROOT/docs/screens/colours-infobk.png (the shipped window, left; clInfoBk and red text, right)"
