#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's channel, offscreen, against what a careless or hostile local user does:
# things another user leaves where the socket used to go and where its private folder goes,
# racing launchers, a settings file that is a FIFO. Each case ends with the window answering
# --lookup, or saying on standard error why it cannot. The other users are run with setpriv, on
# copies of the programs and the dictionary in a folder they can enter: the checkout may lie in
# one they cannot (a home folder of mode 0700, root's home).
# Usage: channel_attacks.sh BIN_FOLDER SAMPLE_DICTIONARY
set -uo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "skipped: needs root to act as other users"
  exit 77
fi

BUILT="$1"
SAMPLE="$2"
VICTIM=61234
ATTACKER=61235
# shellcheck source=xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"  # check and its count of failures

WORK="$(mktemp -d)"
chmod 755 "$WORK"
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# A shared temporary folder, sticky like /tmp, and a home for the victim.
TMP="$WORK/tmp"
mkdir -m 1777 "$TMP"
mkdir -p "$WORK/home"
chown "$VICTIM:$VICTIM" "$WORK/home"
cp -r "$SAMPLE" "$WORK/dizionari"
chmod -R a+rX "$WORK/dizionari"
# The launcher starts the window program beside it; a window opened without -d reads the
# dictionary beside it.
BIN="$WORK/bin"
mkdir -m 755 "$BIN"
cp "$BUILT/zefirano" "$BUILT/zefirano-window" "$BIN/"
chmod 755 "$BIN/zefirano" "$BIN/zefirano-window"
ln -s ../dizionari "$BIN/dizionari"

session() {  # session UID: the environment and the user change that run a command as UID
  SESSION=(env -i PATH="$PATH" HOME="$WORK/home" TMPDIR="$TMP" DISPLAY=:77
    QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$WORK/home/config"
    setpriv --reuid="$1" --regid="$1" --clear-groups)
}
as() {  # as UID COMMAND...: runs COMMAND as that user, in the victim's session
  session "$1"
  shift
  "${SESSION[@]}" "$@"
}
# Only as "as_bg UID COMMAND... &": the process in $! is then COMMAND itself, which kill reaches.
as_bg() {
  session "$1"
  shift
  exec "${SESSION[@]}" "$@"
}
# Every folder above $WORK must let other users through: a TMPDIR of one's own does not.
if ! as $VICTIM test -x "$BIN/zefirano-window" -a -r "$WORK/dizionari/ei_C.txt"; then
  echo "skipped: user $VICTIM cannot reach $WORK; set TMPDIR to a folder other users can enter"
  exit 77
fi

OLD_PATH="$TMP/zefirano-$VICTIM-x%3A77-w"  # where the socket once lay, straight in /tmp
OWN="$TMP/zefirano-$VICTIM"                 # the victim's private folder

windows_of() { pgrep -u "$VICTIM" -x zefirano-window | wc -l; }
# What the program itself said on standard error (not Qt's notes).
said() { grep '^zefirano' "$1"; }
# Starts the victim's window; waits until it answers (its log in $WORK/window.log).
start_window() {
  as_bg $VICTIM "$BIN/zefirano" -d "$WORK/dizionari" >"$WORK/window.log" 2>&1 &
  WINDOW=$!
  PIDS+=($WINDOW)
  for _ in $(seq 100); do
    [ -S "$OWN/zefirano-$VICTIM-x%3A77-w" ] && return 0
    grep -q 'takes no lookups' "$WORK/window.log" && return 0
    sleep 0.1
  done
}
stop_window() {
  kill "$WINDOW" 2>/dev/null
  wait "$WINDOW" 2>/dev/null
}
lookup() { local status=0; as $VICTIM timeout 10 "$BIN/zefirano" --lookup "$@" >/dev/null 2>&1 || status=$?; echo "$status"; }

# Things at the old path no longer matter: the window answers from its own folder.
attack_old() {  # attack_old KIND
  rm -rf "$OLD_PATH" "$OWN"
  case "$1" in
    socket) as_bg $ATTACKER /usr/bin/python3 -c "
import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(5); time.sleep(60)" "$OLD_PATH" &
            PIDS+=($!); sleep 0.5 ;;
    mode000) as $ATTACKER sh -c 'umask 777; : >"$1"' - "$OLD_PATH" ;;
    file) as $ATTACKER sh -c ': >"$1"' - "$OLD_PATH" ;;
    folder) as $ATTACKER mkdir -m 777 "$OLD_PATH" ;;
    link) as $ATTACKER ln -s /nonexistent "$OLD_PATH" ;;
  esac
}
for kind in socket mode000 file folder link; do
  attack_old $kind
  start_window
  check "old path, $kind: --lookup is answered" "0" "$(lookup cat)"
  check "old path, $kind: --lookup again" "0" "$(lookup dog)"
  check "old path, $kind: one window" "1" "$(windows_of)"
  check "old path, $kind: nothing on standard error" "" "$(said "$WORK/window.log")"
  stop_window
done
rm -rf "$OLD_PATH"

# Things at the private folder's place deny the channel: the window says so, names the path,
# and no text reaches the attacker.
for kind in socket mode000 file folder link; do
  rm -rf "$OWN"
  case "$kind" in
    socket) as_bg $ATTACKER /usr/bin/python3 -c "
import socket, sys
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(5); s.settimeout(8)
try:
    c, _ = s.accept(); print('reached', c.recv(100)); sys.stdout.flush()
except socket.timeout:
    pass" "$OWN" >"$WORK/attacker.log" 2>&1 &
            ATTACK=$!; sleep 0.5 ;;
    mode000) as $ATTACKER sh -c 'umask 777; : >"$1"' - "$OWN" ;;
    file) as $ATTACKER sh -c ': >"$1"' - "$OWN" ;;
    folder) as $ATTACKER mkdir -m 777 "$OWN" ;;
    link) as $ATTACKER mkdir -m 777 "$OWN-x"; as $ATTACKER ln -s "$OWN-x" "$OWN" ;;
  esac
  start_window
  check "own folder, $kind: the window says why it has no channel" "1" \
    "$(grep -c "^zefirano: $OWN: not a private folder of this user (.*); this window takes no lookups from other programs\$" "$WORK/window.log")"
  # With no channel, --lookup opens a window of its own, which says the same.
  as $VICTIM timeout 3 "$BIN/zefirano" -d "$WORK/dizionari" --lookup cat >"$WORK/launcher.log" 2>&1
  check "own folder, $kind: --lookup opens its own window" "124" "$?"
  check "own folder, $kind: which says why" "1" "$(grep -c "^zefirano: $OWN: not a private folder" "$WORK/launcher.log")"
  stop_window
  if [ "$kind" = socket ]; then
    wait "$ATTACK" 2>/dev/null
    check "own folder, socket: no text reached the attacker" "" "$(cat "$WORK/attacker.log")"
  fi
  rm -rf "$OWN" "$OWN-x"
done

# Two launchers at once, with no window open: one window comes out, the other hands its text
# over and ends with status 0. Again with 150 ms between them.
for gap in 0 0 0 0.15 0.15; do
  as_bg $VICTIM "$BIN/zefirano" -d "$WORK/dizionari" --lookup cat >"$WORK/a.log" 2>&1 &
  A=$!
  sleep "$gap"
  as_bg $VICTIM "$BIN/zefirano" -d "$WORK/dizionari" --lookup dog >"$WORK/b.log" 2>&1 &
  B=$!
  PIDS+=($A $B)
  sleep 3
  alive=0
  for pid in $A $B; do kill -0 "$pid" 2>/dev/null && alive=$((alive + 1)); done
  check "racing launchers ($gap s apart): one window" "1 1" "$alive $(windows_of)"
  check "racing launchers ($gap s apart): the next --lookup is answered" "0" "$(lookup cat)"
  for pid in $A $B; do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      check "racing launchers ($gap s apart): the other ended with status 0" "0" "$?"
    fi
  done
  kill $A $B 2>/dev/null
  wait $A $B 2>/dev/null
done

# The window that holds the channel closes while another stays open: that one takes over.
start_window
FIRST=$WINDOW
as_bg $VICTIM "$BIN/zefirano" >"$WORK/second.log" 2>&1 &
SECOND=$!
PIDS+=($SECOND)
sleep 2
kill $FIRST
wait $FIRST 2>/dev/null
sleep 1
check "after the holder closed, the window left answers" "0" "$(lookup cat)"
check "no third window opened" "1" "$(windows_of)"
kill $SECOND
wait $SECOND 2>/dev/null

# A cleaner of the runtime folder removes the socket and its lock while a window answers: the
# window makes them anew. When a second window takes the channel meanwhile, the first, closing,
# leaves the second's socket alone, and lookups still reach one window.
start_window
rm -f "$OWN/zefirano-$VICTIM-x%3A77-w" "$OWN/zefirano-$VICTIM-x%3A77-w.lock"
sleep 2
check "socket removed: made anew, --lookup is answered" "0" "$(lookup cat)"
check "socket removed: one window" "1" "$(windows_of)"
FIRST=$WINDOW
rm -f "$OWN/zefirano-$VICTIM-x%3A77-w" "$OWN/zefirano-$VICTIM-x%3A77-w.lock"
as_bg $VICTIM "$BIN/zefirano" >"$WORK/second.log" 2>&1 &
SECOND=$!
PIDS+=($SECOND)
sleep 2
kill $FIRST
wait $FIRST 2>/dev/null
sleep 1
check "socket removed, another window took the channel: --lookup is answered" "0" "$(lookup cat)"
check "socket removed, another window took the channel: no third window" "1" "$(windows_of)"
kill $SECOND
wait $SECOND 2>/dev/null

# A FIFO as the settings file: the window starts with the defaults, says so once and answers.
mkdir -p "$WORK/home/config/zefirano"
mkfifo "$WORK/home/config/zefirano/zefirano.conf"
chown -R "$VICTIM:$VICTIM" "$WORK/home/config"
start_window
check "a FIFO for settings: the window answers --lookup" "0" "$(lookup cat)"
check "a FIFO for settings: said once" \
  "zefirano: $WORK/home/config/zefirano/zefirano.conf: not a regular file; the settings are neither read nor saved" \
  "$(said "$WORK/window.log")"
stop_window

# A sparse gigabyte as the settings file: left alone in the same way, at once.
rm "$WORK/home/config/zefirano/zefirano.conf"
truncate -s 1G "$WORK/home/config/zefirano/zefirano.conf"
chown "$VICTIM:$VICTIM" "$WORK/home/config/zefirano/zefirano.conf"
start_window
check "a sparse gigabyte for settings: the window answers --lookup" "0" "$(lookup cat)"
check "a sparse gigabyte for settings: said once" \
  "zefirano: $WORK/home/config/zefirano/zefirano.conf: larger than 1 MiB; the settings are neither read nor saved" \
  "$(said "$WORK/window.log")"
stop_window

[ "$failures" = 0 ]
