#!/usr/bin/env bash
# Builds the WebAssembly libraries the web build links (SDL2, SDL2_image, zlib, libpng,
# libogg, libvorbis, pugixml, nlohmann-json) from Debian's source packages with
# Debian's Emscripten, into a cached prefix.
#
#   scripts/web_deps.sh [PREFIX]     (default: build/web-deps/prefix)
#
# Sources come from the package archive the machine's apt is set up for (its "deb" lines
# turned into "deb-src"), through `apt-get source` with apt's lists and cache kept in a work
# folder beside the prefix: /etc and the system's apt state stay untouched. Each library is
# built once; a stamp in PREFIX/.stamps marks it done, so a second run takes a second.
# A download that fails or stalls ends the script with a message naming the package.
# As root it first installs the Debian tools the web build and its test need (emscripten,
# dpkg-dev; vorbis-tools for the sounds; python3 for the site's finishing step and its server,
# platform/web; brotli for the site's precompressed copies, a quarter smaller than gzip's for
# the game's code; chromium for the test); otherwise it prints the apt-get line and fails.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
prefix=$(realpath -m "${1:-build/web-deps/prefix}")
work=$(dirname "$prefix")/work
mkdir -p "$prefix/.stamps" "$work"

tools=(emscripten dpkg-dev vorbis-tools chromium python3 brotli)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "web_deps: installing ${missing[*]}"
    timeout 900 apt-get update -qq
    DEBIAN_FRONTEND=noninteractive timeout 900 apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "web_deps: these Debian packages are missing: ${missing[*]}" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi

# --- apt state of our own -------------------------------------------------------------------
apt_opts=(
  -o "Dir::Etc::SourceList=$work/apt/sources.list"
  -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
  -o "Dir::State::Lists=$work/apt/lists"
  -o "Dir::Cache=$work/apt/cache"
  -o "Acquire::Retries=2"
  -o "Acquire::http::Timeout=30"
  -o "Acquire::https::Timeout=30"
)
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")

# Once per run (fetch runs in a subshell, so a file marks it).
prepare_apt() {
  [ -f "$work/apt/.updated-$$" ] && return
  mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial"
  : >"$work/apt/sources.list"
  # The system's binary sources, as source sources.
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$work/apt/sources.list"
  fi
  rm -f "$work/apt/sources.list.d/"*
  for f in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    case "$f" in
      *.sources) sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources.list.d/$(basename "$f")" ;;
      *.list) sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$work/apt/sources.list.d/$(basename "$f")" ;;
    esac
  done
  echo "web_deps: reading the source package lists" >&2
  if ! timeout 600 apt-get "${apt_opts[@]}" -qq update; then
    echo "web_deps: cannot read the source package lists (no network, or no source archive)" >&2
    exit 1
  fi
  rm -f "$work/apt/.updated-"*
  touch "$work/apt/.updated-$$"
}

# fetch SOURCE_PACKAGE: unpacks the Debian source into $work/src/SOURCE_PACKAGE-* and prints
# the folder.
fetch() {
  local pkg=$1 dir
  dir=$(find "$work/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" 2>/dev/null | sort | tail -1)
  if [ -z "$dir" ]; then
    prepare_apt
    mkdir -p "$work/src"
    echo "web_deps: fetching the source of $pkg" >&2
    # The newest version first; when its archive part has no sources (an update suite
    # without a source mirror), the release's own version.
    if ! (cd "$work/src" && timeout 900 apt-get "${apt_opts[@]}" -qq source "$pkg" >&2); then
      local codename
      codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
      echo "web_deps: retrying $pkg from the $codename release" >&2
      rm -rf "$work/src/$pkg"[-_]*
      if [ -z "$codename" ] || ! (cd "$work/src" &&
        timeout 900 apt-get "${apt_opts[@]}" -qq source "$pkg/$codename" >&2); then
        echo "web_deps: could not fetch the source package $pkg" >&2
        exit 1
      fi
    fi
    dir=$(find "$work/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -1)
  fi
  [ -n "$dir" ] || { echo "web_deps: no source folder for $pkg" >&2; exit 1; }
  echo "$dir"
}

jobs=${WEB_DEPS_JOBS:-6}
# Emscripten's JavaScript tools find Debian's node modules (acorn, terser) here.
export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
unset PKG_CONFIG_PATH

# cmake_build NAME SOURCE_DIR [CMAKE ARGS...]
cmake_build() {
  local name=$1 src=$2
  shift 2
  local bdir="$work/build/$name"
  rm -rf "$bdir"
  mkdir -p "$bdir"
  echo "web_deps: building $name" >&2
  (cd "$bdir" && emcmake cmake "$src" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$bdir/configure.log" 2>&1 ||
    { tail -30 "$bdir/configure.log"; exit 1; })
  (cd "$bdir" && emmake make -j"$jobs" install >"$bdir/build.log" 2>&1 ||
    { tail -30 "$bdir/build.log"; exit 1; })
}

done_() { [ -f "$prefix/.stamps/$1" ]; }
stamp() { touch "$prefix/.stamps/$1"; }

start=$(date +%s)

if ! done_ zlib; then
  src=$(fetch zlib)
  echo "web_deps: building zlib" >&2
  # zlib's CMake wants a Windows resource file that Debian's tarball drops: compile by hand.
  obj="$work/build/zlib"
  rm -rf "$obj" && mkdir -p "$obj"
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$src/$c.c" -o "$obj/$c.o"
  done
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libz.a" "$obj"/*.o
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  stamp zlib
fi

if ! done_ libpng; then
  src=$(fetch libpng1.6)
  cmake_build libpng "$src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include"
  stamp libpng
fi

if ! done_ libogg; then
  src=$(fetch libogg)
  # CMake's type-size checks read garbage under Emscripten: give the sizes.
  sizes=()
  for t in INT16:2 UINT16:2 INT32:4 UINT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
    sizes+=("-DHAVE_${t%%:*}_SIZE=TRUE" "-D${t%%:*}_SIZE=${t##*:}")
  done
  cmake_build libogg "$src" -DINSTALL_DOCS=OFF "${sizes[@]}"
  stamp libogg
fi

if ! done_ libvorbis; then
  src=$(fetch libvorbis)
  cmake_build libvorbis "$src"
  stamp libvorbis
fi

if ! done_ SDL2; then
  src=$(fetch libsdl2)
  cmake_build SDL2 "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  stamp SDL2
fi

if ! done_ SDL2_image; then
  src=$(fetch libsdl2-image)
  cmake_build SDL2_image "$src" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
  stamp SDL2_image
fi

if ! done_ pugixml; then
  src=$(fetch pugixml)
  cmake_build pugixml "$src" -DPUGIXML_BUILD_TESTS=OFF
  stamp pugixml
fi

if ! done_ nlohmann-json; then
  src=$(fetch nlohmann-json3)
  cmake_build nlohmann-json "$src" -DJSON_BuildTests=OFF -DJSON_Install=ON
  stamp nlohmann-json
fi

echo "web_deps: prefix $prefix ready ($(($(date +%s) - start)) s)"
