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

    # Calibrate: the scope at 90 %. Each slider says its value with its unit.
    press("Tab Tab", then=r"^\d+ days, ends \S+ \S+ \d{4}; Move slider")
    # The File menu says which menu opened, and starts on its first item,
    # read with its key. (The arrow keys in it are left out: while Orca
    # listens to the keys, the menu sometimes closes as it opens.)
    since = len(heard())
    press("alt+f", then=r"^notification File menu\.?$")
    wait_to_hear(r"^Open… Ctrl\+O", since)
    press("Escape", settle=1.0)
    press("Tab", then=r"^100 %; Move slider")
    press("Page_Down", then=r"^notification 90 %\.?$")
    # The FTE range's edits are read with their names.
    press("Tab", then=r"^Resources low \(FTE\) text")
    press("Tab", then=r"^Resources high \(FTE\) text")
    press("Tab", then=r"^30\.0 FTE; Move slider")
    # Simulation: all four lock.
    press("Tab", then=r"check box not checked")
    press("space", then=r"^notification Simulation mode\. ")
    # Unlock Time and Scope: the information line follows each.
    press("Tab Tab Tab Tab", then=r"^Time Lock check box checked")
    press("space", then=r"^notification ")
    press("Tab", then=r"^Scope Lock check box checked")
    press("space", then=r"^notification ")
    # Scope down by 10: the end date that follows is heard with it.
    press("shift+Tab", then=r"^90 %; Simulate")
    moved = press("Page_Down", then=r"^notification 80 %; Time: ")
    end_date = re.search(r"Time: (\d+ days, ends \S+ \S+ \d{4})", moved).group(1)
    # Undo and redo say which step they took back and did again.
    press("ctrl+z", then=r"^notification Undone: Scope 90 % → 80 %\.?$")
    press("ctrl+shift+z", then=r"^notification Redone: Scope 90 % → 80 %\.?$")
    # The time slider says the same on its own.
    press("shift+Tab shift+Tab", then=re.escape(end_date) + "; Simulate")
    # Reset: the calibration back.
    press("Tab Tab Tab Tab Tab Tab", then=r"^Reset push button")
    press("space", then=r"^notification Calibration back: Time .*; Scope 90 %; Quality 40 %; Resources 30\.0 FTE\.?$")
    # Back to calibration, and an error box read out.
    press("Tab", then=r"^Help push button")
    press("shift+Tab shift+Tab", then=r"check box checked")
    press("space", then=r"^notification Calibration mode\. ")
    press("shift+Tab shift+Tab shift+Tab", then=r"^Resources low \(FTE\) text")
    subprocess.run(["xdotool", "type", "--delay", "60", "abc"], check=True)
    press("Tab", then=r"'abc' is not a valid floating point value\.")
    press("Return", settle=1.0)

    said = heard()
    # Nothing heard as a bare percentage of the workdays bar.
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
