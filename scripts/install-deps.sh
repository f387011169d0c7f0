#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Bayline need.
# Quick when everything is present; says plainly what to do when apt-get is not available.
#   --fuzz   also clang-15 and libFuzzer, for the optional fuzz build (-DBAYLINE_FUZZ=ON)
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libimgui-dev libbullet-dev libsqlite3-dev libcurl4-openssl-dev
  nlohmann-json3-dev libglm-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev libcpp-httplib-dev libpng-dev libjpeg62-turbo-dev
  libompl-dev libboost-serialization-dev libboost-filesystem-dev libboost-system-dev
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-15 libfuzzer-15-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if ! command -v apt-get >/dev/null 2>&1; then
  echo "error: apt-get is not available; install these Debian 12 packages by hand: ${missing[*]}" >&2
  exit 1
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    sudo="sudo"
  else
    echo "error: not root and no sudo; as root run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
