#!/usr/bin/env bash
# Builds everything and runs every test twice: in a plain build, and built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for variant in build build-sanitize; do
  flags=(-DCMAKE_BUILD_TYPE=Debug)
  [ "$variant" = build-sanitize ] && flags+=(-DCUBE_SANITIZE=ON)
  cmake -S . -B "$variant" "${flags[@]}" >/dev/null
  cmake --build "$variant" -j "$jobs"
  ctest --test-dir "$variant" --output-on-failure -j "$jobs" --timeout 300
done
