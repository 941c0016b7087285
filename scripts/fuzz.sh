#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, in build-fuzz/) and runs each one for
# the given number of seconds (default 600), one after the other at the lowest
# CPU priority. New inputs go to build-fuzz/fuzz-work/<target>/corpus; a crash
# or broken property leaves its input in build-fuzz/fuzz-work/<target>/crashes/
# (add it to fuzz/corpus/<target>/ once fixed, so the suite replays it).
set -euo pipefail

seconds=${1:-600}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"

nice -n 19 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" -DCMAKE_CXX_COMPILER=clang++ -DSALDOVYN_FUZZ=ON -DSALDOVYN_TESTS=OFF -DSALDOVYN_BENCH=OFF >/dev/null
nice -n 19 cmake --build "$build" --target fuzzers

failed=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=${fuzzer##*/fuzz_}
  work="$build/fuzz-work/$name"
  mkdir -p "$work/corpus" "$work/crashes"
  echo "== $name: ${seconds} s"
  if ! nice -n 19 "$fuzzer" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
      -print_final_stats=1 -artifact_prefix="$work/crashes/" \
      "$work/corpus" "$root/fuzz/corpus/$name" >"$work/log" 2>&1; then
    failed=1
  fi
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$work/log" || true
  # A slow unit is only reported: at the lowest priority on a busy machine an
  # input that takes milliseconds alone can wait many seconds for the CPU.
  crashes=$(find "$work/crashes" -type f ! -name 'slow-unit-*' | wc -l)
  slow=$(find "$work/crashes" -type f -name 'slow-unit-*' | wc -l)
  echo "crash inputs: $crashes (slow inputs, replay to judge: $slow)"
  [ "$crashes" -eq 0 ] || failed=1
done
exit "$failed"
