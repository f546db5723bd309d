#!/usr/bin/env bash
# setup.sh takes the Debian archive's address from the machine's own apt
# configuration, in either file format, and names no host itself.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
failed=0

# The script itself holds no address of any archive or registry.
if grep -nE '[a-z]+://' "$root/scripts/setup.sh"; then
  echo "FAIL: setup.sh names an address"; failed=1
fi

# expect <name> <expected uri, or "" for a refusal>; the fixture is $tmp/<name>.
expect() {
  local name="$1" want="$2" got status=0
  got="$(APT_ETC="$tmp/$name" MORVANITH_CODENAME=bookworm bash "$root/scripts/setup.sh" --print-archive-uri 2>/dev/null)" || status=$?
  if [ -z "$want" ]; then
    [ "$status" -ne 0 ] || { echo "FAIL: $name: expected a refusal, got '$got'"; failed=1; }
  elif [ "$got" != "$want" ]; then
    echo "FAIL: $name: expected '$want', got '$got' (status $status)"; failed=1
  fi
}

mkdir -p "$tmp/deb822/sources.list.d"
cat > "$tmp/deb822/sources.list.d/debian.sources" <<'SRC'
Types: deb
# a snapshot mirror, commented out
URIs: http://mirror-a.example/debian-security
Suites: bookworm-security
Components: main

Types: deb deb-src
URIs: http://mirror-a.example/debian http://mirror-b.example/debian
Suites: bookworm bookworm-updates
Components: main
SRC
expect deb822 "http://mirror-a.example/debian"

mkdir -p "$tmp/disabled/sources.list.d"
cat > "$tmp/disabled/sources.list.d/debian.sources" <<'SRC'
Types: deb
URIs: http://off.example/debian
Suites: bookworm
Enabled: no

types: deb
uris: http://on.example/debian
suites: bookworm
SRC
expect disabled "http://on.example/debian"

mkdir -p "$tmp/oneline/sources.list.d"
cat > "$tmp/oneline/sources.list" <<'SRC'
# deb http://commented.example/debian bookworm main
deb http://security.example/debian-security bookworm-security main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://mirror-c.example/debian bookworm main contrib
SRC
expect oneline "http://mirror-c.example/debian"

mkdir -p "$tmp/other-release/sources.list.d"
printf 'deb http://mirror-d.example/debian bullseye main\n' > "$tmp/other-release/sources.list"
expect other-release ""

mkdir -p "$tmp/empty/sources.list.d"
expect empty ""

[ "$failed" -eq 0 ] && echo "setup script tests passed"
exit "$failed"
