#!/usr/bin/env bash
# The description reader under attack: the native clang build of
# tests/fuzz/description_fuzzer (AddressSanitizer, UBSan and, at exit, LeakSanitizer) on a
# scratch corpus seeded from tests/fuzz/corpus and the program's own description,
# window/Unit2.form (read from where it lives, so the seeds never hold a stale copy).
#
#   bash tests/scripts/fuzz_test.sh FUZZER [SECONDS]
#
# It fuzzes for SECONDS (default FF_FUZZ_SECONDS, else 60); the scratch corpus (beside
# FUZZER) keeps what earlier runs found. SECONDS 0 runs every seed once and fuzzes nothing,
# so that an input that once crashed stays mended. Any crash, leak, hang or sanitizer
# report fails, and the inputs that caused it are left in the artifacts folder beside
# FUZZER.
set -uo pipefail
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  ff_err "usage: bash tests/scripts/fuzz_test.sh FUZZER [SECONDS]"
  exit 2
fi
fuzzer=$1 seconds=${2:-${FF_FUZZ_SECONDS:-60}}
if [ ! -x "$fuzzer" ]; then
  ff_err "no fuzzer at $fuzzer: build it (cmake --preset fuzz && cmake --build --preset fuzz; ./check does)"
  exit 1
fi
dir=$(dirname -- "$fuzzer")
if [ "$seconds" = 0 ]; then
  corpus="$dir/seeds" artifacts="$dir/seed-artifacts"
  rm -rf "$corpus"
  run=(-runs=0)
else
  corpus="$dir/corpus" artifacts="$dir/artifacts"
  run=(-max_total_time="$seconds" -dict=tests/fuzz/description.dict -print_final_stats=1)
fi
log="$artifacts/fuzz.log"
rm -rf "$artifacts"
mkdir -p "$corpus" "$artifacts" || exit 1
cp -f tests/fuzz/corpus/* "$corpus/" && cp -f window/Unit2.form "$corpus/unit2.form" || exit 1

UBSAN_OPTIONS=print_stacktrace=1 "$fuzzer" "${run[@]}" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" "$corpus" </dev/null >"$log" 2>&1
rc=$?
found=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
if [ $rc -ne 0 ] || [ -n "$found" ]; then
  # The first report (sanitizer, libFuzzer or UBSan) with its stack, then how it ended.
  grep -m1 -A 25 -E 'ERROR: |runtime error: |deadly signal' "$log"
  tail -n 6 "$log"
  ff_err "the fuzzer found a fault in the description reader (exit code $rc; log: $log)"
  [ -z "$found" ] || sed 's/^/[ff]   input: /' <<<"$found"
  exit 1
fi
if [ "$seconds" = 0 ]; then
  ff_log "every one of the $(find "$corpus" -type f | wc -l) seeds read without a fault"
else
  ff_log "fuzzing passed: $(grep -m1 -E '^Done [0-9]+ runs' "$log"); corpus of $(find "$corpus" -type f | wc -l) inputs"
fi
