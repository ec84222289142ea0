#!/usr/bin/env bash
# Builds cubeclmb.exe and cbcfg.exe for 64-bit Windows with Debian's MinGW-w64 cross compiler
# (build-windows/) and runs, under Debian's wine64 in a Wine prefix of its own: the unit tests
# and an end-to-end game whose caller is on a loopback socket passed to the door in DOOR32.SYS
# (and once more on the door's standard input and output).
# The source check of the platform seam runs as well. Tests that need a pseudo-terminal, POSIX
# processes or Python under Wine stay with the native build (scripts/test.sh).
#   scripts/test-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh g++-mingw-w64-x86-64-posix wine64 googletest
dir=build-windows
start=$(date +%s)
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCUBE_BUILD_TOOLS=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)"
built=$(date +%s)

# 64-bit programs that need no DLL beyond the system's own.
for program in cubeclmb cbcfg cbleague; do
  file "$dir/bin/$program.exe"
  foreign=$(x86_64-w64-mingw32-objdump -p "$dir/bin/$program.exe" | sed -n 's/^\s*DLL Name: //p' |
            grep -viE '^(kernel32|msvcrt|ws2_32|advapi32|user32)\.dll$' || true)
  if [ -n "$foreign" ]; then
    echo "$program.exe needs DLLs beyond the system's: $foreign"
    exit 1
  fi
done

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/cube-wine-XXXXXX")
export WINEPREFIX WINEDEBUG=-all
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
prefixed=$(date +%s)
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --timeout 600
echo "windows: built in $((built - start)) s, Wine prefix made in $((prefixed - built)) s," \
     "tests ran in $(($(date +%s) - prefixed)) s"
