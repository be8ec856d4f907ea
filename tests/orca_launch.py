#!/usr/bin/python3
"""Starts the screen reader Orca as its own launcher does, with two changes for
the tests: its debug log (where every spoken text goes, as "SPEECH OUTPUT")
is written line by line, and it does not look for other Orcas of the same
user, which on a shared machine belong to other sessions' desktops.

Usage: orca_launch.py LOG PREFERENCES_FOLDER"""
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[1], "w", buffering=1)

from orca import orca  # noqa: E402  (after the log is in place, as Orca's own launcher does)

manager = orca.getSettingsManager()
manager.activate(sys.argv[2], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
