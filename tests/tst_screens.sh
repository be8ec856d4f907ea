#!/bin/sh
# The program's two windows on a virtual desktop of 2400 x 1500 pixels with a
# window manager (Xvfb with openbox), at the scales 2 and 3: each opens with
# its frame inside the screen and centred; where its designed size fits, at
# exactly that size, else smaller. "?" is clicked as a user does (XTest).
# With QUELMAR_SCREENSHOTS set to a folder, a picture of the screen of each
# scale goes there.  Usage: tst_screens.sh PROGRAM
set -eu
program=$1
work=$(mktemp -d)
xvfb=""
wm=""
app=""
cleanup() {
    for p in $app $wm $xvfb; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
# A test run that is stopped still ends the programs it started.
trap 'exit 1' HUP INT TERM

Xvfb -displayfd 3 -screen 0 2400x1500x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
i=0
while [ ! -s "$work/display" ]; do
    i=$((i + 1))
    [ "$i" -le 100 ] || { echo "Xvfb did not start:" && cat "$work/xvfb.log"; exit 1; }
    sleep 0.1
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY
openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
wm=$!
i=0
while [ ! -e "$work/wm-ready" ]; do
    i=$((i + 1))
    [ "$i" -le 100 ] || { echo "openbox did not start:" && cat "$work/openbox.log"; exit 1; }
    sleep 0.1
done

status=0
fail() {
    echo "FAIL: $*"
    status=1
}

# The window with that title, once it is shown and framed.
window() {
    i=0
    while :; do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ] && xprop -id "$id" _NET_FRAME_EXTENTS | grep -q '='; then
            echo "$id"
            return
        fi
        i=$((i + 1))
        [ "$i" -le 150 ] || { echo "no window $1" >&2; return 1; }
        sleep 0.2
    done
}

# "x y width height" of the client area, and of the frame round it, as the X
# server has them, once the window has stopped moving.
client() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                             /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
settled() {
    last=""
    now=$(client "$1")
    while [ "$now" != "$last" ]; do
        sleep 0.5
        last=$now
        now=$(client "$1")
    done
    echo "$now"
}
frame() {
    # _NET_FRAME_EXTENTS: left, right, top, bottom
    set -- "$1" $(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    set -- $(client "$1") "$2" "$3" "$4" "$5"
    echo $(($1 - $5)) $(($2 - $7)) $(($3 + $5 + $6)) $(($4 + $7 + $8))
}

# check NAME ID SCALE DESIGNED_WIDTH DESIGNED_HEIGHT fits|smaller
check() {
    name=$1 id=$2 scale=$3 width=$(($4 * $3)) height=$(($5 * $3)) expect=$6
    set -- $(settled "$id")
    cx=$1 cy=$2 cw=$3 ch=$4
    set -- $(frame "$id")
    echo "scale $scale, $name: client ${cw}x$ch, frame ${3}x$4 at $1,$2"
    if [ "$1" -lt 0 ] || [ "$2" -lt 0 ] || [ $(($1 + $3)) -gt 2400 ] || [ $(($2 + $4)) -gt 1500 ]; then
        fail "scale $scale: the $name window's frame reaches beyond the screen"
    fi
    # Centred: the frame, or the client area of a window that fits and opened
    # before any frame was known, to what a pixel of the scale and the
    # frame's rounding allow. A smaller window that opened before Qt knew its
    # frame allowed for the style's title bar: up to its height lower.
    dx=$(($1 * 2 + $3 - 2400)) dy=$(($2 * 2 + $4 - 1500))
    cx=$((cx * 2 + cw - 2400)) cy=$((cy * 2 + ch - 1500))
    near=$((2 * scale + 2))
    lower=$near
    [ "$expect" = fits ] || lower=$((24 * scale))
    if { [ "${dx#-}" -gt "$near" ] || [ "$dy" -lt "-$near" ] || [ "$dy" -gt "$lower" ]; } \
        && { [ "${cx#-}" -gt "$near" ] || [ "${cy#-}" -gt "$near" ]; }; then
        fail "scale $scale: the $name window is not centred (twice off by $dx, $dy)"
    fi
    if [ "$expect" = fits ] && { [ "$cw" -ne "$width" ] || [ "$ch" -ne "$height" ]; }; then
        fail "scale $scale: the $name window is ${cw}x$ch, not its designed ${width}x$height"
    fi
    if [ "$expect" = smaller ] && [ "$cw" -ge "$width" ] && [ "$ch" -ge "$height" ]; then
        fail "scale $scale: the $name window is not smaller than designed: ${cw}x$ch"
    fi
}

# run SCALE MAIN HELP: what each window is expected to do at that scale.
run() {
    scale=$1
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale "$program" >"$work/program.log" 2>&1 &
    app=$!
    main=$(window "^Quelmar Basic - ") || { cat "$work/program.log"; exit 1; }
    check main "$main" "$scale" 815 600 "$2"
    # "?" stands at 562, 34 in the designed client area, in view as it opens.
    xdotool mousemove --window "$main" $((562 * scale)) $((34 * scale)) click 1
    help=$(window "^Quelmar Help$") || { cat "$work/program.log"; exit 1; }
    check help "$help" "$scale" 640 760 "$3"
    if [ -n "${QUELMAR_SCREENSHOTS:-}" ] && command -v import >/dev/null; then
        import -window root "$QUELMAR_SCREENSHOTS/screens-scale$scale.png"
    fi
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
}

run 2 fits smaller
run 3 smaller smaller
exit "$status"
