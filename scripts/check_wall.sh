#!/usr/bin/env bash
# The walls, held by the build: only engine/ may include SDL, Box2D, JNI, fontconfig or web
# headers; and each layer of the game includes only its own and those below it:
#   engine/ ← the rules (progress/ records/ director/ blocks/ player/) ← shell/ ← frontend/
#   ← content/ ← app/
# (tests/, bench/ and tools/ may include anything). Exits 1 and names every line that breaks one.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
libraries='^\s*#\s*include\s*[<"](SDL[^">]*|SDL2/[^">]*|box2d/[^">]*|jni\.h|fontconfig/[^">]*|emscripten[^">]*)[">]'
outside=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' '*.cc' ':!engine/' | xargs -r grep -nE "$libraries" 2>/dev/null)
if [ -n "$outside" ]; then
  echo "wall: SDL, Box2D, JNI, fontconfig or emscripten included outside engine/:"
  echo "$outside"
  status=1
fi
game='^\s*#\s*include\s*"(shell|frontend|progress|records|director|blocks|player|content|app|tests|bench|tools)/'
inside=$(git ls-files --cached --others --exclude-standard -- 'engine/*.cpp' 'engine/*.hpp' 'engine/*.h' | xargs -r grep -nE "$game" 2>/dev/null)
if [ -n "$inside" ]; then
  echo "wall: engine/ includes game code:"
  echo "$inside"
  status=1
fi
# The layers' order: a file may include its own layer and the layers below it.
upward=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' |
  xargs -r grep -nE '^\s*#\s*include\s*"[a-z_]+/' 2>/dev/null |
  awk 'BEGIN {
         n = split("engine:0 progress:1 records:1 director:1 blocks:1 player:1 shell:2 frontend:3 content:4 app:5", p, " ")
         for (i = 1; i <= n; ++i) { split(p[i], kv, ":"); layer[kv[1]] = kv[2] }
       }
       {
         split($0, f, "/"); from = f[1]
         match($0, /#[ \t]*include[ \t]*"[a-z_]+\//); inc = substr($0, RSTART, RLENGTH)
         sub(/.*"/, "", inc); sub(/\/$/, "", inc)
         if ((from in layer) && (inc in layer) && layer[inc] > layer[from]) print
       }')
if [ -n "$upward" ]; then
  echo "wall: an include reaches up the layers (engine <- rules <- shell <- frontend <- content <- app):"
  echo "$upward"
  status=1
fi
# The board server replays with the game's own rules but is no front end: it sees the engine and
# the rules alone.
server=$(git ls-files --cached --others --exclude-standard -- 'server/*.cpp' 'server/*.hpp' |
  xargs -r grep -nE '^\s*#\s*include\s*"(shell|frontend|content|app)/' 2>/dev/null)
if [ -n "$server" ]; then
  echo "wall: the board server includes the front end (it may see engine/ and the rules only):"
  echo "$server"
  status=1
fi
[ $status -eq 0 ] && echo "wall: engine/ alone sees the libraries, and each layer sees only those below it"
exit $status
