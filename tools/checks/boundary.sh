#!/usr/bin/env bash
# The process and platform boundary, checked on the sources under ROOT
# (default: this tree). Game code (common/ and the five programs, their
# tests and test support aside) reaches the platform only through
# platform/platform.h and never includes the launcher's or the test aids'
# headers; platform/ (its tests aside) includes no header of the game, the
# launcher, the test aids or the tools. Prints each include that crosses,
# and exits 1 when there is one.
set -euo pipefail
root=${1:-"$(dirname "$0")/../.."}
cd "$root"
crossings=0
report() { echo "boundary: $1: $2"; crossings=$((crossings + 1)); }

is_test() { case "$1" in *_test.cpp | *_bench.cpp | *test_support.h) return 0 ;; esac; return 1; }

for dir in common runner opener streets lounge foundry; do
  [ -d "$dir" ] || continue
  for file in $(find "$dir" -name '*.cpp' -o -name '*.h' | sort); do
    is_test "$file" && continue
    while IFS= read -r line; do
      report "$file" "$line"
    done < <(grep -E '^\s*#\s*include\s+"(platform/|launcher/|testaids/)' "$file" |
             grep -vE '"platform/platform\.h"' || true)
  done
done

if [ -d platform ]; then
  for file in $(find platform -name '*.cpp' -o -name '*.h' | sort); do
    is_test "$file" && continue
    while IFS= read -r line; do
      report "$file" "$line"
    done < <(grep -E '^\s*#\s*include\s+"(common|runner|opener|streets|lounge|foundry|launcher|testaids|tools)/' "$file" || true)
  done
fi

[ "$crossings" -eq 0 ] || { echo "boundary: $crossings include(s) cross the boundary"; exit 1; }
