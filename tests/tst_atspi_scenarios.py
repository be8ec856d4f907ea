#!/usr/bin/python3
"""The Scenarios window as a screen reader finds it on the accessibility bus:
a scenario kept and the window opened by keys alone (xdotool), then its table
read through the bus's Table interface, with its row and column headers. Run
by tst_atspi.sh with the program started in the same D-Bus session."""
import subprocess
import time

import pyatspi

from atspi_support import fail, find, program, wait_for, walk


def find_role(root, role):
    return next((node for node in walk(root) if node.getRole() == role), None)


def keys(*names):
    for name in names:
        subprocess.run(["xdotool", "key", "--delay", "60", name], check=True)
        time.sleep(0.3)


def window_named(app, name):
    return next((w for w in app if w is not None and w.name == name), None)


app = wait_for("the program on the accessibility bus", program, timeout=20.0)
main = wait_for("the main window", lambda: next(iter(app), None))
wait_for("the main window to be active", lambda: main.getState().contains(pyatspi.STATE_ACTIVE))
switch = find(main, "Mode: Calibration", pyatspi.ROLE_CHECK_BOX)

# Simulation mode; the focus on the switch (an edit keeps Alt+F for itself).
switch.queryAction().doAction(0)
wait_for("simulation mode", lambda: switch.name == "Mode: Simulation")
switch.queryComponent().grabFocus()
wait_for("the focus on the switch", lambda: switch.getState().contains(pyatspi.STATE_FOCUSED))

# Keep as Scenario… by its key in the File menu; the offered name is taken.
keys("alt+f", "k")
dialog = wait_for("the name dialog", lambda: window_named(app, "Keep as Scenario"))
name = wait_for("the offered name", lambda: find_role(dialog, pyatspi.ROLE_TEXT))
offered = name.queryText().getText(0, -1)
if offered != "Scenario 1":
    fail("the offered name is %r" % offered)
keys("Return")
wait_for("the dialog to close", lambda: window_named(app, "Keep as Scenario") is None)

# Scenarios… opens the window; its table is a table with its headers.
wait_for("the focus back", lambda: switch.getState().contains(pyatspi.STATE_FOCUSED))
keys("alt+f", "c")
scenarios = wait_for("the Scenarios window", lambda: window_named(app, "Scenarios"))
node = wait_for("the table", lambda: find_role(scenarios, pyatspi.ROLE_TABLE))
table = node.queryTable()
if (table.nRows, table.nColumns) != (11, 2):
    fail("the table has %d rows and %d columns" % (table.nRows, table.nColumns))
columns = [table.getColumnHeader(c).name for c in range(table.nColumns)]
if columns != ["Calibration", "Scenario 1"]:
    fail("the column headers are %r" % columns)
rows = [table.getRowHeader(r).name for r in range(table.nRows)]
if rows[0] != "Start date" or rows[-1] != "Unlocked" or "Approx. total workdays" not in rows:
    fail("the row headers are %r" % rows)
duration = table.getAccessibleAt(rows.index("Duration"), 1).name
if not duration.startswith("91 days"):
    fail("the scenario's duration reads %r" % duration)
# Escape closes it, once it is the active window.
wait_for("the Scenarios window to be active", lambda: scenarios.getState().contains(pyatspi.STATE_ACTIVE))
keys("Escape")
wait_for("the Scenarios window to close", lambda: not scenarios.getState().contains(pyatspi.STATE_SHOWING))
print("PASS")
