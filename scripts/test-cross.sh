#!/usr/bin/env bash
# Builds for another architecture with Debian's cross compiler and runs the unit tests under
# qemu-user. Tests that run whole programs on a terminal, a socket or a package (e2e_*,
# package_deb) and the source check stay with the native build.
#   scripts/test-cross.sh aarch64
set -euo pipefail
cd "$(dirname "$0")/.."
arch=${1:?usage: scripts/test-cross.sh aarch64}
case "$arch" in
  aarch64) packages=(g++-aarch64-linux-gnu qemu-user file); target_arch=arm64 ;;
  *) echo "scripts/test-cross.sh: no cross build for $arch (aarch64 is known)"; exit 1 ;;
esac
scripts/install-deps.sh "${packages[@]}"
# cbleague signs with libsodium: the target's own, through Debian's multiarch. Where it cannot be
# had, the build leaves cbleague out (CMake says so) and the rest is built and tested as before.
if ! dpkg-query -W -f='${Status}' "libsodium-dev:$target_arch" 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  { $SUDO dpkg --add-architecture "$target_arch" && $SUDO apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "libsodium-dev:$target_arch"; } ||
    echo "scripts/test-cross.sh: no libsodium-dev:$target_arch; cbleague is left out of this build"
fi
dir="build-$arch"
start=$(date +%s)
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="cmake/$arch-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCUBE_BUILD_TOOLS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
built=$(date +%s)
file "$dir/bin/cubeclmb"
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600 -E '^(e2e_|package_deb$|platform_seam_includes$)'
echo "$arch: built in $((built - start)) s, tests ran in $(($(date +%s) - built)) s"
