#!/usr/bin/env bash
# Kill test: the smart bot plays headless over one save folder (gold from coins and the shop,
# best scores, heroes bought and unlocked by the desktop advert stand-in) and the game is killed
# (SIGKILL) at a random moment, again and again for SECONDS (default 90), one game at a time.
# Each run logs its saved progress whenever it changes, with the wall clock's time
# (--log-progress); the next run's first such line is what it read back from the folder. After
# every kill:
#   - the file reads back whole (the next run logs no damaged or unreadable settings file);
#   - every value saved more than 0.1 s before the kill is there: each key reads back as the
#     value it had 0.1 s before the kill, or one it took after that. (A value the log never
#     shows was set in the very tick of the kill, after everything logged: newer, so it counts
#     as kept; those are counted apart.)
#
#   scripts/kill_test.sh [SECONDS] [WORK_DIR]    (WORK_DIR: a new folder under TMPDIR, removed
#                                                 afterwards unless the test fails)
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
promise_ms=100  # the store's longest wait before a change is on disk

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
    "$game" --headless --bot smart --adverts grant --seed "$run" --save-dir "$save" --seconds 100000000 \
        --log "$work/run$run.log" --log-progress >/dev/null 2>&1 &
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

# Every run's log in order: check what it read back against what the run before promised.
for ((k = 1; k <= run; ++k)); do
    killed_at=$(awk -v k="$k" '$1 == k {print $2}' "$work/kills.txt")
    echo "run $k ${killed_at:-end}"
    grep -E '^settings: .*(damaged|cannot read)' "$work/run$k.log" | sed 's/^/damage /' || true
    grep -E '^progress: ' "$work/run$k.log" || true
done | awk -v promise="$promise_ms" '
    function kv(line, out,    i, n, f, p) {
        n = split(line, f, " ")
        for (i = 2; i <= n; ++i) { split(f[i], p, "="); out[p[1]] = p[2] }
    }
    # A run is over: what the next one must read back. Its first line is what it read itself.
    function close_run(    i, first, key, v) {
        if (lines == 0) return  # it logged nothing, so the promise before it still holds
        promised_line = 0
        for (i = 1; i <= lines; ++i) if (wall[i] <= killed - promise) promised_line = i
        if (promised_line > 1) promised += promised_line - 1
        first = promised_line > 1 ? promised_line : 1
        delete allowed
        delete seen
        for (i = 1; i <= lines; ++i) {
            delete v
            kv(text[i], v)
            for (key in v) {
                seen[key, v[key]] = 1
                if (i >= first) allowed[key, v[key]] = 1
            }
        }
        have_promise = 1
    }
    /^run / { if (killed != "end") close_run(); run = $2; killed = $3; lines = 0; if ($3 != "end") kills++; next }
    /^damage / { damaged++; print "damaged after kill " run - 1 ": " substr($0, 8); next }
    /^progress: / {
        ++lines
        text[lines] = $0
        delete v
        kv($0, v)
        wall[lines] = v["wall_ms"]
        if (lines > 1) changes++
        if (lines == 1 && have_promise) {
            for (key in v) {
                if (key == "wall_ms" || key == "player0") continue  # player0 is set by every start
                if ((key, v[key]) in allowed) continue
                if (!((key, v[key]) in seen)) { newer++; continue }
                lost++
                print "lost at kill " run - 1 ": " key " read back as " v[key] " (" $0 ")"
            }
        }
        next
    }
    END {
        printf "kill test: %d kills, %d changes saved, %d of them older than the promise at a kill, %d values lost, %d files damaged, %d values newer than the log\n", kills, changes, promised, lost, damaged, newer
        exit (lost > 0 || damaged > 0 || kills == 0)
    }' && ok=1 || ok=0

if ((ok)); then
    ((keep)) || rm -rf "$work"
else
    echo "kill test: failed; the runs' logs are in $work"
    exit 1
fi
