#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (real-window tests under Xvfb, printer
# tests on a CUPS-PDF queue: scripts/druckdienst.sh starts cupsd for them when none runs and
# leaves CUPS as it found it, also when a test fails; sound tests on a private PulseAudio server
# and, with GLITZER_KLANG_PIPEWIRE=1, a private PipeWire that scripts/klangdienst.sh starts and
# stops, database tests on a throwaway PostgreSQL server that scripts/datenbankdienst.sh starts
# and stops), then the Debian package's test
# (tests/paket/paket_test.sh: builds, installs, updates and purges the package on this machine).
#   scripts/test.sh             the build in build/
#   scripts/test.sh --sanitize  the same suite built in build-asan/ with AddressSanitizer and
#                               UndefinedBehaviorSanitizer; any report fails its test
set -euo pipefail
cd "$(dirname "$0")/.."

bereinigt=0
case "${1:-}" in
    "") ;;
    --sanitize) bereinigt=1 ;;
    *)
        echo "usage: $0 [--sanitize]" >&2
        exit 2
        ;;
esac

scripts/setup.sh
if [ "$bereinigt" -eq 1 ]; then
    # Set before building: the test lists are taken by running each test program after linking.
    # An address error stops the process anyway; undefined behaviour would only be printed and
    # the test would go on and pass, so it halts too. Leaks are checked when each test process
    # ends; scripts/lsan.supp lists the few that belong to system libraries, with the reasons.
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLITZER_SANITIZE=ON \
        -DGLITZER_WERROR=ON > /dev/null
    cmake --build build-asan -j "$(nproc)"
    baum=build-asan
else
    # A new compiler warning fails the tests.
    scripts/build.sh streng
    baum=build
fi
# What the tests must leave as it was: the user's Qt settings (QtProject.conf, where Qt's file
# dialogs keep their last folder), the top of the home and config folders, the program's data
# folder of the user, and the build folder's list of installed files.
abbild() {
    local konfig=${XDG_CONFIG_HOME:-$HOME/.config}
    echo "home: $(cd "$HOME" && ls -A | tr '\n' ' ')"
    echo "config: $( (cd "$konfig" 2>/dev/null && ls -A) | tr '\n' ' ')"
    for datei in "$konfig/QtProject.conf" "$baum/install_manifest.txt"; do
        if [ -f "$datei" ]; then
            echo "$datei: $(sha256sum < "$datei")"
        else
            echo "$datei: fehlt"
        fi
    done
    echo "data: $( (cd "${XDG_DATA_HOME:-$HOME/.local/share}/Glitzertupfjagen" 2>/dev/null &&
        find . -type f -exec sha256sum {} + | sort) | sha256sum)"
}
vorher=$(abbild)

# The tests run in a home of this run's own (HOME, the XDG folders, the runtime folder), removed
# at the end; each test program also makes one of its own (tests/support/Testheim.h).
privat=$(mktemp -d "${TMPDIR:-/tmp}/glitzer-testlauf.XXXXXX")
mkdir -p "$privat/heim/.config" "$privat/heim/.local/share" "$privat/heim/.cache"
mkdir -m 700 "$privat/laufzeit"
privat_umgebung=(HOME="$privat/heim" XDG_CONFIG_HOME="$privat/heim/.config"
    XDG_DATA_HOME="$privat/heim/.local/share" XDG_CACHE_HOME="$privat/heim/.cache"
    XDG_RUNTIME_DIR="$privat/laufzeit")

. scripts/druckdienst.sh
. scripts/klangdienst.sh
. scripts/datenbankdienst.sh
trap 'datenbankdienst_aufraeumen; klangdienst_aufraeumen; druckdienst_aufraeumen; rm -rf "$privat"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
druckdienst_einrichten
klangdienst_einrichten
# PipeWire loses parts of longer sounds on a heavily loaded computer (its own paplay as well), so
# its sound tests run on request: GLITZER_KLANG_PIPEWIRE=1 scripts/test.sh.
if [ "${GLITZER_KLANG_PIPEWIRE:-0}" = 1 ]; then
    klangdienst_pipewire_einrichten
else
    echo "klangdienst: the sound tests on PipeWire are skipped (GLITZER_KLANG_PIPEWIRE=1 runs them)"
fi
datenbankdienst_einrichten
env "${privat_umgebung[@]}" xvfb-run -a -s "-screen 0 1024x768x24" \
    ctest --test-dir "$baum" --output-on-failure -j2
# The package holds the program as built for users, not the sanitizers' build.
[ "$bereinigt" -eq 1 ] || tests/paket/paket_test.sh

# The print and sound services are stopped first: the CUPS-PDF output folder in the home, made
# for the print tests, is theirs to remove.
klangdienst_aufraeumen
druckdienst_aufraeumen
nachher=$(abbild)
if [ "$vorher" != "$nachher" ]; then
    echo "The tests changed the user's files:" >&2
    diff <(echo "$vorher") <(echo "$nachher") >&2 || true
    exit 1
fi
