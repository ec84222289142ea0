#!/usr/bin/env bash
# The door kit's Debian package, libdoorkit-dev, built by cpack and unpacked into a scratch
# root: the example doors it carries build against what it holds alone, and the wall's tests
# pass with the test support it holds.
#   dev_package_test.sh BUILD_DIR CXX [CXXFLAGS]
set -euo pipefail
build=$1
cxx=$2
flags=${3:-}
scratch=$(mktemp -d /tmp/doorkit-dev-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 || { cat "$scratch/cpack.log"; fail "cpack"; }
deb=$(ls "$scratch"/out/libdoorkit-dev_*_"$(dpkg --print-architecture)".deb) || fail "no libdoorkit-dev among: $(ls "$scratch/out")"
[ "$(dpkg-deb --field "$deb" Section)" = libdevel ] || fail "section"
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.txt" 2>&1 || true
grep -qE '^[EW]: ' "$scratch/lintian.txt" && fail "lintian: $(cat "$scratch/lintian.txt")"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
! dpkg-deb -c "$deb" | grep -q "usr/bin/" || fail "the -dev package holds programs"
docs="$root/usr/share/doc/libdoorkit-dev"
[ -f "$docs/door-guide.md" ] || fail "no guide in the package"
for door in hello oneliners; do
  cp -r "$docs/examples/$door" "$scratch/$door"
  cmake -S "$scratch/$door" -B "$scratch/$door/build" -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$flags" >"$scratch/$door.log" 2>&1 &&
    cmake --build "$scratch/$door/build" -j4 >>"$scratch/$door.log" 2>&1 || { cat "$scratch/$door.log"; fail "$door"; }
done
ctest --test-dir "$scratch/oneliners/build" --output-on-failure --timeout 120 >"$scratch/ctest.log" 2>&1 ||
  { cat "$scratch/ctest.log"; fail "the wall's tests against the package"; }
echo "$(basename "$deb"): $(dpkg-deb -c "$deb" | grep -c '\.h$') headers; the example doors build against it"
