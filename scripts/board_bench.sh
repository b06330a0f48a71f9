#!/usr/bin/env bash
# The board server's benchmark (not part of CI): runs verified per second per replay worker,
# the replay's speed against real time, and board reads per second with wrk as the board grows,
# on SQLite and PostgreSQL. Writes its figures to build/release/board-bench.json.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"${JOBS:-$(nproc)}" --target chromafall chromafall-board >/dev/null
exec python3 bench/board_bench.py build/release/server/chromafall-board build/release/app/chromafall \
  build/release/board-bench.json
