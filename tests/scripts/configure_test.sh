#!/usr/bin/env bash
# How the commands configure a build folder (ff_configure, scripts/common.sh), on a project
# of its own in a scratch folder, so that the real build folders are not touched: a second
# run with nothing changed configures nothing; a changed preset and a changed option each
# reach the folder's cache.
#
#   bash tests/scripts/configure_test.sh
#
# Needs cmake and ninja. About a second.
set -uo pipefail
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh

scratch=$(mktemp -d) || exit 1
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  ff_err "configure_test: $*"
  failures=$((failures + 1))
}

write_presets() { # write_presets VALUE: a preset "probe" that sets FF_PROBE to VALUE
  cat >"$scratch/CMakePresets.json" <<JSON
{
  "version": 6,
  "configurePresets": [
    { "name": "probe", "generator": "Ninja", "binaryDir": "\${sourceDir}/build/probe",
      "cacheVariables": { "FF_PROBE": "$1" } }
  ]
}
JSON
}
cached() { sed -n "s/^$1:[A-Z]*=//p" "$scratch/build/probe/CMakeCache.txt"; }
configure() { # configure: ff_configure's output, in the scratch project
  (FF_ROOT=$scratch FF_LOG_DIR=$scratch/build/logs ff_configure probe) 2>&1
}

printf 'cmake_minimum_required(VERSION 3.25)\nproject(probe NONE)\n' >"$scratch/CMakeLists.txt"
write_presets first
out=$(configure) || fail "the first configure failed: $out"
[ "$(cached FF_PROBE)" = first ] || fail "the preset's value did not reach the cache"

out=$(configure)
[[ "$out" != *configuring* ]] || fail "configured again with nothing changed: $out"

# A preset edited later than the last configure (mtime one second on, whatever the clock).
write_presets second
touch -d "@$(($(stat -c %Y "$scratch/build/probe/.ff-cmake-args") + 1))" "$scratch/CMakePresets.json"
out=$(configure)
[[ "$out" == *configuring* ]] || fail "a changed preset did not configure the folder again"
[ "$(cached FF_PROBE)" = second ] || fail "the changed preset's value did not reach the cache"

out=$(FF_PROBE_CMAKE_ARGS=-DFF_EXTRA=on configure)
[ "$(cached FF_EXTRA)" = on ] || fail "an option given in FF_PROBE_CMAKE_ARGS did not reach the cache"

if [ $failures -ne 0 ]; then
  ff_err "configure_test: $failures failure(s)"
  exit 1
fi
ff_log "configure_test: passed"
