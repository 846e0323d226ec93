#!/usr/bin/env bash
# Builds Tessary and runs every test: unit tests (no display), window tests
# under Xvfb, then the whole suite again in an AddressSanitizer +
# UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$jobs"
xvfb-run -a -s "-screen 0 1024x1024x24" ctest --test-dir build --output-on-failure -j"$jobs"

if [ "${TESSARY_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSARY_SANITIZE=ON -DTESSARY_BENCHMARKS=OFF
  cmake --build build-sanitize -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    xvfb-run -a -s "-screen 0 1024x1024x24" ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
fi
