#!/usr/bin/env bash
# Installs the Debian packages the browser build needs (when missing) and builds the wasm libraries
# once into BUILD_DIR/deps.
# Usage: scripts/web/setup.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/../install-packages.sh" emscripten chromium dpkg-dev fonts-dejavu-core cmake ninja-build \
  nlohmann-json3-dev python3
"$here/deps.sh" "$1/deps"
