#!/usr/bin/env bash
# Runs the kiosk window tests on an X server of their own, so that a window manager started for
# them disturbs no other test:
#   kiosk.sh ohne|openbox|zwei-monitore|192dpi|WxH|WxH@192 TESTPROGRAM [test arguments]
# ohne: no window manager; openbox: openbox runs; zwei-monitore: two monitors (two X screens; the
# program starts on the second, its primary one), no window manager; 192dpi: Xft.dpi 192 on a
# screen of twice the pixels, no window manager; WxH: a screen of W x H pixels, at Xft.dpi 192
# with @192, no window manager. The server and openbox are stopped when the tests end.
set -euo pipefail
art=$1
programm=$2
shift 2
case "$art" in
    ohne | openbox) schirme=(-screen 0 1024x768x24) ;;
    192dpi) schirme=(-screen 0 2048x1536x24) ;;
    zwei-monitore) schirme=(-screen 0 1024x768x24 -screen 1 800x600x24) ;;
    [0-9]*x[0-9]* | [0-9]*x[0-9]*@192) schirme=(-screen 0 "${art%@192}x24") ;;
    *)
        echo "kiosk.sh: unknown kind $art" >&2
        exit 2
        ;;
esac

ordner=$(mktemp -d)
server=""
fm=""
aufraeumen() {
    [ -n "$fm" ] && kill "$fm" 2>/dev/null && wait "$fm" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$ordner"
}
trap aufraeumen EXIT
# openbox and the program keep their files in a home of this run's own, removed with it.
export HOME="$ordner/heim" XDG_CONFIG_HOME="$ordner/heim/.config"
export XDG_DATA_HOME="$ordner/heim/.local/share" XDG_CACHE_HOME="$ordner/heim/.cache"
export XDG_RUNTIME_DIR="$ordner/laufzeit"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"

# The server picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -noreset -nolisten tcp "${schirme[@]}" 3>"$ordner/anzeige" 2>"$ordner/server.log" &
server=$!
for _ in $(seq 100); do
    [ -s "$ordner/anzeige" ] && break
    sleep 0.1
done
if [ ! -s "$ordner/anzeige" ]; then
    echo "kiosk.sh: Xvfb did not start" >&2
    cat "$ordner/server.log" >&2
    exit 1
fi
export DISPLAY=":$(tr -d '\n' <"$ordner/anzeige")"
# The second monitor, 800 x 600, is the primary one: not the first that comes to hand.
[ "$art" = zwei-monitore ] && DISPLAY="$DISPLAY.1"
# Kept because the server was started with -noreset.
case "$art" in
    192dpi | *@192) echo "Xft.dpi: 192" | xrdb -merge ;;
esac

if [ "$art" = openbox ]; then
    command -v openbox >/dev/null || {
        echo "kiosk.sh: openbox is missing (scripts/setup.sh installs it)" >&2
        exit 1
    }
    openbox --sm-disable >"$ordner/openbox.log" 2>&1 &
    fm=$!
    # Ready once it announces itself on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
fi

GLITZER_KIOSK="$art" QT_QPA_PLATFORM=xcb "$programm" "$@"
