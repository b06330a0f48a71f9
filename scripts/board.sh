#!/usr/bin/env bash
# Builds the board server and starts it on its own SQLite file (in the user's data folder,
# ~/.local/share/chromafall-board/board.sqlite) on port 8090, or as the arguments say:
#   ./scripts/board.sh [--port N] [--db FILE|postgresql://...] [--host 0.0.0.0] ...
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target chromafall-board >/dev/null
exec ./build/release/server/chromafall-board "$@"
