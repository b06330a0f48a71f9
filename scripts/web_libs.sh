#!/usr/bin/env bash
# Builds SDL2, SDL2_ttf, SDL2_mixer, FreeType and Box2D for WebAssembly from Debian's source
# packages into one install prefix under the user's cache folder, and prints that prefix. The
# prefix is named by the versions it was built from, so it is rebuilt only when they change.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/web_env.sh"
web_install_toolchain
web_compiler_env

sources=(libsdl2 freetype box2d libsdl2-ttf libsdl2-mixer)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Source packages come from the mirror the machine already uses: its binary lines, as deb-src.
if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'; then
  echo "web: adding source lines for the machine's Debian mirror" >&2
  list=/etc/apt/sources.list.d/chromafall-src
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee "$list.sources" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | grep -i debian | sed -e 's/^deb /deb-src /' |
      "${sudo_cmd[@]}" tee "$list.list" >/dev/null
  fi
  "${sudo_cmd[@]}" apt-get update -qq
fi

version_of() { apt-cache showsrc --only-source "$1" | sed -n 's/^Version: //p' | sort -V | tail -1; }
key=""
for s in "${sources[@]}"; do key+="$s=$(version_of "$s");"; done
header_only=(nlohmann-json3-dev libcli11-dev)  # from the machine's own packages (setup.sh)
for p in "${header_only[@]}"; do key+="$p=$(dpkg-query -W -f='${Version}' "$p");"; done
# Raise it when the build options below change.
recipe=1
key+="emcc=$(emcc --version | head -1);recipe=$recipe"
stamp=$(echo "$key" | sha1sum | cut -c1-16)
prefix="$WEB_CACHE/prefix-$stamp"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

echo "web: building the libraries for WebAssembly into $prefix (a few minutes, once)" >&2
work="$WEB_CACHE/src-$stamp"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
cd "$work"
for s in "${sources[@]}"; do
  apt-get source -qq --only-source "$s=$(version_of "$s")" >/dev/null 2>&1 ||
    apt-get source --only-source "$s=$(version_of "$s")" >&2
done

jobs="${WEB_JOBS:-$(nproc)}"
build() {  # source folder glob, then CMake options
  local dir
  dir=$(find . -maxdepth 1 -type d -name "$1" | head -1)
  shift
  echo "web:   $dir" >&2
  emcmake cmake -S "$dir" -B "$dir/_build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "$@" >"$dir.configure.log" 2>&1 || { tail -30 "$dir.configure.log" >&2; exit 1; }
  cmake --build "$dir/_build" -j"$jobs" >"$dir.build.log" 2>&1 || { tail -30 "$dir.build.log" >&2; exit 1; }
  cmake --install "$dir/_build" >/dev/null
}

build 'libsdl2-2*' -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build 'freetype-2*' -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build 'box2d-2*' -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build 'libsdl2-ttf-2*' -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
build 'libsdl2-mixer-2*' -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

cp -r /usr/include/nlohmann /usr/include/CLI "$prefix/include/"

rm -rf "$work"
# Prefixes of older versions are of no more use.
find "$WEB_CACHE" -maxdepth 1 \( -name 'prefix-*' -o -name 'src-*' \) ! -name "prefix-$stamp" -exec rm -rf {} +
echo "$key" >"$prefix/.complete"
echo "$prefix"
