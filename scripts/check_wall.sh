#!/usr/bin/env bash
# The engine wall, held by the build: only engine/ may include SDL, Box2D, JNI or fontconfig
# headers, and engine/ includes no game code. Exits 1 and names every line that breaks it.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
libraries='^\s*#\s*include\s*[<"](SDL[^">]*|SDL2/[^">]*|box2d/[^">]*|jni\.h|fontconfig/[^">]*)[">]'
outside=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' '*.cc' ':!engine/' | xargs -r grep -nE "$libraries" 2>/dev/null)
if [ -n "$outside" ]; then
  echo "wall: SDL, Box2D, JNI or fontconfig included outside engine/:"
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
[ $status -eq 0 ] && echo "wall: engine/ alone sees the libraries, and sees no game code"
exit $status
