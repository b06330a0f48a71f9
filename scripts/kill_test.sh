#!/usr/bin/env bash
# Kill test: the smart bot plays headless over one save folder (gold from coins and the shop,
# best scores and best runs, heroes bought and unlocked by the desktop advert stand-in) and the
# game is killed (SIGKILL) at a random moment, again and again for SECONDS (default 90), one game
# at a time. Each run logs its saved progress whenever it changes, with the store's change mark,
# and each snapshot the writer reports on disk (--log-progress); the next run's first progress
# line is what it read back from the folder.
#
# The verdict holds whatever else the machine is doing (a busy machine only delays saves):
#   - every file reads back whole: the next run finds no damaged or unreadable settings,
#     records, best run, best dailies, leaderboard queue or controls;
#   - nothing the writer reported as written is lost: each key reads back as it stood in the
#     last snapshot reported on disk, or as a later value;
#   - every value read back is one the game held (a value no line shows was set in the tick of
#     the kill, after the last line: counted apart as newer);
#   - the best run on disk is never ahead of the best score (the next run would raise it).
# The time from each change to the end of the write that saved it is logged as a distribution,
# with the changes still unsaved at a kill; the 0.1 s goal itself is held by the benchmark
# bench_save_latency on an idle machine.
#
#   scripts/kill_test.sh [SECONDS] [WORK_DIR]    (WORK_DIR: a new folder under TMPDIR, removed
#                                                 afterwards unless the test fails; its
#                                                 summary.txt keeps the table)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-90}
work=${2:-}
keep=1
if [ -z "$work" ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/chromafall-kill.XXXXXX")
    keep=0
fi
mkdir -p "$work"

cmake --preset release >/dev/null
cmake --build --preset release -j"${JOBS:-$(nproc)}" --target chromafall >/dev/null
game=build/release/app/chromafall
save=$work/save
rm -rf "$save" "$work"/run*.log "$work/kills.txt"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

now_ms() { date +%s%3N; }

end=$((SECONDS + seconds))
run=0
while ((SECONDS < end)); do
    run=$((run + 1))
    # Every other run plays the daily challenge, so its day's best is killed while saved too, and
    # sends its runs to a board that is not there, so they are killed in the queue that keeps them.
    daily=()
    ((run % 2 == 0)) && daily=(--daily --board http://127.0.0.1:9)
    "$game" --headless --bot smart --adverts grant --seed "$run" --save-dir "$save" --seconds 100000000 \
        "${daily[@]}" --log "$work/run$run.log" --log-progress >/dev/null 2>&1 &
    pid=$!
    # 0.05 to 2 s, mostly under 1: kills while starting up, between matches and in the middle of play.
    sleep "$(printf '%d.%03d' $((RANDOM % 2 == 0 ? 0 : RANDOM % 2)) $((50 + RANDOM % 950)))"
    at=$(now_ms)
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$run $at" >>"$work/kills.txt"
done
# One more run reads back what the last kill left, and ends by itself.
run=$((run + 1))
"$game" --headless --save-dir "$save" --ticks 1 --log "$work/run$run.log" --log-progress >/dev/null 2>&1

# Every run's log in order: check what it read back against what the run before reported saved.
for ((k = 1; k <= run; ++k)); do
    killed_at=$(awk -v k="$k" '$1 == k {print $2}' "$work/kills.txt")
    echo "run $k ${killed_at:-end}"
    grep -E '^(settings|controls|leaderboard): .*(damaged|cannot read)|^records: .*(damaged|cannot read|cannot be played)' \
        "$work/run$k.log" | sed 's/^/damage /' || true
    grep -E '^records: the best run scored' "$work/run$k.log" | sed 's/^/ahead /' || true
    grep -E '^progress( saved)?: ' "$work/run$k.log" || true
done | awk '
    function kv(line, out,    i, n, f, p) {
        delete out
        n = split(line, f, " ")
        for (i = 2; i <= n; ++i) if (split(f[i], p, "=") == 2) out[p[1]] = p[2]
    }
    # A run is over: what the next one may read back.
    function close_run(    i, first, key) {
        if (lines == 0) return  # it logged nothing, so what held before it still holds
        first = 1  # nothing reported saved: what it read itself, or anything later
        for (i = 1; i <= lines; ++i) if (mark[i] <= saved_mark) first = i
        delete allowed
        delete seen
        for (i = 1; i <= lines; ++i) {
            kv(text[i], v)
            for (key in v) {
                seen[key, v[key]] = 1
                if (i >= first) allowed[key, v[key]] = 1
            }
        }
        # Changes no snapshot had reached when the kill came.
        for (i = 2; i <= lines; ++i) if (mark[i] > saved_mark && killed != "end") {
            unsaved++
            if (killed - wall[i] > 100) unsaved_old++
        }
        have_promise = 1
    }
    function pct(p,    i) { i = int((n_delay - 1) * p + 0.5) + 1; return delay[i] }
    /^run / { if (run) close_run(); run = $2; killed = $3; lines = 0; saved_mark = 0; if ($3 != "end") kills++; next }
    /^damage / { damaged++; print "damaged after kill " run - 1 ": " substr($0, 8); next }
    /^ahead / { ahead++; print "best run ahead of the best score after kill " run - 1 ": " substr($0, 7); next }
    /^progress saved: / {
        kv($0, v)
        saved_mark = v["mark"] + 0
        reports++
        # Each change this snapshot saved, from its line to the end of the write.
        for (i = 2; i <= lines; ++i) if (!done[run, i] && mark[i] <= saved_mark) {
            done[run, i] = 1
            d = v["wall_ms"] - wall[i]
            delay[++n_delay] = d < 0 ? 0 : d
        }
        next
    }
    /^progress: / {
        ++lines
        text[lines] = $0
        kv($0, v)
        wall[lines] = v["wall_ms"] + 0
        mark[lines] = v["mark"] + 0
        if (lines > 1) changes++
        if (lines == 1 && have_promise) {
            for (key in v) {
                if (key == "wall_ms" || key == "mark" || key == "player0") continue  # player0: set by every start
                if ((key, v[key]) in allowed) continue
                if (!((key, v[key]) in seen)) { newer++; continue }
                lost++
                print "lost at kill " run - 1 ": " key " read back as " v[key] " (" $0 ")"
            }
        }
        next
    }
    END {
        close_run()
        # Sorted by insertion; few enough for this.
        for (i = 2; i <= n_delay; ++i) { x = delay[i]; for (j = i - 1; j >= 1 && delay[j] > x; --j) delay[j + 1] = delay[j]; delay[j + 1] = x }
        over = 0
        for (i = 1; i <= n_delay; ++i) if (delay[i] > 100) over++
        printf "kill test: %d kills, %d changes, %d snapshots reported saved; %d values lost, %d files damaged, %d best runs ahead of the best score, %d values newer than the log\n", kills, changes, reports, lost, damaged, ahead, newer
        if (n_delay) printf "change to disk, ms (%d changes saved): median %d, 90%% %d, 99%% %d, most %d; over 100 ms: %d\n", n_delay, pct(0.5), pct(0.9), pct(0.99), delay[n_delay], over
        printf "unsaved at a kill: %d changes, %d of them older than 100 ms\n", unsaved, unsaved_old
        exit (lost > 0 || damaged > 0 || ahead > 0 || kills == 0)
    }' | tee "$work/summary.txt" && ok=1 || ok=0

if ((ok)); then
    ((keep)) || rm -rf "$work"
else
    echo "kill test: failed; the runs' logs are in $work"
    exit 1
fi
