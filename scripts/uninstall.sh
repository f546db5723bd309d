#!/usr/bin/env bash
# Removes what install.sh recorded under a prefix: its files, then the folders
# it made, deepest first and only while empty.
# Usage: uninstall.sh <prefix>
set -euo pipefail
prefix="$(realpath -m "${1:?prefix}")"
record="$prefix/share/morvanith/installed-files"
if [ ! -f "$record" ]; then
  echo "nothing of morvanith is recorded as installed under $prefix" >&2
  exit 1
fi
mapfile -t entries <"$record"
for entry in "${entries[@]}"; do
  kind="${entry%% *}" path="${entry#* }"
  # Only what lies under the prefix: a changed record must not reach out.
  case "$path" in "$prefix"/*) ;; *) continue ;; esac
  if [ "$kind" = file ]; then rm -f -- "$path"; fi
done
for entry in "${entries[@]}"; do
  kind="${entry%% *}" path="${entry#* }"
  [ "$kind" = dir ] && echo "$path"
done | awk '{ print length($0) " " $0 }' | sort -rn | cut -d' ' -f2- | while IFS= read -r dir; do
  case "$dir" in "$prefix" | "$prefix"/*) rmdir -- "$dir" 2>/dev/null || true ;; esac
done
echo "removed morvanith from $prefix"
