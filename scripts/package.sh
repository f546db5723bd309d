#!/usr/bin/env bash
# Builds the Debian package of the built program: the same files an install
# puts under /usr, with the runtime dependencies dpkg-shlibdeps reads from the
# libraries the program links. Writes <build dir>/morvanith_<version>_<arch>.deb
# and prints its path.
# Usage: package.sh <build dir>
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:?build dir}")"
version="$(head -n1 "$root/VERSION")"
arch="$(dpkg --print-architecture)"
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
support="$(cache MORVANITH_SUPPORT_ADDRESS)"
site="$(cache MORVANITH_SITE_HOST)"

work="$build/package"
stage="$work/morvanith_${version}_$arch"
rm -rf "$work"
mkdir -p "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$stage/usr/bin/morvanith"

doc="$stage/usr/share/doc/morvanith"
mkdir -p "$doc"
cat >"$doc/copyright" <<COPYRIGHT
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: morvanith
Upstream-Contact: hestrovale <$support>

Files: *
Copyright: 2026 hestrovale
License: proprietary

License: proprietary
 All rights reserved. The bundled web fonts are under the SIL Open Font
 License 1.1; their licence texts travel inside the program and are shown
 on its licences page.
COPYRIGHT
{
  echo "morvanith ($version) stable; urgency=medium"
  echo
  echo "  * Release $version."
  echo
  echo " -- hestrovale <$support>  $(LC_ALL=C date -u -R ${SOURCE_DATE_EPOCH:+-d @$SOURCE_DATE_EPOCH})"
} | gzip -9n >"$doc/changelog.gz"

# Runtime dependencies from the linked libraries (SQLCipher comes from
# bookworm-backports; the version it asks for says so).
shlib="$work/shlibdeps"
mkdir -p "$shlib/debian"
printf 'Source: morvanith\n\nPackage: morvanith\nArchitecture: any\n' >"$shlib/debian/control"
depends="$(cd "$shlib" && dpkg-shlibdeps -O -e"$stage/usr/bin/morvanith" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || { echo "dpkg-shlibdeps found no dependencies" >&2; exit 1; }

find "$stage" -type d -exec chmod 0755 {} +
find "$stage" -type f -exec chmod 0644 {} +
chmod 0755 "$stage/usr/bin/morvanith"
mkdir -p "$stage/DEBIAN"
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$stage/DEBIAN/md5sums"
cat >"$stage/DEBIAN/control" <<CONTROL
Package: morvanith
Version: $version
Architecture: $arch
Maintainer: hestrovale <$support>
Installed-Size: $(du -sk --exclude=DEBIAN "$stage" | cut -f1)
Depends: $depends
Section: misc
Priority: optional
Homepage: https://$site
Description: planner that scores your work as a game
 Tasks, goals with plans and stages, habits, rewards bought with coins,
 experience points, levels and ranks, a schedule of time blocks, quests and
 statistics. Everything is kept in an encrypted local database.
CONTROL
chmod 0644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
deb="$build/morvanith_${version}_$arch.deb"
dpkg-deb --root-owner-group -Zxz --build "$stage" "$deb" >/dev/null
echo "$deb"
