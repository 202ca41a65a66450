#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine. Safe to run again:
# it only installs what is missing.
set -euo pipefail

pkgs=(cmake ninja-build g++ libgtest-dev g++-mingw-w64-x86-64 mingw-w64-tools
      wine64 wine xvfb imagemagick fonts-wine fonts-liberation x11-apps x11-utils util-linux)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
