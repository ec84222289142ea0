#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (build-fuzz/) and runs each for a few seconds,
# from the seed inputs at hand, so that none stops building and a fault they find shows in CI.
# New inputs go to a scratch corpus, never into the seed folders; an input that fails is kept
# in build-fuzz/artifacts/ (run the target on it to see the fault again).
#   scripts/test-fuzz.sh [SECONDS-EACH]   (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang libclang-rt-dev
seconds="${1:-10}"
dir=build-fuzz
start=$(date +%s)
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCUBE_BUILD_FUZZERS=ON \
  -DCUBE_BUILD_TESTS=OFF -DCUBE_BUILD_TOOLS=OFF >/dev/null

# Each target and its seed inputs.
declare -A seeds=(
  [drop_file_fuzzer]="tests/data/dropfiles"
  [config_fuzzer]="demo tests/cfgtool/fixtures"
  [emulator_fuzzer]="tests/data/screens"
  [redraw_fuzzer]="tests/data/screens"
  [line_fuzzer]=""
)
targets=(drop_file_fuzzer config_fuzzer emulator_fuzzer redraw_fuzzer line_fuzzer)
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}"
built=$(date +%s)

corpus=$(mktemp -d "${TMPDIR:-/tmp}/cube-fuzz-XXXXXX")
trap 'rm -rf "$corpus"' EXIT
mkdir -p "$dir/artifacts"
for target in "${targets[@]}"; do
  mkdir -p "$corpus/$target"
  # shellcheck disable=SC2086  # the seed folders are words
  "$dir/bin/$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/artifacts/$target-" \
    "$corpus/$target" ${seeds[$target]} 2>"$corpus/$target.log" || {
    tail -n 40 "$corpus/$target.log"
    echo "fuzz: $target found a fault; the input is in $dir/artifacts/"
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$corpus/$target.log" | sed "s/^/$target: /"
done
echo "fuzz: built in $((built - start)) s, ${#targets[@]} targets ran $seconds s each"
