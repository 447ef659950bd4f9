# Environment for Debian's emscripten, sourced by the web build scripts:
#   . scripts/web/env.sh DEPS_DIR
# emcc keeps its prebuilt wasm C/C++ libraries in a cache that Debian ships read-only; the build uses a
# writable copy of it inside DEPS_DIR (made by scripts/web/deps.sh). emcc's JavaScript tools load
# Debian's node modules (acorn and friends) from /usr/share/nodejs.
web_deps_dir=$(realpath -m "$1")
export EM_CACHE="$web_deps_dir/emcache"
export NODE_PATH=/usr/share/nodejs
# The emcc wrapper runs "python3" from PATH unless told otherwise; use Debian's own.
if [ -x /usr/bin/python3 ]; then export EMSDK_PYTHON=/usr/bin/python3; fi
