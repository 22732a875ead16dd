# shellcheck shell=bash
# Sourced by scripts/test.sh: a CUPS scheduler with the CUPS-PDF queues the printer tests print
# to, and afterwards the machine as it was.
#
#   druckdienst_einrichten   starts cupsd when none runs, adds the queues that are missing and
#                            exports GLITZER_CUPS_PDF_QUEUE (a CUPS-PDF queue), GLITZER_CUPS_PDF_AUSGABE
#                            (where its PDF files appear) and GLITZER_CUPS_ABWEISEND (a queue that
#                            refuses jobs)
#   druckdienst_aufraeumen   (on exit, also after a failure) removes the queues it added and stops
#                            the cupsd it started, unless another test run still uses them
#
# Test runs may overlap (two worktrees, a run by hand beside CI) and then share one scheduler and
# one pair of queues. Each run signs in to a folder under a lock; the last one to leave cleans up,
# and a run that died without leaving is noticed by its process id. Whatever a run set up is noted
# there too, so a later run cleans up after one that was killed. The CUPS-PDF configuration is not
# touched: its output folder (Out in /etc/cups/cups-pdf.conf, ${HOME}/PDF on Debian) is read, and
# the tests remove the files they made.
#
# The folder of the runs (/tmp/glitzer-druckdienst-<uid>, where every run of the user finds it) is
# private: made with mode 0700, and refused when it is a link, belongs to another user or holds a
# link, a special file or another user's file, since as root the clean-up acts on what it finds
# there.

druckdienst_warteschlange=Glitzer-PDF
druckdienst_abweisend=Glitzer-PDF-abweisend
druckdienst_zustand="${TMPDIR:-/tmp}/glitzer-druckdienst-$(id -u)"

_druckdienst_als_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

_druckdienst_ms() { echo $(($(date +%s%N) / 1000000)); }

# Waits up to $1 seconds until the command given after it succeeds.
_druckdienst_warten_bis() {
    local frist=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -lt "$frist" ] || return 1
        sleep 0.05
    done
}

_druckdienst_cupsd_laeuft() { LC_ALL=C lpstat -r 2>/dev/null | grep -qx "scheduler is running"; }

_druckdienst_nimmt_an() {
    LC_ALL=C lpstat -a "$druckdienst_warteschlange" 2>/dev/null |
        grep -q "^$druckdienst_warteschlange accepting requests"
}

_druckdienst_ist_cupsd() { [ "$(cat "/proc/$1/comm" 2>/dev/null)" = cupsd ]; }

# Gone, or a zombie nobody reaps (the cupsd started here belongs to no shell that waits for it).
_druckdienst_beendet() { ! _druckdienst_ist_cupsd "$1" || grep -q '^State:[[:space:]]*Z' "/proc/$1/status"; }

# The folder of the runs exists, is a folder of this user's own that nobody else may write, and
# holds nothing another user could have planted.
_druckdienst_zustand_pruefen() {
    local ordner="$druckdienst_zustand" rechte fremd
    # Another user may have made it first: what is there is checked either way.
    [ -e "$ordner" ] || [ -L "$ordner" ] || mkdir -m 700 "$ordner" 2> /dev/null || true
    if [ -L "$ordner" ] || [ ! -d "$ordner" ]; then
        echo "druckdienst: $ordner is a link or not a folder; refusing to use it" >&2
        return 1
    fi
    if [ "$(stat -c %u "$ordner")" != "$(id -u)" ]; then
        echo "druckdienst: $ordner belongs to another user; refusing to use it" >&2
        return 1
    fi
    rechte=$(stat -c %a "$ordner")
    if [ $((8#$rechte & 8#077)) -ne 0 ]; then
        # Left by an older version of this script: the user's own, so it is made private.
        echo "druckdienst: $ordner had mode $rechte; now 700"
        chmod 700 "$ordner" || return 1
    fi
    fremd=$(find "$ordner" -mindepth 1 \( ! -type f ! -type d \) -print -quit)
    if [ -z "$fremd" ]; then
        fremd=$(find "$ordner" -mindepth 1 ! -user "$(id -u)" -print -quit)
    fi
    if [ -n "$fremd" ]; then
        echo "druckdienst: $ordner holds $fremd (a link, a special file or another user's);" \
            "refusing to use it" >&2
        return 1
    fi
}

# Runs the command under the lock of all test runs of this user.
_druckdienst_gesperrt() {
    _druckdienst_zustand_pruefen || return 1
    mkdir -p "$druckdienst_zustand/laeufe"
    exec {_druckdienst_sperre}>>"$druckdienst_zustand/sperre"
    flock -x "$_druckdienst_sperre"
    local rc=0
    "$@" || rc=$?
    exec {_druckdienst_sperre}>&-
    return "$rc"
}

_druckdienst_verwaiste_entfernen() {
    local lauf
    for lauf in "$druckdienst_zustand"/laeufe/*; do
        [ -e "$lauf" ] || continue
        [ -d "/proc/$(basename "$lauf")" ] || rm -f "$lauf"
    done
    if [ -f "$druckdienst_zustand/cupsd" ] &&
        ! _druckdienst_ist_cupsd "$(cat "$druckdienst_zustand/cupsd")"; then
        rm -f "$druckdienst_zustand/cupsd"
    fi
}

# Where CUPS-PDF puts the files of this user's jobs. ${HOME} and ${USER} are CUPS-PDF's own
# placeholders, taken literally here.
# shellcheck disable=SC2016
_druckdienst_ausgabeordner() {
    local out benutzer heim
    out=$(sed -n 's/^[[:space:]]*Out[[:space:]]\+//p' /etc/cups/cups-pdf.conf 2>/dev/null |
        tail -n 1 | sed 's/[[:space:]]*$//')
    [ -n "$out" ] || out='/var/spool/cups-pdf/${USER}'
    benutzer=$(id -un)
    heim=$(getent passwd "$benutzer" | cut -d: -f6)
    out=${out//'${HOME}'/$heim}
    echo "${out//'${USER}'/$benutzer}"
}

_druckdienst_warteschlange_anlegen() {
    local name="$1" meldung
    LC_ALL=C lpstat -p "$name" > /dev/null 2>&1 && return 0
    # lpadmin warns that PPD drivers are deprecated; only a failure is worth showing.
    if ! meldung=$(_druckdienst_als_root lpadmin -p "$name" -E -v cups-pdf:/ \
        -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -o pdftops-renderer-default=pdftocairo \
        -o printer-is-shared=false 2>&1); then
        echo "$meldung" >&2
        return 1
    fi
    echo "$name" >> "$druckdienst_zustand/warteschlangen"
}

_druckdienst_einrichten_gesperrt() {
    _druckdienst_verwaiste_entfernen
    touch "$druckdienst_zustand/laeufe/$$" || return 1
    _druckdienst_angemeldet=1

    local beginn
    beginn=$(_druckdienst_ms)
    if ! _druckdienst_cupsd_laeuft; then
        # In the foreground, so that its process id is known; without the lock's descriptor, which
        # it would otherwise hold for as long as it runs.
        _druckdienst_als_root sh -c 'cupsd -f < /dev/null > /dev/null 2>&1 & echo $!' \
            {_druckdienst_sperre}>&- > "$druckdienst_zustand/cupsd" || return 1
        if ! _druckdienst_warten_bis 30 _druckdienst_cupsd_laeuft; then
            echo "druckdienst: cupsd did not start within 30 s (see /var/log/cups/error_log)" >&2
            return 1
        fi
        echo "druckdienst: cupsd started in $(($(_druckdienst_ms) - beginn)) ms"
    fi
    local ausgabe
    ausgabe=$(_druckdienst_ausgabeordner)
    if [ ! -e "$ausgabe" ] && [ ! -f "$druckdienst_zustand/ausgabe" ]; then
        echo "$ausgabe" > "$druckdienst_zustand/ausgabe"
    fi
    # Called behind ||, where set -e does not hold: every step says itself whether it failed.
    _druckdienst_warteschlange_anlegen "$druckdienst_warteschlange" || return 1
    _druckdienst_warteschlange_anlegen "$druckdienst_abweisend" || return 1
    # As they must be, even if someone changed them.
    _druckdienst_als_root cupsenable "$druckdienst_warteschlange" || return 1
    _druckdienst_als_root cupsaccept "$druckdienst_warteschlange" || return 1
    _druckdienst_als_root cupsreject -r "Glitzertupfjagen tests: refuses every job" \
        "$druckdienst_abweisend" || return 1
    if ! _druckdienst_warten_bis 30 _druckdienst_nimmt_an; then
        echo "druckdienst: $druckdienst_warteschlange does not accept jobs after 30 s" >&2
        return 1
    fi
    echo "druckdienst: CUPS ready in $(($(_druckdienst_ms) - beginn)) ms," \
        "PDF files of $druckdienst_warteschlange in $ausgabe"
    export GLITZER_CUPS_PDF_QUEUE="$druckdienst_warteschlange"
    export GLITZER_CUPS_PDF_AUSGABE="$ausgabe"
    export GLITZER_CUPS_ABWEISEND="$druckdienst_abweisend"
}

_druckdienst_aufraeumen_gesperrt() {
    rm -f "$druckdienst_zustand/laeufe/$$"
    _druckdienst_verwaiste_entfernen
    if [ -n "$(ls -A "$druckdienst_zustand/laeufe")" ]; then
        echo "druckdienst: another test run still prints; CUPS stays as it is"
        return 0
    fi
    local name pid
    if [ -f "$druckdienst_zustand/warteschlangen" ]; then
        while read -r name; do
            # Only the queues this script adds, whatever the file says.
            case "$name" in
                "$druckdienst_warteschlange" | "$druckdienst_abweisend")
                    _druckdienst_als_root lpadmin -x "$name" || true
                    ;;
                *) echo "druckdienst: not removing the unknown queue '$name'" >&2 ;;
            esac
        done < "$druckdienst_zustand/warteschlangen"
        rm -f "$druckdienst_zustand/warteschlangen"
    fi
    if [ -f "$druckdienst_zustand/cupsd" ]; then
        pid=$(cat "$druckdienst_zustand/cupsd")
        # A process id, and still the cupsd started here.
        case "$pid" in '' | *[!0-9]*) pid=0 ;; esac
        [ "$pid" -gt 0 ] && _druckdienst_ist_cupsd "$pid" && { _druckdienst_als_root kill "$pid" || true; }
        _druckdienst_warten_bis 30 _druckdienst_beendet "$pid" ||
            echo "druckdienst: cupsd ($pid) did not stop within 30 s" >&2
        rm -f "$druckdienst_zustand/cupsd"
    fi
    if [ -f "$druckdienst_zustand/ausgabe" ]; then
        # Only if the tests left it empty.
        rmdir "$(cat "$druckdienst_zustand/ausgabe")" 2> /dev/null || true
        rm -f "$druckdienst_zustand/ausgabe"
    fi
}

druckdienst_einrichten() {
    _druckdienst_gesperrt _druckdienst_einrichten_gesperrt
}

druckdienst_aufraeumen() {
    [ -n "${_druckdienst_angemeldet:-}" ] || return 0
    _druckdienst_gesperrt _druckdienst_aufraeumen_gesperrt
    _druckdienst_angemeldet=
}
