#!/usr/bin/env bash
# Configures a CMake build for the browser (wasm, Release unless told otherwise), finding the wasm
# libraries that scripts/web/deps.sh built in DEPS_DIR.
# Usage: scripts/web/configure.sh SOURCE_DIR BUILD_DIR DEPS_DIR [cmake options...]
set -euo pipefail
source_dir=$1 build_dir=$2 deps_dir=$(realpath -m "$3")
shift 3
. "$(dirname "$0")/env.sh" "$deps_dir"
# CMake's default emulator flags for node are for an older node; plain node runs what it must.
emcmake cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$deps_dir/toolchain.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" -DCMAKE_BUILD_TYPE=Release "$@"
