#!/usr/bin/env bash
# The Android side of the host bridge, checked on desktop: its JNI calls and the native callback
# compile (syntax and types) against a JDK's jni.h and SDL's Android declarations.
set -euo pipefail
cd "$(dirname "$0")/.."
jni=$(ls /usr/lib/jvm/*/include/jni.h 2>/dev/null | head -n 1 || true)
if [ -z "$jni" ]; then
  echo "android bridge: no JDK's jni.h under /usr/lib/jvm (scripts/setup.sh installs one)" >&2
  exit 1
fi
jdk_include=$(dirname "$jni")
# shellcheck disable=SC2046
g++ -std=c++20 -fsyntax-only -D__ANDROID__ -Wall -Wextra -Werror -I. $(pkg-config --cflags sdl2) \
  -I"$jdk_include" -I"$jdk_include/linux" engine/host/bridge_android.cpp
echo "android bridge: compiles against $jni"
