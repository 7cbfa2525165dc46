#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real zefirano window natively on a headless Weston compositor: the window must come
# up (its surface mapped with the program's title) with nothing on standard error but the
# Wayland protocol trace, and end with status 0 when asked to by SIGTERM.
# Usage: wayland.sh BIN_FOLDER
set -euo pipefail

BIN="$1"
TITLE='Zefirano Inglese-Italiano 1.0'
command -v weston >/dev/null || { echo "weston is not installed: skipped"; exit 77; }

RUNTIME="$(mktemp -d)"
chmod 0700 "$RUNTIME"
SOCKET="zefirano-test-$$"
WESTON=
APP=
cleanup() {
  [ -n "$APP" ] && kill -KILL "$APP" 2>/dev/null
  [ -n "$WESTON" ] && kill "$WESTON" 2>/dev/null && wait "$WESTON" 2>/dev/null
  rm -rf "$RUNTIME"
}
trap cleanup EXIT

# The compositor, with no X server to fall back on.
unset DISPLAY
export XDG_RUNTIME_DIR="$RUNTIME" XDG_CONFIG_HOME="$RUNTIME/config"
weston --backend=headless-backend.so --socket="$SOCKET" --idle-time=0 >"$RUNTIME/weston.log" 2>&1 &
WESTON=$!
for _ in $(seq 100); do [ -S "$RUNTIME/$SOCKET" ] && break; sleep 0.1; done
if [ ! -S "$RUNTIME/$SOCKET" ]; then
  echo "FAILED: weston did not start"
  cat "$RUNTIME/weston.log"
  exit 1
fi

# The client's protocol trace goes to standard error too: the window is up once a buffer is
# attached to its surface after the toplevel has been titled and configured (up to 90 s: on a
# loaded machine the compositor and the program take their time).
# --foreground: timeout hands the SIGTERM below to the program alone. Without it, it sends the
# signal once more to its whole process group, and under load that second one can come after the
# program has already put the default action back on its way out.
WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY="$SOCKET" \
  timeout --foreground 100 "$BIN/zefirano" >"$RUNTIME/stdout" 2>"$RUNTIME/stderr" &
APP=$!
up=no
for _ in $(seq 900); do
  if grep -q "xdg_toplevel@[0-9]*\.set_title(\"$TITLE\")" "$RUNTIME/stderr" &&
     grep -q 'xdg_surface@[0-9]*\.ack_configure' "$RUNTIME/stderr" &&
     grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$RUNTIME/stderr"; then
    up=yes
    break
  fi
  kill -0 "$APP" 2>/dev/null || break
  sleep 0.1
done

failures=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then echo "ok: $1"; else
    echo "FAILED: $1 (expected $2, got $3)"
    failures=$((failures + 1))
  fi
}
check "the window comes up on Wayland" yes "$up"

kill -TERM "$APP" 2>/dev/null || true
status=0
wait "$APP" || status=$?
APP=
check "SIGTERM ends the program with status 0" 0 "$status"

# Everything on standard error that is not the protocol trace is a message of the program or of
# Qt: there must be none.
messages="$(grep -Ev '^\[ *[0-9]+\.[0-9]+\] ' "$RUNTIME/stderr" || true)"
check "nothing on standard error" "" "$messages"
check "nothing on standard output" "" "$(cat "$RUNTIME/stdout")"
[ "$failures" = 0 ]
