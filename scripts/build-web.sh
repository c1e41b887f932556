#!/usr/bin/env bash
# Builds the game for the browser: installs Debian's emscripten (and Chromium for the browser test), builds
# the libraries the game links as static WebAssembly libraries from Debian's own source packages, and writes
# the game to build/web/ (index.html with its .js, .wasm and .data, the manifest and the service worker).
#
# The libraries are built by scripts/web-libraries.sh into a cache outside the clone, shared by every clone on
# the machine and rebuilt only when that script, the compiler or the source packages change.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(( $(nproc) > 6 ? 6 : $(nproc) ))

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# -- the toolchain -----------------------------------------------------------------------------------------
need=()
for p in emscripten chromium dpkg-dev tcl cmake ninja-build; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
# Source packages come from the same archive as the binary ones.
if ! apt-get indextargets --format '$(IDENTIFIER)' 2>/dev/null | grep -qx 'Sources'; then
  src_list=/etc/apt/sources.list.d/brackwell-deb-src.sources
  echo "build-web: adding a deb-src entry for bookworm main ($src_list)"
  $SUDO tee "$src_list" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $SUDO apt-get update -qq
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "build-web: installing ${need[*]}"
  [ -n "$(apt-cache policy "${need[0]}" | awk '/Candidate/{print $2}')" ] || $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# Node 20 does not search Debian's module folder on its own (emcc needs acorn from it).
export NODE_PATH=/usr/share/nodejs

# -- the libraries, from the cache outside the clone (built there once per machine) -------------------------
bash scripts/web-libraries.sh
export EM_CACHE="$root/build/web-deps/emcache"
export EM_FROZEN_CACHE=""

# -- the game ----------------------------------------------------------------------------------------------
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ls -l build/web/index.html build/web/brackwell.js build/web/brackwell.wasm build/web/brackwell.data
