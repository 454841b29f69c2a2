#!/usr/bin/env bash
# The description reader under attack: the native clang build of
# tests/fuzz/description_fuzzer (AddressSanitizer, UBSan and, at exit, LeakSanitizer) on a
# corpus seeded from tests/fuzz/corpus and the program's own description,
# window/Unit2.form (read from where it lives, so the seeds never hold a stale copy).
#
#   bash tests/scripts/fuzz_test.sh FUZZER                    the fixed run (host_fuzz)
#   bash tests/scripts/fuzz_test.sh FUZZER --seeds            every seed once (host_fuzz_seeds)
#   bash tests/scripts/fuzz_test.sh FUZZER --explore SECONDS  a fresh seed for SECONDS
#
# The fixed run: libFuzzer's -seed=FF_FUZZ_SEED (default 1520170315) for -runs=FF_FUZZ_RUNS
# inputs (default 400000, about a minute), from a corpus made afresh from the committed
# seeds, so that neither the machine's load nor what an earlier run found changes how much
# is tried. libFuzzer does not repeat such a run input for input: two runs of one seed
# reached coverage 708 and 709, or 710 and 708 with entropic scheduling, ASLR, the timeout
# and the RSS limit all off. --seeds runs every seed once and fuzzes nothing, so that an input that once crashed
# stays mended. --explore (scripts/explore) draws a fresh seed, runs for SECONDS and keeps
# its corpus (build/fuzz/explore-corpus) from one exploration to the next; an input it
# finds is worth a file in tests/fuzz/corpus once mended. Any crash, leak, hang or
# sanitizer report fails, and the inputs that caused it are left in the artifacts folder
# beside FUZZER.
set -uo pipefail
cd -- "$(dirname -- "$0")/../.." || exit 1
. scripts/common.sh

fuzzer=${1:-} mode=${2:-fixed} seconds=${3:-}
case "$#:$mode" in
  1:fixed|2:--seeds) ;;
  3:--explore) [[ $seconds =~ ^[1-9][0-9]*$ ]] || mode=bad ;;
  *) mode=bad ;;
esac
if [ "$mode" = bad ]; then
  ff_err "usage: bash tests/scripts/fuzz_test.sh FUZZER [--seeds | --explore SECONDS]"
  exit 2
fi
if [ ! -x "$fuzzer" ]; then
  ff_err "no fuzzer at $fuzzer: build it (cmake --preset fuzz && cmake --build --preset fuzz; ./check does)"
  exit 1
fi
dir=$(dirname -- "$fuzzer")
fresh_corpus=1
case "$mode" in
  --seeds)
    corpus="$dir/seeds" artifacts="$dir/seed-artifacts"
    run=(-runs=0) ;;
  fixed)
    seed=${FF_FUZZ_SEED:-1520170315} runs=${FF_FUZZ_RUNS:-400000}
    corpus="$dir/corpus" artifacts="$dir/artifacts"
    run=(-seed="$seed" -runs="$runs" -dict=tests/fuzz/description.dict -print_final_stats=1) ;;
  --explore)
    seed=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
    corpus="$dir/explore-corpus" artifacts="$dir/explore-artifacts" fresh_corpus=""
    run=(-seed="$seed" -max_total_time="$seconds" -dict=tests/fuzz/description.dict -print_final_stats=1) ;;
esac
log="$artifacts/fuzz.log"
rm -rf "$artifacts"
[ -z "$fresh_corpus" ] || rm -rf "$corpus"
mkdir -p "$corpus" "$artifacts" || exit 1
cp -f tests/fuzz/corpus/* "$corpus/" && cp -f window/Unit2.form "$corpus/unit2.form" || exit 1

# -timeout is the hang guard of one input, not a budget: an input that takes 10 s fails.
# Stopped (scripts/explore ending early), it stops the fuzzer too.
UBSAN_OPTIONS=print_stacktrace=1 "$fuzzer" "${run[@]}" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" "$corpus" </dev/null >"$log" 2>&1 &
fuzzer_pid=$!
trap 'kill "$fuzzer_pid" 2>/dev/null; wait "$fuzzer_pid"; exit 143' TERM
trap 'kill "$fuzzer_pid" 2>/dev/null; wait "$fuzzer_pid"; exit 130' INT
wait "$fuzzer_pid"
rc=$?
found=$(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | sort)
if [ $rc -ne 0 ] || [ -n "$found" ]; then
  # The first report (sanitizer, libFuzzer or UBSan) with its stack, then how it ended.
  grep -m1 -A 25 -E 'ERROR: |runtime error: |deadly signal' "$log"
  tail -n 6 "$log"
  ff_err "the fuzzer found a fault in the description reader (exit code $rc${seed:+, seed $seed}; log: $log)"
  [ -z "$found" ] || sed 's/^/[ff]   input: /' <<<"$found"
  exit 1
fi
case "$mode" in
  --seeds) ff_log "every one of the $(find "$corpus" -type f | wc -l) seeds read without a fault" ;;
  *) ff_log "fuzzing passed: $(grep -m1 -E '^Done [0-9]+ runs' "$log"), seed $seed; corpus of $(find "$corpus" -type f | wc -l) inputs" ;;
esac
