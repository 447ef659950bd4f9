#!/usr/bin/env bash
# Builds, once, the wasm libraries that the browser build links against, from Debian's own source
# packages: SDL2, SDL2_image, SDL2_ttf with freetype, SDL2_mixer and Box2D, plus nlohmann-json's
# headers. Everything stays inside DEPS_DIR:
#   prefix/           headers, static libraries and CMake package configs
#   toolchain.cmake   the CMake toolchain file that builds for wasm and finds prefix/
#   emcache/          a writable copy of emscripten's prebuilt C/C++ library cache
#   apt/              a private apt configuration that only fetches source packages
#   src/ logs/ stamps/
# A stamp per library holds the recipe it was built with, so a rerun does nothing unless a recipe
# below has changed. Libraries that do not depend on each other build side by side.
# Usage: scripts/web/deps.sh DEPS_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deps=$(realpath -m "$1")
. "$here/env.sh" "$deps"
prefix=$deps/prefix
emscripten_root=/usr/share/emscripten
jobs=$(nproc)

# Debian source package of each library, and whether Debian's own patches are applied on top.
# Debian's SDL2 patch rewrites sdl2-config for Debian's multiarch folders, which is wrong for a
# private prefix, and the other patches only touch tests, docs and decoders that are not built, so
# sources are unpacked as released. Freetype is the exception: its Debian patches are security fixes.
declare -A source_package=([sdl2]=libsdl2 [image]=libsdl2-image [ttf]=libsdl2-ttf [freetype]=freetype
                           [mixer]=libsdl2-mixer [box2d]=box2d)
declare -A debian_patches=([freetype]=yes)

log() { echo "web deps: $*" >&2; }

# --- emscripten's library cache -----------------------------------------------------------------

make_em_cache() {
  [ -f "$deps/stamps/emcache" ] && return
  log "copying emscripten's library cache to $EM_CACHE"
  rm -rf "$EM_CACHE"
  cp -a "$emscripten_root/cache" "$EM_CACHE"
  touch "$deps/stamps/emcache"
}

write_toolchain() {
  local file=$deps/toolchain.cmake text
  text="# Written by scripts/web/deps.sh: emscripten's toolchain, finding the wasm libraries in prefix/.
include(\"$emscripten_root/cmake/Modules/Platform/Emscripten.cmake\")
# Ahead of emscripten's sysroot, whose SDL2 config stands for its downloading SDL port.
list(PREPEND CMAKE_FIND_ROOT_PATH \"$prefix\")
list(APPEND CMAKE_PREFIX_PATH \"$prefix\")
# emcc needs its environment on every run, also when ninja is started from a plain shell.
set(_crosstown_emcc_env /usr/bin/env \"EM_CACHE=$EM_CACHE\" \"NODE_PATH=$NODE_PATH\"
    \"EMSDK_PYTHON=${EMSDK_PYTHON:-python3}\")
foreach(_crosstown_lang C CXX)
  set(CMAKE_\${_crosstown_lang}_COMPILER_LAUNCHER \${_crosstown_emcc_env})
  set(CMAKE_\${_crosstown_lang}_LINKER_LAUNCHER \${_crosstown_emcc_env})
endforeach()"
  # Rewritten only when it changes, so that builds using it do not reconfigure for nothing.
  [ -f "$file" ] && [ "$(cat "$file")" = "$text" ] || printf '%s\n' "$text" > "$file"
}

# --- Debian source packages through a private apt configuration ---------------------------------

# The archive that the machine's apt already uses for bookworm main.
debian_archive() {
  env -u APT_CONFIG apt-get indextargets --no-release-info \
    --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
    awk '$2 == "bookworm" && $3 == "main" { print $1; exit }'
}

# An apt configuration of its own (source list, lists, cache, no pinning), so that the machine's own
# sources and package lists stay as they are.
private_apt() {
  local apt=$deps/apt archive keyring=/usr/share/keyrings/debian-archive-keyring.gpg options=""
  archive=$(debian_archive)
  if [ -z "$archive" ]; then
    log "the machine's apt has no entry for Debian bookworm main; cannot fetch source packages"
    exit 1
  fi
  [ -f "$keyring" ] && options="[signed-by=$keyring] "
  mkdir -p "$apt"/{lists/partial,cache/archives/partial,sources.list.d,preferences.d}
  echo "deb-src ${options}${archive} bookworm main" > "$apt/sources.list"
  cat > "$apt/apt.conf" <<EOF
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
Dir::Etc::Preferences "$apt/preferences";
Dir::Etc::PreferencesParts "$apt/preferences.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
EOF
  export APT_CONFIG=$apt/apt.conf
  log "fetching the list of source packages from $archive"
  apt-get update -qq
}

# Downloads the source packages of the given libraries into src/, noting each one's version.
fetch_sources() {
  local lib package download packages=()
  private_apt
  for lib in "$@"; do packages+=("${source_package[$lib]}"); done
  log "downloading ${packages[*]}"
  # apt downloads as its unprivileged user when run as root: give it a folder it can write to.
  download=$(mktemp -d)
  if [ "$(id -u)" -eq 0 ] && id _apt > /dev/null 2>&1; then chown _apt "$download"; fi
  (cd "$download" && apt-get source --download-only -qq "${packages[@]}" > /dev/null)
  chown -R "$(id -u):$(id -g)" "$download"
  mv "$download"/* "$deps/src/"
  rmdir "$download"
  for lib in "$@"; do
    package=${source_package[$lib]}
    ls -t "$deps/src/${package}_"*.dsc | head -n 1 | xargs basename -s .dsc > "$deps/src/$lib.version"
  done
  # The package lists are only needed again when a library's sources are missing.
  rm -rf "$deps/apt/lists" "$deps/apt/cache"
}

# Unpacks a library's source package into build/NAME/src.
unpack() { # NAME
  local dsc=$deps/src/$(cat "$deps/src/$1.version").dsc skip=(--skip-patches)
  [ "${debian_patches[$1]:-no}" = yes ] && skip=()
  mkdir -p "$deps/build/$1"
  dpkg-source -x "${skip[@]}" "$dsc" "$deps/build/$1/src"
}

# --- the builds -----------------------------------------------------------------------------------

# Unpacks, configures, builds and installs one CMake project for wasm into prefix/.
cmake_build() { # NAME [CMAKE OPTION...]
  local name=$1 build=$deps/build/$1
  shift
  rm -rf "$build"
  unpack "$name"
  "$here/configure.sh" "$build/src" "$build/build" "$deps" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
  # A configure step that ran its checks leaves their answers for the next clean build.
  if [ -n "${SDL2_CHECKS_OUT:-}" ] && [[ " $* " != *" -C "* ]]; then
    write_sdl2_checks "$build/build/CMakeCache.txt" "$SDL2_CHECKS_OUT"
    log "SDL2's configure checks are in $SDL2_CHECKS_OUT: copy it to $sdl2_checks to keep them"
  fi
  cmake --build "$build/build" -j "$jobs"
  cmake --install "$build/build"
  rm -rf "$build"
}

build_freetype() {
  cmake_build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# SDL2's configure step runs some 160 checks of the C library, each a compile and a link by
# emcc: about four minutes, most of the whole build. Their answers depend only on SDL2's and
# emscripten's versions, so they are kept in scripts/web/sdl2-checks.cmake, whose first line
# names both; with matching versions the configure step reads them (a second) instead. Otherwise
# the checks run and their answers go to DEPS_DIR/sdl2-checks.cmake, to be copied over.
sdl2_checks=$here/sdl2-checks.cmake
sdl2_checks_key() { echo "# SDL2 configure checks for $(cat "$deps/src/sdl2.version") with $(emcc --version | head -n 1)"; }

write_sdl2_checks() { # CMAKE_CACHE OUT
  {
    sdl2_checks_key
    echo "# Written by scripts/web/deps.sh from a configure step that ran them; read with cmake -C."
    grep -E '^(HAVE_[A-Za-z0-9_]*|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=' "$1" |
      sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
  } > "$2"
}

# Threads stay off: the page runs without SharedArrayBuffer (no cross-origin isolation needed).
build_sdl2() {
  local checks=()
  if [ -f "$sdl2_checks" ] && [ "$(head -n 1 "$sdl2_checks")" = "$(sdl2_checks_key)" ]; then
    checks=(-C "$sdl2_checks")
  else
    log "SDL2's configure checks are not known for these versions: running them (about 4 minutes)"
  fi
  SDL2_CHECKS_OUT=$deps/sdl2-checks.cmake cmake_build sdl2 "${checks[@]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=OFF -DSDL_TEST=OFF -DSDL_CCACHE=OFF
  # SDL's JavaScript calls two of emscripten's library functions that a link leaves out unless
  # asked for (emscripten's own SDL port asks the same way): the target asks for every program.
  # The names start with "$", which does not survive CMake's and the shell's quoting: they go in
  # a file that emcc reads.
  local config=$prefix/lib/cmake/SDL2
  echo '["$autoResumeAudioContext", "$dynCall"]' > "$config/emscripten-library-functions.json"
  cat >> "$config/SDL2Config.cmake" <<'EOF'

# Added by the browser build: the emscripten library functions that SDL's JavaScript calls.
set_property(TARGET SDL2::SDL2-static APPEND PROPERTY INTERFACE_LINK_OPTIONS
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/emscripten-library-functions.json")
EOF
}

build_box2d() {
  cmake_build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

# PNG through stb_image (saving through miniz) and SVG through nanosvg; no other format.
build_image() {
  local format formats=()
  for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV; do
    formats+=("-DSDL2IMAGE_$format=OFF")
  done
  cmake_build image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON "${formats[@]}"
  # The installed config asks for libpng whenever PNG is on, although the stb backend needs none.
  local config=$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake
  local lookup='if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED'
  grep -qF "$lookup" "$config" || {
    echo "$config no longer has the libpng lookup this step mends" >&2
    return 1
  }
  sed -i "s/$lookup/if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_BACKEND_STB AND NOT SDL2IMAGE_VENDORED/" "$config"
}

# No decoders at all: the game synthesises its sounds.
build_mixer() {
  local option options=()
  for option in CMD FLAC MOD MP3 MIDI OPUS VORBIS WAVE; do options+=("-DSDL2MIXER_$option=OFF"); done
  cmake_build mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    "${options[@]}"
}

build_ttf() {
  cmake_build ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}

# Header-only: Debian's headers and package config, copied where the wasm build looks for them.
build_json() {
  rm -rf "$prefix/include/nlohmann" "$prefix/share/cmake/nlohmann_json"
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -a /usr/include/nlohmann "$prefix/include/"
  cp -a /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
}

# --- stamps and order -----------------------------------------------------------------------------

# What a library's build depends on: its recipe here, the patch choice and the source version.
recipe() { # LIB
  {
    declare -f "build_$1"
    if [ "$1" != json ]; then
      declare -f cmake_build unpack
      cat "$here/configure.sh"
    fi
    if [ "$1" = sdl2 ]; then
      declare -f sdl2_checks_key write_sdl2_checks
      cat "$sdl2_checks" 2> /dev/null || true
    fi
    echo "${debian_patches[$1]:-no}"
    cat "$deps/src/$1.version" 2> /dev/null || true
  } | sha256sum | cut -c1-16
}
is_built() { [ -f "$deps/stamps/$1" ] && [ "$(cat "$deps/stamps/$1")" = "$(recipe "$1")" ]; }

# Runs as a background job, so that a failing step ends it (errexit is off inside conditions).
build_one() { # LIB
  local lib=$1 start=$SECONDS
  log "building $lib"
  "build_$lib" > "$deps/logs/$lib.log" 2>&1
  recipe "$lib" > "$deps/stamps/$lib"
  log "built $lib in $((SECONDS - start)) s"
}

# Builds the given libraries side by side, skipping those already built.
build_together() { # LIB...
  local lib pids=() names=() failed=0 i
  for lib in "$@"; do
    is_built "$lib" && continue
    build_one "$lib" &
    pids+=($!)
    names+=("$lib")
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" && continue
    failed=1
    tail -n 40 "$deps/logs/${names[$i]}.log" >&2
    log "building ${names[$i]} failed; the whole log is $deps/logs/${names[$i]}.log"
  done
  return $failed
}

libraries=(json freetype sdl2 box2d image mixer ttf)
mkdir -p "$deps"/{stamps,logs,src,build}
write_toolchain
to_build=()
for lib in "${libraries[@]}"; do is_built "$lib" || to_build+=("$lib"); done
[ ${#to_build[@]} -eq 0 ] && exit 0

start=$SECONDS
make_em_cache
to_fetch=()
for lib in "${to_build[@]}"; do
  [ -n "${source_package[$lib]:-}" ] && [ ! -f "$deps/src/$lib.version" ] && to_fetch+=("$lib")
done
[ ${#to_fetch[@]} -eq 0 ] || fetch_sources "${to_fetch[@]}"
# SDL2's configure step is the long pole; the libraries on top of it follow once it is installed.
build_together json freetype sdl2 box2d
build_together image mixer ttf
log "wasm libraries ready in $prefix ($((SECONDS - start)) s, $jobs cores)"
