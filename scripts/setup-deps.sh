#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Scrivane need,
# but only those that are missing. Uses apt-get as root, sudo otherwise.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libwxgtk3.2-dev libgtk-3-dev libxtst-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth fonts-liberation subversion git diffutils
  libgettextpo-dev gettext libpugixml-dev translate-toolkit python3-polib
  xdotool imagemagick strace
  libfreetype-dev libharfbuzz-dev fonts-dejavu-core python3-pil
  libhunspell-dev hunspell-en-us hunspell-fr
)

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
