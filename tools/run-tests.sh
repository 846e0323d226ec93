#!/usr/bin/env bash
# Builds Tessary and runs every test: unit tests (no display), window tests
# under Xvfb, then the whole suite again in an AddressSanitizer +
# UndefinedBehaviorSanitizer build.
#
# --quick: the check before every commit. Builds in build-quick (no link-time
# optimisation, no benchmarks, so a change relinks in seconds) and runs the
# unit tests and the golden runs; no window, end-to-end, install or long tests.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

if [ $# -gt 0 ]; then
  if [ "$1" != "--quick" ] || [ $# -gt 1 ]; then
    echo "usage: $0 [--quick]" >&2
    exit 2
  fi
  cmake -S . -B build-quick -DCMAKE_BUILD_TYPE=Release -DTESSARY_LTO=OFF -DTESSARY_TESTS=ON -DTESSARY_BENCHMARKS=OFF
  cmake --build build-quick -j"$jobs"
  ctest --test-dir build-quick -LE 'long|window|e2e|install' --output-on-failure -j"$jobs"
  exit 0
fi

bash tools/install-deps.sh --tests

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTESSARY_TESTS=ON -DTESSARY_BENCHMARKS=ON
cmake --build build -j"$jobs"
xvfb-run -a -s "-screen 0 1024x1024x24" ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${TESSARY_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_TESTS=ON -DTESSARY_BENCHMARKS=OFF
  cmake --build build-sanitize -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    xvfb-run -a -s "-screen 0 1024x1024x24" ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
fi
