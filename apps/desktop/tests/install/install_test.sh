#!/usr/bin/env bash
# Installs into a fresh prefix, checks what landed there with the desktop's
# own validators, and uninstalls: the prefix must be left empty.
set -euo pipefail
root="$1" build="$2" id="$3"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$root/scripts/install.sh" "$build" "$prefix" >/dev/null
expected="bin/morvanith
share/applications/$id.desktop
share/icons/hicolor/128x128/apps/$id.png
share/icons/hicolor/256x256/apps/$id.png
share/icons/hicolor/32x32/apps/$id.png
share/icons/hicolor/scalable/apps/$id.svg
share/metainfo/$id.metainfo.xml
share/morvanith/installed-files"
actual="$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)"
[ "$actual" = "$(echo "$expected" | LC_ALL=C sort)" ] || fail "installed files differ:"$'\n'"$actual"
[ -x "$prefix/bin/morvanith" ] || fail "the program is not executable"

entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
grep -qx "Exec=$prefix/bin/morvanith" "$entry" || fail "Exec does not name the installed program"
grep -qx "Icon=$id" "$entry" || fail "Icon is not the identifier"
grep -qx "StartupWMClass=$id" "$entry" || fail "StartupWMClass is not the window's class"
grep -qx "Categories=Office;ProjectManagement;" "$entry" || fail "Categories"
for lang in ru uk ro de fr es; do grep -q "^Comment\[$lang\]=" "$entry" || fail "no comment in $lang"; done
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
grep -q "<release version=\"$(head -n1 "$root/VERSION")\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
  fail "the release is not the one in VERSION"
for size in 32 128 256; do
  file "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "$size x $size" || fail "icon at $size"
done

# Installing again over it records the same, and one uninstall still clears it all.
bash "$root/scripts/install.sh" "$build" "$prefix" >/dev/null
bash "$root/scripts/uninstall.sh" "$prefix" >/dev/null
left="$(find "$prefix" -mindepth 1)"
[ -z "$left" ] || fail "uninstall left:"$'\n'"$left"

# A folder that was there before (with a file of the user's) stays as it was.
mkdir -p "$prefix/share/applications"
echo "mine" >"$prefix/share/applications/other.desktop"
bash "$root/scripts/install.sh" "$build" "$prefix" >/dev/null
bash "$root/scripts/uninstall.sh" "$prefix" >/dev/null
left="$(cd "$prefix" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' ' ')"
[ "$left" = "./share ./share/applications ./share/applications/other.desktop " ] || fail "after uninstall: $left"
echo "ok"
