"""What the scripts that read the program through the accessibility bus share:
the program's application object, the objects below one, and waits for a
condition with a time limit."""
import sys
import time

import pyatspi


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def wait_for(what, condition, timeout=10.0):
    end = time.monotonic() + timeout
    while True:
        found = condition()
        if found:
            return found
        if time.monotonic() > end:
            fail("timed out waiting for " + what)
        time.sleep(0.05)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "QuelmarBasic":
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, name, role=None):
    for node in walk(root):
        if node.name == name and (role is None or node.getRole() == role):
            return node
    fail("no %s named %r" % (role, name))
