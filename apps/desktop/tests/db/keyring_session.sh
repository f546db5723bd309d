#!/usr/bin/env bash
# Runs the keyring tests against a real gnome-keyring on a private D-Bus
# session, with HOME and the data folders in a throwaway directory, so the
# user's own keyring is never touched.
set -euo pipefail
test_bin="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home/.local/share" "$tmp/run"
chmod 700 "$tmp/run"
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" XDG_RUNTIME_DIR="$tmp/run"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export MORVANITH_PRIVATE_KEYRING=1
# Without the password on stdin the daemon would try to prompt and create
# no login collection.
# The daemon claims its bus name a moment after it returns; wait for it.
exec dbus-run-session -- bash -c '
  printf pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  for _ in $(seq 1 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; then
      exec "$0"
    fi
    sleep 0.05
  done
  echo "gnome-keyring-daemon did not take the Secret Service name" >&2
  exit 1
' "$test_bin"
