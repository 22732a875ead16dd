# shellcheck shell=bash
# Sourced by scripts/test.sh: a private PulseAudio server for the sound tests, and afterwards
# nothing of it left.
#
#   klangdienst_einrichten   uses the server named in GLITZER_PULSE_SERVER when it answers and
#                            has the test sink; otherwise starts a private one and exports its
#                            address there ("unix:/path/native")
#   klangdienst_aufraeumen   (on exit, also after a failure) stops the server it started and
#                            removes its folder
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

_klangdienst_antwortet() {
    pactl -s "$1" list short sinks 2>/dev/null | awk '{print $2}' | grep -qx "$klangdienst_senke"
}

klangdienst_einrichten() {
    if [ -n "${GLITZER_PULSE_SERVER:-}" ] && _klangdienst_antwortet "$GLITZER_PULSE_SERVER"; then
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
        -L "module-null-sink sink_name=$klangdienst_senke rate=22050 channels=1 format=s16le norewinds=1" \
        -L "module-native-protocol-unix socket=$ordner/native auth-anonymous=1" \
        < /dev/null > "$ordner/log" 2>&1 &
    _klangdienst_pid=$!
    local frist=$(($(date +%s) + 30))
    until _klangdienst_antwortet "unix:$ordner/native"; do
        if ! kill -0 "$_klangdienst_pid" 2>/dev/null || [ "$(date +%s)" -ge "$frist" ]; then
            echo "klangdienst: PulseAudio did not start; its log:" >&2
            cat "$ordner/log" >&2
            return 1
        fi
        sleep 0.05
    done
    pactl -s "unix:$ordner/native" set-default-sink "$klangdienst_senke" || return 1
    export GLITZER_PULSE_SERVER="unix:$ordner/native"
    echo "klangdienst: PulseAudio ready in $(($(date +%s%N) / 1000000 - beginn)) ms" \
        "at $GLITZER_PULSE_SERVER"
}

klangdienst_aufraeumen() {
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
