#!/usr/bin/env bash
# Installs everything the build, the program and the tests need on a fresh
# Debian 12 machine. Safe to run again: it only installs what is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

DEB_PACKAGES=(
  build-essential cmake pkg-config git ca-certificates ccache
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  libssl-dev libbrotli-dev nlohmann-json3-dev libsecret-1-dev
  googletest libgtest-dev libgmock-dev
  xvfb xauth xdotool webkit2gtk-driver chromium
  dbus-daemon dbus-x11 gnome-keyring libsecret-tools
  python3 fonts-dejavu-core fonts-noto-color-emoji minisign
  desktop-file-utils appstream lintian dpkg-dev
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

# The address of the machine's own Debian archive, as its apt configuration
# names it (deb822 ".sources" files or one-line ".list" files): the source
# whose suites hold the release's own codename. The backports suite is
# served from the same archive, so no address is written here by hand.
apt_etc="${APT_ETC:-/etc/apt}"
codename="${MORVANITH_CODENAME:-$( . /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")}"
debian_archive_uri() {
  local f
  for f in "$apt_etc/sources.list.d/"*.sources; do
    [ -f "$f" ] || continue
    awk -v want="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no" && (" " suites " ") ~ (" " want " ") && uris != "") {
          split(uris, u, " "); print u[1]; found = 1; exit
        }
        types = ""; suites = ""; uris = ""; enabled = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        line = $0; key = tolower(line); sub(/:.*/, "", key); sub(/^[^:]*:[ \t]*/, "", line)
        if (key == "types") types = line
        else if (key == "suites") suites = line
        else if (key == "uris") uris = line
        else if (key == "enabled") enabled = tolower(line)
      }
      END { if (!found) flush() }
    ' "$f"
  done
  for f in "$apt_etc/sources.list" "$apt_etc/sources.list.d/"*.list; do
    [ -f "$f" ] || continue
    awk -v want="$codename" '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        if ($(i + 1) == want) { print $i; exit }
      }
    ' "$f"
  done
}
if [ "${1:-}" = "--print-archive-uri" ]; then
  uri="$(debian_archive_uri | head -n 1)"
  [ -n "$uri" ] || { echo "[setup] no apt source for $codename found under $apt_etc" >&2; exit 1; }
  echo "$uri"
  exit 0
fi

export DEBIAN_FRONTEND=noninteractive
if [ "${#missing[@]}" -gt 0 ] || [ "$need_backports" -eq 1 ]; then
  if ! grep -rqs "${codename}-backports" "$apt_etc/sources.list" "$apt_etc/sources.list.d/"; then
    archive="$(debian_archive_uri | head -n 1)"
    if [ -z "$archive" ]; then
      echo "[setup] no apt source for $codename found under $apt_etc: add ${codename}-backports yourself" >&2
      exit 1
    fi
    echo "[setup] adding the ${codename}-backports apt source (from $archive)"
    printf 'Types: deb\nURIs: %s\nSuites: %s-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$archive" "$codename" | $SUDO tee "$apt_etc/sources.list.d/${codename}-backports.sources" >/dev/null
  fi
  echo "[setup] apt-get update"
  $SUDO apt-get update -qq
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "[setup] installing: ${missing[*]}"
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  if [ "$need_backports" -eq 1 ]; then
    echo "[setup] installing SQLCipher 4 from ${codename}-backports"
    $SUDO apt-get install -y -qq --no-install-recommends -t "${codename}-backports" "${BACKPORT_PACKAGES[@]}"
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
