#!/usr/bin/env bash
# Sets up this machine, builds every configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/run-tests.sh
