#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and be tested; only what is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libx11-dev libepoxy-dev libgl1-mesa-dri zlib1g-dev nlohmann-json3-dev libssl-dev libcurl4-openssl-dev
  libcpp-httplib-dev libfreetype-dev libpng-dev libsndfile1-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth python3 gzip
  # The fuzz build: clang with libFuzzer and the sanitizer runtimes, and llvm-symbolizer for reports.
  clang libclang-rt-14-dev llvm
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
