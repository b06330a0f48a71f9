#!/usr/bin/env bash
# Soak test: whole sessions played by the smart bot (every hero in turn, the shop, game overs,
# revives and unlocks answered by the desktop advert stand-in, restarts) for MINUTES of wall
# time in the AddressSanitizer + UndefinedBehaviorSanitizer build, headless and as fast as the
# machine goes. Every SAMPLE seconds a row goes to REPORT_DIR/soak.csv: resident memory, the
# heap the game holds, its live objects, and what the sessions have been through so far.
# A run that ends by itself (a sanitizer finding, a crash) is noted and the next seed starts.
# At the end the game is asked to stop (SIGTERM), so the leak check runs as at any exit.
#
#   scripts/soak.sh [MINUTES] [REPORT_DIR]      (defaults: 120, a new folder under TMPDIR)
#   SAMPLE=30 JOBS=8 scripts/soak.sh 240 ~/soak
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-120}
out=${2:-$(mktemp -d "${TMPDIR:-/tmp}/chromafall-soak.XXXXXX")}
sample=${SAMPLE:-30}
mkdir -p "$out"
out=$(cd "$out" && pwd)

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j"${JOBS:-$(nproc)}" --target chromafall >/dev/null
# A copy of its own: a rebuild of the tree while the soak runs does not change what it plays.
game=$out/chromafall
cp build/sanitize/app/chromafall "$game"

csv=$out/soak.csv
summary=$out/summary.txt
echo "time_utc,elapsed_s,run,game_s,rss_kb,heap_kb,objects,matches,deaths,revives,unlocks,shop_visits,modes" >"$csv"
echo "soak: $minutes min, rows every $sample s in $csv" | tee "$summary"

# ASan keeps freed memory aside to catch use after free; 32 MiB of it fills within the first
# minutes, so resident memory after that shows what the game itself holds.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=32:log_path=$out/sanitizer"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$out/sanitizer"

count() { grep -c -- "$1" "$2" 2>/dev/null || true; }

# One row of the table from the run's log and its process.
row() {
    local run=$1 pid=$2 log=$3
    local rss stats game_s objects heap modes
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
    stats=$(grep 'stats: ' "$log" | tail -1 || true)
    game_s=$(sed -n 's/.* t=\([0-9.]*\)\].*/\1/p' <<<"$stats")
    objects=$(sed -n 's/.*objects=\([0-9]*\).*/\1/p' <<<"$stats")
    heap=$(sed -n 's/.*heap=\([0-9]*\).*/\1/p' <<<"$stats")
    modes=$(grep -o '\] mode [A-Za-z_]*' "$log" | sort -u | wc -l)
    echo "$(date -u +%H:%M:%S),$SECONDS,$run,${game_s:-0},${rss:-0},$(( ${heap:-0} / 1024 )),${objects:-0},$(count 'bot taps selectrole/start' "$log"),$(count '血量到零' "$log"),$(count 'advert stand-in: reviveRole' "$log"),$(count 'advert stand-in: unLockRole' "$log"),$(count 'bot taps start/buttons/shop' "$log"),$modes" >>"$csv"
}

end=$((SECONDS + minutes * 60))
run=0
ended_early=0
while ((SECONDS < end)); do
    run=$((run + 1))
    log=$out/run$run.log
    rm -rf "$out/save$run"
    "$game" --headless --bot smart --adverts grant --seed "$run" --save-dir "$out/save$run" --seconds 100000000 \
        --log "$log" --log-time --log-stats 10 >"$out/run$run.out" 2>&1 &
    pid=$!
    while ((SECONDS < end)) && kill -0 "$pid" 2>/dev/null; do
        sleep "$sample"
        kill -0 "$pid" 2>/dev/null && row "$run" "$pid" "$log"
    done
    kill -TERM "$pid" 2>/dev/null && stopped=1 || stopped=0
    code=0
    wait "$pid" || code=$?
    if ((stopped == 0)); then ended_early=$((ended_early + 1)); fi
    echo "run $run (seed $run): exit $code$( ((stopped)) || echo ', ended by itself')" | tee -a "$summary"
    for role in 2 3 4; do
        echo "  taps on hero $role: $(count "bot taps selectrole/slot$role/" "$log")" >>"$summary"
    done
    echo "  modes: $(grep -o '\] mode [A-Za-z_]*' "$log" | cut -d' ' -f3 | sort | uniq -c | tr -s ' \n' ' ')" >>"$summary"
done

findings=$(cat "$out"/sanitizer.* 2>/dev/null | grep -cE '^(==[0-9]+==ERROR|SUMMARY:|.*runtime error:)' || true)
{
    echo "runs: $run, ended by themselves: $ended_early"
    echo "sanitizer findings: $findings$( ((findings == 0)) || echo " (see $out/sanitizer.*)")"
    echo "resident memory (kB), first and last rows: $(awk -F, 'NR==2 {a=$5} END {print a " -> " $5}' "$csv")"
    echo "heap (kB), first and last rows: $(awk -F, 'NR==2 {a=$6} END {print a " -> " $6}' "$csv")"
} | tee -a "$summary"
((findings == 0 && ended_early == 0))
