#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12: only what is missing, so that
# on a machine with everything installed no apt command runs at all.
set -euo pipefail
# Real package names only: a virtual name (one that other packages merely provide) never shows
# as installed and would start apt every time.
pakete=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev qt6-base-dev qt6-multimedia-dev
        qt6-svg-dev fonts-liberation2 libwmf-dev libwmf-bin xvfb xauth xdotool x11-apps
        imagemagick libgl-dev libxcb1-dev libxcb-damage0-dev libcups2-dev cups printer-driver-cups-pdf poppler-utils)
# The installation test checks the menu entry.
pakete+=(desktop-file-utils)
# The kiosk tests under a real window manager, their X property reads and the DPI screenshots.
pakete+=(openbox x11-utils x11-xserver-utils)
# The reaction-time benchmark's watcher: Xlib, XDamage and XTest.
pakete+=(libx11-dev libxdamage-dev libxtst-dev)
# Sound through the desktop's sound server (libpulse); the sound tests' private PulseAudio server
# and its tools.
pakete+=(libpulse-dev pulseaudio pulseaudio-utils)
# Qt's own dialogs in German (qtbase_de.qm).
pakete+=(qt6-translations-l10n)
fehlend=()
for p in "${pakete[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -eq 0 ]; then
    echo "setup: all ${#pakete[@]} packages are installed"
    exit 0
fi
echo "setup: installing ${fehlend[*]}"
als_root=()
[ "$(id -u)" -ne 0 ] && als_root=(sudo)
# env inside sudo: sudo resets the environment, and apt must not ask questions.
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${als_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
