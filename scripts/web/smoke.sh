#!/usr/bin/env bash
# Builds the toolchain's smoke program into BUILD_DIR/smoke and, unless --build-only, runs it in
# headless Chromium: checks what it reports, taps the canvas and saves BUILD_DIR/smoke/smoke.png.
# Prints the folder that holds its index.html as its last line.
# Usage: scripts/web/smoke.sh BUILD_DIR [--build-only]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build_dir=$(realpath -m "$1")
"$here/setup.sh" "$build_dir"
# Once configured, ninja reconfigures by itself when the CMake files change.
if [ ! -f "$build_dir/smoke/build.ninja" ]; then
  log=$build_dir/smoke.configure.log
  "$here/configure.sh" "$here/smoke" "$build_dir/smoke" "$build_dir/deps" > "$log" 2>&1 || {
    cat "$log" >&2
    exit 1
  }
fi
ninja -C "$build_dir/smoke" >&2
[ "${2:-}" = --build-only ] || node "$here/smoke-test.mjs" "$build_dir/smoke" >&2
echo "$build_dir/smoke"
