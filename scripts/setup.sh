#!/usr/bin/env bash
# Installs everything the build, the program and the tests need on a fresh
# Debian 12 machine. Safe to run again: it only installs what is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

DEB_PACKAGES=(
  build-essential cmake pkg-config git ca-certificates
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  libssl-dev libbrotli-dev nlohmann-json3-dev libsecret-1-dev
  googletest libgtest-dev libgmock-dev
  xvfb xauth xdotool webkit2gtk-driver chromium
  dbus-daemon dbus-x11 gnome-keyring libsecret-tools
  python3 fonts-dejavu-core
)
BACKPORT_PACKAGES=(libsqlcipher-dev sqlcipher)

missing=()
for p in "${DEB_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
need_backports=0
for p in "${BACKPORT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status} ${Version}' "$p" 2>/dev/null | grep -q "install ok installed 4\."; then
    need_backports=1
  fi
done

export DEBIAN_FRONTEND=noninteractive
if [ "${#missing[@]}" -gt 0 ] || [ "$need_backports" -eq 1 ]; then
  if ! grep -rqs "bookworm-backports" /etc/apt/sources.list /etc/apt/sources.list.d/; then
    echo "[setup] adding the bookworm-backports apt source"
    printf 'Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      | $SUDO tee /etc/apt/sources.list.d/bookworm-backports.sources >/dev/null
  fi
  echo "[setup] apt-get update"
  $SUDO apt-get update -qq
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "[setup] installing: ${missing[*]}"
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  if [ "$need_backports" -eq 1 ]; then
    echo "[setup] installing SQLCipher 4 from bookworm-backports"
    $SUDO apt-get install -y -qq --no-install-recommends -t bookworm-backports "${BACKPORT_PACKAGES[@]}"
  fi
fi

# JavaScript dependencies, exactly as the lock file pins them.
cd "$here"
stamp="node_modules/.setup-stamp"
if [ ! -f "$stamp" ] || [ package-lock.json -nt "$stamp" ]; then
  echo "[setup] npm ci"
  npm ci --no-audit --no-fund
  touch "$stamp"
fi

# ---- The backend stand-in (tests and local accounts): Debian's PostgreSQL
# server programs. The stand-in starts throw-away clusters of its own, so the
# package's default cluster is not created.
if ! dpkg-query -W -f='${Status}' postgresql-15 2>/dev/null | grep -q "install ok installed"; then
  echo "[setup] installing PostgreSQL 15 for the backend stand-in"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends postgresql-common
  $SUDO sed -i 's/^#\?\s*create_main_cluster\s*=.*/create_main_cluster = false/' /etc/postgresql-common/createcluster.conf
  $SUDO apt-get install -y -qq --no-install-recommends postgresql-15
fi
