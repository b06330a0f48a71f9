#!/usr/bin/env bash
# The board server killed (SIGKILL) at random moments under a stream of submissions for SECONDS
# (default 30): every entry it answered as kept must be on the board after a restart, with no
# half entry, and its SQLite file must pass the integrity check (tests/server/board_kill_test.py).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
cmake --preset release >/dev/null
cmake --build --preset release -j"${JOBS:-$(nproc)}" --target chromafall chromafall-board >/dev/null
exec python3 tests/server/board_kill_test.py build/release/server/chromafall-board build/release/app/chromafall "$seconds"
