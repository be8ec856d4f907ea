#!/usr/bin/python3
"""What a screen reader finds and does through the desktop's accessibility bus.

Run by tst_atspi.sh with the program started in the same D-Bus session. Every
wait is for a condition, with a time limit."""
import re
import time

import pyatspi
from gi.repository import Gio, GLib

from atspi_support import check, fail, find, program, wait_for, walk

CALL_LIMIT = 2.0  # seconds that a call may take; the bus gives up after 25


def states(node):
    return node.getState()


def related(node, relation):
    targets = []
    for r in node.getRelationSet():
        if r.getRelationType() == relation:
            targets += [r.getTarget(i) for i in range(r.getNTargets())]
    return targets


def text_of(node):
    return node.queryText().getText(0, -1)


def action(node, name):
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == name:
            return lambda: actions.doAction(i)
    fail("%r has no action %r" % (node.name, name))


def timed(what, call):
    started = time.monotonic()
    try:
        call()
    except GLib.GError as error:
        fail("%s got no answer: the call waited on the program (%s)" % (what, error.message))
    took = time.monotonic() - started
    check(took < CALL_LIMIT, "%s took %.1f s: the call waited on the program" % (what, took))


app = wait_for("the program on the accessibility bus", program, timeout=20.0)
window = wait_for("the main window", lambda: next(iter(app), None))

# Windows as windows, each parameter's panel a group named by its title.
check(window.getRole() == pyatspi.ROLE_FRAME, "the main window is a %s" % window.getRoleName())
check(window.name == "Quelmar Basic - Project Management Estimation and Simulation Tool", window.name)
wait_for("the main window to be active", lambda: states(window).contains(pyatspi.STATE_ACTIVE))
for title in ("Time", "Scope", "Resources", "Quality", "Workdays"):
    find(window, title, pyatspi.ROLE_PANEL)
frames = [n for n in walk(window) if n.getRole() == pyatspi.ROLE_FRAME]
check(frames == [window], "panels pass for windows: %r" % [n.name for n in frames])

# Names are told apart: a repeated name only on a label and what it labels.
seen = {}
for node in walk(window):
    if not node.name:
        continue
    other = seen.get(node.name)
    if other is not None:
        pair = other in related(node, pyatspi.RELATION_LABELLED_BY) or \
            node in related(other, pyatspi.RELATION_LABELLED_BY)
        check(pair, "%r names two objects" % node.name)
    seen[node.name] = node

# The sliders in the user's units, focusable; the workdays bar a gauge.
scope = find(window, "Scope slider", pyatspi.ROLE_SLIDER)
quality = find(window, "Quality slider", pyatspi.ROLE_SLIDER)
resources = find(window, "Resources slider", pyatspi.ROLE_SLIDER)
timeline = find(window, "Time slider", pyatspi.ROLE_SLIDER)
# A screen reader speaks the value's text, the attribute "valuetext".
def value_text(node):
    texts = [a.split(":", 1)[1] for a in node.getAttributes() if a.startswith("valuetext:")]
    return texts[0] if texts else None


for slider, current, low, high, text in ((scope, 100, 0, 100, "100 %"), (quality, 40, 0, 100, "40 %"),
                                         (resources, 30, 0, 30, "30.0 FTE")):
    value = slider.queryValue()
    check((value.currentValue, value.minimumValue, value.maximumValue) == (current, low, high),
          "%s reads %s from %s to %s" % (slider.name, value.currentValue, value.minimumValue, value.maximumValue))
    check(value_text(slider) == text, "%s reads as %r" % (slider.name, value_text(slider)))
    check(states(slider).contains(pyatspi.STATE_FOCUSABLE), slider.name + " takes no focus")
days = timeline.queryValue()
check(days.minimumValue == 1 and days.currentValue == days.maximumValue >= 89,
      "the time slider reads %s days of %s" % (days.currentValue, days.maximumValue))
check(re.fullmatch(r"%d days, ends .+" % days.currentValue, value_text(timeline) or ""),
      "the time slider reads as %r" % value_text(timeline))
gauge = find(window, "Workdays scale", pyatspi.ROLE_PROGRESS_BAR)
total = find(window, "Total workdays", pyatspi.ROLE_TEXT)
check(gauge.queryValue().currentValue == int(text_of(total)), "the workdays bar reads another total")
check(value_text(gauge) == "%s of 2000 workdays" % text_of(total), "the workdays bar reads as %r" % value_text(gauge))
check(value_text(total) is None, "a text has a value's text")
check(not states(gauge).contains(pyatspi.STATE_FOCUSABLE), "the workdays bar takes the focus")

# Results are read-only text, labelled by the label beside them.
percentage = find(window, "Scope Percentage", pyatspi.ROLE_TEXT)
for result in (percentage, total, find(window, "Duration (days)", pyatspi.ROLE_TEXT)):
    check(states(result).contains(pyatspi.STATE_READ_ONLY), result.name + " is not read-only")
    check(states(result).contains(pyatspi.STATE_ENABLED), result.name + " is reported unavailable")
    check(related(result, pyatspi.RELATION_LABELLED_BY), result.name + " has no label")
check(text_of(percentage) == "100%", "the scope shows " + text_of(percentage))

# Scope set to 80 through the bus: the call returns, the program follows.
timed("setting the scope", lambda: setattr(scope.queryValue(), "currentValue", 80.0))
wait_for("the scope at 80%", lambda: text_of(percentage) == "80%")
check(scope.queryValue().currentValue == 80, "the scope slider reads %s" % scope.queryValue().currentValue)
check(value_text(scope) == "80 %", "the scope slider reads as %r" % value_text(scope))

# The switch says the mode; its toggle locks all four parameters.
switch = find(window, "Mode: Calibration", pyatspi.ROLE_CHECK_BOX)
locks = [find(window, name + " Lock", pyatspi.ROLE_CHECK_BOX) for name in ("Time", "Scope", "Quality", "Resources")]
check(not any(states(lock).contains(pyatspi.STATE_CHECKED) for lock in locks), "a lock is checked")
timed("toggling the switch", action(switch, "Toggle"))
wait_for("simulation", lambda: switch.name == "Mode: Simulation" and states(switch).contains(pyatspi.STATE_CHECKED))
wait_for("the four locks", lambda: all(states(lock).contains(pyatspi.STATE_CHECKED) for lock in locks))
timed("toggling the switch back", action(switch, "Toggle"))
wait_for("calibration", lambda: switch.name == "Mode: Calibration")

# "abc" in the low end, then the focus moved on: the error box comes as an
# alert after the call that moved the focus has returned.
low = find(window, "Resources low (FTE)", pyatspi.ROLE_TEXT)
high = find(window, "Resources high (FTE)", pyatspi.ROLE_TEXT)
timed("focusing the low end", low.queryComponent().grabFocus)
wait_for("the focus in the low end", lambda: states(low).contains(pyatspi.STATE_FOCUSED))
low.queryEditableText().setTextContents("abc")
wait_for("the typed text", lambda: text_of(low) == "abc")
timed("moving the focus to the high end", high.queryComponent().grabFocus)


def alert():
    return next((w for w in app if w is not None and w.getRole() == pyatspi.ROLE_ALERT), None)


box = wait_for("the error box", alert)
check(box.name == "Error", "the box is titled %r" % box.name)
check(any("'abc' is not a valid floating point value." in n.name for n in walk(box)), "the box's text")

# While the box is up, what a screen reader asks of the main window's controls
# does nothing, as a click there does nothing.
help_button = find(window, "Help", pyatspi.ROLE_PUSH_BUTTON)
high_text = text_of(high)
windows = [w.name for w in app if w is not None]
timed("setting the scope behind the box", lambda: setattr(scope.queryValue(), "currentValue", 50.0))
timed("raising the quality behind the box", action(quality, "Increase"))
timed("toggling the switch behind the box", action(switch, "Toggle"))
timed("pressing Help behind the box", action(help_button, "Press"))
timed("focusing the time slider behind the box", timeline.queryComponent().grabFocus)
timed("typing into the high end behind the box", lambda: high.queryEditableText().setTextContents("7"))
time.sleep(1.0)
check(text_of(percentage) == "80%", "the scope moved behind the box: " + text_of(percentage))
check(quality.queryValue().currentValue == 40, "the quality moved behind the box")
check(switch.name == "Mode: Calibration", "the switch flipped behind the box")
check([w.name for w in app if w is not None] == windows, "a window opened behind the box")
check(not states(timeline).contains(pyatspi.STATE_FOCUSED), "the time slider took the focus behind the box")
check(text_of(high) == high_text, "the high end changed behind the box: " + text_of(high))
check(alert() is not None, "the box closed")
timed("closing the box", action(find(box, "OK", pyatspi.ROLE_PUSH_BUTTON), "Press"))
wait_for("the box to close", lambda: alert() is None)
wait_for("the focus in the high end", lambda: states(high).contains(pyatspi.STATE_FOCUSED))

# Properties.GetAll, as an inspector asks it, on objects of every kind. This
# Qt's bridge reads a second argument that GetAll does not have, and may
# crash; the program answers it instead, with an error, and goes on.
session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                            GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
a11y = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
inspected = (app, window, find(window, "Help", pyatspi.ROLE_PUSH_BUTTON), scope, gauge, percentage, switch, low)
for node in inspected:
    for interface in ("", "org.a11y.atspi.Accessible", "org.a11y.atspi.Value", "org.a11y.atspi.Component"):
        try:
            a11y.call_sync(node.app.bus_name, node.path, "org.freedesktop.DBus.Properties", "GetAll",
                           GLib.Variant("(s)", (interface,)), None, Gio.DBusCallFlags.NONE, 5000, None)
            fail("GetAll(%r) on %s went to Qt's bridge" % (interface, node.name))
        except GLib.GError as error:
            check("NotSupported" in error.message, "GetAll(%r) on %s: %s" % (interface, node.name, error.message))
    check("Quelmar Basic" in window.name, "the program is gone after GetAll on " + node.name)
value = a11y.call_sync(scope.app.bus_name, scope.path, "org.freedesktop.DBus.Properties", "Get",
                       GLib.Variant("(ss)", ("org.a11y.atspi.Value", "CurrentValue")), None,
                       Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
check(value == 80, "Get of the scope's value gives %r" % value)
print("PASS")
