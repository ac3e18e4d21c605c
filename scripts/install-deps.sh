#!/usr/bin/env bash
# Installs the Debian or Ubuntu packages that one kind of work needs, and
# only those that are missing:
#
#   install-deps.sh build   the compiler, CMake, Ninja, make and dpkg-dev
#                           (hardening flags, the package's dependencies),
#                           the JSON library of vonk make, ICU (the
#                           capitals of the character set)
#   install-deps.sh test    the above, and what the tests need: GoogleTest,
#                           Google Benchmark, tmux, lintian, clang and its
#                           fuzzing runtime, the JSON Schema validator, zsh
#   install-deps.sh fresh   what the fresh-system test runs on the host:
#                           mmdebstrap, tmux and git
#
# With VONK_WITH_CUPS=1, `test` also installs CUPS with a PDF printer, for
# the printing test. Runs apt-get as root, or through sudo for anyone else.
# Packages come without their recommendations: only what is named here is
# needed.
set -euo pipefail

what=${1:-test}
case $what in
  build | test | fresh) ;;
  *) echo "usage: install-deps.sh build|test|fresh" >&2; exit 2 ;;
esac

# Building the two programs (cairo, Pango and libpaper for the PDF and
# picture writers, and the fonts they draw with; ICU for the upper case of
# typed and imported words).
build_packages=(g++ make cmake ninja-build dpkg-dev pkg-config libncurses-dev nlohmann-json3-dev
  libcairo2-dev libpango1.0-dev libpaper-dev fonts-dejavu-core libicu-dev)
# Running the tests and the fuzzers (poppler-utils reads the PDFs back;
# libxml2-utils's xmllint checks that the SVG sheets are well-formed XML;
# python3-jsonschema holds every JSON the tests make to the shipped schema;
# zsh runs the completion as bash does); the fuzzing runtime is added below,
# named after the version of clang the release ships.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev tmux lintian man-db clang
  poppler-utils libxml2-utils python3-jsonschema zsh)
# The printing test, through a CUPS queue of the cups-pdf backend.
cups_packages=(cups printer-driver-cups-pdf poppler-utils)

# The fresh-system test: a new minimal system, the terminal that drives it,
# and the clone that is copied in.
fresh_packages=(mmdebstrap tmux git)

packages=("${build_packages[@]}")
[ "$what" = test ] && packages+=("${test_packages[@]}")
[ "$what" = fresh ] && packages=("${fresh_packages[@]}")

missing() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q " installed$" || echo "$p"
  done
}

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: not root and no sudo: run this as root, or install sudo" >&2
    exit 1
  fi
  sudo=(sudo)
fi
updated=0
apt_update() {
  [ $updated = 1 ] && return
  "${sudo[@]}" apt-get update -qq
  updated=1
}
# apt-get install, with no question asked (sudo would drop the variable
# from the environment, so env passes it on).
apt_install() {
  echo "Installing: $*"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$@"
}

if [ "$what" = test ]; then
  # clang's fuzzing runtime is packaged with the version in its name
  # (libclang-rt-14-dev on Debian 12, libclang-rt-18-dev on Ubuntu 24.04).
  clang_version() { apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -1; }
  version=$(clang_version)
  if [ -z "$version" ]; then
    apt_update
    version=$(clang_version)
  fi
  [ -n "$version" ] || { echo "install-deps.sh: no clang package found" >&2; exit 1; }
  packages+=("libclang-rt-$version-dev")
fi

mapfile -t need < <(missing "${packages[@]}")
if [ ${#need[@]} -gt 0 ]; then
  apt_update
  apt_install --no-install-recommends "${need[@]}"
fi
# CUPS is installed with what it recommends: its filters and backends.
if [ "$what" = test ] && [ "${VONK_WITH_CUPS:-0}" = 1 ]; then
  mapfile -t need < <(missing "${cups_packages[@]}")
  if [ ${#need[@]} -gt 0 ]; then
    apt_update
    apt_install "${need[@]}"
  fi
fi
exit 0
