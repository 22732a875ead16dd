#!/usr/bin/env bash
# Photographs the main menu as a user sees it at 96 and at 192 DPI (Xft.dpi set with xrdb, the
# screen twice as many pixels), each on an X server of its own without a window manager:
#   scripts/bildschirmfotos.sh [target folder]      (default docs/bilder)
# Needs a build (scripts/build.sh); the program runs on a copy of build/Programm.
set -euo pipefail
cd "$(dirname "$0")/.."
ziel=${1:-docs/bilder}
mkdir -p "$ziel"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

foto() {
    local dpi=$1 groesse=$2 datei=$3
    local ordner server programm anzeige
    ordner=$(mktemp -d)
    cp -r build/Programm "$ordner/Programm"
    # -noreset: the server keeps Xft.dpi when xrdb, its only client so far, disconnects.
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${groesse}x24" 3>"$ordner/anzeige" 2>/dev/null &
    server=$!
    for _ in $(seq 100); do
        [ -s "$ordner/anzeige" ] && break
        sleep 0.1
    done
    anzeige=":$(tr -d '\n' <"$ordner/anzeige")"
    echo "Xft.dpi: $dpi" | DISPLAY=$anzeige xrdb -merge
    DISPLAY=$anzeige QT_QPA_PLATFORM=xcb "$ordner/Programm/Glitzertupfjagen" &
    programm=$!
    # The welcome window stands for two seconds; then "&Weiter" (Alt+W) leads to the main menu.
    sleep 4
    DISPLAY=$anzeige xdotool key alt+w
    sleep 2
    DISPLAY=$anzeige import -window root "$datei"
    kill "$programm" "$server"
    wait "$programm" "$server" 2>/dev/null || true
    rm -rf "$ordner"
    echo "$datei"
}

foto 96 1024x768 "$ziel/hauptmenue-96dpi.png"
foto 192 2048x1536 "$ziel/hauptmenue-192dpi.png"
