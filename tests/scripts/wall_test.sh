#!/usr/bin/env bash
# The wall refuses an include against the layers however it is spelled: each planted file below
# sits in player/ (a copy of the tree whose other folders are the real ones) and must be refused
# by scripts/wall.py or fail to preprocess at all; a file that keeps to the order must pass; and
# outside a git checkout the wall says so and fails.
#   wall_test.sh BUILD_DIR
set -uo pipefail
build=$1
src=$(cd "$(dirname "$0")/../.." && pwd -P)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/player"
for d in "$src"/*/; do
  name=$(basename "$d")
  [ "$name" = player ] || [ "$name" = build ] || ln -s "$src/$name" "$tmp/$name"
done
failures=0

plant() {  # plant NAME LINE...: a player/ file of these lines
  printf '%s\n' "${@:2}" >"$tmp/player/$1.cpp"
}
refused() {  # refused NAME: the wall must refuse the planted file and name it
  local out
  out=$(python3 "$src/scripts/wall.py" "$build" --as player "$tmp/player/$1.cpp" 2>&1)
  if [ $? -ne 1 ] || ! grep -q "$1" <<<"$out"; then
    echo "FAIL: $1 was not refused:"; echo "$out"; failures=$((failures + 1))
  fi
}

plant angle '#include <frontend/button_controller.hpp>'
plant up_dir '#include "../frontend/button_controller.hpp"'
plant this_dir '#include "./frontend/button_controller.hpp"'
plant through_engine '#include "engine/../frontend/button_controller.hpp"'
plant after_comment '/* the menus */ #include "frontend/button_controller.hpp"'
plant continued '#include \' '"frontend/button_controller.hpp"'
plant by_macro '#define MENUS "frontend/button_controller.hpp"' '#include MENUS'
plant rules_order '#include "blocks/cube.hpp"'
plant director '#include "../director/game_controller.hpp"'
plant sdl '#include <SDL2/SDL.h>'
plant sdl_bare '#include <SDL.h>'
plant box2d '#include <box2d/box2d.h>'
for name in angle up_dir this_dir through_engine after_comment continued by_macro rules_order director sdl sdl_bare box2d; do
  refused "$name"
done

plant keeps_order '#include "player/roster.hpp"' '#include "../records/records.hpp"' '#include <engine/core/log.hpp>'
if ! out=$(python3 "$src/scripts/wall.py" "$build" --as player "$tmp/player/keeps_order.cpp" 2>&1); then
  echo "FAIL: a file that keeps to the order was refused:"; echo "$out"; failures=$((failures + 1))
fi

mkdir "$tmp/loose"
cp -r "$src/scripts" "$tmp/loose/"
out=$("$tmp/loose/scripts/check_wall.sh" "$build" 2>&1)
rc=$?
if [ $rc -eq 0 ] || ! grep -q "not a git checkout" <<<"$out"; then
  echo "FAIL: outside a git checkout the wall exited $rc:"; echo "$out"; failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "wall: every planted include refused"
exit $((failures > 0))
