#!/usr/bin/python3
# A screen reader's view of the demo over AT-SPI2 (pyatspi's libatspi): starts the demo,
# finds it on the desktop by its process id, reads Form1, clicks Button1 through its action,
# hears each timed message's window:activate as an alert with its texts, and sees the
# program leave the desktop when it ends. Every wait is bounded and says what it waited for.
import subprocess
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WAIT = 20  # seconds, at most, for any one thing
# libatspi 2.46 marks the action calls deprecated without a replacement under these names.
warnings.filterwarnings("ignore", category=DeprecationWarning)
checks = 0
failures = []


def check(condition, what):
    global checks
    checks += 1
    if not condition:
        failures.append(what)
        print("FAILED:", what, flush=True)


def pump(until, what, seconds=WAIT):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        value = until()
        if value:
            return value
        time.sleep(0.01)
    sys.exit(f"demo_client: gave up after {seconds} s waiting for {what}")


def application_of(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except GLib.Error:
            pass
    return None


def children(obj):
    return [obj.get_child_at_index(i) for i in range(obj.get_child_count())]


def texts(obj):
    found = []
    for child in children(obj):
        if "Text" in child.get_interfaces():
            found.append(Atspi.Text.get_text(child, 0, -1))
        found += texts(child)
    return found


def states(obj):
    return {s.value_nick for s in obj.get_state_set().get_states()}


Atspi.set_timeout(2000, 5000)
activations = []


def on_event(event):
    # Read at once, as Orca does: the window must already be showing and active.
    try:
        source = event.source
        if source.get_process_id() == demo.pid and source.get_name() != "Form1":
            activations.append(
                (source.get_role(), source.get_name(), states(source), texts(source)))
    except GLib.Error:
        pass  # the program ended in between


demo = subprocess.Popen([sys.argv[1]])
app = pump(lambda: application_of(demo.pid), "the demo on the accessibility desktop")
check(app.get_role() == Atspi.Role.APPLICATION, "the demo is an application")

form = pump(lambda: next((w for w in children(app) if w.get_name() == "Form1"), None),
            "Form1 among the demo's windows")
check(form.get_role() == Atspi.Role.FRAME, "Form1 is a frame")
check({"showing", "active"} <= states(form), f"Form1 is showing and active: {states(form)}")
controls = {c.get_name(): c for c in children(form)}
check(set(controls) == {"Button1", "Label3DBorder1"}, f"Form1 holds {sorted(controls)}")
button = controls["Button1"]
check(button.get_role() == Atspi.Role.PUSH_BUTTON, "Button1 is a push button")
label = controls["Label3DBorder1"]
check(label.get_role() == Atspi.Role.LABEL, "Label3DBorder1 is a label")
check(Atspi.Text.get_text(label, 0, -1) == "Label3DBorder1", "the label's text")
x, y = form.get_position(Atspi.CoordType.SCREEN).x, form.get_position(Atspi.CoordType.SCREEN).y
check(x > 0 and y > 0, f"Form1's frame lies on the screen at {x},{y}")

listener = Atspi.EventListener.new(on_event)
listener.register("window:activate")
check(Atspi.Action.get_n_actions(button) == 1 and Atspi.Action.get_action_name(button, 0) == "click",
      "Button1's action")
check(Atspi.Action.do_action(button, 0), "Button1 clicked through its action")

expected = [
    ("Message", ["Velm Timed Message", "A Timed Message Component", "Extended Message"]),
    ("Velm Timed Message", ["Velm Timed Message", "A Timed Message Component"]),
]
for number, (name, lines) in enumerate(expected, 1):
    role, got, seen, read = pump(lambda: len(activations) >= number and activations[number - 1],
                                 f"window:activate of dialog {number}, the alert '{name}'")
    check(role == Atspi.Role.ALERT, f"dialog {number} is an alert")
    check(got == name, f"dialog {number} is named '{name}', not '{got}'")
    check({"showing", "active"} <= seen, f"dialog {number} is showing and active: {seen}")
    check(read == lines, f"dialog {number} reads {read}")

pump(lambda: demo.poll() is not None, "the demo to end after its dialogs")
check(demo.returncode == 0, f"the demo's exit code {demo.returncode}")
pump(lambda: application_of(demo.pid) is None, "the demo to leave the desktop")
listener.deregister("window:activate")
print(f"{checks - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
