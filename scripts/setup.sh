#!/usr/bin/env bash
# Installs what is missing, builds, and then either starts the application
# (`setup.sh run`) or runs the whole test suite (`setup.sh test`): in build/
# and again built with AddressSanitizer + UndefinedBehaviorSanitizer in
# build-sanitize/. `setup.sh sanitize` runs only the second half.
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
cd "$root"

mapfile -t packages < <(grep -v -E '^\s*(#|$)' scripts/packages.txt)
missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Configures and builds one build folder; extra CMake options follow the folder.
build_in() {
  local dir=$1
  shift
  local cmake_args=(-S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  if command -v ccache >/dev/null 2>&1; then
    cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  if [ -n "${CI:-}" ]; then
    cmake_args+=(-DSALDOVYN_WERROR=ON)
  fi
  cmake_args+=("$@")
  cmake "${cmake_args[@]}"
  cmake --build "$dir" -j "$(nproc)"
}

# The suite once more with AddressSanitizer + UndefinedBehaviorSanitizer, in
# its own build folder; any report ends its process with an error, so the test
# that caused it fails.
sanitized_suite() {
  local dir="$root/build-sanitize"
  # Warnings are the normal build's business: under the sanitizers GCC reports
  # uninitialised values inside the standard library that are not there.
  build_in "$dir" -DSALDOVYN_SANITIZE=ON -DSALDOVYN_BENCH=OFF -DSALDOVYN_WERROR=OFF
  ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
}

case "$mode" in
  run)
    build_in "$build"
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      exec xvfb-run -a "$build/saldovyn"
    fi
    exec "$build/saldovyn"
    ;;
  test)
    # The whole suite: the normal build, then the same tests under sanitizers.
    build_in "$build"
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    sanitized_suite
    ;;
  sanitize)
    sanitized_suite
    ;;
  *)
    echo "usage: scripts/setup.sh [run|test|sanitize]" >&2
    exit 2
    ;;
esac
