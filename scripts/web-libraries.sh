#!/usr/bin/env bash
# Builds the static WebAssembly libraries the browser build links, from Debian's own source packages, into a
# cache outside the clone, and points build/web-deps/current (the prefix) and build/web-deps/emcache
# (emscripten's system libraries) at it. Called by scripts/build-web.sh once the toolchain is installed.
#
# The cache lives in ${BRACKWELL_CACHE_DIR:-${XDG_CACHE_HOME:-~/.cache}/brackwell}/web-deps/<key>, where the key is
# a hash of the build steps, the compiler's version and the source packages' versions, so every clone on the
# machine shares one build, and a fresh machine builds it once. An entry is used only when its prefix carries
# the .complete mark written after the last library installed; anything else (a build killed half-way, a
# disk that filled) is removed and rebuilt. A lock keeps two builds of one entry from running at once.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(( $(nproc) > 6 ? 6 : $(nproc) ))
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

build_libraries() {
  local work="$entry/work"
  rm -rf "$work" "$prefix" "$entry/.complete"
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
  sync -f "$prefix" 2>/dev/null || true
  touch "$prefix/.complete"
}

# The key covers what makes the libraries: the build steps above (not the rest of this script), the
# compiler and the source packages.
key=$( { declare -f build_libraries; emcc --version 2>/dev/null | sed -n 1p; echo "$versions"; } | sha256sum | cut -c1-16)
cache="${BRACKWELL_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/brackwell}/web-deps"
entry="$cache/$key"
prefix="$entry/prefix"
mkdir -p "$cache" "$root/build/web-deps"

exec 9>"$cache/$key.lock"
if ! flock -n 9; then
  echo "build-web: another build of $entry is running; waiting for it"
  flock 9
fi

# Debian's emscripten keeps its system-library cache read-only; a writable copy lets it build what we link.
# It depends on the compiler alone, so it is keyed by the compiler's version.
emkey=$(emcc --version 2>/dev/null | sed -n 1p | sha256sum | cut -c1-16)
emcache="$cache/emcache-$emkey"
(
  flock 8
  if [ ! -f "$emcache/.complete" ]; then
    rm -rf "$emcache" "$emcache.tmp"
    cp -a /usr/share/emscripten/cache "$emcache.tmp"
    rm -f "$emcache.tmp/cache.lock"
    touch "$emcache.tmp/.complete"
    mv "$emcache.tmp" "$emcache"
  fi
) 8>"$cache/emcache-$emkey.lock"
export EM_CACHE="$emcache"
export EM_FROZEN_CACHE=""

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
else
  echo "build-web: reusing the libraries in $prefix"
fi
touch "$entry"
# Entries no clone has used for a month are of no further use.
find "$cache" -mindepth 1 -maxdepth 1 -type d -name '????????????????' ! -name "$key" -mtime +30 -exec rm -rf {} + \
  2>/dev/null || true

# The web preset and cmake/WebDependencies.cmake look for both here.
rm -rf "$root/build/web-deps/current" "$root/build/web-deps/emcache"
ln -sfn "$prefix" "$root/build/web-deps/current"
ln -sfn "$emcache" "$root/build/web-deps/emcache"
