#!/bin/sh
# The program on a virtual desktop (Xvfb with a window manager) with a D-Bus
# session and the accessibility bus, driven by a script that reads it through
# the bus: tst_atspi.py as a screen reader drives it, or another one of this
# folder.  Usage: tst_atspi.sh PROGRAM [SCRIPT]
set -eu
program=$1
here=$(cd "$(dirname "$0")" && pwd)
script="$here/${2:-tst_atspi.py}"
work=$(mktemp -d)
xvfb=""
cleanup() {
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
# The program's settings, recovery copies and the file dialogs' folders: none
# of the user's.
HOME="$work/home"
XDG_CONFIG_HOME="$HOME/.config"
XDG_DATA_HOME="$HOME/.local/share"
mkdir -p "$HOME/Documents"
export HOME XDG_CONFIG_HOME XDG_DATA_HOME

# The session bus starts the accessibility bus and its registry on demand.
# Qt's bridge is switched on as it is for a screen reader's user.
status=0
dbus-run-session -- sh -c '
    # The window manager activates the new window as a desktop does; the
    # program starts once the window manager runs.
    openbox --sm-disable --startup "touch $2/wm-ready" >"$2/openbox.log" 2>&1 &
    wm=$!
    export WINDOW_MANAGER_PID=$wm
    i=0
    while [ ! -e "$2/wm-ready" ]; do
        i=$((i + 1))
        if [ "$i" -gt 100 ]; then
            echo "openbox did not start:" && cat "$2/openbox.log"
            exit 1
        fi
        sleep 0.1
    done
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" >"$2/program.log" 2>&1 &
    app=$!
    status=0
    /usr/bin/python3 "$3" 2>&1 || status=$?
    kill "$app" "$wm" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    exit "$status"
' sh "$program" "$work" "$script" 2>"$work/dbus.log" || status=$?
if [ "$status" -ne 0 ]; then
    echo "--- program output"
    cat "$work/program.log"
fi
exit "$status"
