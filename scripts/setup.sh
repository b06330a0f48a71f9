#!/usr/bin/env bash
# Installs, with apt-get and without questions, whatever the build, the game and the tests need
# and is not yet on this machine. Quick when everything is already there.
set -euo pipefail

packages=(
  g++ cmake make pkg-config python3
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev
  fontconfig libfontconfig-dev fonts-dejavu-core fonts-droid-fallback
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev clang-format-14 clang-tidy-14
  nlohmann-json3-dev libcli11-dev libcpp-httplib-dev
  openjdk-17-jdk-headless
  xvfb xauth xdotool x11-apps netpbm
  libcpp-httplib-dev libsqlite3-dev libpqxx-dev libssl-dev postgresql python3 wrk
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
