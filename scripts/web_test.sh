#!/usr/bin/env bash
# The web page tested in a real browser: builds the page, plays tests/web's board and script
# natively and in headless Chromium (the outcomes must be the same), reloads, plays with two
# fingers, and keeps the screenshots and the page's download size and start time in
# build/web/test. Skipped, with a line saying so, where the web toolchain is not installed
# (./scripts/web.sh sets it up).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web_env.sh
if ! web_toolchain_present; then
  echo "web test: skipped: the web toolchain is not installed (./scripts/web.sh sets it up)"
  exit 0
fi

out=build/web/test
page="$out/page"
rm -rf "$out"
mkdir -p "$out/shots"
./scripts/web.sh build "$page" >"$out/build.log" 2>&1 || { tail -30 "$out/build.log"; exit 1; }
grep '^web: ' "$out/build.log"
cp tests/web/match_board.txt tests/web/match_script.txt "$page/"

# The native run of the same match (the knight, as the page's START button gives).
cmake --preset release >/dev/null
cmake --build --preset release -j"${WEB_JOBS:-$(nproc)}" --target chromafall >/dev/null
save="$(mktemp -d)"
trap 'rm -rf "$save"; kill ${server:-} ${board:-} 2>/dev/null || true' EXIT
./build/release/app/chromafall --headless --seed 7 --quick-play 1 --board tests/web/match_board.txt \
  --match-script tests/web/match_script.txt --ticks 1400 --save-dir "$save" --dump-state "$out/native.json"
# A best run recorded natively (a short one: the random player soon falls), for the page to play.
mkdir "$save/best"
./build/release/app/chromafall --headless --seed 1 --quick-play 1 --bot random --ticks 2400 --save-dir "$save/best" \
  --log "$out/native-best.log"
cp "$save/best/best_run.txt" "$page/best_run.txt"

# puppeteer-core as its lock file pins it: npm ci checks every package against its hash.
modules="$WEB_CACHE/browser-test"
if ! cmp -s tests/web/package-lock.json "$modules/package-lock.json"; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp tests/web/package.json tests/web/package-lock.json "$modules/"
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
cp tests/web/browser_test.mjs "$out/"
ln -s "$modules/node_modules" "$out/node_modules"

# The leaderboard's server on a database of its own: the page's daily goes to it through the
# browser's fetch.
{
  cmake --build --preset release -j"${WEB_JOBS:-$(nproc)}" --target chromafall-board >/dev/null
  ./build/release/server/chromafall-board --db "$save/board.sqlite" --port 0 --game ./build/release/app/chromafall \
    --work-dir "$save" >"$out/board.log" 2>&1 &
  board=$!
  for _ in $(seq 300); do grep -q 'listening on http://' "$out/board.log" && break; sleep 0.1; done
  board_url=$(grep -o 'listening on http://[0-9.]*:[0-9]*' "$out/board.log" | head -1 | sed 's/^listening on //')
  [ -n "$board_url" ] || { echo "web test: the board server did not start"; cat "$out/board.log"; exit 1; }
  export CHROMAFALL_BOARD=$board_url
}

node scripts/web_serve.mjs "$page" 0 >"$out/server.log" &
server=$!
for _ in $(seq 100); do grep -q '^serving ' "$out/server.log" && break; sleep 0.1; done
url=$(sed -n 's/^serving //p' "$out/server.log")
[ -n "$url" ] || { echo "web test: the page's server did not start"; exit 1; }
CHROMAFALL_WEB_SERVER_PID=$server CHROMAFALL_NATIVE=./build/release/app/chromafall node "$out/browser_test.mjs" "$url" "$out/native.json" "$out/shots"
echo "web test: screenshots in $out/shots"
