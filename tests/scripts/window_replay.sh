#!/usr/bin/env bash
# A bot run recorded headless, replayed in a real window at 30, 60 and 144 frames a second:
# every replay must end in the same state as the recording.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --seed 5 --quick-play 1 --bot smart --seconds 3 --save-dir "$work/s0" \
  --record "$work/run.txt" --dump-state "$work/headless.json" 2>/dev/null
for fps in 30 60 144; do
  xvfb-run -a "$game" --seed 5 --quick-play 1 --replay "$work/run.txt" --seconds 3 --fps "$fps" \
    --save-dir "$work/s$fps" --dump-state "$work/window$fps.json" >/dev/null 2>&1
  if ! diff -u "$work/headless.json" "$work/window$fps.json"; then
    echo "replay at $fps frames a second differs" >&2
    exit 1
  fi
done
echo "replays at 30, 60 and 144 frames a second match the recording"
