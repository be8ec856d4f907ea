#!/usr/bin/python3
"""Where the keyboard focus is after every dialog and box and after the
Scenarios window, on a desktop with a window manager, with the user's real
keys and clicks (XTest through xdotool).

Run by tst_atspi.sh with the program started in the same D-Bus session; the
focus is read from the accessibility bus, the keyboard's window from the X
server. Each case runs REPEATS times in a row, so that a race between the box
closing and the window manager handing the activation back shows; in every
fourth trial closed by a key the window manager is held back for a moment, as
on a busy desktop, longer than Qt waits for it. Every wait is for a condition,
with a time limit."""
import ctypes
import os
import signal
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

REPEATS = 20
HELD_BACK = 0.25  # seconds; Qt takes the activation as lost after 0.1
START = "Project start"
WINDOW_MANAGER = int(os.environ["WINDOW_MANAGER_PID"])


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def poll(condition, timeout):
    end = time.monotonic() + timeout
    while True:
        found = condition()
        if found or time.monotonic() > end:
            return found
        time.sleep(0.01)


def wait_for(what, condition, timeout=10.0):
    found = poll(condition, timeout)
    if not found:
        fail("timed out waiting for " + what)
    return found


def xdotool(*args):
    return subprocess.run(["xdotool"] + [str(a) for a in args], check=True, capture_output=True,
                          text=True).stdout.strip()


def keys(*names):
    xdotool("key", "--delay", "0", *names)


def type_text(text):
    xdotool("type", "--delay", "0", text)


def click_at(x, y):
    xdotool("mousemove", x, y, "click", "1")


xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int)]
display = xlib.XOpenDisplay(None)


def x_focus():
    """The window that has the keyboard on the X server, or None: Qt may call
    a window active a moment before the window manager gives it the keyboard."""
    window, revert = ctypes.c_ulong(), ctypes.c_int()
    xlib.XGetInputFocus(display, ctypes.byref(window), ctypes.byref(revert))
    return window.value if window.value > 1 else None  # none, or the window under the pointer


def walk(node):
    yield node
    if node.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_COMBO_BOX):
        return  # not into a file dialog's views
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, name, role=None, focusable=False):
    for node in walk(root):
        if node.name == name and (role is None or node.getRole() == role) \
                and (not focusable or has(node, pyatspi.STATE_FOCUSABLE)):
            return node
    fail("no %s named %r" % (role, name))


def has(node, state):
    try:
        return node.getState().contains(state)
    except GLib.GError:  # a box that closed meanwhile
        return False


def centre(node, dx=None, dy=None):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + (box.width // 2 if dx is None else dx), box.y + (box.height // 2 if dy is None else dy)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "QuelmarBasic":
            return app
    return None


app = wait_for("the program on the accessibility bus", program, timeout=30.0)
window = wait_for("the main window", lambda: next(iter(app), None))
wait_for("the main window to be active", lambda: has(window, pyatspi.STATE_ACTIVE))
main_window = wait_for("the keyboard in the main window", x_focus)
controls = {name: find(window, name, focusable=True) for name in (
    START, "Project end", "Scope slider", "Resources slider", "Resources low (FTE)", "Resources high (FTE)", "Help")}
# A label at the window's left edge, which the help window leaves uncovered.
start_label = find(window, START, pyatspi.ROLE_LABEL)


def ours(x_window):
    """Whether the X window is one of the program's."""
    found = subprocess.run(["xdotool", "getwindowpid", str(x_window)], capture_output=True, text=True)
    return found.returncode == 0 and found.stdout.strip() == str(app.get_process_id())


def focused():
    """The named control that holds the focus, if any."""
    return next((name for name, node in controls.items() if has(node, pyatspi.STATE_FOCUSED)), None)


def focus_on(name):
    return has(controls[name], pyatspi.STATE_FOCUSED)


def put_focus(name):
    if not focus_on(name):
        controls[name].queryComponent().grabFocus()
        wait_for("the focus in " + name, lambda: focus_on(name))


def elsewhere():
    """Another window has the keyboard: a box, the help window, another program."""
    return x_focus() not in (None, main_window)


def back():
    """The main window has the keyboard again, and the program knows it."""
    return x_focus() == main_window and has(window, pyatspi.STATE_ACTIVE)


def the_box():
    return wait_for("the box on the bus", lambda: next(
        (w for w in app if w is not None and w != window and has(w, pyatspi.STATE_ACTIVE)), None))


class Trial:
    """How one trial went: True, or where the focus went instead."""

    def __init__(self, held_back):
        self.held_back, self.outcome = held_back, None


def report(results, name, way, trials):
    passed = sum(1 for t in trials if t.outcome is True)
    held = sum(1 for t in trials if t.held_back)
    wrong = sorted(set(str(t.outcome) for t in trials if t.outcome is not True))
    results.append((name, way, passed, len(trials), wrong))
    print("%s, %s: %d of %d%s%s" % (
        name, way, passed, len(trials),
        " (%d with the window manager held back: %d)" % (
            held, sum(1 for t in trials if t.held_back and t.outcome is True)) if held else "",
        "; the focus went to " + ", ".join(wrong) if wrong else ""), flush=True)


# The ways to close a box or dialog: keys, the window manager's close button
# at the right end of the title bar (openbox's theme: 20 pixels high), and a
# click on the box's own button. A box comes up where it came up before: the
# place is looked up once.
KEYS = {"Enter": "Return", "Space": "space", "Escape": "Escape"}
BOX_WAYS = ("Enter", "Space", "Escape", "close button", "OK")
DIALOG_WAYS = ("Escape", "close button", "Cancel")
places = {}


def close(name, way, held_back):
    if way in KEYS:
        if held_back:
            os.kill(WINDOW_MANAGER, signal.SIGSTOP)
            try:
                keys(KEYS[way])
                time.sleep(HELD_BACK)
            finally:
                os.kill(WINDOW_MANAGER, signal.SIGCONT)
        else:
            keys(KEYS[way])
        return
    if (name, way) not in places:
        box = the_box()
        if way == "close button":
            extents = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            places[name, way] = (extents.x + extents.width - 11, extents.y - 10)
        else:
            places[name, way] = centre(find(box, way, pyatspi.ROLE_PUSH_BUTTON))
    click_at(*places[name, way])


class Case:
    """A box or dialog raised by keys from one control; once it is closed the
    focus is expected on `after`, where the action put it. `setup` runs once
    before the first trial, `prepare` before each; `through` answers the first
    box so that the action goes on to a second one, which the ways close."""

    def __init__(self, name, before, raise_keys, after, ways, typed=None, setup=None, prepare=None, through=None):
        self.name, self.before, self.raise_keys, self.after = name, before, raise_keys, after
        self.ways, self.typed = ways, typed
        self.setup, self.prepare, self.through = setup, prepare, through

    def raise_box(self):
        if self.typed is not None and focus_on(self.after):
            keys("shift+Tab")  # back into the edit
            wait_for("the focus back in " + self.before, lambda: focus_on(self.before))
        put_focus(self.before)
        if self.typed is not None:
            keys("ctrl+a")
            type_text(self.typed)
        if self.prepare:
            self.prepare()
        keys(*self.raise_keys)
        wait_for("the box of %s" % self.name, elsewhere)
        if self.through:
            first, first_box = x_focus(), the_box()
            self.through()
            # The window manager keeps the keyboard itself for a moment in
            # between: the second box has it once it is the program's, and
            # the program calls that box active.
            wait_for("the second box of %s" % self.name, lambda: x_focus() not in (None, main_window, first)
                     and ours(x_focus()) and any(w is not None and w not in (window, first_box)
                                                 and has(w, pyatspi.STATE_ACTIVE) for w in app))


# The estimate kept in a file, for the questions about it.
PLAN = os.path.join(os.environ["HOME"], "Documents", "plan.quelmar")


def belong_to_file():
    put_focus("Scope slider")
    keys("ctrl+shift+s")
    wait_for("the save dialog", elsewhere)
    type_text(PLAN)
    keys("Return")
    wait_for("the window back after saving", back)
    wait_for("the file saved", lambda: os.path.exists(PLAN))


def change_file():
    """Someone else changes the file: a new modification time."""
    stamp = time.time_ns() + 10**9
    os.utime(PLAN, ns=(stamp, stamp))


def click_button(name):
    return lambda: click_at(*centre(find(the_box(), name, pyatspi.ROLE_PUSH_BUTTON)))


cases = [
    # The estimate without a file has changed (the low end is 6): opening
    # asks about the changes first, Discard goes on to the file dialog.
    Case("Ctrl+O, the question about unsaved changes", "Scope slider", ["ctrl+o"], "Scope slider", DIALOG_WAYS),
    Case("Ctrl+O, Discard, the file dialog", "Scope slider", ["ctrl+o"], "Scope slider", DIALOG_WAYS,
         through=click_button("Discard")),
    Case("Ctrl+Shift+S", "Scope slider", ["ctrl+shift+s"], "Scope slider", DIALOG_WAYS),
    Case("Ctrl+E", "Scope slider", ["ctrl+e"], "Scope slider", DIALOG_WAYS),
    Case("Ctrl+S without a file", "Scope slider", ["ctrl+s"], "Scope slider", DIALOG_WAYS),
    # Saving over a file that someone else changed asks first; Save As... (the
    # default, Enter) goes on to the file dialog.
    Case("Ctrl+S, the file changed on the disk", "Scope slider", ["ctrl+s"], "Scope slider", DIALOG_WAYS,
         setup=belong_to_file, prepare=change_file),
    Case("Ctrl+S, the file changed on the disk, Save As...", "Scope slider", ["ctrl+s"], "Scope slider",
         DIALOG_WAYS, prepare=change_file, through=lambda: keys("Return")),
    # Without a printer the program says so in a box; with one, Qt's print
    # dialog comes up: the ways are chosen once it is seen.
    Case("Ctrl+P", "Scope slider", ["ctrl+p"], "Scope slider", None),
    Case("'abc' in the high end, Tab", "Resources high (FTE)", ["Tab"], "Resources slider", BOX_WAYS, typed="abc"),
    Case("the high end 5 below the low end 6, Tab", "Resources high (FTE)", ["Tab"], "Resources slider", BOX_WAYS,
         typed="5"),
]

# The refused range needs the low end at 6; the high end stays refused.
put_focus("Resources low (FTE)")
keys("ctrl+a")
type_text("6")
put_focus("Scope slider")

results = []
started = time.monotonic()
for case in cases:
    if case.setup:
        case.setup()
    if case.ways is None:
        case.raise_box()
        case.ways = BOX_WAYS if the_box().getRole() == pyatspi.ROLE_ALERT else DIALOG_WAYS
        keys("Escape")
        wait_for("the window back", back)
    for way in case.ways:
        trials = []
        for i in range(REPEATS):
            # The focus that the last trial left must still be there: a late
            # activation counts against that trial.
            if trials and trials[-1].outcome is True and not focus_on(case.after):
                trials[-1].outcome = focused()
            trial = Trial(held_back=way in KEYS and i % 4 == 3)
            case.raise_box()
            close(case.name, way, trial.held_back)
            wait_for("the window back after %s, closed with %s" % (case.name, way), back)
            trial.outcome = True if focus_on(case.after) else focused()
            trials.append(trial)
        time.sleep(0.15)
        if trials[-1].outcome is True and not focus_on(case.after):
            trials[-1].outcome = focused()
        report(results, case.name, "closed with " + way, trials)

# "abc" in the low end and a click into the high end: the low end's box comes
# up, and the focus goes on into the high end once it is closed. That edit
# counts as entered: a click on "Project end" leaves it and checks the range,
# which meets "abc" again.
trials = []
for i in range(REPEATS):
    put_focus("Resources low (FTE)")
    keys("ctrl+a")
    type_text("abc")
    click_at(*centre(controls["Resources high (FTE)"]))
    wait_for("the low end's box", elsewhere)
    trial = Trial(held_back=i % 4 == 3)
    close("the low end's box", "Enter", trial.held_back)
    wait_for("the window back", back)
    if not focus_on("Resources high (FTE)"):
        trial.outcome = focused()
    else:
        click_at(*centre(controls["Project end"]))
        if poll(elsewhere, 2.0):
            keys("Return")
            wait_for("the window back", back)
            trial.outcome = True if focus_on("Project end") else focused()
        else:
            trial.outcome = "no box on leaving the high end"
    trials.append(trial)
report(results, "'abc' in the low end, a click into the high end", "then a click on Project end", trials)
put_focus("Resources low (FTE)")
keys("ctrl+a")
type_text("0")
put_focus("Scope slider")


# The user's own return to the window, from the help window and from another
# program, runs the window's activation handler: the focus goes to the start
# date.
def gone():
    """Another window has the keyboard, and the program knows it (Qt gives a
    window 0.1 s to come back before it takes the activation as lost)."""
    return elsewhere() and not has(window, pyatspi.STATE_ACTIVE)


def to_help_window():
    put_focus("Help")
    keys("space")
    wait_for("the help window", gone)


def to_other_program():
    put_focus("Scope slider")
    click_at(30, 40)  # into the other program's window, at the screen's corner
    wait_for("the other program", gone)


def click_window():
    click_at(*centre(start_label, 4))


def returns(name, leave, come_back):
    trials = []
    for _ in range(REPEATS):
        if trials and trials[-1].outcome is True and not focus_on(START):
            trials[-1].outcome = focused()
        leave()
        come_back()
        wait_for("the window back", back)
        trial = Trial(held_back=False)
        trial.outcome = True if focus_on(START) else focused()
        trials.append(trial)
    time.sleep(0.15)
    if trials[-1].outcome is True and not focus_on(START):
        trials[-1].outcome = focused()
    report(results, "the user's return", name, trials)


returns("from the help window closed with Escape", to_help_window, lambda: keys("Escape"))
returns("from the help window by a click on the window", to_help_window, click_window)
other = subprocess.Popen(["xmessage", "-geometry", "+0+0", "another program"], stderr=subprocess.DEVNULL)
try:
    wait_for("the other program", gone)
    click_window()
    wait_for("the window back", back)
    returns("from another program by a click on the window", to_other_program, click_window)
finally:
    other.kill()

# The Scenarios window is the user's own tool window: opened by keys from the
# scope slider (the File menu open once its button reads as pressed) and
# closed, it hands the focus back to the slider, not to the start date.
file_button = find(window, "File", pyatspi.ROLE_PUSH_BUTTON)
alt_f_missed = 0


def scenarios_window():
    return next((w for w in app if w is not None and w.name == "Scenarios" and has(w, pyatspi.STATE_ACTIVE)), None)


def open_file_menu():
    """Alt+F. Right after a window closed by Escape (the help window's too)
    the first Alt+F often opens no menu on this desktop; the second does.
    That is counted and said, not failed here."""
    global alt_f_missed
    keys("alt+f")
    if not poll(lambda: has(file_button, pyatspi.STATE_PRESSED), 1.5):
        alt_f_missed += 1
        keys("alt+f")
        wait_for("the File menu", lambda: has(file_button, pyatspi.STATE_PRESSED))


for way in ("Escape", "close button"):
    trials = []
    for i in range(REPEATS):
        if trials and trials[-1].outcome is True and not focus_on("Scope slider"):
            trials[-1].outcome = focused()
        put_focus("Scope slider")
        open_file_menu()
        keys("c")
        wait_for("the Scenarios window", lambda: scenarios_window() and elsewhere())
        trial = Trial(held_back=way in KEYS and i % 4 == 3)
        close("the Scenarios window", way, trial.held_back)
        wait_for("the window back from the Scenarios window", back)
        trial.outcome = True if focus_on("Scope slider") else focused()
        trials.append(trial)
    time.sleep(0.15)
    if trials[-1].outcome is True and not focus_on("Scope slider"):
        trials[-1].outcome = focused()
    report(results, "the Scenarios window opened from the Scope slider", "closed with " + way, trials)
print("Alt+F pressed again after %d of %d first presses opened no menu" % (alt_f_missed, 2 * REPEATS), flush=True)

print("%.0f s" % (time.monotonic() - started))
failed = [r for r in results if r[2] != r[3]]
for name, way, passed, count, wrong in failed:
    print("FAIL: %s, %s: %d of %d; the focus went to %s" % (name, way, passed, count, ", ".join(wrong)))
if failed:
    sys.exit(1)
print("PASS")
