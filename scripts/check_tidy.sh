#!/usr/bin/env bash
# clang-tidy over every source the release build compiles, clean or failing (scripts/tidy.py;
# sources already found clean as they stand are remembered in the user's cache folder).
#   check_tidy.sh [--ci] [BUILD_DIR]     (default build/release, configured if need be)
# With --ci the tests' own sources are left out: their test macros take half the analysis time
# (about three more minutes on two cores whenever a header every test includes changes) for
# little; the tree's tests are clean all the same and `check_tidy.sh` alone analyses them.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
leave=()
if [ "${1:-}" = --ci ]; then
  leave=(--leave-out tests)
  shift
fi
build=${1:-build/release}
if [ ! -f "$build/compile_commands.json" ] && [ "$build" = build/release ]; then
  cmake --preset release >/dev/null || exit 2
fi
exec python3 scripts/tidy.py "$build" "${leave[@]}"
