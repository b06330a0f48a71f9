#!/usr/bin/env bash
# Builds the fuzz targets (cmake --preset fuzz: clang's libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60), starting from its seeds
# in tests/fuzz/<target>/. What a run finds is kept in build/fuzz/corpus/<target>/ for the next
# run; an input that crashes is written to build/fuzz/crashes/ and fails the script (keep it as
# a case of the ordinary tests once it is fixed).
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: settings board input_script host options
#                                               records best_run controls
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then targets=(settings board input_script host options records best_run controls); fi

./scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-$(nproc)}" >/dev/null

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

failed=()
for t in "${targets[@]}"; do
    corpus=build/fuzz/corpus/$t
    crashes=build/fuzz/crashes/$t
    mkdir -p "$corpus" "$crashes"
    log=build/fuzz/$t.log
    code=0
    "build/fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
        -artifact_prefix="$crashes/" -print_final_stats=1 "$corpus" "tests/fuzz/$t" >"$log" 2>&1 || code=$?
    summary=$(grep -E '^#[0-9]+' "$log" | tail -1 | sed -E 's/^#([0-9]+)[[:space:]]+[A-Z]+[[:space:]]+/\1 runs, /')
    if ((code != 0)); then
        echo "fuzz $t: FAILED (exit $code) after $summary; see $log and $crashes/"
        grep -E '^(==[0-9]+==ERROR|SUMMARY)|runtime error' "$log" | head -5 || true
        failed+=("$t")
    else
        echo "fuzz $t: $summary"
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: crashes in ${failed[*]}"
    exit 1
fi
