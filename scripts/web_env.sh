# Sourced by the web scripts: installs the WebAssembly toolchain if it is missing and sets up the
# environment its compiler needs (a writable cache of its own, Debian's node modules). Defines
# WEB_CACHE (kept outside the checkout, under the user's cache folder) and web_toolchain_present.

WEB_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/chromafall/web"
web_packages=(emscripten binaryen node-acorn python3-fonttools chromium dpkg-dev cmake make pkg-config xz-utils)

web_toolchain_present() {
  local p
  for p in "${web_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || return 1
  done
  return 0
}

web_install_toolchain() {
  web_toolchain_present && return 0
  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  echo "web: installing ${web_packages[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${web_packages[@]}" >/dev/null
}

# The compiler writes the system libraries it builds into its cache: Debian's copy is read-only,
# so a copy of it (made again when the compiler's version changes) lives in our cache folder with
# a configuration that points there.
web_compiler_env() {
  local em_root=/usr/share/emscripten
  local version
  version=$(dpkg-query -W -f='${Version}' emscripten)
  mkdir -p "$WEB_CACHE"
  if [ "$(cat "$WEB_CACHE/emcache/.copied-from" 2>/dev/null)" != "$version" ]; then
    rm -rf "$WEB_CACHE/emcache"
    cp -r "$em_root/cache" "$WEB_CACHE/emcache"
    echo "$version" >"$WEB_CACHE/emcache/.copied-from"
  fi
  sed -e "s|^FROZEN_CACHE *=.*|FROZEN_CACHE = False|" "$em_root/.emscripten" >"$WEB_CACHE/emscripten.cfg"
  printf "\nCACHE = '%s'\n" "$WEB_CACHE/emcache" >>"$WEB_CACHE/emscripten.cfg"
  export EM_CONFIG="$WEB_CACHE/emscripten.cfg"
  export EM_CACHE="$WEB_CACHE/emcache"
  export NODE_PATH=/usr/share/nodejs
}
