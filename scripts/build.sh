#!/usr/bin/env bash
# Configures and builds into build/ (program folder: build/Programm):
#   scripts/build.sh            the program, the tests and the benchmarks
#   scripts/build.sh programm   the program alone (needs no GoogleTest)
#   scripts/build.sh streng     everything, every compiler warning an error (the test command)
set -euo pipefail
cd "$(dirname "$0")/.."
tests=ON
streng=OFF
case "${1:-}" in
    "") ;;
    programm) tests=OFF ;;
    streng) streng=ON ;;
    *)
        echo "usage: $0 [programm|streng]" >&2
        exit 2
        ;;
esac
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$tests" \
    -DGLITZER_WERROR="$streng" > /dev/null
cmake --build build
