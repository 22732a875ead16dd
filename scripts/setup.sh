#!/usr/bin/env bash
# Installs what is missing on Debian 12, only that, so that on a machine with everything installed
# no apt command runs at all:
#   scripts/setup.sh            building and running the program, and on top the tests, the
#                               benchmarks and the Debian package (scripts/test.sh)
#   scripts/setup.sh programm   building and running the program only (scripts/run.sh)
set -euo pipefail
zweck=${1:-alles}
case "$zweck" in
    alles | programm) ;;
    *)
        echo "usage: $0 [programm]" >&2
        exit 2
        ;;
esac
# Real package names only: a virtual name (one that other packages merely provide) never shows
# as installed and would start apt every time.
#
# Building and running the program.
programm=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev
          fonts-liberation2 libwmf-dev libgl-dev libxcb1-dev libxcb-damage0-dev libcups2-dev)
# Qt's own dialogs in German (qtbase_de.qm).
programm+=(qt6-translations-l10n)
# Sound through the desktop's sound server.
programm+=(libpulse-dev)
# The store shared by several training computers: libpq, PostgreSQL's client library.
programm+=(libpq-dev)
#
# The tests and benchmarks on top: GoogleTest, an X server and its tools, pictures, printing
# through a CUPS-PDF queue.
pakete=(libgtest-dev libgmock-dev xvfb xauth xdotool x11-apps imagemagick libwmf-bin cups
        printer-driver-cups-pdf poppler-utils)
# The installation test checks the menu entry.
pakete+=(desktop-file-utils)
# The kiosk tests under a real window manager, their X property reads and the DPI screenshots.
pakete+=(openbox x11-utils x11-xserver-utils)
# The reaction-time benchmark's watcher: Xlib, XDamage and XTest.
pakete+=(libx11-dev libxdamage-dev libxtst-dev)
# The sound tests' private PulseAudio server and its tools.
pakete+=(pulseaudio pulseaudio-utils)
# The sound tests and benchmark on a private PipeWire (Debian 12's desktop default): its
# PulseAudio service, the session manager that links streams to sinks, and the D-Bus session that
# this one wants. Only on request (GLITZER_KLANG_PIPEWIRE=1), like those tests: installing
# pipewire-pulse switches its user services on for every user, which on a desktop that runs
# PulseAudio would start a second sound server at the next login.
[ "${GLITZER_KLANG_PIPEWIRE:-0}" = 1 ] && pakete+=(pipewire pipewire-pulse wireplumber dbus)
# The Debian package: dpkg-shlibdeps (it needs file), lintian.
pakete+=(dpkg-dev file lintian)
# The database tests' throwaway PostgreSQL server (without the cluster Debian would make: below).
pakete+=(postgresql-15)

gewuenscht=("${programm[@]}")
[ "$zweck" = alles ] && gewuenscht+=("${pakete[@]}")
fehlend=()
for p in "${gewuenscht[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -eq 0 ]; then
    echo "setup: all ${#gewuenscht[@]} packages are installed"
    exit 0
fi
echo "setup: installing ${fehlend[*]}"
als_root=()
[ "$(id -u)" -ne 0 ] && als_root=(sudo)
# Debian's postgresql-15 makes a cluster 15/main when first installed and, where systemd runs,
# starts it on port 5432; the tests never use it (they make a throwaway one). On a machine where
# no PostgreSQL server was installed before (no createcluster.conf of postgresql-common yet), a
# file in postgresql-common's drop-in folder, which its createcluster.conf includes, tells it not
# to. Delete that file to have the usual main cluster made by a later installation.
if [[ " ${fehlend[*]} " == *" postgresql-15 "* ]] &&
    [ ! -e /etc/postgresql-common/createcluster.conf ]; then
    "${als_root[@]}" mkdir -p /etc/postgresql-common/createcluster.d
    printf '%s\n' "# Written by Glitzertupfjagen's scripts/setup.sh: its tests make a throwaway" \
        "# PostgreSQL cluster of their own, so installing postgresql-15 for them makes no" \
        "# cluster 15/main. Delete this file to have it made by a later installation." \
        "create_main_cluster = false" |
        "${als_root[@]}" tee /etc/postgresql-common/createcluster.d/glitzertupfjagen-tests.conf \
            > /dev/null
fi
# env inside sudo: sudo resets the environment, and apt must not ask questions.
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
