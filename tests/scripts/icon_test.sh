#!/usr/bin/env bash
# The icon is committed (app/ForceFocus.ico) so that a build needs no Python; it must still
# be what scripts/make_icon.py draws, byte for byte.
#
#   bash tests/scripts/icon_test.sh
set -uo pipefail
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh

python=$(command -v /usr/bin/python3 python3 | head -n 1)
[ -n "$python" ] || { ff_err "python3 is missing (scripts/install-deps installs it)"; exit 1; }
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
"$python" scripts/make_icon.py "$tmp/ForceFocus.ico" || { ff_err "scripts/make_icon.py failed"; exit 1; }
if ! cmp "$tmp/ForceFocus.ico" app/ForceFocus.ico; then
  ff_err "app/ForceFocus.ico is not what scripts/make_icon.py draws: run" \
         "'python3 scripts/make_icon.py app/ForceFocus.ico' and commit both"
  exit 1
fi
ff_log "app/ForceFocus.ico is what scripts/make_icon.py draws"
