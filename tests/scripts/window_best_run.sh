#!/usr/bin/env bash
# --replay-best in a real window ends as it does headless: a short best run (shots, then a death
# by the development key M) is made headless, then watched in a window under Xvfb, which must
# exit by itself, with 0, once the run has shown its score (a bound keeps a fault from hanging).
set -uo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "70 tap 640 400"
  echo "200 tap 640 630"
  for t in $(seq 300 15 700); do echo "$t key j press"; echo "$((t + 2)) key j release"; done
  for i in 0 1 2 3 4; do echo "$((800 + 10 * i)) key m press"; echo "$((802 + 10 * i)) key m release"; done
} >"$work/short.txt"
"$game" --headless --dev --seed 3 --replay "$work/short.txt" --seconds 20 --save-dir "$work/save" \
  --log "$work/made.log" >/dev/null 2>&1
if ! grep -q "a new best run" "$work/made.log"; then
  echo "no best run was made:"; tail -5 "$work/made.log"; exit 1
fi
timeout 120 xvfb-run -a "$game" --replay-best --save-dir "$work/save" --log "$work/watched.log" >/dev/null 2>&1
code=$?
if [ $code -ne 0 ] || ! grep -q "as recorded" "$work/watched.log"; then
  echo "watching the best run in a window exited $code (124: it did not end by itself):"
  tail -5 "$work/watched.log"
  exit 1
fi
echo "the best run watched in a window ended by itself once it had shown its score"
