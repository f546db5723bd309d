#!/usr/bin/env bash
# The harness end to end, the way a reviewer and the web data layer use it:
# a fresh data folder gets the twelve migrations, the file is encrypted and
# opens with the sqlcipher tool given the key. It runs under a virtual X
# display with no session bus, where a keyring lookup that autolaunched a
# bus would hang: the timeout turns such a hang into a failure.
set -euo pipefail
dbcli="$1"
D="$(mktemp -d)"
trap 'rm -rf "$D"' EXIT
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR
export HOME="$D/home"
mkdir -p "$D/data"

out="$(printf '%s\n' \
  "{\"cmd\":\"db_init\",\"args\":{\"customDir\":\"$D/data\"}}" \
  '{"cmd":"db_query","args":{"sql":"SELECT name FROM __morvanith_migrations ORDER BY name","params":[]}}' \
  | XDG_DATA_HOME="$D/xdg" timeout 30 xvfb-run -a "$dbcli" 2>"$D/stderr")"

expected='{"ok":true,"value":null}
{"ok":true,"value":[["0001_initial"],["0002_descriptions"],["0003_sync_state"],["0004_agent"],["0005_subtasks"],["0006_google_calendar"],["0007_block_google_columns"],["0008_calendars"],["0009_pause_ranges"],["0010_block_series"],["0011_block_google_import"],["0012_google_links"]]}'
if [ "$out" != "$expected" ]; then
  echo "unexpected replies:"; echo "$out"; cat "$D/stderr"; exit 1
fi
grep -q '^\[db\] ' "$D/stderr" || { echo "no [db] warning about the missing keyring"; exit 1; }

if [ "$(head -c 15 "$D/data/morvanith.db")" = "SQLite format 3" ]; then
  echo "database file is not encrypted"; exit 1
fi
key="$(cat "$D/xdg/com.hestrovale.morvanith/.dbkey")"
count="$(printf "PRAGMA key = \"x'%s'\";\nSELECT count(*) FROM __morvanith_migrations;\n" "$key" \
  | sqlcipher "$D/data/morvanith.db" | tail -n 1)"
[ "$count" = "12" ] || { echo "sqlcipher tool read '$count'"; exit 1; }
echo "ok"
