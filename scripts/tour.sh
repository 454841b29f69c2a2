#!/usr/bin/env bash
# The guided tour (./run --tour): runs ForceFocus, performs the three steps that its
# window lists with real mouse and keyboard input, and saves a picture after each step
# into build/screens/:
#
#   tour-0-start.png       the window as it starts: ck1 checked, the focus in edt1
#   tour-1-cleared.png     1. a click on the check box: cleared, the 2nd edit box disabled
#   tour-2-edt1.png        2. a click into the 1st edit box: the focus is there
#   tour-3-error-box.png   3. TAB: the error box "Cannot focus a disabled or invisible window."
#   tour-4-after-box.png   OK pressed: the program goes on, the focus on the check box
#   tour.gif               the five steps as one moving picture (docs/tour.gif is a copy)
#
# FF_TOUR_MENDED=1 tours ForceFocusMended.exe instead, into tour-mended-*.png and
# tour-mended.gif: step 3 then shows no box, the focus stays on the check box.
#
# Then it closes the window with Alt+F4 and checks that the program exits with code 0.
#
# It runs in a private Xvfb; FF_FORCE_XVFB=0 uses the current DISPLAY instead (the tour
# then moves your mouse). FF_TOUR_EXE names another built ForceFocus.exe to tour, without
# building; FF_TOUR_WINEPREFIX another Wine prefix than ./run's (build/wine/prefix).
# Needs xdotool and ImageMagick (scripts/install-deps installs them).
set -uo pipefail
cd -- "$(dirname -- "$0")/.." || exit 1

. scripts/common.sh
ff_install_traps

ff_install_deps run || exit 1
mended=${FF_TOUR_MENDED:-0}
shots=tour
[ "$mended" = 1 ] && shots=tour-mended
if [ -n "${FF_TOUR_EXE:-}" ]; then
  exe=$FF_TOUR_EXE
else
  if [ "$mended" = 1 ]; then
    ff_configure windows && ff_build mended || exit 1
    exe=build/windows/ForceFocusMended.exe
  else
    ff_configure windows && ff_build program || exit 1
    exe=build/windows/ForceFocus.exe
  fi
fi
[ -f "$exe" ] || { ff_err "no program at $exe"; exit 1; }

prefix=${FF_TOUR_WINEPREFIX:-$FF_WINEPREFIX_96}
ff_prefix "$prefix" 96 || exit 1
export WINEPREFIX="$prefix"
# A screen just large enough for the window and, below it, the error box that the system
# centres on the screen: the box stands close to the window in the pictures.
FF_XVFB_SCREEN=${FF_XVFB_SCREEN:-560x760x24} FF_FORCE_XVFB=${FF_FORCE_XVFB:-1} ff_start_display || exit 1
ff_start_wineserver --bare "$WINEPREFIX" || exit 1

screens=build/screens
mkdir -p "$screens"
rm -f "$screens/$shots"-[0-9]*.png
rm -rf "$screens/frames" && mkdir -p "$screens/frames"
program_log="$FF_LOG_DIR/tour-program.log"
: >"$program_log"

# The caption of the program's boxes is its title: the file name without extension, the
# first letter as it is and the rest in lower case.
name=$(basename -- "$exe")
name=${name%%.*}
title="${name:0:1}$(printf '%s' "${name:1}" | tr '[:upper:]' '[:lower:]')"

ff_log "starting $exe on DISPLAY=$DISPLAY"
scripts/wine-exec "$exe" </dev/null >>"$program_log" 2>&1 &
pid=$!
FF_BG_PIDS+=("$pid")

fail() {
  ff_err "$*"
  tail -n 20 "$program_log" >&2
  exit 1
}

# wait_for_window REGEX: prints the id of the visible window so named, within 30 s.
wait_for_window() {
  local id deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$pid" 2>/dev/null || return 1
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then
      printf '%s\n' "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# geometry ID: sets X Y WIDTH HEIGHT of the window (root coordinates).
geometry() {
  unset X Y WIDTH HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ -n "${WIDTH:-}" ] && [ "$WIDTH" -gt 0 ] && [ "$HEIGHT" -gt 0 ]
}

# shot FILE ID...: a picture of the screen cut to the smallest rectangle holding the windows.
shot() {
  local file="$screens/$1" frame="$screens/frames/$1" left=100000 top=100000 right=0 bottom=0 id
  shift
  sleep 0.7   # let the program finish painting
  for id in "$@"; do
    geometry "$id" || fail "no geometry for window $id"
    [ "$X" -lt $left ] && left=$X
    [ "$Y" -lt $top ] && top=$Y
    [ $((X + WIDTH)) -gt $right ] && right=$((X + WIDTH))
    [ $((Y + HEIGHT)) -gt $bottom ] && bottom=$((Y + HEIGHT))
  done
  import -window root "$frame" || fail "taking the picture $file failed"
  convert "$frame" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    "$file" || fail "cutting the picture $file failed"
  # What the moving picture shows of every frame: all the windows seen so far.
  [ $left -lt $gif_left ] && gif_left=$left
  [ $top -lt $gif_top ] && gif_top=$top
  [ $right -gt $gif_right ] && gif_right=$right
  [ $bottom -gt $gif_bottom ] && gif_bottom=$bottom
  ff_log "picture: $file"
}

gif_left=100000 gif_top=100000 gif_right=0 gif_bottom=0

form=$(wait_for_window '^Form2$') || fail "the window 'Form2' did not appear"
sleep 1

# Where the controls are: their stored places, relative to the client area (the window is
# built at 96 dots per inch, so they stand there unscaled). The client area is 538 x 290;
# what the X window has around it is the frame, the same on three sides, and the caption.
geometry "$form" || fail "no geometry for Form2"
frame=$(((WIDTH - 538) / 2))
caption=$((HEIGHT - 290 - 2 * frame))
if [ $frame -lt 0 ] || [ $frame -gt 20 ] || [ $caption -lt 0 ] || [ $caption -gt 60 ]; then
  fail "unexpected window size ${WIDTH}x${HEIGHT} (client area 538x290 expected)"
fi
client_x=$((X + frame))
client_y=$((Y + frame + caption))
ck1_x=$((client_x + 32 + 7));  ck1_y=$((client_y + 72 + 8))    # the check mark of ck1
edt1_x=$((client_x + 32 + 90)); edt1_y=$((client_y + 32 + 10)) # inside edt1, behind its text

click() {
  xdotool mousemove --sync "$1" "$2" click 1
  sleep 0.3
}

shot "$shots-0-start.png" "$form"

ff_log "step 1: click the check box (it clears and disables the 2nd edit box)"
click $ck1_x $ck1_y
shot "$shots-1-cleared.png" "$form"

ff_log "step 2: click into the 1st edit box"
click $edt1_x $edt1_y
shot "$shots-2-edt1.png" "$form"

ff_log "step 3: TAB"
xdotool key Tab
if [ "$mended" = 1 ]; then
  # The mended check box passes the focus on only to a control that can take it: no box.
  sleep 2
  if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
    fail "the mended program showed a box after TAB"
  fi
  shot "$shots-3-focus-stays.png" "$form"
else
  box=$(wait_for_window "^${title}\$") || fail "no error box with the caption '$title' after TAB"
  shot tour-3-error-box.png "$form" "$box"

  ff_log "pressing OK"
  xdotool key Return
  deadline=$((SECONDS + 10))
  while xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "the error box did not close"
    sleep 0.2
  done
  sleep 0.5
  if xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; then
    fail "a second box appeared after the first was closed"
  fi
  shot tour-4-after-box.png "$form"
fi

# The moving picture: every frame cut to the same place, 2.5 s each, the last one longer.
frames=("$screens/frames/$shots"-[0-9]*.png)
gif=$screens/$shots.gif
crop="$((gif_right - gif_left))x$((gif_bottom - gif_top))+$gif_left+$gif_top"
convert -loop 0 -delay 250 "${frames[@]}" -crop "$crop" +repage -layers Optimize "$gif" ||
  fail "assembling $gif failed"
ff_log "moving picture: $gif"

ff_log "closing the window (Alt+F4)"
xdotool key alt+F4
deadline=$((SECONDS + 20))
while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.2; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end after Alt+F4"
wait "$pid"
rc=$?
ff_log "ForceFocus exited with code $rc"
[ $rc -eq 0 ] || fail "exit code $rc, expected 0"
ff_log "tour done; pictures in $FF_ROOT/$screens"
