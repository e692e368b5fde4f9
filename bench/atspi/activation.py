#!/usr/bin/python3
# Window shown -> a screen reader's window:activate, for the demo's windows: run inside
# tests/e2e/accessibility/session.sh as
#   bench/atspi/activation.py build/default/bench/startup build/default/app/timedmsg-demo [N]
# The harness (startup --timeline) notes when each window shows, on the monotonic clock; this
# client notes when libatspi hands it each window:activate, on the same clock. Prints, per
# window and run, the milliseconds from shown to activate, then their median.
import re
import statistics
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

startup, demo = sys.argv[1], sys.argv[2]
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
activated = []  # (monotonic ms, name)


def on_event(event):
    now = time.monotonic() * 1000
    try:
        activated.append((now, event.source.get_name()))
    except GLib.Error:
        pass


listener = Atspi.EventListener.new(on_event)
listener.register("window:activate")
loop = GLib.MainLoop()
threading.Thread(target=loop.run, daemon=True).start()

gaps = []
for run in range(runs):
    activated.clear()
    result = subprocess.run([startup, "-t", "-c", "240,70", "--", demo], capture_output=True,
                            text=True, timeout=60)
    time.sleep(0.5)
    shown = [(float(ms), name) for name, ms in
             re.findall(r"shown 0x[0-9a-f]+ '(.*)' at [0-9.]+ ms abs ([0-9.]+)", result.stderr)]
    for at, name in shown:
        # The second dialog's caption is empty: it is named by its title line.
        wanted = name or "Velm Timed Message"
        later = [t for t, n in activated if t >= at - 50 and n == wanted]
        if later:
            gaps.append(later[0] - at)
            print(f"run {run + 1}: '{name}' shown -> window:activate {later[0] - at:.2f} ms")
print(f"median {statistics.median(gaps):.2f} ms over {len(gaps)} windows")
loop.quit()
