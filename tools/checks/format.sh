#!/usr/bin/env bash
# Every C++ file of the tree under ROOT (default: this tree) is as
# .clang-format lays it out. Prints the files that differ and exits 1 when
# there is one; with --fix formats them instead.
set -euo pipefail
fix=0
if [ "${1:-}" = --fix ]; then fix=1; shift; fi
root=${1:-"$(dirname "$0")/../.."}
cd "$root"
formatter=${CLANG_FORMAT:-clang-format}
command -v "$formatter" >/dev/null || { echo "format: $formatter not found (tools/install-deps.sh installs it)"; exit 1; }
mapfile -t files < <(find common runner opener streets lounge foundry platform launcher testaids tests tools \
                       \( -name '*.cpp' -o -name '*.h' \) -type f 2>/dev/null | sort)
if [ "$fix" -eq 1 ]; then
  "$formatter" -i "${files[@]}"
  exit 0
fi
differ=0
for file in "${files[@]}"; do
  if ! "$formatter" --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "format: $file differs from .clang-format (tools/checks/format.sh --fix formats it)"
    differ=$((differ + 1))
  fi
done
[ "$differ" -eq 0 ] || { echo "format: $differ file(s) differ"; exit 1; }
