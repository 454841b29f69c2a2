#!/usr/bin/env bash
# ForceFocus.exe on the desktop a Linux user has: a window manager (openbox, with Debian's
# own settings) on a private X display, and Wine in its usual managed mode, where the
# manager frames, activates, minimizes and restores the program's window. Every other
# Windows entry runs Wine unmanaged on a bare X display.
#
#   bash tests/desktop/window_manager_test.sh DESKTOP_DRIVER.exe FORCEFOCUS.exe
#
# desktop_driver.exe (desktop_driver.cpp) starts the program and asks, one line at a time,
# for each action; this script performs it at the X level through XTest (xdotool), since
# input made with SendInput inside Wine does not pass through a manager, and answers
# "done". The driver reads what follows from the Windows side, as the other process
# entries do: the refused TAB and its box, closed with Enter; another program's window
# (xmessage) activated by a click on its title bar and Form2 activated again by a click on
# its own, the focus back on the check box and no box; the minimize button of Form2's
# frame, then Alt+Tab back, the same again; Alt+F4 through the manager, exit code 0.
#
# Its own display, manager and Wine prefix (build/wine/prefix-wm, a copy of the 96-dpi
# one with Managed=Y), so that it runs beside the other Windows entries and leaves their
# prefixes unmanaged; all of it is stopped when it ends, however it ends. Every wait is on
# a condition, bounded; the whole run is bounded by FF_WM_TEST_SECONDS (default 150).
set -uo pipefail
driver=${1:?usage: window_manager_test.sh DESKTOP_DRIVER.exe FORCEFOCUS.exe}
program=${2:?usage: window_manager_test.sh DESKTOP_DRIVER.exe FORCEFOCUS.exe}
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh
ff_install_traps
started=$(date +%s.%N)
deadline=$((SECONDS + ${FF_WM_TEST_SECONDS:-150}))

fail() {
  ff_err "window_manager_test: $*"
  exit 1
}
for tool in openbox xdotool xprop xwininfo xmessage; do
  command -v "$tool" >/dev/null || fail "no $tool (scripts/install-deps installs it)"
done

prefix="$FF_ROOT/build/wine/prefix-wm"
ff_prefix "$prefix" 96 "$FF_WINEPREFIX_96" || exit 1
export WINEPREFIX="$prefix"
FF_FORCE_XVFB=1 ff_start_display || exit 1
scratch=$(mktemp -d "$FF_LOG_DIR/window-manager.XXXXXX")

# The manager with the settings its package installs (/etc/xdg/openbox/rc.xml), whatever
# the caller's home holds, and in English, for its menus and its frame's layout.
rc_xml=/etc/xdg/openbox/rc.xml
[ -f "$rc_xml" ] || fail "no $rc_xml (the openbox package installs it)"
mkdir -p "$scratch/config" "$scratch/cache" "$scratch/data"
# The other program a user switches to, placed away from where Form2 goes (top left). The
# manager starts it once it manages windows: a window mapped while it is still starting up
# can be missed, and then stays unmapped. It ends with the display.
other_title="another program"
XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" XDG_DATA_HOME="$scratch/data" \
  XDG_CONFIG_DIRS=/etc/xdg LANG=C LC_ALL=C \
  openbox --sm-disable --startup "xmessage -title '$other_title' -geometry +700+600 'a program outside Wine'" \
  </dev/null >"$scratch/openbox.log" 2>&1 &
manager_pid=$!
FF_BG_PIDS+=("$manager_pid")
ff_start_wineserver "$prefix" || exit 1
# Wine's X driver reads the setting when a program starts, so it holds for the driver and
# the program; the prefix is this entry's alone.
"$FF_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f </dev/null >>"$scratch/reg.log" 2>&1 ||
  fail "could not set Managed=Y in $prefix: $(cat "$scratch/reg.log")"

# client_window TITLE: the one viewable X window with that exact name.
client_window() {
  local found
  found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)
  [ "$(printf '%s\n' "$found" | grep -c .)" = 1 ] || return 1
  printf '%s\n' "$found"
}
parent_of() { xwininfo -children -id "$1" | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p'; }
# viewable_children WINDOW: "ID WIDTH HEIGHT X Y ABSX ABSY" of each viewable child.
viewable_children() {
  local id geometry absolute
  xwininfo -children -id "$1" | awk '$1 ~ /^0x/ { print $1, $(NF - 1), $NF }' | while read -r id geometry absolute; do
    [[ "$geometry $absolute" =~ ^([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+)\ \+(-?[0-9]+)\+(-?[0-9]+)$ ]] || continue
    xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
    printf '%s %s %s %s %s %s %s\n' "$id" "${BASH_REMATCH[@]:1:6}"
  done
}
# frame_extent WINDOW INDEX: the manager's frame around a client (0 left, 1 right, 2 top).
frame_extent() {
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null |
    sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p' | tr -d ' ' | cut -d, -f$(($2 + 1))
}

# title_element TITLE LETTER: the screen point at the middle of one element of the title
# bar on the frame of the window TITLE, the element named by its letter in the layout of
# the manager's settings (L the title, I the minimize button). The bar is the frame's
# child above the client; its elements are its viewable children bigger than a grip,
# left to right in the order of the layout.
title_element() {
  local client frame top bar layout index elements
  client=$(client_window "$1") || { echo "no single window '$1'"; return 1; }
  frame=$(parent_of "$client")
  top=$(frame_extent "$client" 2)
  [ -n "$top" ] && [ "$top" -gt 0 ] || { echo "'$1' has no frame"; return 1; }
  bar=$(viewable_children "$frame" | awk -v top="$top" '$3 >= 8 && $5 < top && $2 > 100 { print $1 }')
  [ "$(printf '%s\n' "$bar" | grep -c .)" = 1 ] || { echo "no single title bar on the frame of '$1'"; return 1; }
  layout=$(sed -n 's:.*<titleLayout>\([A-Z]*\)</titleLayout>.*:\1:p' "$rc_xml")
  index=$(awk -v l="$layout" -v c="$2" 'BEGIN { print index(l, c) }')
  [ "$index" -gt 0 ] || { echo "the title layout '$layout' has no '$2'"; return 1; }
  elements=$(viewable_children "$bar" | awk '$2 >= 8 && $3 >= 8' | sort -n -k4)
  [ "$(printf '%s\n' "$elements" | grep -c .)" = "${#layout}" ] ||
    { echo "the title bar of '$1' does not show the layout $layout"; return 1; }
  printf '%s\n' "$elements" | sed -n "${index}p" | awk '{ print $6 + int($2 / 2), $7 + int($3 / 2) }'
}

# click X Y: a left click there, the pointer moved there first.
click() { timeout 10 xdotool mousemove --sync "$1" "$2" click 1; }
click_title_element() {
  local point
  point=$(title_element "$1" "$2") || { echo "$point"; return 1; }
  # shellcheck disable=SC2086  # "X Y"
  click $point || { echo "the click at $point failed"; return 1; }
}

# What the driver asks for (see desktop_driver.cpp); prints the reason when it cannot.
perform() {
  local client
  case "$1" in
    managed)
      client=$(client_window Form2) || { echo "no single window Form2 on DISPLAY=$DISPLAY"; return 1; }
      [ "$(parent_of "$client")" != "$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')" ] &&
        [ "$(frame_extent "$client" 2)" -gt 0 ] 2>/dev/null ||
        { echo "Form2 is not framed by the manager: Wine runs unmanaged"; return 1; }
      ff_log "Form2 (X window $client) framed by openbox, frame extents $(xprop -id "$client" _NET_FRAME_EXTENTS | sed 's/.*= //')" >&2
      ;;
    click) click "$2" "$3" || { echo "xdotool failed"; return 1; } ;;
    key) timeout 10 xdotool key "$2" || { echo "xdotool failed"; return 1; } ;;
    activate-other) click_title_element "$other_title" L || return 1 ;;
    title-click) click_title_element Form2 L || return 1 ;;
    minimize) click_title_element Form2 I || return 1 ;;
    restore) timeout 10 xdotool key alt+Tab || { echo "xdotool failed"; return 1; } ;;
    close) timeout 10 xdotool key alt+F4 || { echo "xdotool failed"; return 1; } ;;
    *) echo "unknown request"; return 1 ;;
  esac
}

ff_until 20 client_window "$other_title" >/dev/null ||
  fail "the window '$other_title' did not appear; openbox $(kill -0 "$manager_pid" 2>/dev/null && echo runs || echo "has ended"): $(cat "$scratch/openbox.log")"
ff_log "openbox and '$other_title' up on DISPLAY=$DISPLAY; driving $(basename "$program") (Managed=Y)"
# The driver's requests come on its output; what it says goes to ours, through its errors.
coproc desktop { exec "$FF_WINE" "$driver" "$program"; }
coproc_pid=$desktop_PID
FF_BG_PIDS+=("$coproc_pid")
exec {from_driver}<&"${desktop[0]}" {to_driver}>&"${desktop[1]}"
while :; do
  left=$((deadline - SECONDS))
  [ $left -gt 0 ] || fail "no end after ${FF_WM_TEST_SECONDS:-150} s"
  IFS= read -r -t "$left" line <&"$from_driver" || break
  read -r -a request <<<"$line"
  if reason=$(perform "${request[@]}"); then
    printf 'done\n' >&"$to_driver"
  else
    ff_err "could not carry out '$line': $reason"
    printf 'failed %s\n' "$reason" >&"$to_driver"
  fi
done
[ $SECONDS -lt $deadline ] || fail "no end after ${FF_WM_TEST_SECONDS:-150} s"
wait "$coproc_pid"
rc=$?
[ $rc -eq 0 ] || fail "the driver failed (exit code $rc); openbox said: $(cat "$scratch/openbox.log")"
rm -rf "$scratch"
ff_log "window_manager_test: passed in $(ff_elapsed "$started")"
