#!/usr/bin/env bash
# Builds the game for the browser: installs Debian's emscripten (and Chromium for the browser test), builds
# the libraries the game links as static WebAssembly libraries from Debian's own source packages, and writes
# the game to build/web/ (index.html with its .js, .wasm and .data, the manifest and the service worker).
#
# The libraries land in build/web-deps/<key>/prefix, where the key is a hash of this script, the compiler's
# version and the source packages' versions: a second run with the same inputs reuses them.
set -euo pipefail
script="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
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
# emcmake's default test emulator passes a flag Node 20 rejects, which silently breaks configure checks.
NODE_EMULATOR="/usr/bin/node;--no-experimental-fetch"

SOURCES=(zlib libpng1.6 libogg libvorbis freetype libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf sqlite3 pugixml
         sqlitecpp)
versions=""
for s in "${SOURCES[@]}"; do
  v=$(apt-cache showsrc --only-source "$s" | awk '/^Version:/{print $2}' | sort -V | tail -1)
  [ -n "$v" ] || { echo "build-web: no source package $s in the archive" >&2; exit 1; }
  versions+="$s=$v "
done
key=$( { cat "$script"; emcc --version | head -1; echo "$versions"; } | sha256sum | cut -c1-16)
deps="$root/build/web-deps"
prefix="$deps/$key/prefix"

# Debian's emscripten keeps its system-library cache read-only; a writable copy lets it build what we link.
export EM_CACHE="$deps/emcache"
export EM_FROZEN_CACHE=""
if [ ! -d "$EM_CACHE/sysroot" ]; then
  mkdir -p "$deps"
  cp -a /usr/share/emscripten/cache "$EM_CACHE.tmp"
  rm -f "$EM_CACHE.tmp/cache.lock"
  mv "$EM_CACHE.tmp" "$EM_CACHE"
fi

build_libraries() {
  local work="$deps/$key/work"
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix/include" "$prefix/lib"
  cd "$work"
  for s in "${SOURCES[@]}"; do
    apt-get source --download-only -qq "$s" >"$work/apt-source.log" 2>&1 || { cat "$work/apt-source.log"; return 1; }
  done
  for dsc in *.dsc; do
    dpkg-source --no-check -x "$dsc" >/dev/null
  done
  local srcdir
  src() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }
  local flags="-O2 -fexceptions"
  cm() { # name, source dir, extra cmake arguments
    local name=$1 dir=$2
    shift 2
    echo "build-web: $name"
    emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -Wno-dev \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$flags" \
      -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CROSSCOMPILING_EMULATOR="$NODE_EMULATOR" "$@" >"$work/$name.log" 2>&1 ||
      { tail -40 "$work/$name.log"; return 1; }
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
      cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; return 1; }
  }
  local z="-DZLIB_INCLUDE_DIR=$prefix/include -DZLIB_LIBRARY=$prefix/lib/libz.a"

  echo "build-web: zlib"
  srcdir=$(src zlib)
  (cd "$srcdir" && CFLAGS="$flags" emconfigure ./configure --static --prefix="$prefix" >"$work/zlib.log" 2>&1 &&
     emmake make -j "$jobs" libz.a >>"$work/zlib.log" 2>&1 && emmake make install >>"$work/zlib.log" 2>&1) ||
    { tail -40 "$work/zlib.log"; return 1; }
  cm libpng "$(src libpng1.6)" $z -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_FILES=ON
  cm libogg "$(src libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
  cm libvorbis "$(src libvorbis)" -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a" \
    -DBUILD_TESTING=OFF
  cm freetype "$(src freetype)" $z -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cm sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  local sdl="-DSDL2_DIR=$prefix/lib/cmake/SDL2"
  cm sdl2-image "$(src libsdl2-image)" $sdl $z -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF -DPNG_PNG_INCLUDE_DIR="$prefix/include" -DPNG_LIBRARY="$prefix/lib/libpng16.a"
  cm sdl2-mixer "$(src libsdl2-mixer)" $sdl -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_CMD=OFF \
    -DVorbis_vorbisfile_INCLUDE_PATH="$prefix/include" -DVorbis_vorbisfile_LIBRARY="$prefix/lib/libvorbisfile.a" \
    -DVorbis_vorbis_LIBRARY="$prefix/lib/libvorbis.a" -DOgg_LIBRARY="$prefix/lib/libogg.a"
  cm sdl2-ttf "$(src libsdl2-ttf)" $sdl -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"

  echo "build-web: sqlite3"
  srcdir=$(src sqlite3)
  # The amalgamation is generated by the native tools of the source tree, then compiled for the browser.
  (mkdir -p "$work/sqlite-native" && cd "$work/sqlite-native" && "$srcdir/configure" >"$work/sqlite3.log" 2>&1 &&
     make -j "$jobs" sqlite3.c >>"$work/sqlite3.log" 2>&1 &&
     emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=0 -c sqlite3.c \
       -o sqlite3.o >>"$work/sqlite3.log" 2>&1 &&
     emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$prefix/include/") ||
    { tail -40 "$work/sqlite3.log"; return 1; }
  cm pugixml "$(src pugixml)" -DPUGIXML_BUILD_TESTS=OFF
  cm sqlitecpp "$(src sqlitecpp)" -DSQLITECPP_INTERNAL_SQLITE=OFF -DSQLITECPP_RUN_CPPLINT=OFF \
    -DSQLITECPP_RUN_CPPCHECK=OFF -DSQLITECPP_BUILD_TESTS=OFF -DSQLITECPP_BUILD_EXAMPLES=OFF \
    -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.a"

  # Header-only libraries, from the Debian -dev packages the desktop build installs.
  for h in nlohmann spdlog fmt CLI; do
    cp -a "/usr/include/$h" "$prefix/include/"
  done
  cd "$root"
  rm -rf "$work"
  touch "$prefix/.complete"
}

if [ ! -f "$prefix/.complete" ]; then
  for d in nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev; do
    dpkg-query -W -f='${Status}' "$d" 2>/dev/null | grep -q 'install ok installed' || {
      echo "build-web: $d is missing (bash scripts/install-deps.sh installs it)" >&2
      exit 1
    }
  done
  start=$(date +%s)
  build_libraries
  echo "build-web: libraries built in $(( $(date +%s) - start )) s into $prefix"
  # Older prefixes are of no further use.
  find "$deps" -mindepth 1 -maxdepth 1 -type d ! -name "$key" ! -name emcache -exec rm -rf {} +
else
  echo "build-web: reusing the libraries in $prefix"
fi

ln -sfn "$key/prefix" "$deps/current"

# -- the game ----------------------------------------------------------------------------------------------
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ls -l build/web/index.html build/web/brackwell.js build/web/brackwell.wasm build/web/brackwell.data
