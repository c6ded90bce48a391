# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's view of the production station's window, over the accessibility
bus: its tiles, named by their ports, and every change of a port's state heard as
the status box's changes are; then Esc asks to stop. Prints one line per check and
exits 1 when one fails."""
import subprocess
import sys

import atspi_helpers
from atspi_helpers import check, check_text_changes, descendants, escape_and_end, find, next_step, run, status_text, when_shown

PORT = sys.argv[1]
TITLE = "KDR PRODUCTION STATION \u2013 COACH"
STATES = ["WAITING FOR A PANEL", "PROGRAMMING", "PROGRAMMED \u2013 DISCONNECT"]

state = {"waited": 0}


def start():
    app = atspi_helpers.application("kdr-switch-panel")
    frame = find(app, "frame", TITLE) if app else None
    line = find(frame, "status bar", PORT) if frame else None
    state["waited"] += 1
    if line is None and state["waited"] < 100:
        return True
    check(frame is not None, f'the station is a frame named "{TITLE}"')
    check(frame is not None and find(frame, None, "PORT " + PORT) is not None, f'its tile is named "PORT {PORT}"')
    check(line is not None and status_text(line) == STATES[0], f'the tile\'s state is a status bar named "{PORT}", '
          f'"{STATES[0]}"')
    state.update(frame=frame, line=line)
    return next_step(state, programmed)


def programmed():
    return when_shown(state["line"], STATES[-1], state, 150, report)


def report():
    check_text_changes(PORT, STATES, False, "each change of the port's state reaches the bus once, replacing the one "
                       "before")
    subprocess.run(["xdotool", "key", "Escape"], check=False)
    return next_step(state, question)


def question():
    app = atspi_helpers.application("kdr-switch-panel")
    asked = next((n for n in descendants(app) if "STOP THE STATION?" in (n.get_name() or "")), None) if app else None
    state["waited"] += 1
    if asked is None and state["waited"] < 50:
        return True
    check(asked is not None, "Esc asks whether to stop the station")
    return escape_and_end()


run(start)
