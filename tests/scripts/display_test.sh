#!/usr/bin/env bash
# The private display of ./run and ./check (ff_start_display) keeps its state between
# clients: a root window property set by one short-lived client is still there for the
# next. An X server that resets when its last client leaves loses it, and a client that
# connects during such a reset (Wine's desktop process, while xdotool polls) is turned away.
#
#   bash tests/scripts/display_test.sh
set -uo pipefail
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh
ff_install_traps

command -v xprop >/dev/null || { ff_err "display_test: xprop is missing (x11-utils; scripts/install-deps)"; exit 1; }
unset DISPLAY
FF_FORCE_XVFB=1 ff_start_display || exit 1
# Each xprop is a client of its own, and the only one: when it leaves, nobody holds the server.
xprop -root -f FF_DISPLAY_PROBE 8s -set FF_DISPLAY_PROBE kept || { ff_err "display_test: xprop could not set the property"; exit 1; }
for round in 1 2 3; do
  value=$(xprop -root FF_DISPLAY_PROBE 2>&1)
  if [ "$value" != 'FF_DISPLAY_PROBE(STRING) = "kept"' ]; then
    ff_err "display_test: round $round: the root window's property is gone after its client left" \
           "(the server reset): xprop said: $value"
    exit 1
  fi
done
ff_log "display_test: $DISPLAY kept its state between clients"
