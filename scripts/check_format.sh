#!/usr/bin/env bash
# Every C++ file of the tree as clang-format 14 lays it out with the repository's .clang-format.
# Exits 1 and names each file that is not; `scripts/check_format.sh --fix` formats them in place.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2
format=$(command -v clang-format-14 || command -v clang-format) || {
  echo "format: clang-format 14 is not installed (./scripts/setup.sh installs it)" >&2
  exit 2
}
if ! "$format" --version | grep -q 'version 14\.'; then
  echo "format: $format is not clang-format 14 ($("$format" --version)); layouts differ between versions" >&2
  exit 2
fi
files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.hpp' '*.h' '*.cc') || {
  echo "format: $(pwd -P) is not a git checkout: the check reads the files git knows there" >&2
  exit 2
}
if [ "${1:-}" = --fix ]; then
  xargs -r "$format" -i --style=file <<<"$files"
  exit $?
fi
out=$(xargs -r "$format" --style=file --dry-run --Werror 2>&1 <<<"$files")
status=$?
bad=$(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$out" | sort -u)
if [ -n "$bad" ]; then
  echo "format: these files are not as clang-format 14 lays them out (scripts/check_format.sh --fix):"
  sed 's/^/  /' <<<"$bad"
  exit 1
elif [ $status -ne 0 ]; then
  echo "format: clang-format failed:"
  echo "$out"
  exit 1
fi
echo "format: every C++ file as clang-format 14 lays it out"
