#!/usr/bin/env bash
# The door kit as a door author gets it: installed into a scratch prefix, the example doors
# copied out of the source tree and built against that prefix alone (CMake's find_package, and
# pkg-config for the smallest door), the one-liner wall's tests run, and the wall run end to
# end on pipes.
#   example_door_test.sh BUILD_DIR SOURCE_DIR CXX [CXXFLAGS]
set -euo pipefail
build=$1
source=$2
cxx=$3
flags=${4:-}
scratch=$(mktemp -d /tmp/doorkit-example-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
prefix="$scratch/prefix"

cmake --install "$build" --prefix "$prefix" --component dev >"$scratch/install.log" || { cat "$scratch/install.log"; fail "install"; }
cp -r "$source/examples" "$scratch/examples"

wall="$scratch/examples/oneliners"
cmake -S "$wall" -B "$wall/build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror $flags" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$scratch/configure.log" ||
  { cat "$scratch/configure.log"; fail "configure the wall"; }
cmake --build "$wall/build" -j4 >"$scratch/build.log" 2>&1 || { cat "$scratch/build.log"; fail "build the wall"; }
! grep -q "$source/src\|$source/tests" "$wall/build/compile_commands.json" || fail "the wall's build reaches into the sources"
ctest --test-dir "$wall/build" --output-on-failure --timeout 120 || fail "the wall's tests"

# The smallest door of the guide, with pkg-config's flags only.
PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name doorkit.pc)") pkg-config --exists doorkit || fail "pkg-config finds no doorkit"
# shellcheck disable=SC2046,SC2086
"$cxx" $flags "$scratch/examples/hello/hello.cpp" -o "$scratch/hello" \
  $(PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name doorkit.pc)") pkg-config --cflags --libs doorkit) || fail "hello with pkg-config"
# A caller on its standard input and output, as a BBS runs a door on the caller's connection.
(cd "$scratch" && printf x | timeout 60 ./hello -USERNAME Pat Smith >hello.out 2>&1) || fail "hello ended with $?"
grep -q "Hello, Pat Smith!" "$scratch/hello.out" || fail "hello: $(cat "$scratch/hello.out")"

/usr/bin/python3 "$source/tests/kitlib/oneliners_e2e.py" "$wall/build/oneliners" || fail "the wall end to end"
echo "the wall: $(cat "$wall"/*.cpp "$wall"/*.h | grep -vc '^$') lines of C++ besides its tests; built, tested and run on the installed kit"
