#!/usr/bin/env bash
# Builds the Debian package of the program in build-paket/ (the program alone, without tests, with
# Debian's hardening flags) and prints the path of the .deb:
#   scripts/paket.sh            the program's version (project() in CMakeLists.txt)
#   scripts/paket.sh VERSION    another version, e.g. to try an update
# Needs the packages of scripts/setup.sh (dpkg-dev, file).
set -euo pipefail
cd "$(dirname "$0")/.."
version=${1:-}
baum=build-paket
# dpkg-buildflags: what every Debian package is built with (stack protector, fortified functions,
# read-only relocations).
cmake -S . -B "$baum" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DGLITZER_PAKET=ON -DGLITZER_PAKETVERSION="$version" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" > /dev/null
cmake --build "$baum" >&2
# cpack names the file it made in its last line: "CPack: - package: <path> generated."
(cd "$baum" && cpack -G DEB) > "$baum/cpack.log" 2>&1 || {
    cat "$baum/cpack.log" >&2
    exit 1
}
grep -q "Dependencies besides" "$baum/cpack.log" && grep "Dependencies besides" "$baum/cpack.log" >&2
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$baum/cpack.log" | tail -n 1
