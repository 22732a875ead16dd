#!/usr/bin/env bash
# The Debian package as an administrator and a therapist meet it, on this machine: builds it
# (scripts/paket.sh) and a package of a higher version, checks it with lintian, installs it with
# apt, starts the installed program from its menu entry's Exec line on an X server of its own and
# lets a new person train and save a run (keys through the X server, as a patient would press),
# updates to the higher version, trains once more on the kept data, removes and purges the
# package. The person's files are compared byte for byte across every package step and read back.
#
# It changes the machine's packages: run as root (or with sudo), never while the package is
# installed for real; on every exit, also after a failure or Ctrl+C, the program and the X server
# are stopped and the package is purged again.
#   tests/paket/paket_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
paket=glitzertupfjagen
id=de.torvink.Glitzertupfjagen
eintrag=/usr/share/applications/$id.desktop

als_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
apt_get() {
    # Waits for another apt run instead of failing on its lock.
    als_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@"
}
ms() { echo $(($(date +%s%N) / 1000000)); }

fehler=0
pruefen() { # pruefen <description> <command...>
    local was=$1
    shift
    if "$@"; then echo "ok: $was"; else echo "FEHLER: $was"; fehler=1; fi
}
abbrechen() {
    echo "FEHLER: $*"
    # What the screen showed then, kept beside the package build.
    if [ -n "${DISPLAY:-}" ] && [ -n "${server:-}" ]; then
        echo "paket: visible windows: $(xdotool search --onlyvisible --name '.*' getwindowname %@ 2> /dev/null | tr '\n' '|')"
        echo "paket: keyboard focus on: $(xdotool getwindowfocus getwindowname 2> /dev/null)"
        import -window root build-paket/paket_test-fehler.png 2> /dev/null &&
            echo "paket: screen in build-paket/paket_test-fehler.png"
    fi
    [ -f "${ordner:-}/programm.log" ] && echo "paket: program output: $(cat "$ordner/programm.log")"
    exit 1
}

if dpkg-query -W -f='${Status}' "$paket" 2>/dev/null | grep -q "install ok installed"; then
    abbrechen "$paket is installed on this machine; the test installs and purges it and leaves" \
        "an installation it did not make alone: remove it first (apt-get purge $paket)"
fi

ordner=$(mktemp -d)
server=""
programm_pid=""
installiert=0
# Every step on its own: a killed process's status must not end the clean-up (set -e) before the
# package is purged.
aufraeumen() {
    if [ -n "$programm_pid" ]; then
        kill "$programm_pid" 2> /dev/null || true
        wait "$programm_pid" 2> /dev/null || true
    fi
    if [ -n "$server" ]; then
        kill "$server" 2> /dev/null || true
        wait "$server" 2> /dev/null || true
    fi
    if [ "$installiert" -eq 1 ]; then
        als_root dpkg --purge "$paket" > /dev/null || echo "FEHLER: could not purge $paket" >&2
    fi
    rm -rf "$ordner"
}
trap aufraeumen EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A user of its own: the data go to $HOME/.local/share/Glitzertupfjagen/Daten.
export HOME="$ordner/heim"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
export XDG_RUNTIME_DIR="$ordner/laufzeit"
mkdir -m 700 "$XDG_RUNTIME_DIR"
daten="$HOME/.local/share/Glitzertupfjagen/Daten"

# --- Building: the package and one of a higher version, as an update would bring it.
beginn=$(ms)
deb1=$(scripts/paket.sh)
version1=$(dpkg-deb -f "$deb1" Version)
cp "$deb1" "$ordner/"
deb1="$ordner/$(basename "$deb1")"
deb2=$(scripts/paket.sh "$version1+update1")
cp "$deb2" "$ordner/"
deb2="$ordner/$(basename "$deb2")"
echo "paket: built in $(($(ms) - beginn)) ms: $(basename "$deb1"), $(stat -c %s "$deb1") bytes"
pruefen "the update has the higher version" dpkg --compare-versions "$(dpkg-deb -f "$deb2" Version)" gt "$version1"

echo "paket: Depends: $(dpkg-deb -f "$deb1" Depends)"
inhalt=$(dpkg-deb -c "$deb1")
for datei in ./usr/bin/Glitzertupfjagen ./usr/bin/Glitzertupfjagen-Datenbank \
    ./usr/share/man/man1/Glitzertupfjagen-Datenbank.1.gz \
    ./usr/share/man/de/man1/Glitzertupfjagen-Datenbank.1.gz \
    ./usr/share/$id/Standardbilder/Herzchen.bmp \
    ./usr/share/$id/Audio/Treffer.wav ./usr/share/applications/$id.desktop \
    ./usr/share/icons/hicolor/48x48/apps/$id.png ./usr/share/doc/$paket/copyright \
    ./usr/share/doc/$paket/changelog.gz; do
    pruefen "package holds $datei" grep -q " $datei\$" <<< "$inhalt"
done
pruefen "no data folder in the package" bash -c '! grep -q "/Daten" <<< "$1"' _ "$inhalt"
for abhaengig in libqt6gui6 libqt6printsupport6 qt6-translations-l10n fonts-liberation2; do
    pruefen "depends on $abhaengig" bash -c 'dpkg-deb -f "$1" Depends | grep -qw "$2"' _ "$deb1" "$abhaengig"
done
# lintian as the administrator's check: errors fail, warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb1" > "$ordner/lintian.txt" 2>&1 || {
    cat "$ordner/lintian.txt"
    abbrechen "lintian reports errors"
}
echo "paket: lintian: no errors, $(grep -c '^W:' "$ordner/lintian.txt" || true) warnings"
grep '^[WE]:' "$ordner/lintian.txt" || true

# --- The X server and the program's windows.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3> "$ordner/anzeige" 2> "$ordner/server.log" &
server=$!
for _ in $(seq 100); do
    [ -s "$ordner/anzeige" ] && break
    sleep 0.1
done
[ -s "$ordner/anzeige" ] || abbrechen "Xvfb did not start: $(cat "$ordner/server.log")"
export DISPLAY=":$(tr -d '\n' < "$ordner/anzeige")"
unset QT_QPA_PLATFORM

# Waits up to $2 seconds (default 20) until a window with the title $1 (a regular expression) is
# visible; prints its id.
fenster() {
    local frist=$(($(date +%s) + ${2:-20})) w
    while [ "$(date +%s)" -le "$frist" ]; do
        w=$(xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1) || true
        [ -n "$w" ] && echo "$w" && return 0
        kill -0 "$programm_pid" 2> /dev/null || return 1
        sleep 0.1
    done
    return 1
}
# Waits for the screen and checks what a dock sees of it: the heart as icon and the window class
# that the menu entry names.
bildschirm() {
    local titel=$1 w
    w=$(fenster "$titel") || abbrechen "the window \"$titel\" did not appear ($(cat "$ordner/programm.log"))"
    sleep 0.5 # until it has taken the keyboard
    klasse=$(xprop -id "$w" WM_CLASS | sed 's/.*", "\(.*\)"$/\1/')
    [ "$klasse" = "$wmklasse" ] || {
        echo "FEHLER: window \"$titel\" of class $klasse, the menu entry names $wmklasse"
        fehler=1
    }
    # Read whole: grep -q would end the pipe early, and xprop's broken pipe would count as failure.
    [[ "$(xprop -id "$w" _NET_WM_ICON)" == *"Icon (48 x 48)"* ]] || {
        echo "FEHLER: window \"$titel\" carries no heart icon"
        fehler=1
    }
}
# Starts the installed program as the menu does: the Exec line of the entry, from the home folder.
starten() {
    local befehl
    befehl=$(sed -n 's/^Exec=//p' "$eintrag")
    wmklasse=$(sed -n 's/^StartupWMClass=//p' "$eintrag")
    (cd "$HOME" && exec bash -c "exec $befehl") > "$ordner/programm.log" 2>&1 &
    programm_pid=$!
}
# Closes the message boxes (title "Glitzertupfjagen") that a step shows, until $1 appears; a
# picture of each is kept in build-paket/.
meldungen=0
rm -f build-paket/paket_test-meldung-*.png build-paket/paket_test-fehler.png
meldungen_schliessen_bis() {
    local frist=$(($(date +%s) + 20)) w
    while ! xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; do
        [ "$(date +%s)" -le "$frist" ] || abbrechen "\"$1\" did not appear"
        w=$(xdotool search --onlyvisible --name '^Glitzertupfjagen$' 2> /dev/null | head -n 1) || true
        if [ -n "$w" ]; then
            [[ "$(xprop -id "$w" _NET_WM_ICON)" == *"Icon (48 x 48)"* ]] || {
                echo "FEHLER: a message box carries no heart icon"
                fehler=1
            }
            # Kept for a failure's diagnosis: which message the program gave.
            meldungen=$((meldungen + 1))
            import -window "$w" "build-paket/paket_test-meldung-$meldungen.png" 2> /dev/null || true
            xdotool key Return
        fi
        sleep 0.3
    done
}
# One run from the settings screen on: the start key, then a key every 1.3 s until the save
# screen. The pauses between pictures are at least 1.5 s, so each picture gets a first press,
# a valid one unless it came within its first 110 ms (the tolerance); later presses of the same
# picture only count, with the key control off. Then "&Ja" saves it. The presses are Shift: every
# key is a reaction in the run, but Shift alone does nothing on the save screen, so a press that
# lands there as it appears cannot work its focused "&Ja" (a space did: the run saved, then the
# next presses went through the main menu and the settings screen into a second run).
trainieren() {
    xdotool key alt+w
    bildschirm '^  Training: Erika$'
    xdotool key space
    local frist=$(($(date +%s) + 150))
    until xdotool search --onlyvisible --name '^  Speichern \?$' > /dev/null 2>&1; do
        [ "$(date +%s)" -le "$frist" ] || abbrechen "the run did not end within 150 s"
        xdotool key shift
        sleep 1.3
    done
    bildschirm '^  Speichern \?$'
    xdotool key alt+j
    meldungen_schliessen_bis '^  Hauptmenü$'
}
# "&Beenden" in the main menu: the farewell screen, then the program ends by itself.
beenden() {
    bildschirm '^  Hauptmenü$'
    xdotool key alt+b
    local rc=0
    for _ in $(seq 300); do
        kill -0 "$programm_pid" 2> /dev/null || break
        sleep 0.1
    done
    wait "$programm_pid" || rc=$?
    programm_pid=""
    pruefen "program ended by itself with 0" test "$rc" -eq 0
}
# Every data file with its checksum.
abbild() { (cd "$HOME/.local/share/Glitzertupfjagen" && find . -type f -exec sha256sum {} + | sort); }
# A 16-bit little-endian number of a data file at a byte offset.
zahl() { od -A n -t d2 -j "$2" -N 2 "$1" | tr -d ' '; }

# --- Installing.
beginn=$(ms)
apt_get install "$deb1" > "$ordner/apt1.log" || abbrechen "apt could not install $deb1: $(cat "$ordner/apt1.log")"
installiert=1
echo "paket: installed with apt in $(($(ms) - beginn)) ms"
pruefen "installed version $version1" test "$(dpkg-query -W -f='${Version}' "$paket")" = "$version1"
pruefen "menu entry valid" desktop-file-validate "$eintrag"
pruefen "Exec names the installed program" grep -qx "Exec=/usr/bin/Glitzertupfjagen" "$eintrag"
pruefen "every library found" bash -c '! ldd /usr/bin/Glitzertupfjagen | grep -q "not found"'
pruefen "every library of the admin tool found" \
    bash -c '! ldd /usr/bin/Glitzertupfjagen-Datenbank | grep -q "not found"'
pruefen "admin tool's German help" \
    bash -c 'Glitzertupfjagen-Datenbank --help | grep -q "^Aufruf: Glitzertupfjagen-Datenbank"'
# The installed tool on the test command's throwaway PostgreSQL server (scripts/datenbankdienst.sh),
# reached through a libpq service as an administrator names it.
if [ -n "${GLITZER_PG_HOST:-}" ]; then
    dbname=glitzer_paket_$$
    "$GLITZER_PG_BIN/createdb" -h "$GLITZER_PG_HOST" -U "$GLITZER_PG_BENUTZER" "$dbname" ||
        abbrechen "could not make the database $dbname"
    printf '[paket]\nhost=%s\ndbname=%s\nuser=%s\n' "$GLITZER_PG_HOST" "$dbname" \
        "$GLITZER_PG_BENUTZER" > "$ordner/pg_service.conf"
    # werkzeug_meldet <text> <command...>: the installed tool runs it and says the text.
    werkzeug_meldet() {
        local text=$1
        shift
        PGSERVICEFILE="$ordner/pg_service.conf" Glitzertupfjagen-Datenbank --dienst paket "$@" \
            > "$ordner/werkzeug.txt" 2>&1 && grep -q "$text" "$ordner/werkzeug.txt" ||
            { cat "$ordner/werkzeug.txt"; return 1; }
    }
    pruefen "admin tool sets the database up" werkzeug_meldet "Schema-Version" einrichten
    pruefen "admin tool finds it sound" werkzeug_meldet "Keine Probleme gefunden" pruefen
    "$GLITZER_PG_BIN/dropdb" -h "$GLITZER_PG_HOST" -U "$GLITZER_PG_BENUTZER" --force "$dbname"
else
    echo "paket: no PostgreSQL server (scripts/test.sh starts one): the admin tool ran --help only"
fi

# --- A new person trains and saves a run.
starten
bildschirm '^  Glitzertupfjagen$'
xdotool key alt+w
bildschirm '^  Hauptmenü$'
xdotool type Erika
xdotool key Return
# "Es wurde eine neue Person mit der Kennung Erika angelegt."
meldungen_schliessen_bis '^  Ihre Optionen$'
bildschirm '^  Ihre Optionen$'
# From "&Weiter", which has the focus, three steps on to "Wieviele Reihen?": 2 rows of 7.
xdotool key Tab Tab Tab
xdotool type 2
xdotool key Tab
trainieren
beenden
pruefen "data folder made" test -d "$daten"
laeufe=$(zahl "$daten/Erika_Stats.dat" 0)
pruefen "one stored run ($laeufe)" test "$laeufe" -eq 1
gueltig=$(zahl "$daten/Erika_Stats.dat" 44)
pruefen "at least 4 valid reactions ($gueltig)" test "$gueltig" -ge 4
pruefen "two rows stored in the settings" test "$(zahl "$daten/Erika_Opt.dat" 2)" -eq 2
abbild > "$ordner/nach_lauf1"
cp "$daten/Erika_Stats.dat" "$ordner/lauf1.dat"

# --- The update keeps the data; the program goes on with them.
beginn=$(ms)
apt_get install "$deb2" > "$ordner/apt2.log" || abbrechen "apt could not update: $(cat "$ordner/apt2.log")"
echo "paket: updated with apt in $(($(ms) - beginn)) ms"
pruefen "updated to $version1+update1" \
    test "$(dpkg-query -W -f='${Version}' "$paket")" = "$version1+update1"
abbild > "$ordner/nach_update"
pruefen "update leaves the data byte for byte" cmp -s "$ordner/nach_lauf1" "$ordner/nach_update"
starten
bildschirm '^  Glitzertupfjagen$'
xdotool key alt+w
# Erika is chosen again; "&Weiter zum Training" has the focus.
bildschirm '^  Hauptmenü$'
xdotool key Return
bildschirm '^  Ihre Optionen$'
trainieren
beenden
laeufe=$(zahl "$daten/Erika_Stats.dat" 0)
pruefen "second run stored beside the first ($laeufe runs)" test "$laeufe" -eq 2
laenge1=$(stat -c %s "$ordner/lauf1.dat")
pruefen "first run kept byte for byte" \
    cmp -s <(tail -c +3 "$ordner/lauf1.dat") <(head -c "$laenge1" "$daten/Erika_Stats.dat" | tail -c +3)
pruefen "still two rows from the settings file" test "$(zahl "$daten/Erika_Opt.dat" 2)" -eq 2
abbild > "$ordner/nach_lauf2"

# --- Removing and purging leave every person file as it was.
apt_get remove "$paket" > "$ordner/apt3.log" || abbrechen "apt could not remove: $(cat "$ordner/apt3.log")"
pruefen "program removed" test ! -e /usr/bin/Glitzertupfjagen
pruefen "admin tool removed" test ! -e /usr/bin/Glitzertupfjagen-Datenbank
pruefen "pictures and sounds removed" test ! -e "/usr/share/$id"
abbild > "$ordner/nach_entfernen"
pruefen "removal leaves the data byte for byte" cmp -s "$ordner/nach_lauf2" "$ordner/nach_entfernen"
# A package without configuration files leaves nothing for a purge after its removal, and apt no
# longer knows a package that came from a file: dpkg purges what may be left.
als_root dpkg --purge "$paket" > "$ordner/apt4.log" || abbrechen "dpkg could not purge: $(cat "$ordner/apt4.log")"
installiert=0
pruefen "package purged" bash -c '! dpkg-query -W "$1" > /dev/null 2>&1' _ "$paket"
abbild > "$ordner/nach_purge"
pruefen "purging leaves the data byte for byte" cmp -s "$ordner/nach_lauf2" "$ordner/nach_purge"
pruefen "two runs still readable" test "$(zahl "$daten/Erika_Stats.dat" 0)" -eq 2

if [ "$fehler" -eq 0 ]; then
    echo "paket: 1 passed, 0 failed"
else
    ls -l "$daten" || true
    echo "paket: 0 passed, 1 failed"
fi
exit "$fehler"
