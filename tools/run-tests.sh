#!/usr/bin/env bash
# Builds the game three times (optimised, with AddressSanitizer and
# UndefinedBehaviorSanitizer, and optimised with clang++), warnings as
# errors, and runs every test in each build.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
status=0
for config in release asan clang; do
  dir=build-$config
  extra=()
  if [ "$config" = asan ]; then extra=(-DWITH_SANITIZERS=ON); fi
  if [ "$config" = clang ]; then extra=(-DCMAKE_CXX_COMPILER=clang++); fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWITH_WERROR=ON "${extra[@]}" >/dev/null
  ninja -C "$dir"
  echo "== tests: $config build"
  (cd "$dir" && ctest --output-on-failure -j "$jobs") || status=1
done
exit $status
