# shellcheck shell=bash
# Sourced by scripts/test.sh: a throwaway PostgreSQL 15 server for the database tests, and
# afterwards nothing of it left.
#
#   datenbankdienst_einrichten [dauerhaft]
#                                makes a cluster in a temporary folder (initdb), starts its server
#                                listening only on a Unix socket in that folder (no TCP port) and
#                                exports GLITZER_PG_HOST (the socket folder, libpq's host=) and
#                                GLITZER_PG_BENUTZER (a superuser the tests log in as, trust).
#                                The tests' server does not sync its files (fsync=off): nothing
#                                they check depends on surviving a power cut, and syncing would
#                                only slow a shared machine. "dauerhaft" (for the benchmark) keeps
#                                PostgreSQL's defaults, those of every real server: fsync,
#                                synchronous_commit and full_page_writes on, WAL synced with
#                                fdatasync; the folder then must lie on a disk (TMPDIR), not tmpfs.
#   datenbankdienst_aufraeumen   (on exit, also after a failure) stops the server, and any server
#                                a test made for itself in the folder, and removes the folder
#
# PostgreSQL refuses to run as root. As root the server runs as the unprivileged system user
# "postgres" (made by Debian's postgresql-common; "nobody" where it is missing) on a folder owned
# by that user; otherwise as the user running the tests. The server is a child of this shell and
# gets the parent-death signal, so it ends also when the test run is killed. Every test run gets
# its own server; the tests make a database of their own in it.

datenbankdienst_benutzer=glitzer

_datenbankdienst_bin() {
    local ordner
    for ordner in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
        [ -x "$ordner/postgres" ] && { echo "$ordner"; return 0; }
    done
    echo "datenbankdienst: no PostgreSQL server installed (postgresql-15)" >&2
    return 1
}

# The command prefix that runs a command as the server's user (empty: as this user). A plain
# array, not a function: a function run in the background would be a subshell between this shell
# and the server, and the server's parent-death signal would wait for that subshell.
_datenbankdienst_als=()

_datenbankdienst_antwortet() {
    "$_datenbankdienst_bin/pg_isready" -q -h "$_datenbankdienst_ordner" \
        -U "$datenbankdienst_benutzer" -d postgres 2>/dev/null
}

datenbankdienst_einrichten() {
    local beginn bin ordner
    local sync=(-c fsync=off)
    if [ "${1:-}" = dauerhaft ]; then sync=(); fi
    beginn=$(($(date +%s%N) / 1000000))
    bin=$(_datenbankdienst_bin) || return 1
    _datenbankdienst_bin=$bin
    ordner=$(mktemp -d "${TMPDIR:-/tmp}/glitzer-pg.XXXXXX") || return 1
    _datenbankdienst_ordner=$ordner
    _datenbankdienst_konto=
    _datenbankdienst_als=()
    if [ "$(id -u)" -eq 0 ]; then
        local konto=postgres
        getent passwd "$konto" > /dev/null || konto=nobody
        _datenbankdienst_konto=$(id -u "$konto")
        _datenbankdienst_gruppe=$(id -g "$konto")
        _datenbankdienst_als=(setpriv --reuid="$_datenbankdienst_konto"
            --regid="$_datenbankdienst_gruppe" --clear-groups --reset-env -- env PATH="$PATH")
        chown "$_datenbankdienst_konto:$_datenbankdienst_gruppe" "$ordner"
        # The tests (root) reach the socket; others on the machine may pass the folder, but the
        # server admits only the test user over a socket it owns (mode 0700 below).
        chmod 711 "$ordner"
    else
        chmod 700 "$ordner"
    fi
    if ! "${_datenbankdienst_als[@]}" "$bin/initdb" -D "$ordner/daten" -U "$datenbankdienst_benutzer" \
        --auth=trust -E UTF8 --locale=C.UTF-8 --no-sync > "$ordner/initdb.log" 2>&1; then
        echo "datenbankdienst: initdb failed:" >&2
        cat "$ordner/initdb.log" >&2
        return 1
    fi
    # Only a Unix socket, in the folder; no TCP port at all.
    "${_datenbankdienst_als[@]}" setpriv --pdeathsig INT "$bin/postgres" -D "$ordner/daten" \
        -k "$ordner" -c listen_addresses= -c unix_socket_permissions=0700 "${sync[@]}" \
        -c max_connections=60 < /dev/null > "$ordner/log" 2>&1 &
    _datenbankdienst_pid=$!
    local frist=$(($(date +%s) + 60))
    until _datenbankdienst_antwortet; do
        if ! kill -0 "$_datenbankdienst_pid" 2>/dev/null || [ "$(date +%s)" -ge "$frist" ]; then
            echo "datenbankdienst: PostgreSQL did not start; its log:" >&2
            cat "$ordner/log" >&2
            return 1
        fi
        sleep 0.05
    done
    export GLITZER_PG_HOST="$ordner"
    export GLITZER_PG_BENUTZER="$datenbankdienst_benutzer"
    export GLITZER_PG_BIN="$bin"
    echo "datenbankdienst: PostgreSQL ready in $(($(date +%s%N) / 1000000 - beginn)) ms" \
        "at $GLITZER_PG_HOST"
}

datenbankdienst_aufraeumen() {
    # Servers that tests made for themselves in the folder (tests/datenbank/Eigenserver.h) end
    # with their test; one left by a test killed outright is stopped here, by the process number
    # its data folder names, and only when that process is still a server of that folder.
    local kennung pid frist
    local uebrig=()
    for kennung in "${_datenbankdienst_ordner:-/nicht/da}"/*/daten/postmaster.pid; do
        [ -f "$kennung" ] || continue
        pid=$(head -n 1 "$kennung")
        if [ -n "$pid" ] && tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null |
            grep -qF -- "${kennung%/postmaster.pid}"; then
            kill -INT "$pid" 2>/dev/null || true
            uebrig+=("$pid")
        fi
    done
    frist=$(($(date +%s) + 20))
    for pid in "${uebrig[@]}"; do
        while kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$frist" ]; do
            sleep 0.05
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    if [ -n "${_datenbankdienst_pid:-}" ]; then
        # SIGINT: the server's fast shutdown (disconnects the clients, no waiting for them).
        kill -INT "$_datenbankdienst_pid" 2>/dev/null || true
        local frist=$(($(date +%s) + 20))
        while kill -0 "$_datenbankdienst_pid" 2>/dev/null && [ "$(date +%s)" -lt "$frist" ]; do
            sleep 0.05
        done
        kill -9 "$_datenbankdienst_pid" 2>/dev/null || true
        wait "$_datenbankdienst_pid" 2>/dev/null || true
        _datenbankdienst_pid=
    fi
    if [ -n "${_datenbankdienst_ordner:-}" ]; then
        rm -rf "$_datenbankdienst_ordner"
        _datenbankdienst_ordner=
    fi
    unset GLITZER_PG_HOST GLITZER_PG_BENUTZER GLITZER_PG_BIN
}
