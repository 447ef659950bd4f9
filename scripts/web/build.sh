#!/usr/bin/env bash
# Builds the game for the browser: the wasm libraries once (BUILD_DIR/deps), the game in
# BUILD_DIR/game, and the page in BUILD_DIR itself (index.html, crosstown.js, crosstown.wasm,
# crosstown.data). Prints BUILD_DIR, the folder that holds index.html, as its last line.
# Usage: scripts/web/build.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build_dir=$(realpath -m "$1")
"$here/setup.sh" "$build_dir" >&2
# Once configured, ninja reconfigures by itself when the CMake files change.
if [ ! -f "$build_dir/game/build.ninja" ]; then
  log=$build_dir/game.configure.log
  "$here/configure.sh" "$root" "$build_dir/game" "$build_dir/deps" -DCROSSTOWN_TESTS=OFF \
    -DCROSSTOWN_BENCH=OFF -DCROSSTOWN_WEB_SITE="$build_dir" > "$log" 2>&1 || {
    cat "$log" >&2
    exit 1
  }
fi
ninja -C "$build_dir/game" -j "${CROSSTOWN_JOBS:-$(nproc)}" >&2
echo "$build_dir"
