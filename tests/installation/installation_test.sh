#!/usr/bin/env bash
# Installs the built program into a temporary prefix (with a blank in its path, as the menu entry
# must quote it) and checks what a therapist's desktop sees (and that the admin tool is there): the files and their rights, a valid
# menu entry naming the installed program, a real start under X that keeps its data in the XDG
# data folder, and that installing again leaves the persons' files as they were.
# Usage: installation_test.sh <build folder>
set -euo pipefail
baum=$(cd "$1" && pwd)
id=de.torvink.Glitzertupfjagen
fehler=0
pruefen() {  # pruefen <description> <command...>
    local was=$1
    shift
    if "$@"; then echo "ok: $was"; else echo "FEHLER: $was"; fehler=1; fi
}

wurzel=$(mktemp -d)
programm_pid=
# cmake --install writes the list of what it installed into the build folder: the list a real
# installation from this build folder left there (or its absence) is put back afterwards.
manifest="$baum/install_manifest.txt"
[ -e "$manifest" ] && cp -p "$manifest" "$wurzel/install_manifest.vorher"
aufraeumen() {
    [ -n "$programm_pid" ] && kill "$programm_pid" 2>/dev/null || true
    if [ -e "$wurzel/install_manifest.vorher" ]; then
        cp -p "$wurzel/install_manifest.vorher" "$manifest"
    else
        rm -f "$manifest"
    fi
    rm -rf "$wurzel"
}
trap aufraeumen EXIT
praefix="$wurzel/mit Leerzeichen/local"
# A per-user installation: prefix ~/.local, the data folder ~/.local/share/Glitzertupfjagen.
export XDG_DATA_HOME="$praefix/share"
export HOME="$wurzel/heim"
mkdir -p "$HOME"
daten="$XDG_DATA_HOME/Glitzertupfjagen/Daten"

cmake --install "$baum" --prefix "$praefix" > "$wurzel/install.log"

pruefen "program in bin" test -x "$praefix/bin/Glitzertupfjagen"
# The administrator's tool beside it, with its German help and manual pages.
werkzeug="$praefix/bin/Glitzertupfjagen-Datenbank"
pruefen "admin tool in bin" test -x "$werkzeug"
pruefen "admin tool's German help" \
    bash -c '"$1" --help > "$2" && grep -q "^Aufruf: Glitzertupfjagen-Datenbank" "$2" &&
             grep -q "einen Datenordner einlesen" "$2"' _ "$werkzeug" "$wurzel/hilfe.txt"
pruefen "admin tool's usage error exits 2" \
    bash -c '"$1" unbekannt 2> /dev/null; [ $? -eq 2 ]' _ "$werkzeug"
for seite in man1/Glitzertupfjagen-Datenbank.1.gz de/man1/Glitzertupfjagen-Datenbank.1.gz; do
    pruefen "manual page $seite" \
        bash -c 'zcat "$1" | grep -q "^\.TH GLITZERTUPFJAGEN-DATENBANK 1"' _ "$praefix/share/man/$seite"
done
for datei in Standardbilder/Herzchen.bmp Standardbilder/Orang.bmp Audio/fanfare.wav \
             Audio/Treffer.wav Audio/Spät.wav Audio/Applaus.wav Audio/Ciao.wav; do
    pruefen "$datei installed" test -f "$praefix/share/$id/$datei"
done
beschreibbar=$(find "$praefix/share/$id" -type f -perm /222)
pruefen "pictures and sounds read-only" test -z "$beschreibbar"
pruefen "no Daten folder installed" test -z "$(find "$praefix" -name Daten)"
pruefen "copyright and changelog" test -f "$praefix/share/doc/glitzertupfjagen/copyright" -a \
    -f "$praefix/share/doc/glitzertupfjagen/changelog.gz"
for groesse in 16 22 24 32 48 64 128 256; do
    png="$praefix/share/icons/hicolor/${groesse}x${groesse}/apps/$id.png"
    pruefen "icon ${groesse}x${groesse}" \
        bash -c '[ "$(identify -format "%wx%h" "$1")" = "$2x$2" ]' _ "$png" "$groesse"
done
pruefen "scalable icon" grep -q "<svg" "$praefix/share/icons/hicolor/scalable/apps/$id.svg"

eintrag="$praefix/share/applications/$id.desktop"
pruefen "desktop-file-validate" desktop-file-validate "$eintrag"
pruefen "no validator remarks" test -z "$(desktop-file-validate "$eintrag" 2>&1)"
pruefen "Exec quotes the absolute path" \
    grep -qxF "Exec=\"$praefix/bin/Glitzertupfjagen\"" "$eintrag"
pruefen "TryExec" grep -qxF "TryExec=$praefix/bin/Glitzertupfjagen" "$eintrag"
pruefen "categories" grep -qx "Categories=Education;MedicalSoftware;" "$eintrag"
pruefen "German name and comment" grep -qx "Comment=.*für die neuropsychologische Therapie" "$eintrag"
pruefen "window class for docks" grep -qx "StartupWMClass=Glitzertupfjagen" "$eintrag"

# A staged installation, as packagers make one: the files go below DESTDIR, the entry names the
# program where it will finally be.
DESTDIR="$wurzel/stufe" cmake --install "$baum" --prefix /usr/local > "$wurzel/stufe.log"
pruefen "staged entry names the final path" grep -qxF "Exec=/usr/local/bin/Glitzertupfjagen" \
    "$wurzel/stufe/usr/local/share/applications/$id.desktop"
pruefen "staged program below DESTDIR" test -x "$wurzel/stufe/usr/local/bin/Glitzertupfjagen"

# A real start: the installed program makes its data folder in XDG_DATA_HOME, none beside it.
# Run from elsewhere, as from the menu.
if [ -z "${DISPLAY:-}" ]; then
    echo "FEHLER: no X display (run under xvfb-run)"
    exit 1
fi
(cd "$wurzel" && QT_QPA_PLATFORM=xcb exec "$praefix/bin/Glitzertupfjagen") \
    > "$wurzel/programm.log" 2>&1 &
programm_pid=$!
for _ in $(seq 1 200); do
    [ -d "$daten" ] && break
    kill -0 "$programm_pid" 2>/dev/null || break
    sleep 0.1
done
pruefen "data folder made in XDG_DATA_HOME" test -d "$daten"
pruefen "own pictures folder beside it" test -d "$XDG_DATA_HOME/Glitzertupfjagen/Bilder"
# ~/.local/share holds no two names that differ only in case (a per-user installation puts its
# share folder beside the data folder).
pruefen "no two share folders alike but for case" \
    test -z "$(ls "$XDG_DATA_HOME" | tr '[:upper:]' '[:lower:]' | sort | uniq -d)"
sleep 1
pruefen "program still running" kill -0 "$programm_pid"
# What a dock matches the window by: the class that the menu entry names, and the heart as icon.
fenster=$(xdotool search --onlyvisible --pid "$programm_pid" 2>/dev/null | head -n 1 || true)
pruefen "window class as in the menu entry" \
    bash -c '[ -n "$1" ] && xprop -id "$1" WM_CLASS | grep -qF "\"Glitzertupfjagen\", \"Glitzertupfjagen\""' _ "$fenster"
pruefen "window carries the heart" \
    bash -c '[ -n "$1" ] && xprop -id "$1" _NET_WM_ICON | grep -q "Icon (48 x 48)"' _ "$fenster"
kill "$programm_pid" 2>/dev/null || true
wait "$programm_pid" 2>/dev/null || true
programm_pid=
pruefen "nothing beside the installed program" test ! -e "$praefix/bin/Daten"

# Persons in the data folder (the prefix's own share folder, as with ~/.local), then installed
# again over it, with a newer program file so that it is really copied: every file stays.
printf '\x02\x00' > "$daten/init.dat"
printf '"Anna"\r\n"Bert"\r\n"Anna"\r\n' > "$daten/list.dat"
head -c 5000 /dev/urandom > "$daten/Anna_Stats.dat"
head -c 300 /dev/urandom > "$daten/Anna_Opt.dat"
head -c 300 /dev/urandom > "$daten/Bert_Opt.dat"
(cd "$XDG_DATA_HOME/Glitzertupfjagen" && find . -type f -exec sha256sum {} + | sort) > "$wurzel/vorher"
touch -d '2000-01-01' "$praefix/bin/Glitzertupfjagen" "$praefix/share/$id/Standardbilder/Herzchen.bmp"
cmake --install "$baum" --prefix "$praefix" > "$wurzel/install2.log"
pruefen "installed again" grep -q "Installing: .*/bin/Glitzertupfjagen" "$wurzel/install2.log"
(cd "$XDG_DATA_HOME/Glitzertupfjagen" && find . -type f -exec sha256sum {} + | sort) > "$wurzel/nachher"
pruefen "persons kept byte for byte" cmp -s "$wurzel/vorher" "$wurzel/nachher"
pruefen "five data files" test "$(wc -l < "$wurzel/nachher")" -eq 5

exit $fehler
