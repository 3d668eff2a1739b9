#!/usr/bin/env bash
# Builds the benchmark suite with g++ and clang++ at -O2 and -O3, the library
# and the benchmarks alike, and runs bench/run_benchmarks.sh on each: the
# tables of every build, one run each, in the order built, and the count of
# each predicate's instructions (bench/count_instructions.sh).
#   bench/run_compilers.sh [repetitions]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
repetitions=${1:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for compiler in g++ clang++; do
  for level in -O2 -O3; do
    build="$work/$compiler$level"
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS_RELEASE="$level -DNDEBUG" \
      -DNUXEXP_BUILD_TESTS=OFF -DNUXEXP_BUILD_EXAMPLES=OFF >/dev/null
    cmake --build "$build" --target nuxexp_benchmarks >/dev/null
    echo "### $compiler $level"
    echo
    "$source_dir/bench/run_benchmarks.sh" "$build/bench/nuxexp_benchmarks" "$repetitions"
    echo
    "$source_dir/bench/count_instructions.sh" "$build/bench/nuxexp_benchmarks"
    echo
  done
done
