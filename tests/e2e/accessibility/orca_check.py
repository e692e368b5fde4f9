#!/usr/bin/python3
# Orca reads the timed messages aloud: Orca 43 runs headless (no speech server; every
# utterance goes to its debug log as SPEECH OUTPUT), the demo's Button1 is clicked, then the
# command shows a dialog without taking the focus. The log must hold the demo's dialogs as
# alerts and the command's as a notification, each followed by its texts. Never --replace:
# that kills every Orca of the user. Every wait is bounded and says what it waited for.
import os
import re
import subprocess
import sys
import tempfile
import time

WAIT = 20  # seconds, at most, for any one thing
TURN = 60  # seconds, at most, for another Orca of the user's to end


def wait_for(condition, what, seconds=WAIT):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return
        time.sleep(0.1)
    sys.exit(f"orca_check: gave up after {seconds} s waiting for {what}")


def registered_events():
    # Which events the registry forwards: Orca's appear once it listens.
    address = subprocess.run(["xprop", "-root", "AT_SPI_BUS"], capture_output=True,
                             text=True).stdout.partition('"')[2].rstrip('"\n')
    result = subprocess.run(
        ["dbus-send", f"--bus={address}", "--print-reply", "--dest=org.a11y.atspi.Registry",
         "/org/a11y/atspi/registry", "org.a11y.atspi.Registry.GetRegisteredEvents"],
        capture_output=True, text=True)
    return result.stdout


def other_orcas():
    # As Orca looks for them: processes of this user named orca.
    found = False
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.stat(f"/proc/{pid}").st_uid == os.getuid():
                found |= open(f"/proc/{pid}/comm").read().strip() == "orca"
        except OSError:
            pass
    return found


def window_of(name):
    result = subprocess.run(["xdotool", "search", "--name", f"^{name}$"], capture_output=True,
                            text=True)
    return result.stdout.split()[0] if result.stdout.split() else None


demo, command = sys.argv[1], sys.argv[2]
home = tempfile.mkdtemp()
log = os.path.join(home, "orca.log")
orca = None
try:
    # Orca refuses to start while another of the user's runs, as in a test run of another
    # build tree: this one waits its turn.
    give_up = time.monotonic() + TURN
    while True:
        orca = subprocess.Popen(["orca", f"--debug-file={log}"],
                                env={**os.environ, "HOME": home}, stdout=subprocess.DEVNULL,
                                stderr=subprocess.STDOUT)
        wait_for(lambda: "Window:Activate:" in registered_events() or orca.poll() is not None,
                 "Orca to listen for events")
        if orca.poll() is None:
            break
        if time.monotonic() >= give_up:
            sys.exit(f"orca_check: Orca ended at once for {TURN} s (another of this user's runs?)")
        wait_for(lambda: not other_orcas(), "the user's other Orca to end",
                 max(1, give_up - time.monotonic()))

    program = subprocess.Popen([demo])
    wait_for(lambda: window_of("Form1"), "the demo's Form1")
    time.sleep(0.5)  # Orca has read Form1: the click comes after, as a user's would
    subprocess.run(["xdotool", "mousemove", "--window", window_of("Form1"), "240", "70",
                    "click", "1"], check=True)
    wait_for(lambda: program.poll() is not None, "the demo to end after its dialogs", 30)

    shown = subprocess.run([command, "--delay", "2", "--heading", "Backup",
                            "The backup is done"], timeout=WAIT)
    if shown.returncode != 0:
        sys.exit(f"orca_check: the command ended with {shown.returncode}")
    time.sleep(0.5)
finally:
    # The log reaches the file in blocks: read it once Orca has ended.
    if orca is not None:
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()

spoken = re.findall(r"SPEECH OUTPUT: '(.*?)'\{", open(log, encoding="utf-8").read())
expected = [
    ("alert Message.", "Velm Timed Message A Timed Message Component Extended Message."),
    # The second dialog is named by its title line, which Orca does not read twice.
    ("alert Velm Timed Message.", "A Timed Message Component."),
    ("notification Message.", "Backup The backup is done."),
]
failed = 0
for announcement, text in expected:
    # The text follows its announcement; on a loaded machine Orca may fit another utterance
    # (the window below, a repeat) in between.
    at = spoken.index(announcement) if announcement in spoken else -1
    if at >= 0 and text in spoken[at + 1:at + 4]:
        continue
    failed += 1
    print(f"FAILED: Orca did not say {announcement!r} then {text!r}", flush=True)
if failed:
    print("Orca said:", *spoken, sep="\n  ")
print(f"{len(expected) - failed} passed, {failed} failed")
sys.exit(1 if failed else 0)
