#!/usr/bin/env bash
# The installed interface of the door kit: every header under PREFIX/include/doorkit (and the
# test support's under PREFIX/include/doorkit-testing) says in its first lines what it offers,
# includes only the C++ standard library (GoogleTest for the test support) and other installed
# headers, never a private one, one of the kit's platform layer or an operating system's, and
# compiles on its own. The kit is installed from BUILD_DIR into a scratch prefix first. Given
# SRC_DIR, the programs built on the kit (every source under SRC_DIR outside its doorkit/
# folder) must include of the kit only what is installed: they use the kit as any door does.
#   check_installed_headers.sh BUILD_DIR CXX [SRC_DIR]
set -euo pipefail
build=$1
cxx=$2
src=${3:-}
prefix=$(mktemp -d /tmp/doorkit-headers-XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" --component dev >/dev/null
include="$prefix/include"
status=0
fail() { echo "FAILED: $*" >&2; status=1; }

headers=$(cd "$include" && find doorkit doorkit-testing -name '*.h' | sort)
[ -n "$headers" ] || { echo "FAILED: no headers under $include" >&2; exit 1; }
for header in $headers; do
  file="$include/$header"
  [ "$(sed -n 1p "$file")" = "#pragma once" ] || fail "$header does not begin with #pragma once"
  sed -n 2p "$file" | grep -q '^// ' || fail "$header does not say what it offers on its second line"
  while IFS= read -r included; do
    case "$included" in
      '<gtest/gtest.h>') [[ $header == doorkit-testing/* ]] || fail "$header includes $included" ;;
      '<'*[./]*'>') fail "$header includes $included, which is no C++ standard header" ;;
      '<'*'>') ;;
      '"doorkit/platform/'*) fail "$header includes $included, a header of the kit's platform layer" ;;
      '"doorkit/'*) [ -f "$include/${included//\"/}" ] || fail "$header includes $included, which is not installed" ;;
      '"support/'*) [ -f "$include/doorkit-testing/${included//\"/}" ] || fail "$header includes $included, which is not installed" ;;
      *) fail "$header includes $included" ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*\([<"][^>"]*[>"]\).*/\1/p' "$file")
  # On its own, with nothing but the installed tree on the include path.
  echo "#include \"$header\"" |
    "$cxx" -std=c++20 -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I "$include" -I "$include/doorkit-testing" -x c++ - ||
    fail "$header does not compile on its own"
done
count=$(echo "$headers" | wc -l)

programs=0
if [ -n "$src" ]; then
  while IFS= read -r -d '' file; do
    programs=$((programs + 1))
    while IFS= read -r included; do
      [ -f "$include/$included" ] ||
        fail "${file#"$src"/} includes \"$included\", which is no installed header of the kit"
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(doorkit\/[^"]*\)".*/\1/p' "$file")
  done < <(find "$src" -path "$src/doorkit" -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
  [ "$programs" -gt 0 ] || fail "no program sources under $src"
fi
[ "$status" -eq 0 ] && echo "installed headers: $count, each on its own, none private; $programs program sources use only them"
exit "$status"
