#!/bin/bash
# Runs a command in a private desktop session for the screen-reader tests: a session bus of
# its own (dbus-run-session), its own runtime folder and home, an Xvfb that keeps its root
# window's properties when a client disconnects (-noreset), openbox, and at-spi-bus-launcher
# with accessibility on, as a desktop starts them. Every wait is bounded and says what it
# waited for.
set -euo pipefail

if [ -z "${A11Y_SESSION_BUS:-}" ]; then
  exec env A11Y_SESSION_BUS=1 dbus-run-session -- "$0" "$@"
fi
unset NO_AT_BRIDGE AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 10 s for a command to succeed.
await() {
  local what=$1
  shift
  for _ in $(seq 100); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "session: gave up after 10 s waiting for $what" >&2
  exit 1
}

export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"

Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
pids+=($!)
await "Xvfb to choose a display" test -s "$work/display"
export DISPLAY=":$(head -n1 "$work/display")"

openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
await "openbox to manage the screen" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window'

/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$work/launcher.log" 2>&1 &
pids+=($!)
await "at-spi-bus-launcher on the session bus" sh -c \
  'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
   org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q true'
await "the AT_SPI_BUS property on the root window" sh -c 'xprop -root AT_SPI_BUS | grep -q unix'

"$@"
