#!/usr/bin/env bash
# Runs a test program on an X display of its own, Xvfb, under a real window manager,
# openbox, which frames the windows as a desktop does. Without Xvfb or openbox the test is
# skipped (77), except in CI, where scripts/setup installs them and it must run.
set -uo pipefail

missing=()
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "cannot test under a window manager: ${missing[*]} not installed (scripts/setup installs them)"
  [ -n "${CI:-}" ] && exit 1
  exit 77
fi

work=$(mktemp -d)
xvfb=
wm=
stop_servers() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  wm=
  xvfb=
}
cleanup() {
  stop_servers
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts connections; the display
# is then checked with a client.
start_xvfb() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 150); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || return 1
    sleep 0.1
  done
  [ -s "$work/display" ] || return 1
  export DISPLAY=":$(head -n1 "$work/display")"
  for _ in $(seq 50); do
    kill -0 "$xvfb" 2>/dev/null || return 1
    xprop -root >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Openbox with its defaults, and no settings of the user's: the home is the test's own. It
# is managing once it names itself on the root window.
start_openbox() {
  HOME="$work" XDG_CONFIG_HOME="$work/config" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 1
}

# Up to three attempts, each on servers of its own: on a busy machine a server now and then
# fails to start, and then the test is skipped with the reason; a window that opens in the
# wrong place does so every time, so it fails all three.
status=77
for attempt in 1 2 3; do
  if ! start_xvfb; then
    echo "attempt $attempt: Xvfb did not start:"; cat "$work/xvfb.log"
  elif ! start_openbox; then
    echo "attempt $attempt: openbox did not start:"; cat "$work/openbox.log"
  else
    QT_QPA_PLATFORM=xcb "$@"
    status=$?
  fi
  stop_servers
  [ "$status" -eq 0 ] && break
done
[ "$status" -eq 77 ] && echo "skipped: no X server with a window manager could be started"
exit "$status"
