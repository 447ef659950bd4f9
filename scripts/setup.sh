#!/usr/bin/env bash
# Installs the Debian packages the game needs (when missing) and configures a build directory.
# Usage: scripts/setup.sh BUILD_DIR [cmake options...]
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          libbox2d-dev nlohmann-json3-dev libgtest-dev libbenchmark-dev fonts-dejavu-core)
"$(dirname "$0")/install-packages.sh" "${packages[@]}"
build_dir=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/$build_dir" -G Ninja "$@" > "$root/$build_dir.configure.log" 2>&1 || {
  cat "$root/$build_dir.configure.log"
  exit 1
}
