#!/usr/bin/env bash
# Builds the game twice (optimised, and with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
status=0
for config in release asan; do
  dir=build-$config
  extra=()
  if [ "$config" = asan ]; then extra=(-DWITH_SANITIZERS=ON); fi
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" >/dev/null
  ninja -C "$dir"
  echo "== tests: $config build"
  (cd "$dir" && ctest --output-on-failure -j "$jobs") || status=1
done
exit $status
