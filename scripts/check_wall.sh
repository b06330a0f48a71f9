#!/usr/bin/env bash
# The walls the build does not hold by itself, read from the compiler (scripts/wall.py): only
# engine/ includes SDL, Box2D, JNI, fontconfig or emscripten, and no file reaches a layer above
# its own by any path (the include roots stop "frontend/..." in a lower layer; a path through
# "../" they cannot). The layers, lowest first:
#   engine <- progress <- records <- player <- blocks <- director <- shell <- frontend <- content <- app
# Reads the compile commands of BUILD_DIR (default build/release, configured if need be).
# Exits 1 and names every include that breaks a wall; 2 where it cannot look.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
here=$(pwd -P)
top=$(git rev-parse --show-toplevel 2>/dev/null) || top=""
if [ "$top" != "$here" ]; then
  echo "wall: $here is not a git checkout: the wall reads the files git knows there" >&2
  exit 2
fi
build=${1:-build/release}
if [ ! -f "$build/compile_commands.json" ] && [ "$build" = build/release ]; then
  cmake --preset release >/dev/null || exit 2
fi
exec python3 scripts/wall.py "$build"
