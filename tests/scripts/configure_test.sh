#!/usr/bin/env bash
# How the commands configure a build folder (ff_configure, scripts/common.sh), on a project
# of its own in a scratch folder, so that the real build folders are not touched. Each
# step of the table below changes the preset or the options (or nothing) and says whether
# the folder must be configured again and what its cache must then hold: a folder is
# configured again, from scratch, exactly when its options or its presets differ from the
# last ones, so an option dropped goes back to its default.
#
#   bash tests/scripts/configure_test.sh
#
# Needs cmake and ninja. A few seconds.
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
# cached NAME: the value of NAME in the folder's cache, "(none)" when it holds no NAME.
cached() {
  local line
  line=$(grep -m1 "^$1:" "$scratch/build/probe/CMakeCache.txt") || { echo "(none)"; return; }
  echo "${line#*=}"
}
printf 'cmake_minimum_required(VERSION 3.25)\nproject(probe NONE)\n' >"$scratch/CMakeLists.txt"

# preset value | FF_PROBE_CMAKE_ARGS | configured again? | NAME=value the cache must hold
steps=(
  "first  |                  | yes | FF_PROBE=first"
  "first  |                  | no  | FF_PROBE=first"
  "second |                  | yes | FF_PROBE=second"
  "second | -DFF_EXTRA=on    | yes | FF_EXTRA=on"
  "second | -DFF_EXTRA=on    | no  | FF_EXTRA=on"
  "second | -DFF_EXTRA=off   | yes | FF_EXTRA=off"
  "second |                  | yes | FF_EXTRA=(none)"
  "first  | -DFF_PROBE=given | yes | FF_PROBE=given"
  "first  |                  | yes | FF_PROBE=first"
)
for step in "${steps[@]}"; do
  IFS='|' read -r value args again expect <<<"$step"
  read -r value <<<"$value"
  read -r args <<<"$args"
  read -r again <<<"$again"
  read -r expect <<<"$expect"
  # The presets are written anew, a second later, at every step: only a change of their
  # content may count.
  write_presets "$value"
  touch -d "@$(($(date +%s) + 1))" "$scratch/CMakePresets.json"
  out=$( (FF_ROOT=$scratch FF_LOG_DIR=$scratch/build/logs FF_PROBE_CMAKE_ARGS=$args ff_configure probe) 2>&1) ||
    fail "[$step] ff_configure failed: $out"
  if [[ "$out" == *"configuring build/probe"* ]]; then did=yes; else did=no; fi
  [ "$did" = "$again" ] || fail "[$step] configured again: $did, expected $again ($out)"
  [ "$(cached "${expect%%=*}")" = "${expect#*=}" ] ||
    fail "[$step] the cache holds ${expect%%=*}=$(cached "${expect%%=*}"), expected ${expect#*=}"
done

if [ $failures -ne 0 ]; then
  ff_err "configure_test: $failures failure(s)"
  exit 1
fi
ff_log "configure_test: passed (${#steps[@]} steps)"
