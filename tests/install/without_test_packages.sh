#!/bin/sh
# The README's install lines on a machine without GoogleTest and Google Benchmark (hidden from
# CMake): configuring works and says in one line what it left out; the tests and benchmarks are
# not in the build and the pack tool is. scripts/test's configuration refuses instead.
# Usage: without_test_packages.sh SOURCE_DIR SCRATCH_DIR
set -u
src=$1 dir=$2
rm -rf "$dir"
hide="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON"
# shellcheck disable=SC2086
if ! cmake -S "$src" -B "$dir/lean" -G Ninja $hide >"$dir.log" 2>&1; then
  cat "$dir.log"; echo "configuring without the test packages failed"; exit 1
fi
lines=$(grep -c 'vu: left out' "$dir.log")
if [ "$lines" -ne 1 ] || ! grep -q '^-- vu: left out for want of GoogleTest (the tests) and Google Benchmark (the benchmarks); scripts/test installs and runs them$' "$dir.log"; then
  cat "$dir.log"; echo "expected one line naming what was left out, got $lines"; exit 1
fi
if grep -q 'build test_engine_draw\|build geometry_bench' "$dir/lean/build.ninja" ||
   ! grep -q 'build vupack:' "$dir/lean/build.ninja"; then
  echo "the build holds tests or benchmarks, or lacks vupack"; exit 1
fi
# shellcheck disable=SC2086
if cmake -S "$src" -B "$dir/strict" -G Ninja $hide -DVU_REQUIRE_TEST_PACKAGES=ON >"$dir.log" 2>&1; then
  echo "VU_REQUIRE_TEST_PACKAGES=ON configured without the test packages"; exit 1
fi
grep -q 'vu: not found: GoogleTest (the tests)' "$dir.log" || { cat "$dir.log"; exit 1; }
rm -rf "$dir" "$dir.log"
