#!/usr/bin/env bash
# Sets up this machine if needed, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target chromafall
exec ./build/release/app/chromafall "$@"
