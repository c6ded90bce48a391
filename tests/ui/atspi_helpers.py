# SPDX-License-Identifier: GPL-3.0-or-later
"""What the accessibility clients of the tests share: the checks they print, walking
an application's tree on the bus, and every event heard."""
import subprocess
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

failures = 0


def check(ok, what):
    global failures
    print(("  ok    " if ok else "  FAIL  ") + what)
    failures += 0 if ok else 1


def descendants(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from descendants(child)


def find(root, role, name):
    return next((n for n in descendants(root) if role in (None, n.get_role_name()) and n.get_name() == name), None)


def application(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def has_state(node, state):
    return node.get_state_set().contains(state)


def status_text(node):
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


events = []
popups = []


def heard(event):
    try:
        source = (event.source.get_role_name(), event.source.get_name())
    except GLib.Error:
        source = ("", "")
    data = event.any_data if isinstance(event.any_data, str) else None
    events.append((event.type, event.detail1, source, data))
    if source[0] == "popup menu" and event.detail1 == 1:
        popups.append((event.type, event.source))


def check_text_changes(name, texts, first_inserted, what):
    """Each text of `texts` reached the bus once, from the object named `name`,
    replacing the one before (the first inserted too, where it was new)."""
    changes = [(e[0].rsplit(":", 1)[1], e[3]) for e in events
               if e[0].startswith("object:text-changed") and e[2][1] == name]
    expected = [("insert", texts[0])] if first_inserted else []
    for before, after in zip(texts, texts[1:]):
        expected += [("delete", before), ("insert", after)]
    check(changes == expected, what + ("" if changes == expected else f": {changes}"))


def when_shown(node, text, state, waits, step):
    """Goes on with `step` once `node` shows `text`, or after `waits` tries, when the
    events of the last change have come too. True while it waits, as a GLib timeout
    that calls it goes on."""
    state["waited"] += 1
    if (node is None or status_text(node) != text) and state["waited"] < waits:
        return True
    GLib.timeout_add(300, step)  # the events of the last change are still on their way
    return False


def next_step(state, step, after=100):
    """Goes on with `step` after a while, counting the waits afresh; False, so that
    a GLib timeout that calls it ends."""
    events.clear()
    state["waited"] = 0
    GLib.timeout_add(after, step)
    return False


loop = GLib.MainLoop()


def run(first_step):
    """Runs the client from its first step to its end; exits 1 when a check failed."""
    GLib.timeout_add(100, first_step)
    loop.run()
    sys.exit(1 if failures else 0)


def escape_and_end():
    """Leaves whatever is open with Escape, and ends the client."""
    subprocess.run(["xdotool", "key", "Escape"], check=False)
    loop.quit()
    return False


listener = Atspi.EventListener.new(heard)
for kind in ("object:", "focus:"):
    listener.register(kind)
