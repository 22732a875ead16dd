#!/usr/bin/env bash
# shellcheck shell=bash
# Sourced by scripts/test.sh: a private PulseAudio server and (on request) a private PipeWire with
# its PulseAudio service for the sound tests, and afterwards nothing of them left.
#
#   klangdienst_einrichten   uses the server named in GLITZER_PULSE_SERVER when it answers and
#                            has the test sink; otherwise starts a private one and exports its
#                            address there ("unix:/path/native")
#   klangdienst_pipewire_einrichten
#                            the same for PipeWire (Debian 12's desktop default), in
#                            GLITZER_PIPEWIRE_SERVER; what its sink plays comes out of the named
#                            pipe in GLITZER_PIPEWIRE_SENKE; the process ids of its daemons in
#                            GLITZER_PIPEWIRE_PIDS
#   klangdienst_aufraeumen   (on exit, also after a failure) stops the servers it started and
#                            removes their folders
#
# Run as a command it starts one of them for another command and stops it afterwards, e.g.
#   scripts/klangdienst.sh pipewire build/bench/klang_bench
#
# The private server has one sink, "nul", that plays nowhere; the tests record its monitor. The
# sink takes the program's sound format (22050 Hz, mono, 16 bit), so the server passes samples
# through unchanged and a recorded sound can be compared with its file sample for sample. It
# listens only on a Unix socket in a folder of its own (mode 700), never on the network, and is
# no user's desktop server: the tests neither play aloud nor disturb a running session. Every
# test run gets its own; runs side by side do not share one.
#
# As root, pulseaudio warns that it is not meant for root but runs: -n loads no default
# configuration (no hardware, no D-Bus modules, no autospawn of others), and HOME and
# XDG_RUNTIME_DIR point into the private folder, so nothing of root's is read or written.

klangdienst_senke=nul
klangdienst_rate=22050

# pactl with the home `heim` (empty: the user's own, for a server the user named): libpulse makes
# a cookie file in the home's config folder when it finds none, which in the user's home would be
# left behind by the tests.
_klangdienst_pactl() {
    local heim=$1
    shift
    if [ -z "$heim" ]; then
        pactl "$@"
    else
        env HOME="$heim" XDG_CONFIG_HOME="$heim/.config" pactl "$@"
    fi
}

# Whether the server `adresse` has the sink; `heim` as above.
_klangdienst_antwortet() {
    local adresse=$1 heim=$2
    _klangdienst_pactl "$heim" -s "$adresse" list short sinks 2>/dev/null | awk '{print $2}' |
        grep -qx "$klangdienst_senke"
}

klangdienst_einrichten() {
    if [ -n "${GLITZER_PULSE_SERVER:-}" ] && _klangdienst_antwortet "$GLITZER_PULSE_SERVER" ""; then
        echo "klangdienst: using the sound server at $GLITZER_PULSE_SERVER"
        return 0
    fi
    local beginn ordner
    beginn=$(($(date +%s%N) / 1000000))
    ordner=$(mktemp -d "${TMPDIR:-/tmp}/glitzer-klang.XXXXXX") || return 1
    chmod 700 "$ordner"
    mkdir -p "$ordner/heim" "$ordner/laufzeit"
    _klangdienst_ordner=$ordner
    # In the background of this shell, so that its process id is known; it ends with the shell even
    # when that is killed (pdeathsig).
    env HOME="$ordner/heim" XDG_RUNTIME_DIR="$ordner/laufzeit" \
        XDG_CONFIG_HOME="$ordner/heim/.config" PULSE_RUNTIME_PATH="$ordner/laufzeit" \
        setpriv --pdeathsig TERM pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        --use-pid-file=no --log-target=stderr \
        -L "module-null-sink sink_name=$klangdienst_senke rate=$klangdienst_rate channels=1 format=s16le norewinds=1" \
        -L "module-native-protocol-unix socket=$ordner/native auth-anonymous=1" \
        < /dev/null > "$ordner/log" 2>&1 &
    _klangdienst_pid=$!
    local frist=$(($(date +%s) + 30))
    until _klangdienst_antwortet "unix:$ordner/native" "$ordner/heim"; do
        if ! kill -0 "$_klangdienst_pid" 2>/dev/null || [ "$(date +%s)" -ge "$frist" ]; then
            echo "klangdienst: PulseAudio did not start; its log:" >&2
            cat "$ordner/log" >&2
            return 1
        fi
        sleep 0.05
    done
    _klangdienst_pactl "$ordner/heim" -s "unix:$ordner/native" set-default-sink \
        "$klangdienst_senke" || return 1
    export GLITZER_PULSE_SERVER="unix:$ordner/native"
    echo "klangdienst: PulseAudio ready in $(($(date +%s%N) / 1000000 - beginn)) ms" \
        "at $GLITZER_PULSE_SERVER"
}

# Copies the shipped configuration `quelle` to `ziel` with module-rt's arguments set to what RTKit
# grants on a desktop (see klangdienst_pipewire_einrichten).
_klangdienst_desktopvorrang() {
    local quelle=$1 ziel=$2
    sed -E -e 's/^([[:space:]]*)#?rt\.prio[[:space:]]*=.*/\1rt.prio = 20/' \
        -e 's/^([[:space:]]*)#?rt\.time\.(soft|hard)[[:space:]]*=.*/\1rt.time.\2 = 200000/' \
        "$quelle" > "$ziel" || return 1
    if [ "$(grep -cE '^[[:space:]]*rt\.(prio = 20|time\.(soft|hard) = 200000)$' "$ziel")" -ne 3 ]; then
        echo "klangdienst: $quelle has no module-rt arguments to set" >&2
        return 1
    fi
}

# Says why PipeWire's start is given up, with the daemons' log.
_klangdienst_pw_aufgeben() {
    echo "klangdienst: $1; its log:" >&2
    cat "$2/log" >&2
}

# One more short wait in a start-up loop, unless the deadline (seconds since the epoch) passed.
_klangdienst_pw_weiter_warten() {
    if [ "$(date +%s)" -ge "$1" ]; then
        _klangdienst_pw_aufgeben "$2" "$3"
        return 1
    fi
    sleep 0.05
}

# PipeWire needs three daemons: pipewire (the graph; its clock at the sounds' rate, so that the
# sink passes samples through unchanged), wireplumber (links streams to sinks) and
# pipewire-pulse (the PulseAudio protocol the player speaks).
#
# The sink "nul" is not a null sink whose monitor a client records, as on PulseAudio: PipeWire
# runs every client's part of the graph in that client's process, once per step of a few
# milliseconds, and a client that misses its step loses that step's samples. A recording client
# did so on a busy computer, so that whole sounds arrived with holes in the recording. Here the
# sink itself lies in the pipewire daemon, like a sound card's: a pipe sink that writes what it
# plays, in the sounds' format, to a named pipe in the private folder, which the tests and the
# benchmark read (tests/support/Klangmitschnitt.h).
#
# WirePlumber wants a D-Bus session, so the daemons run under a private one (dbus-run-session).
# They run in a session of their own (setsid), so that stopping takes them all; the daemons end
# when their parent ends (pdeathsig), so that a killed test run leaves none of them behind (only
# the idle D-Bus daemon, which dbus-run-session starts itself). As root, PipeWire runs like for a
# user.
klangdienst_pipewire_einrichten() {
    if [ -n "${GLITZER_PIPEWIRE_SERVER:-}" ] && [ -p "${GLITZER_PIPEWIRE_SENKE:-}" ] &&
        _klangdienst_antwortet "$GLITZER_PIPEWIRE_SERVER" ""; then
        echo "klangdienst: using the PipeWire server at $GLITZER_PIPEWIRE_SERVER"
        return 0
    fi
    local programm
    for programm in pipewire wireplumber pipewire-pulse dbus-run-session setsid; do
        if ! command -v "$programm" > /dev/null; then
            echo "klangdienst: $programm is missing (scripts/setup.sh installs it)" >&2
            return 1
        fi
    done
    local beginn ordner
    beginn=$(($(date +%s%N) / 1000000))
    ordner=$(mktemp -d "${TMPDIR:-/tmp}/glitzer-pipewire.XXXXXX") || return 1
    chmod 700 "$ordner"
    mkdir -p "$ordner/heim/.config/pipewire/pipewire.conf.d" "$ordner/laufzeit"
    _klangdienst_pw_ordner=$ordner
    echo "context.properties = { default.clock.rate = $klangdienst_rate }" \
        > "$ordner/heim/.config/pipewire/pipewire.conf.d/rate.conf"
    cat > "$ordner/heim/.config/pipewire/pipewire.conf.d/senke.conf" << ENDE
context.modules = [
    { name = libpipewire-module-pipe-tunnel
      args = {
          tunnel.mode = sink
          pipe.filename = "$ordner/senke"
          audio.format = S16LE
          audio.rate = $klangdienst_rate
          audio.channels = 1
          audio.position = [ MONO ]
          stream.props = { node.name = $klangdienst_senke node.description = "Glitzertupfjagen-Test" }
      }
    }
]
ENDE
    # Scheduling as on a Debian 12 desktop. There the daemons' module-rt cannot set real-time
    # priority itself (desktop users are not in the group `pipewire` that
    # /etc/security/limits.d/95-pipewire.conf grants rtprio 95) and asks RTKit, which the package
    # recommends: RTKit clamps to its limits (max. real-time priority 20, nice down to -15,
    # RLIMIT_RTTIME 200 ms), so the data threads run at real-time priority 20 and the main
    # threads at nice -11. As root module-rt would take its default 88 directly; the copies of the
    # shipped configurations here ask for what RTKit grants, no more.
    _klangdienst_desktopvorrang /usr/share/pipewire/pipewire.conf \
        "$ordner/heim/.config/pipewire/pipewire.conf" || return 1
    _klangdienst_desktopvorrang /usr/share/pipewire/pipewire-pulse.conf \
        "$ordner/heim/.config/pipewire/pipewire-pulse.conf" || return 1
    mkdir -p "$ordner/heim/.config/wireplumber"
    _klangdienst_desktopvorrang /usr/share/wireplumber/wireplumber.conf \
        "$ordner/heim/.config/wireplumber/wireplumber.conf" || return 1
    # The daemons write their process ids, for the benchmark's CPU figures.
    # shellcheck disable=SC2016
    local daemonen='
        setpriv --pdeathsig TERM pipewire &
        echo $! > "$ORDNER/pipewire.pid"
        for i in $(seq 500); do
            [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
            sleep 0.02
        done
        for d in wireplumber pipewire-pulse; do
            setpriv --pdeathsig TERM "$d" &
            echo $! > "$ORDNER/$d.pid"
        done
        wait'
    env -u DBUS_SESSION_BUS_ADDRESS -u PULSE_SERVER -u PULSE_RUNTIME_PATH -u PIPEWIRE_REMOTE \
        ORDNER="$ordner" \
        HOME="$ordner/heim" XDG_RUNTIME_DIR="$ordner/laufzeit" \
        XDG_CONFIG_HOME="$ordner/heim/.config" XDG_STATE_HOME="$ordner/heim/.local/state" \
        setsid --wait setpriv --pdeathsig TERM \
        dbus-run-session -- setpriv --pdeathsig TERM bash -c "$daemonen" \
        < /dev/null > "$ordner/log" 2>&1 &
    _klangdienst_pw_pid=$!
    # Without job control setsid makes this process the session's leader.
    _klangdienst_pw_sitzung=$_klangdienst_pw_pid
    local adresse="unix:$ordner/laufzeit/pulse/native"
    local frist=$(($(date +%s) + 30))
    until _klangdienst_pactl "$ordner/heim" -s "$adresse" info > /dev/null 2>&1; do
        if ! kill -0 "$_klangdienst_pw_pid" 2>/dev/null; then
            _klangdienst_pw_aufgeben "PipeWire did not start" "$ordner"
            return 1
        fi
        _klangdienst_pw_weiter_warten "$frist" "PipeWire did not start" "$ordner" || return 1
    done
    until _klangdienst_antwortet "$adresse" "$ordner/heim" && [ -p "$ordner/senke" ]; do
        _klangdienst_pw_weiter_warten "$frist" "PipeWire's pipe sink did not come" "$ordner" ||
            return 1
    done
    # Right after the sink is listed pipewire-pulse may still answer "Not supported" (1 start in
    # 10): WirePlumber has not yet made the metadata that holds the default sink.
    until _klangdienst_pactl "$ordner/heim" -s "$adresse" set-default-sink "$klangdienst_senke" \
        2> /dev/null &&
        [ "$(_klangdienst_pactl "$ordner/heim" -s "$adresse" get-default-sink 2> /dev/null)" = \
            "$klangdienst_senke" ]; do
        _klangdienst_pw_weiter_warten "$frist" "PipeWire's default sink could not be set" \
            "$ordner" || return 1
    done
    export GLITZER_PIPEWIRE_SERVER="$adresse"
    export GLITZER_PIPEWIRE_SENKE="$ordner/senke"
    # Their session, for stopping them (setsid may have run them in a child of its own).
    _klangdienst_pw_sitzung=$(ps -o sid= -p "$(cat "$ordner/pipewire.pid")" | tr -d ' ')
    GLITZER_PIPEWIRE_PIDS=$(cat "$ordner"/*.pid | tr '\n' ' ')
    export GLITZER_PIPEWIRE_PIDS
    local name
    name=$(_klangdienst_pactl "$ordner/heim" -s "$adresse" info | sed -n 's/^Server Name: //p')
    echo "klangdienst: PipeWire ready in $(($(date +%s%N) / 1000000 - beginn)) ms" \
        "at $GLITZER_PIPEWIRE_SERVER ($name)"
}

# Stops the process `pid` and the process group `gruppe` (empty: none): politely, then after
# 10 s for good.
_klangdienst_stoppen() {
    local pid=$1 gruppe=$2
    [ -z "$gruppe" ] || kill -TERM -- "-$gruppe" 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
    local frist=$(($(date +%s) + 10))
    while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$frist" ]; do
        sleep 0.05
    done
    [ -z "$gruppe" ] || kill -9 -- "-$gruppe" 2>/dev/null || true
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

klangdienst_aufraeumen() {
    if [ -n "${_klangdienst_pw_pid:-}" ]; then
        _klangdienst_stoppen "$_klangdienst_pw_pid" "${_klangdienst_pw_sitzung:-}"
        _klangdienst_pw_pid=
        _klangdienst_pw_sitzung=
    fi
    if [ -n "${_klangdienst_pw_ordner:-}" ]; then
        rm -rf "$_klangdienst_pw_ordner"
        _klangdienst_pw_ordner=
    fi
    if [ -n "${_klangdienst_pid:-}" ]; then
        kill "$_klangdienst_pid" 2>/dev/null || true
        local frist=$(($(date +%s) + 10))
        while kill -0 "$_klangdienst_pid" 2>/dev/null && [ "$(date +%s)" -lt "$frist" ]; do
            sleep 0.05
        done
        kill -9 "$_klangdienst_pid" 2>/dev/null || true
        wait "$_klangdienst_pid" 2>/dev/null || true
        _klangdienst_pid=
    fi
    if [ -n "${_klangdienst_ordner:-}" ]; then
        rm -rf "$_klangdienst_ordner"
        _klangdienst_ordner=
    fi
}

# As a command: scripts/klangdienst.sh pulseaudio|pipewire COMMAND [ARGUMENTS...]
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    art=${1:-}
    shift || true
    if [ $# -eq 0 ] || { [ "$art" != pulseaudio ] && [ "$art" != pipewire ]; }; then
        echo "usage: $0 pulseaudio|pipewire COMMAND [ARGUMENTS...]" >&2
        exit 2
    fi
    trap klangdienst_aufraeumen EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    if [ "$art" = pipewire ]; then
        klangdienst_pipewire_einrichten
    else
        klangdienst_einrichten
    fi
    status=0
    "$@" || status=$?
    exit "$status"
fi
