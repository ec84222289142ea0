#!/usr/bin/env bash
# The platform seam: outside src/doorkit/platform/ the sources include only the C++ standard
# library and our own headers, and never a platform's own folder. An OS header (<unistd.h>,
# <sys/...>, <windows.h>) or a "platform/posix/" path anywhere else fails the check. The one
# other place that speaks to the system is the league's signing (src/league/message_key/),
# which binds the system's cryptography (libsodium, the CryptoAPI).
set -euo pipefail
src="${1:-$(dirname "$0")/../../src}"
status=0
while IFS= read -r -d '' file; do
  case "$file" in "$src"/doorkit/platform/* | "$src"/league/message_key/*) continue ;; esac
  # <name> with a dot or a slash is no C++ standard header.
  if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<[^>]*[./][^>]*>' "$file"; then
    echo "  ^ $file includes an OS header outside src/doorkit/platform/" >&2
    status=1
  fi
  if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"doorkit/platform/(posix|windows)/' "$file"; then
    echo "  ^ $file includes a platform's own header outside src/doorkit/platform/" >&2
    status=1
  fi
  case "$file" in "$src"/doorkit/*) ;; *)
    if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"doorkit/[a-z_]*_(internal|state)\.h"' "$file"; then
      echo "  ^ $file, a program, includes the door kit's internals (door.h offers what programs need)" >&2
      status=1
    fi ;;
  esac
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
[ "$status" -eq 0 ] && echo "platform seam: no OS header outside src/doorkit/platform/ and src/league/message_key/"
exit "$status"
