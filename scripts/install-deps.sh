#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, where any is missing, and
# those named as arguments (for builds beyond the plain one).
set -euo pipefail
packages=(cmake g++ make libgtest-dev python3 python3-pyte libncurses-dev ncurses-term telnet dpkg-dev groff-base python3-html5lib libsodium-dev pkgconf binkd doxygen lintian "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
