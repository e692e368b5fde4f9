#!/usr/bin/python3
# Window shown -> a screen reader's window:activate, for the demo's windows: run inside
# tests/e2e/accessibility/session.sh as
#   bench/atspi/activation.py build/default/bench/startup [--rounds N] [NAME=]PROGRAM...
# The harness (startup --timeline) notes when each window shows, on the monotonic clock; this
# client notes when libatspi hands it each window:activate, on the same clock. Several builds
# of the demo (NAME=PROGRAM) run in turn, round by round, so a busy machine slows them alike;
# one unmeasured round goes first, as the session's registry starts with the first program.
# Prints, per build and window, the milliseconds from shown to activate in each round, then
# their median, min and max.
import argparse
import re
import statistics
import subprocess
import threading
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("startup")
parser.add_argument("--rounds", type=int, default=5)
parser.add_argument("programs", nargs="+", metavar="[NAME=]PROGRAM")
arguments = parser.parse_args()
programs = [p.split("=", 1) if "=" in p else ("demo", p) for p in arguments.programs]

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

# The second dialog's caption is empty: it is named by its title line.
windows = {"Form1": "Form1", "Message": "Message", "": "Velm Timed Message"}
gaps = {(name, window): [] for name, _ in programs for window in windows}
for round in range(arguments.rounds + 1):
    for name, program in programs:
        activated.clear()
        result = subprocess.run([arguments.startup, "-t", "-c", "240,70", "--", program],
                                capture_output=True, text=True, timeout=60)
        time.sleep(0.5)
        if round == 0:
            continue
        shown = re.findall(r"shown 0x[0-9a-f]+ '(.*)' at [0-9.]+ ms abs ([0-9.]+)", result.stderr)
        for window, ms in shown:
            at = float(ms)
            later = [t for t, n in activated if t >= at - 50 and n == windows.get(window)]
            if later and (name, window) in gaps:
                gaps[(name, window)].append(later[0] - at)
for (name, window), values in gaps.items():
    if values:
        print(f"{name:12} {windows[window]:20} median {statistics.median(values):6.2f} "
              f"min {min(values):6.2f} max {max(values):6.2f}  "
              + " ".join(f"{v:.2f}" for v in values))
loop.quit()
