#!/usr/bin/env bash
# Builds the game and starts it in local mode on the demo folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The build type of scripts/test.sh's plain build: the two share build/, and neither makes the
# other compile everything again.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target cubeclmb cbcfg
cd demo
exec ../build/bin/cubeclmb -L -C cubeclmb.cfg "$@"
