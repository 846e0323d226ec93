#!/usr/bin/env bash
# Installs the Debian packages Tessary builds, runs and tests with; does nothing when all are present.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsfml-dev libpoco-dev libboost-dev libx11-dev libcli11-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  xvfb xauth xdotool x11-apps imagemagick time
  dpkg-dev file parallel
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
