#!/usr/bin/env bash
# The format check fails on a badly laid out file and passes it once
# formatted, in a small tree made here with the tree's .clang-format.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cp "$here/../../.clang-format" "$tree/"
mkdir -p "$tree/common"
printf 'int  Sum(int a,int b){return a+b;}\n' > "$tree/common/sum.cpp"
if out=$(bash "$here/format.sh" "$tree"); then echo "the check passed a badly laid out file"; exit 1; fi
grep -qF "common/sum.cpp differs" <<< "$out" || { echo "not reported: $out"; exit 1; }
bash "$here/format.sh" --fix "$tree"
bash "$here/format.sh" "$tree"
