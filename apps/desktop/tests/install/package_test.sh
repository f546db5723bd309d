#!/usr/bin/env bash
# Builds the Debian package and inspects it: the files under /usr, the
# runtime dependencies of the linked libraries, and lintian without errors.
set -euo pipefail
root="$1" build="$2" id="$3"
fail() { echo "FAIL: $*" >&2; exit 1; }

deb="$(bash "$root/scripts/package.sh" "$build")"
[ -f "$deb" ] || fail "no package written"
contents="$(dpkg-deb --contents "$deb" | awk '{print $1, $6}')"
for path in "-rwxr-xr-x ./usr/bin/morvanith" \
  "-rw-r--r-- ./usr/share/applications/$id.desktop" \
  "-rw-r--r-- ./usr/share/icons/hicolor/32x32/apps/$id.png" \
  "-rw-r--r-- ./usr/share/icons/hicolor/128x128/apps/$id.png" \
  "-rw-r--r-- ./usr/share/icons/hicolor/256x256/apps/$id.png" \
  "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/$id.svg" \
  "-rw-r--r-- ./usr/share/metainfo/$id.metainfo.xml" \
  "-rw-r--r-- ./usr/share/doc/morvanith/copyright"; do
  grep -qxF -- "$path" <<<"$contents" || fail "missing from the package: $path"
done
# Nothing of the per-user install's record, and nothing outside /usr.
if grep -v ' \./$' <<<"$contents" | grep -v ' \./usr/' | grep -q .; then fail "files outside /usr"; fi
grep -q "installed-files" <<<"$contents" && fail "the install record is packaged"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/"$id".desktop | grep -qx "Exec=/usr/bin/morvanith" ||
  fail "the packaged entry does not start /usr/bin/morvanith"

depends="$(dpkg-deb -f "$deb" Depends)"
for lib in libwebkit2gtk-4.1-0 libsqlcipher1 libsecret-1-0 libsoup-3.0-0 libgtk-3-0; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
# SQLCipher 4 (from bookworm-backports), not the release's own 3.x.
grep -Eq 'libsqlcipher1 \(>= 4\.' <<<"$depends" || fail "SQLCipher 4 is not required: $depends"
[ "$(dpkg-deb -f "$deb" Version)" = "$(head -n1 "$root/VERSION")" ] || fail "version"

lintian --fail-on error "$deb" 2>&1 | grep -v "running with root privileges" || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"
echo "ok"
