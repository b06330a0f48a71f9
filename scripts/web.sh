#!/usr/bin/env bash
# The game as a web page.
#   ./scripts/web.sh              sets up what is missing, builds the page and serves it on
#                                 localhost (the address is printed; Ctrl+C stops it)
#   ./scripts/web.sh build DIR    only builds: the page (index.html, chromafall.js and
#                                 chromafall.wasm) is left in DIR, ready for any web server
# CHROMAFALL_WEB_PORT picks the port (default 8080); WEB_JOBS the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
out=build/web/page
if [ "${1:-}" = build ]; then
  mode=build
  out="${2:?usage: ./scripts/web.sh build DIR}"
elif [ $# -gt 0 ]; then
  echo "usage: ./scripts/web.sh [build DIR]" >&2
  exit 2
fi

./scripts/setup.sh
source scripts/web_env.sh
web_install_toolchain
web_compiler_env
CHROMAFALL_WEB_LIBS="$(./scripts/web_libs.sh)"
export CHROMAFALL_WEB_LIBS
# A build made against other libraries starts afresh: its cache names their files.
fresh=()
[ "$(cat build/web/libraries 2>/dev/null)" = "$CHROMAFALL_WEB_LIBS" ] || fresh=(--fresh)
cmake --preset web "${fresh[@]}" >/dev/null
echo "$CHROMAFALL_WEB_LIBS" >build/web/libraries
cmake --build --preset web -j"${WEB_JOBS:-$(nproc)}" --target chromafall

mkdir -p "$out"
cp build/web/app/chromafall.html "$out/index.html"
cp build/web/app/chromafall.js build/web/app/chromafall.wasm "$out/"
# The service worker, the manifest and the icon that make the page installable and playable
# offline; the worker's cache is named after this build, the page knows the game's size.
web_dir=engine/platform/web
cp "$web_dir/manifest.webmanifest" "$web_dir/icon.svg" "$out/"
build_id=$(cat "$out/index.html" "$out/chromafall.js" "$out/chromafall.wasm" | sha256sum | cut -c1-16)
sed "s/__BUILD__/$build_id/" "$web_dir/sw.js" >"$out/sw.js"
sed -i "s/__WASM_BYTES__/$(stat -c %s "$out/chromafall.wasm")/" "$out/index.html"
total=0
for f in index.html chromafall.js chromafall.wasm sw.js manifest.webmanifest icon.svg; do
  packed=$(gzip -9c "$out/$f" | wc -c)
  total=$((total + packed))
  printf 'web: %-16s %9d bytes, %9d compressed\n' "$f" "$(stat -c %s "$out/$f")" "$packed"
done
echo "web: the page is $total bytes to download (gzip), in $out"

[ "$mode" = build ] && exit 0
exec node scripts/web_serve.mjs "$out" "${CHROMAFALL_WEB_PORT:-8080}"
