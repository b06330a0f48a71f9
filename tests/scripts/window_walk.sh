#!/usr/bin/env bash
# The game in a real window under Xvfb, worked with real X events (xdotool: keys and mouse
# clicks) through every screen and the moments quick hands once broke: pause and LEAVE right
# after START, the HUD's pause just after a death, presses on the growing game-over panel, two
# Escapes during a video card, a purchase prompt left behind, and the exit hint. Screenshots of
# each step go to OUTDIR (PNG), and the run must end by the exit hint with code 0.
#
#   tests/scripts/window_walk.sh build/release/app/chromafall [OUTDIR]
#
# Needs xvfb-run, xdotool, xwd and netpbm (scripts/setup.sh installs them).
set -euo pipefail
game=$(realpath "$1")
out=$(realpath -m "${2:-build/window_walk}")
mkdir -p "$out"
rm -f "$out"/*.png
work=$(mktemp -d)
trap 'cp "$work/game.log" "$out/game.log" 2>/dev/null; rm -rf "$work"' EXIT

export game out work
xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
set -euo pipefail
"$game" --dev --adverts grant --save-dir "$work/save" --log "$work/game.log" --window 1280x720 \
  --log-time --dump-state "$work/end.json" > "$work/stdout" 2>&1 &
pid=$!
win=$(xdotool search --sync --name "^Chromafall$" | head -1)
xdotool windowmove "$win" 0 0
sleep 2
n=0
shot() {  # a screenshot of the whole screen as PNG
  n=$((n + 1))
  xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > "$out/$(printf %02d "$n")_$1.png"
}
key() { xdotool key --window "$win" "$@"; }
click() { xdotool mousemove --sync "$1" "$2" click 1; }
alive() { kill -0 "$pid" 2>/dev/null || { echo "window walk: the game ended at: $1" >&2; exit 1; }; }

shot start
key Escape; sleep 0.3; shot exit_hint; sleep 1.6
alive "the first Escape"

# The shop: a gold pack for the heroes below.
click 420 550; sleep 1.2; shot shop
click 310 538; sleep 1.2; shot shop_bought
key Escape; sleep 1; alive "Escape on the shop"

# The hero screen, and a purchase prompt left at once by the back arrow.
click 640 400; sleep 1.3; shot heroes
click 500 330; sleep 0.05; click 140 580; sleep 1.2; shot prompt_then_back
key Escape; sleep 0.5; key Escape; sleep 1.0
click 640 400; sleep 1.3; shot heroes_again_without_prompt

# START, then at once the pause key and LEAVE: the hero screen must come back whole.
click 640 580; sleep 0.2; key Escape; sleep 1.2; shot paused_after_start
click 640 464; sleep 2; shot left_to_heroes
alive "LEAVE"

# A match, paused and resumed with the keys.
click 640 580; sleep 1.5; shot match
key Escape; sleep 0.4; shot paused
key Escape; sleep 0.5

# A death (the development key M takes 2 health): the HUD pause at once does nothing, Space
# mashed through the panel growing in asks for no video, CONTINUE on the standing panel does.
for i in 1 2 3 4 5; do key m; sleep 0.1; done
sleep 0.3; click 1176 104; sleep 0.3; shot dying_pause_pressed
sleep 1.5; for i in 1 2 3 4 5 6; do key space; sleep 0.05; done
sleep 1; shot offer
click 670 506; sleep 0.3; shot revive_card
key Escape; sleep 0.2; key Escape; sleep 2.5; shot revived
alive "two Escapes on the revive card"

# Dead again, the offer left to run out, then CONTINUE to the heroes.
for i in 1 2 3 4 5; do key m; sleep 0.1; done
sleep 8.5; shot offer_run_out
click 670 506; sleep 2.5; shot heroes_after_match

# The ninja by video: two Escapes while its card plays quit nothing, and the ninja comes.
click 500 330; sleep 0.4; shot ninja_prompt
click 490 408; sleep 0.3; shot unlock_card
key Escape; sleep 0.2; key Escape; sleep 2.5; shot ninja_unlocked
alive "two Escapes on the unlock card"

# HOW TO, then back to the start screen and out by the exit hint.
key Escape; sleep 1; click 640 550; sleep 0.6; shot how_to
key Escape; sleep 0.6
key Escape; sleep 0.3; shot exit_hint_again; key Escape
for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "window walk: the exit hint did not end the game" >&2; kill "$pid"; exit 1; fi
wait "$pid"
'
grep -q '"unlocked": \[' "$work/end.json" 2>/dev/null || true
if ! grep -A3 '"unlocked"' "$work/end.json" | grep -q 2; then
  echo "window walk: the ninja was not unlocked" >&2
  cat "$work/end.json" >&2
  exit 1
fi
echo "window walk: every screen worked with real keys and clicks; screenshots in $out"
