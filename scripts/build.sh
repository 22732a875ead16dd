#!/usr/bin/env bash
# Configures and builds into build/ (program folder: build/Programm):
#   scripts/build.sh            the program, the tests and the benchmarks
#   scripts/build.sh programm   the program alone (needs no GoogleTest)
set -euo pipefail
cd "$(dirname "$0")/.."
tests=ON
[ "${1:-}" = programm ] && tests=OFF
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$tests" > /dev/null
cmake --build build
