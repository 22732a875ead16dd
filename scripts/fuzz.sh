#!/usr/bin/env bash
# Fuzzes the file readers: builds the targets in fuzz/ with clang 14 and libFuzzer (with
# AddressSanitizer and UndefinedBehaviorSanitizer) into build-fuzz/ and runs each one.
#   scripts/fuzz.sh [seconds]   seconds per target, 600 when not given
# Not part of scripts/test.sh. Each target's corpus is build-fuzz/korpus/<target>, begun with a
# copy of tests/fuzz-seeds/<target> and kept between calls; its output goes to
# build-fuzz/protokolle/<target>.log, an input that breaks a property to build-fuzz/funde/.
# FUZZ_PARALLEL=2 runs two targets at a time (default 1). The fuzzers run at the lowest priority.
set -euo pipefail
cd "$(dirname "$0")/.."

sekunden="${1:-600}"
parallel="${FUZZ_PARALLEL:-1}"
if ! [[ "$sekunden" =~ ^[1-9][0-9]*$ ]] || ! [[ "$parallel" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: [FUZZ_PARALLEL=n] $0 [seconds]" >&2
    exit 2
fi

pakete=(clang-14 libclang-rt-14-dev cmake ninja-build qt6-base-dev)
fehlend=()
for p in "${pakete[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
    als_root=()
    [ "$(id -u)" -ne 0 ] && als_root=(sudo)
    # env inside sudo: sudo resets the environment, and apt must not ask questions.
    "${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${als_root[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
fi

cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 > /dev/null
cmake --build build-fuzz

ziele=(ergebnisse optionen personenzahl personenliste kennung dateiablage)
mkdir -p build-fuzz/funde build-fuzz/protokolle

laufen() {
    local ziel="$1"
    local korpus="build-fuzz/korpus/$ziel"
    mkdir -p "$korpus"
    cp tests/fuzz-seeds/"$ziel"/* "$korpus"/
    local rc=0
    nice -n 19 "build-fuzz/${ziel}_fuzz" -max_total_time="$sekunden" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/funde/$ziel-" "$korpus" \
        > "build-fuzz/protokolle/$ziel.log" 2>&1 || rc=$?
    echo "$rc" > "build-fuzz/protokolle/$ziel.rc"
}

for ziel in "${ziele[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    echo "fuzzing $ziel for $sekunden s"
    laufen "$ziel" &
done
wait

fehler=0
for ziel in "${ziele[@]}"; do
    log="build-fuzz/protokolle/$ziel.log"
    rc="$(cat "build-fuzz/protokolle/$ziel.rc")"
    echo "== $ziel: exit $rc, corpus $(find "build-fuzz/korpus/$ziel" -type f | wc -l) files"
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true
    grep -E '^stat::' "$log" || true
    if [ "$rc" -ne 0 ]; then
        fehler=1
        grep -E 'verletzt:|ERROR:|SUMMARY:|Test unit written' "$log" || tail -n 20 "$log"
    fi
done
exit "$fehler"
