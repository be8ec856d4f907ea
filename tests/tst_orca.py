#!/usr/bin/python3
"""A whole simulation by keys alone, heard through the screen reader Orca.

Run by tst_atspi.sh with the program started in the same D-Bus session: Orca
speaks through speech-dispatcher and espeak-ng into a null sound device, and
what it says is read from its log. QUELMAR_TRANSCRIPT names a file for the
transcript, QUELMAR_ORCA_LOG one for Orca's whole log."""
import os
import re
import shutil
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
home = os.environ["HOME"]
log = os.path.join(home, "orca.log")

# How often the File menu is opened by Alt+F and walked a step: while Orca
# listens to the keys, a menu that closed as it opened did so in most tries.
MENU_TRIES = 20


def fail(message):
    if os.environ.get("QUELMAR_ORCA_LOG"):
        shutil.copy(log, os.environ["QUELMAR_ORCA_LOG"])
    print("FAIL: " + message)
    print("--- heard so far")
    print("\n".join(heard()))
    sys.exit(1)


def heard():
    try:
        with open(log, encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        return []
    said = []
    for line in lines:
        m = re.search(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)?\s*\{", line)
        if m:
            said.append(m.group(1).strip())
    return said


def wait_to_hear(pattern, since, timeout=15.0):
    end = time.monotonic() + timeout
    while True:
        found = [s for s in heard()[since:] if re.search(pattern, s)]
        if found:
            return found[0]
        if time.monotonic() > end:
            fail("never heard %r" % pattern)
        time.sleep(0.1)


def press(keys, then=None, settle=0.7):
    """Presses the keys (xdotool names) and waits for what they make Orca say."""
    since = len(heard())
    for key in keys.split():
        subprocess.run(["xdotool", "key", "--delay", "60", key], check=True)
        time.sleep(0.25)
    if then:
        return wait_to_hear(then, since)
    time.sleep(settle)
    return None


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


def tab_to(pattern, keys="Tab", most=12):
    """Presses Tab (or the keys given) until Orca names the control wanted."""
    for _ in range(most):
        since = len(heard())
        press(keys, then=r"(check box|push button|slider|text|spin button)")
        if any(re.search(pattern, s) for s in heard()[since:]):
            return
    fail("never reached %r" % pattern)


def choose_file(keys, dialog, name, then):
    """Opens a file dialog by its keys and takes the file named in the folder
    it shows, the user's documents."""
    press(keys, then=dialog)
    press("ctrl+a")
    type_text(name)
    press("Return", then=then)


# Speech: speech-dispatcher with espeak-ng, sound to ALSA's null device.
shutil.copytree("/etc/speech-dispatcher", os.path.join(home, "speechd"))
with open(os.path.join(home, "speechd", "speechd.conf"), "a") as f:
    f.write('AudioOutputMethod "alsa"\n')
with open(os.path.join(home, ".asoundrc"), "w") as f:
    f.write("pcm.!default { type null }\n")
socket = os.path.join(home, "speechd.sock")
speechd = subprocess.Popen(["speech-dispatcher", "-s", "-t", "0", "-C", os.path.join(home, "speechd"),
                            "-c", "unix_socket", "-S", socket, "-L", home],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.environ["SPEECHD_ADDRESS"] = "unix_socket:" + socket
prefs = os.path.join(home, "orca")
os.makedirs(prefs)
orca = subprocess.Popen([sys.executable, os.path.join(here, "orca_launch.py"), log, prefs],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
try:
    # Orca greets the window once both are up; the focus is on the start date.
    wait_to_hear(r"^Project start .* spin button", 0, timeout=60.0)

    # Calibrate: the scope at 90 %. Each slider says its value with its unit,
    # on the focus and as it moves.
    press("Tab Tab", then=r"^Time slider slider \d+ days, ends \S+ \S+ \d{4}\.?$")
    press("Tab", then=r"^Scope slider slider 100 %\.?$")
    press("Page_Down", then=r"^90 %\.?$")
    # The FTE range's edits are read with their names.
    press("Tab", then=r"^Resources low \(FTE\) text")
    press("Tab", then=r"^Resources high \(FTE\) text")
    press("Tab", then=r"^Resources slider slider 30\.0 FTE\.?$")
    # Simulation: all four lock.
    press("Tab", then=r"check box not checked")
    press("space", then=r"^notification Simulation mode\. ")
    # Unlock Time and Scope: the information line follows each.
    press("Tab Tab Tab Tab", then=r"^Time Lock check box checked")
    press("space", then=r"^notification ")
    press("Tab", then=r"^Scope Lock check box checked")
    press("space", then=r"^notification ")
    # Scope down by 10: the end date that follows is heard with it.
    press("shift+Tab", then=r"^Scope slider slider 90 %")
    since = len(heard())
    moved = press("Page_Down", then=r"^notification Time: ")
    wait_to_hear(r"^80 %\.?$", since)
    end_date = re.search(r"Time: (\d+ days, ends \S+ \S+ \d{4})", moved).group(1)
    # Undo and redo say which step they took back and did again.
    press("ctrl+z", then=r"^notification Undone: Scope 90 % → 80 %\.?$")
    press("ctrl+shift+z", then=r"^notification Redone: Scope 90 % → 80 %\.?$")
    # The time slider says the same on its own.
    press("shift+Tab shift+Tab", then=r"^Time slider slider " + re.escape(end_date))

    # The File menu, from the Time lock box: it says which menu opened and
    # starts on its first item; each item is read with its keys, a disabled
    # one as such. Escape returns the focus where it was.
    press("Tab", then=r"^Time Lock check box not checked")
    since = len(heard())
    press("alt+f", then=r"^notification File menu\.?$")
    wait_to_hear(r"^Open… Ctrl\+O\.?$", since)
    for item in [r"Open Recent grayed", r"Save Ctrl\+S", r"Save As… Shift\+Ctrl\+S",
                 r"Undo Scope 90 % → 80 % Ctrl\+Z", r"Redo grayed Shift\+Ctrl\+Z",
                 r"Keep as Scenario… Shift\+Ctrl\+K", r"Scenarios… Shift\+Ctrl\+C",
                 r"Export Report… Ctrl\+E", r"Print… Ctrl\+P"]:
        press("Down", then="^" + item + r"\.?$")
    press("Escape", then=r"^Time Lock check box not checked")
    # Again and again, as a user pauses to listen: the menu stays open until
    # Escape, Down walks it, and no key reaches a control of the window.
    since = len(heard())
    for _ in range(MENU_TRIES):
        press("alt+f", then=r"^Open… Ctrl\+O\.?$")
        time.sleep(0.5)
        press("Down", then=r"^Open Recent grayed\.?$")
        press("Escape", then=r"^Time Lock check box not checked")
    strays = [s for s in heard()[since:] if s.endswith("frame.") or "slider" in s]
    if strays:
        fail("heard while opening the menu: %r" % strays)

    # Keep as Scenario by its own keys, the offered name taken.
    press("ctrl+shift+k", then=r"^Keep as Scenario dialog")
    press("Return", then=r"^Time Lock check box not checked")
    press("Tab", then=r"^Scope slider slider 80 %")
    press("Page_Down", then=r"^70 %\.?$")
    # The Scenarios window by its keys: a cell is heard with its row and
    # column, along the row and down its column.
    press("ctrl+shift+c", then=r"^table with 11 rows 2 columns")
    press("Right", then=r"^Start date, Scenario 1\.?$")
    since = len(heard())
    press("Down Down", then=r"^Duration, Scenario 1\.?$")
    wait_to_hear(r"^\d+ days \(-\d+ days\)$", since)
    # Bring Back says what came back; the main window holds it.
    press("alt+b", then=r"^notification Brought back “Scenario 1”\.?$")
    press("Escape", then=r"^Scope slider slider 80 %")

    # Reset: the calibration back.
    tab_to(r"^Reset push button")
    press("space", then=r"^notification Calibration back: Time .*; Scope 90 %; Quality 40 %; Resources 30\.0 FTE\.?$")

    # A simulation file opened in calibration mode: the switch is heard in
    # the file's mode.
    choose_file("ctrl+shift+s", r"^Save Estimate As dialog", "plan.quelmar", r"^plan\.quelmar - Quelmar Basic")
    press("shift+Tab", then=r"^Simulation check box checked")
    press("space", then=r"^notification Calibration mode\. ")
    choose_file("ctrl+shift+s", r"^Save Estimate As dialog", "calibration.quelmar",
                r"^calibration\.quelmar - Quelmar Basic")
    press("shift+Tab", then=r"^Resources slider slider")
    choose_file("ctrl+o", r"^Open Estimate dialog", "plan.quelmar", r"^plan\.quelmar - Quelmar Basic")
    tab_to(r"^Simulation check box checked")

    # Back to calibration, and an error box read out.
    press("space", then=r"^notification Calibration mode\. ")
    tab_to(r"^Resources low \(FTE\) text", keys="shift+Tab")
    type_text("abc")
    press("Tab", then=r"'abc' is not a valid floating point value\.")
    press("Return", settle=1.0)

    said = heard()
    # No value heard as a bare number (an edit's selected text is its text),
    # and nothing as a bare percentage of the workdays bar.
    bare = [s for i, s in enumerate(said) if re.fullmatch(r"\d+(\.\d+)?", s) and said[i + 1:i + 2] != ["selected"]]
    if bare:
        fail("bare numbers heard: %r" % bare)
    bare = [s for s in said if re.fullmatch(r"\d+ percent", s)]
    if bare:
        fail("bare percentages heard: %r" % bare)
finally:
    orca.terminate()
    try:
        orca.wait(10)
    except subprocess.TimeoutExpired:
        orca.kill()
    speechd.terminate()
    speechd.wait()

if os.environ.get("QUELMAR_ORCA_LOG"):
    shutil.copy(log, os.environ["QUELMAR_ORCA_LOG"])
transcript = os.environ.get("QUELMAR_TRANSCRIPT")
if transcript:
    with open(transcript, "w", encoding="utf-8") as f:
        f.write("\n".join(heard()) + "\n")
print("PASS")
