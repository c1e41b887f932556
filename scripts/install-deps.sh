#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing the game needs.
# Idempotent: packages that are already installed are left as they are.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ clang libclang-rt-14-dev cmake ninja-build pkg-config clang-format
  # libraries the game links
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libsqlite3-dev libsqlitecpp-dev libcurl4-openssl-dev libssl-dev libpugixml-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  # tests, benchmarks and the reference score server
  libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev sqlite3
  # the score service's PostgreSQL store and the proxy in front of its processes
  postgresql libpq-dev zlib1g-dev haproxy
  # the score service's pages are checked in headless Chromium
  chromium
  # headless runs and the art and sound tools
  xvfb xauth libgl1-mesa-dri librsvg2-bin imagemagick
  python3 python3-pil python3-numpy sox libsox-fmt-all vorbis-tools
  fonts-dejavu-core fonts-dejavu-extra
  # the DEB package (dpkg-shlibdeps computes its dependencies) and checks of the desktop files and window
  dpkg-dev desktop-file-utils appstream xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
