#!/usr/bin/env bash
# Sets up, builds and runs every test twice: a normal build, then a build
# with AddressSanitizer and UndefinedBehaviorSanitizer; and telequill-send
# alone, built on a machine as if it had no Qt. The end-to-end tests
# need root (they make their own network namespaces) and skip without it.
# First the C++ files' format; then the install and package checks, and a
# short run of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs="$(nproc)"

run_suite() {
  local dir="$1"; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DTELEQUILL_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

echo "== Format (clang-format-14) =="
tools/check-format.sh
echo "== Build and test =="
run_suite build-test
echo "== Install and package =="
tools/check-install.sh build-test
echo "== Build and test without the window, with Qt hidden from CMake =="
run_suite build-noqt -DTELEQUILL_GUI=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=TRUE \
  -DTELEQUILL_BUILD_BENCH=OFF
tools/check-headless.sh build-noqt
echo "== Build and test with AddressSanitizer and UndefinedBehaviorSanitizer =="
run_suite build-asan -DTELEQUILL_SANITIZE=ON -DTELEQUILL_BUILD_BENCH=OFF
echo "== Fuzz (libFuzzer, ASan+UBSan) =="
tools/fuzz.sh
