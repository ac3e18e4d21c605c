#!/usr/bin/env bash
# Installs the Debian packages that building and testing VONK need, and only
# those that are missing. Uses sudo when not run as root.
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-14-dev
  libcairo2-dev libpango1.0-dev libpaper-dev fonts-dejavu-core poppler-utils)
# Printing through CUPS is tested end to end with a PDF printer.
[ "${VONK_WITH_CUPS:-0}" = 1 ] && packages+=(cups printer-driver-cups-pdf)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
