#!/usr/bin/env bash
# The guided tour (./run --tour): the tour driver (harness/tools/tour_driver.cpp) runs ForceFocus,
# performs the three steps that its window lists with real mouse and keyboard input and
# checks each; after each step this script saves a picture into build/screens/:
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
# Then the driver closes the window with Alt+F4 and checks that the program exits with
# code 0; the tour fails, with the driver's reason, when any step shows something else.
#
# It runs in a private Xvfb; FF_FORCE_XVFB=0 uses the current DISPLAY instead (the tour
# then moves your mouse). FF_TOUR_EXE names another built ForceFocus.exe to tour (only
# the driver is built then); FF_TOUR_WINEPREFIX another Wine prefix than ./run's
# (build/wine/prefix). Needs ImageMagick (scripts/install-deps installs it).
set -uo pipefail
cd -- "$(dirname -- "$0")/.." || exit 1

. scripts/common.sh
ff_install_traps

ff_install_deps run || exit 1
mended=${FF_TOUR_MENDED:-0}
shots=tour
driver_args=()
targets=(tour_driver)
if [ "$mended" = 1 ]; then
  shots=tour-mended
  driver_args+=(--mended)
fi
if [ -n "${FF_TOUR_EXE:-}" ]; then
  exe=$FF_TOUR_EXE
elif [ "$mended" = 1 ]; then
  exe=build/windows/ForceFocusMended.exe
  targets+=(ForceFocusMended)
else
  exe=build/windows/ForceFocus.exe
  targets+=(ForceFocus)
fi
ff_configure windows || exit 1
ff_log "building: ${targets[*]}"
(cd "$FF_ROOT" && cmake --build build/windows -j 2 --target "${targets[@]}") || exit 1
[ -f "$exe" ] || { ff_err "no program at $exe"; exit 1; }
driver=build/windows/tools/tour_driver.exe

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

ff_log "touring $exe on DISPLAY=$DISPLAY"
coproc tour { exec scripts/wine-exec "$driver" "$(realpath -- "$exe")" "${driver_args[@]}"; }
driver_pid=$tour_PID
FF_BG_PIDS+=("$driver_pid")
# Copies of the driver's pipes, which stay open after bash drops its own when it ends.
exec {from_driver}<&"${tour[0]}" {to_driver}>&"${tour[1]}"

# What the moving picture shows of every frame: all the windows seen so far.
gif_left=100000 gif_top=100000 gif_right=0 gif_bottom=0
# The driver asks for each picture with "shot STEP NAME LEFT TOP RIGHT BOTTOM" (the screen
# rectangle of the windows to show) and waits for "taken".
number='^-?[0-9]+$'
while IFS= read -r request <&"$from_driver"; do
  read -r word step name left top right bottom rest <<<"$request"
  if [ "$word" != shot ] || [ -n "$rest" ] || ! [[ "$step" =~ ^[0-9]+$ && "$name" =~ ^[a-z0-9-]+$ &&
     "$left" =~ $number && "$top" =~ $number && "$right" =~ $number && "$bottom" =~ $number ]] ||
     [ "$right" -le "$left" ] || [ "$bottom" -le "$top" ]; then
    ff_err "unexpected request from the tour driver: '$request'"
    exit 1
  fi
  file="$shots-$step-$name.png"
  import -window root "$screens/frames/$file" || { ff_err "taking the picture $file failed"; exit 1; }
  convert "$screens/frames/$file" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage \
    "$screens/$file" || { ff_err "cutting the picture $file failed"; exit 1; }
  [ "$left" -lt $gif_left ] && gif_left=$left
  [ "$top" -lt $gif_top ] && gif_top=$top
  [ "$right" -gt $gif_right ] && gif_right=$right
  [ "$bottom" -gt $gif_bottom ] && gif_bottom=$bottom
  ff_log "picture: $screens/$file"
  printf 'taken\n' >&"$to_driver"
done
wait "$driver_pid"
rc=$?
[ $rc -eq 0 ] || { ff_err "the tour failed (the driver's exit code $rc)"; exit 1; }

# The moving picture: every frame cut to the same place, 2.5 s each.
frames=("$screens/frames/$shots"-[0-9]*.png)
gif=$screens/$shots.gif
crop="$((gif_right - gif_left))x$((gif_bottom - gif_top))+$gif_left+$gif_top"
convert -loop 0 -delay 250 "${frames[@]}" -crop "$crop" +repage -layers Optimize "$gif" ||
  { ff_err "assembling $gif failed"; exit 1; }
ff_log "moving picture: $gif"
ff_log "tour done; pictures in $FF_ROOT/$screens"
