#!/usr/bin/env bash
# Builds everything and runs every test twice: in a plain build, and built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
for variant in build build-sanitize; do
  # The plain build is optimised, as the programs are built for use; the sanitized one is not.
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  [ "$variant" = build-sanitize ] && flags=(-DCMAKE_BUILD_TYPE=Debug -DCUBE_SANITIZE=ON)
  cmake -S . -B "$variant" "${flags[@]}" >/dev/null
  cmake --build "$variant" -j "$jobs"
  ctest --test-dir "$variant" --output-on-failure -j "$jobs" --timeout 300
done
