# SPDX-License-Identifier: GPL-3.0-or-later
"""What the accessibility clients of the tests share: the checks they print, walking
an application's tree on the bus, and every event heard."""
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


listener = Atspi.EventListener.new(heard)
for kind in ("object:", "focus:"):
    listener.register(kind)
