#!/usr/bin/env bash
# Builds the game and starts it in local mode on the demo folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target cubeclmb cbcfg
cd demo
exec ../build/bin/cubeclmb -L -C cubeclmb.cfg "$@"
