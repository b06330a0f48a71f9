#!/usr/bin/env bash
# The game against the real board server, end to end: today's daily played headless by a bot is
# submitted and seen on today's board with the score the server's replay reached; then, with the
# server stopped, another player's daily waits in its save folder and is sent once the server is
# back. Every wait is for an event (the server's line saying where it listens, a run's exit),
# bounded only so that a fault fails instead of hanging.
#   board_e2e.sh GAME BOARD_SERVER
set -euo pipefail
game=$1
server=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/chromafall-board-e2e.XXXXXX")
spid=
cleanup() {
    [ -n "$spid" ] && kill "$spid" 2>/dev/null && wait "$spid" 2>/dev/null
    [ -n "${BOARD_E2E_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
fail() {
    echo "board e2e: $*" >&2
    for f in "$work"/*.log; do echo "--- $f" >&2; tail -20 "$f" >&2; done
    exit 1
}

# Starts the server on port $1 (0: any free one) with its log in $work/$2.log; sets spid and url.
start_server() {
    "$server" --db "$work/board.sqlite" --port "$1" --game "$game" --work-dir "$work" >"$work/$2.log" 2>&1 &
    spid=$!
    local i line=
    for ((i = 0; i < 600; ++i)); do
        line=$(grep -o 'listening on http://[0-9.]*:[0-9]*' "$work/$2.log" | head -1 || true)
        [ -n "$line" ] && break
        kill -0 "$spid" 2>/dev/null || fail "the server did not start"
        sleep 0.1
    done
    [ -n "$line" ] || fail "the server never said where it listens"
    url=${line#listening on }
}
stop_server() {
    kill "$spid"
    wait "$spid" 2>/dev/null || true
    spid=
}
# A daily of today, played by the random bot with hero $3 in save folder $1, with its log in
# $work/$2.log.
play_daily() {
    "$game" --headless --save-dir "$work/$1" --daily --quick-play "$3" --bot random --seconds 300 \
        --board "$url" --log "$work/$2.log" || fail "the game run $2 failed"
}
# The score of the day's best daily kept in save folder $1.
kept_score() {
    sed -n 's/^score //p' "$work/$1/daily-$today.txt"
}
# The scores on today's board, one a line.
board_scores() {
    python3 -c '
import json, sys, urllib.request
with urllib.request.urlopen(sys.argv[1] + "/v1/boards/daily/" + sys.argv[2] + "?limit=100") as r:
    for e in json.load(r)["entries"]: print(e["score"])' "$url" "$today"
}

today=$(date -u +%F)
start_server 0 server1
port=${url##*:}

# 1. Played with the server up: submitted, and on the board with the replay's score.
play_daily save1 game1 1
score1=$(kept_score save1)
[ -n "$score1" ] || fail "no best daily kept"
grep -q "leaderboard: a run submitted, score $score1," "$work/game1.log" || fail "the daily was not taken with its score $score1"
[ "$(board_scores)" = "$score1" ] || fail "today's board holds '$(board_scores)', not $score1"
[ ! -s "$work/save1/board_queue.txt" ] || ! grep -q '^run ' "$work/save1/board_queue.txt" || fail "a run is still queued"

# 2. Played with the server down: queued in the save folder; sent at the next start once it is back.
stop_server
play_daily save2 game2 2
score2=$(kept_score save2)
grep -q "the board did not take the run" "$work/game2.log" || fail "the run was not tried"
grep -q '^run ' "$work/save2/board_queue.txt" || fail "the run is not queued"
start_server "$port" server2
"$game" --headless --save-dir "$work/save2" --ticks 1 --log "$work/game3.log" || fail "the game run game3 failed"
grep -q "leaderboard: a run submitted, score $score2," "$work/game3.log" || fail "the queued run was not sent"
grep -q '^run ' "$work/save2/board_queue.txt" && fail "the sent run is still queued"
[ "$(board_scores | sort -n | tr '\n' ' ')" = "$(printf '%s\n' "$score1" "$score2" | sort -n | tr '\n' ' ')" ] ||
    fail "today's board holds '$(board_scores | tr '\n' ' ')', not $score1 and $score2"
echo "board e2e: a daily scored $score1 on the board; one played offline, $score2, was sent when the server came back"
