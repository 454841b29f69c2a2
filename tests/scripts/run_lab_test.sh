#!/usr/bin/env bash
# ./run --lab tells the truth about the file it was given: without a display, a file the lab
# refuses gives the refusal on ./run's output and the lab's exit code (1), with and without
# --screenshot, and never "window ... shown"; an empty name gives the lab's usage and 2; a
# file the lab opens gives its window and exit code 0 with --screenshot. Each screenshot is
# named after the lab and its file, and the program's own (window.png) is left alone.
#
#   bash tests/scripts/run_lab_test.sh
#
# Needs ForceFocusLab.exe built and the Wine prefix build/wine/prefix made. Like
# run_interrupt_test.sh it runs ./run in the prefix build/wine/prefix-run and finds
# build/windows as it was last configured. About half a minute.
set -uo pipefail
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh
ff_install_traps

ff_own_run_prefix || exit 1
run_env=(-u DISPLAY -u FF_FORCE_XVFB "${FF_RUN_ENV[@]}")
failures=0
fail() {
  ff_err "run_lab_test: $*"
  failures=$((failures + 1))
}

scratch=$(mktemp -d "$FF_LOG_DIR/run-lab.XXXXXX")
printf 'object Form2: TForm2\n  Caption = 5\nend\n' >"$scratch/broken.form"

# expect NAME CODE WANTED UNWANTED ARGS...: ./run ARGS must exit with CODE, say WANTED
# (a fixed string) and not say UNWANTED.
expect() {
  local name=$1 code=$2 wanted=$3 unwanted=$4 out rc
  shift 4
  out="$scratch/$name.out"
  env "${run_env[@]}" timeout 120 ./run "$@" </dev/null >"$out" 2>&1
  rc=$?
  [ $rc -eq "$code" ] || fail "$name: ./run $* exited with $rc, not $code"
  grep -qF -- "$wanted" "$out" || fail "$name: ./run $* did not say: $wanted"
  if [ -n "$unwanted" ] && grep -qF -- "$unwanted" "$out"; then fail "$name: ./run $* said: $unwanted"; fi
  if [ $failures -gt 0 ]; then sed 's/^/    | /' "$out" >&2; fi
  ff_log "run_lab_test: $name: exit code $rc; $(grep -m1 -F -- "$wanted" "$out")"
}

shots=build/screens
window_shot_before=$(stat -c '%Y %s' "$shots/window.png" 2>/dev/null)
rm -f "$shots/lab-missing.png" "$shots/lab-target-hidden.png"

expect missing_screenshot 1 "ForceFocusLab: Cannot read the file" "shown after" \
  --lab --screenshot "$scratch/missing.form"
expect broken 1 "ForceFocusLab: Error reading Form2.Caption at line 2, column 3" "shown after" \
  --lab "$scratch/broken.form"
expect empty_name 2 "ForceFocusLab: ForceFocusLab.exe [--mended] [FILE]" "shown after" --lab ""
expect variant_screenshot 0 "window 'Lab: the target hidden' shown after" "refused" \
  --lab --screenshot docs/variants/target-hidden.form

for case in missing_screenshot:lab-missing.png variant_screenshot:lab-target-hidden.png; do
  name=${case%%:*} shot=$shots/${case#*:}
  grep -qxF "[ff] screenshot: $FF_ROOT/$shot" "$scratch/$name.out" || fail "$name: ./run did not name its screenshot $shot"
  [ -s "$shot" ] || fail "$name: no screenshot $shot"
done
# ./run says where its time went, the lab's refusal being no failure of ./run's phases.
t='[0-9]+\.[0-9] s'
for name in missing_screenshot variant_screenshot; do
  grep -qxE "\[ff\] phases: packages $t, configure $t, build $t, prefix \(beside the build\) $t, start $t; in all $t" \
    "$scratch/$name.out" || fail "$name: ./run did not sum up its phases: $(grep 'phase' "$scratch/$name.out" | tr '\n' ';')"
done
[ "$(stat -c '%Y %s' "$shots/window.png" 2>/dev/null)" = "$window_shot_before" ] ||
  fail "the lab's screenshots wrote over $shots/window.png"

rm -rf "$scratch"
[ $failures -eq 0 ] || exit 1
ff_log "run_lab_test: passed"
