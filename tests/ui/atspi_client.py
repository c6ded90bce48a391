# SPDX-License-Identifier: GPL-3.0-or-later
"""A screen reader's view of the simulated window, over the accessibility bus.

Reads the window's accessible tree, presses READ through its accessible action and
listens to every event until the read has ended; then opens the window's context
menu with Shift+F10 and moves to its first item. Prints one line per check and
exits 1 when one fails."""
import subprocess

import atspi_helpers
from atspi_helpers import (Atspi, GLib, check, check_text_changes, descendants, escape_and_end, events, find, has_state,
                           next_step, popups, run, status_text, when_shown)

TITLE = "RV KDR 10 BUTTON SWITCH PANEL CONFIGURATION PROGRAM - SIMULATED PANEL"
READ = "READ CONFIGURATION FROM SWITCH PANEL"
MENU_ITEMS = ["SAVE CONFIGURATION SHEET\u2026", "SAVE WIRE TRACE\u2026", "FIND THE SWITCH PANEL",
              "PRODUCTION STATION\u2026", "ABOUT THIS PROGRAM\u2026"]
READ_TEXTS = [
    "STARTING COMMUNICATIONS TO READ SWITCH PANEL CONFIGURATION",
    "COMMUNICATIONS OK",
    "SWITCH PANEL DATA READ SUCCESSFUL",
]

state = {"waited": 0}


def start():
    app = atspi_helpers.application("kdr-switch-panel-simulated")
    if app is None:
        state["waited"] += 1
        if state["waited"] > 100:
            check(False, "the simulated window is on the accessibility bus")
            atspi_helpers.loop.quit()
            return False
        return True
    frame = find(app, "frame", TITLE)
    check(frame is not None, f'the window is a frame named "{TITLE}"')
    root = frame or app
    status = find(root, None, "STATUS")
    check(status is not None and status.get_role_name() == "status bar" and not has_state(status, Atspi.StateType.SHOWING),
          'a hidden status bar "STATUS" is there before any operation')
    for role, name in (("text", "PANEL NAME"), ("combo box", "SERIAL PORT")):
        check(find(root, role, name) is not None, f'the {role} is named "{name}"')
    repeated = [n.get_name() for n in descendants(root) if n.get_name() and n.get_description() == n.get_name()]
    check(not repeated, "no description only repeats its name" + (f": {repeated}" if repeated else ""))
    button = find(root, "push button", READ)
    state.update(waited=0, app=app, root=root, status=status, button=button,
                 focused=button is not None and has_state(button, Atspi.StateType.FOCUSED))
    events.clear()
    Atspi.Action.do_action(button, 0)
    GLib.timeout_add(100, finished)
    return False


def finished():
    state["status"] = state["status"] or find(state["root"], None, "STATUS")
    return when_shown(state["status"], READ_TEXTS[-1], state, 200, report)


def report():
    check(state["status"] is not None and status_text(state["status"]) == READ_TEXTS[-1], f'the read ends with "{READ_TEXTS[-1]}"')
    focus = [e for e in events if e[0].startswith("focus:") or e[0] == "object:state-changed:focused"]
    check(not focus, "the read moves no accessible focus" + (f": {focus[:4]}" if focus else ""))
    check(state["focused"] and has_state(state["button"], Atspi.StateType.FOCUSED),
          "the read button has the focus before and after the read")
    check_text_changes("STATUS", READ_TEXTS, True, "each status text reaches the bus once, replacing the one before")
    # The window's extras, from the keyboard as a screen reader's user opens them. A
    # popup is no child of the application on the bus: it is met in its events.
    subprocess.run(["xdotool", "key", "shift+F10"], check=False)
    next_step(state, context_menu)


def context_menu():
    menu = next((source for kind, source in popups if kind == "object:state-changed:showing"), None)
    state["waited"] += 1
    if menu is None and state["waited"] < 50:
        return True
    items = [menu.get_child_at_index(i) for i in range(menu.get_child_count())] if menu else []
    names = [n.get_name() for n in items if n.get_role_name() == "menu item"]
    check(names == MENU_ITEMS, "Shift+F10 opens the context menu, its items named"
          + ("" if names == MENU_ITEMS else f": {names}"))
    # The simulated panel is on a line of its own: there is no port to search, nor
    # ports for a station.
    enabled = [has_state(n, Atspi.StateType.ENABLED) for n in items]
    check(enabled == [True, True, False, False, True], f"only the search and the station are unavailable there: {enabled}")
    subprocess.run(["xdotool", "key", "Down"], check=False)
    return next_step(state, first_item)


def first_item():
    focus = [e[2] for e in events if e[0] == "focus:"]
    state["waited"] += 1
    if not focus and state["waited"] < 50:
        return True
    check(focus == [("menu item", MENU_ITEMS[0])], f"Down says the first item: {focus}")
    return escape_and_end()


run(start)
