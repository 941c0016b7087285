#!/usr/bin/env bash
# Installs what is missing, builds, and then either starts the application
# (`setup.sh run`) or runs the whole test suite (`setup.sh test`): in build/
# and again built with AddressSanitizer + UndefinedBehaviorSanitizer (clang) in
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
  cmake "${cmake_args[@]}" && cmake --build "$dir" -j "$(nproc)"
}

# The second build: AddressSanitizer + UndefinedBehaviorSanitizer, in its own
# folder, by clang at -O1 with line tables only; reports still name file and
# line. Warnings are the normal build's business (-Werror in CI). It also
# builds the libFuzzer targets, each of which then runs for a short while
# (SALDOVYN_FUZZ_SECONDS) as a test of this half (fuzz/CMakeLists.txt).
sanitized_build() {
  build_in "$root/build-sanitize" -DSALDOVYN_SANITIZE=ON -DSALDOVYN_FUZZ=ON -DSALDOVYN_BENCH=OFF \
    -DSALDOVYN_WERROR=OFF -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG"
}

# The suite once more under the sanitizers; any report ends its process with
# an error, so the test that caused it fails. A fuzz run that fails leaves the
# input in build-sanitize/fuzz/fuzz-work/<target>/ (its output names the file).
sanitized_tests() {
  ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=0:detect_stack_use_after_return=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$(nproc)"
}

# The normal build: clang at -O2 with line tables only. A report or a
# debugger still names file, line and function. Against GCC at -O2 -g, the
# compiler this build had first, a file of the interface took 45 % less
# processor time and one of the backend 31 % less (GCC at -g1: 24 and 23 %).
normal_build() {
  build_in "$build" -DCMAKE_CXX_COMPILER=clang++ \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
}

case "$mode" in
  run)
    normal_build
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      exec xvfb-run -a "$build/saldovyn"
    fi
    exec "$build/saldovyn"
    ;;
  test)
    # The whole suite: the normal build's tests run while the sanitized build
    # compiles (their output follows once it is done), then the same tests
    # under the sanitizers. Any failure in either half fails the command.
    normal_build
    log="$build/Testing/suite.log"
    mkdir -p "$build/Testing"
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" >"$log" 2>&1 &
    normal=$!
    san_build_rc=0
    sanitized_build || san_build_rc=$?
    normal_rc=0
    wait "$normal" || normal_rc=$?
    echo "== Tests of the normal build (build/) =="
    cat "$log"
    san_tests_rc=0
    if [ "$san_build_rc" -eq 0 ]; then
      echo "== Tests of the sanitized build (build-sanitize/) =="
      sanitized_tests || san_tests_rc=$?
    fi
    failed=0
    if [ "$normal_rc" -ne 0 ]; then
      echo "FAILED: tests of the normal build (output above, $log)" >&2
      failed=1
    fi
    if [ "$san_build_rc" -ne 0 ]; then
      echo "FAILED: the sanitized build did not build (output above)" >&2
      failed=1
    elif [ "$san_tests_rc" -ne 0 ]; then
      echo "FAILED: tests of the sanitized build (output above)" >&2
      failed=1
    fi
    exit "$failed"
    ;;
  sanitize)
    sanitized_build
    sanitized_tests
    ;;
  *)
    echo "usage: scripts/setup.sh [run|test|sanitize]" >&2
    exit 2
    ;;
esac
