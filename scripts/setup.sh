#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (only what is missing).
set -euo pipefail
pakete=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev qt6-base-dev qt6-multimedia-dev
        qt6-svg-dev libqt6svg6-dev fonts-liberation2 libwmf-dev libwmf-bin xvfb xauth xdotool
        x11-apps imagemagick libgl-dev)
fehlend=()
for p in "${pakete[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
fi
