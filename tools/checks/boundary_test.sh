#!/usr/bin/env bash
# The boundary check finds each kind of include that crosses, in a small
# tree made here, and passes the includes that do not.
set -euo pipefail
check="$(dirname "$0")/boundary.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/foundry "$tree"/common "$tree"/platform
printf '#include "platform/platform.h"\n#include "common/pages.h"\n' > "$tree"/foundry/fine.cpp
printf '#include "platform/machine.h"\n' > "$tree"/foundry/fine_test.cpp
printf '#include "platform/machine.h"\n' > "$tree"/foundry/reaches.cpp
printf '#  include "launcher/script.h"\n' > "$tree"/common/reaches.h
printf '#include "streets/street_state.h"\n' > "$tree"/platform/knows_the_game.cpp
if out=$(bash "$check" "$tree"); then
  echo "the check passed a tree whose includes cross: $out"; exit 1
fi
for expected in 'foundry/reaches.cpp: #include "platform/machine.h"' \
                'common/reaches.h: #  include "launcher/script.h"' \
                'platform/knows_the_game.cpp: #include "streets/street_state.h"' \
                '3 include(s) cross'; do
  grep -qF "$expected" <<< "$out" || { echo "missing: $expected"; echo "$out"; exit 1; }
done
if grep -q 'fine' <<< "$out"; then echo "a fine include was reported: $out"; exit 1; fi
rm "$tree"/foundry/reaches.cpp "$tree"/common/reaches.h "$tree"/platform/knows_the_game.cpp
bash "$check" "$tree"
