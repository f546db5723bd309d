#!/usr/bin/env bash
# Installs the built program under a prefix: the program, its desktop entry,
# icons and AppStream metadata. Records what it put there (and the folders it
# had to make) in <prefix>/share/morvanith/installed-files, which uninstall.sh
# reads, so an uninstall removes exactly that.
# Usage: install.sh <build dir> <prefix>
set -euo pipefail
build="$(realpath "${1:?build dir}")"
prefix="$(realpath -m "${2:?prefix}")"
record_dir="$prefix/share/morvanith"
record="$record_dir/installed-files"

# What goes where, learnt from an install into a scratch folder.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
mapfile -t files < <(cd "$stage$prefix" && find . -type f | sed "s|^\./|$prefix/|" | sort)
files+=("$record")

# Folders this install creates (a folder already there is not ours), merged
# with those an earlier install recorded.
declare -A made=()
if [ -f "$record" ]; then
  while IFS=' ' read -r kind path; do [ "$kind" = dir ] && made["$path"]=1; done <"$record"
fi
for f in "${files[@]}"; do
  d="$(dirname "$f")"
  while [ "$d" != "$prefix" ] && [ "${d#"$prefix"/}" != "$d" ]; do
    [ -e "$d" ] || made["$d"]=1
    d="$(dirname "$d")"
  done
done
if [ ! -e "$prefix" ]; then made["$prefix"]=1; fi

cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -p "$record_dir"
{
  for f in "${files[@]}"; do echo "file $f"; done
  for d in "${!made[@]}"; do echo "dir $d"; done
} >"$record"
echo "installed morvanith under $prefix (uninstall: make uninstall PREFIX=$prefix)"
