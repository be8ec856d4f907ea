#!/bin/sh
# Runs a test program on a virtual X desktop: Xvfb with the openbox window
# manager, which activates windows as a desktop does, and the xcb platform,
# with the desktop's own key bindings. The program may drive itself with real
# input through xdotool.  Usage: x11-session.sh PROGRAM [ARGUMENTS]
set -eu
work=$(mktemp -d)
xvfb=""
wm=""
cleanup() {
    [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
i=0
while [ ! -s "$work/display" ]; do
    i=$((i + 1))
    if [ "$i" -gt 100 ]; then
        echo "Xvfb did not start:" && cat "$work/xvfb.log"
        exit 1
    fi
    sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY

openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
wm=$!
i=0
while [ ! -e "$work/wm-ready" ]; do
    i=$((i + 1))
    if [ "$i" -gt 100 ]; then
        echo "openbox did not start:" && cat "$work/openbox.log"
        exit 1
    fi
    sleep 0.1
done

QT_QPA_PLATFORM=xcb "$@"
