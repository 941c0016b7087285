#!/usr/bin/env bash
# Installs what is missing, builds, and then either starts the application
# (`setup.sh run`), runs the whole test suite (`setup.sh test`), or builds with
# AddressSanitizer + UndefinedBehaviorSanitizer in build-sanitize/ and runs the
# suite there (`setup.sh sanitize`).
set -euo pipefail

mode=${1:-run}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
[ "$mode" = sanitize ] && build="$root/build-sanitize"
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

cmake_args=(-S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
if command -v ccache >/dev/null 2>&1; then
  cmake_args+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ -n "${CI:-}" ]; then
  cmake_args+=(-DSALDOVYN_WERROR=ON)
fi
if [ "$mode" = sanitize ]; then
  cmake_args+=(-DSALDOVYN_SANITIZE=ON -DSALDOVYN_BENCH=OFF)
fi
cmake "${cmake_args[@]}"
cmake --build "$build" -j "$(nproc)"

case "$mode" in
  run)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      exec xvfb-run -a "$build/saldovyn"
    fi
    exec "$build/saldovyn"
    ;;
  test)
    exec ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    ;;
  sanitize)
    # Any report ends the process with an error, so it fails its test.
    export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    exec ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
    ;;
  *)
    echo "usage: scripts/setup.sh [run|test|sanitize]" >&2
    exit 2
    ;;
esac
