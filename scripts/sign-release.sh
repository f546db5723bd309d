#!/usr/bin/env bash
# Signs a release file for the updater with minisign. The trusted comment
# names the product, the version and the platform the file is for
# ("morvanith 0.1.7 linux-x86_64"): the program installs only a file whose
# signed comment names the version it was offered and its own platform, so
# this is the one way releases are signed. Writes <file>.minisig and prints
# its Base64, as the release manifest's "signature" carries it.
# Usage: sign-release.sh <secret key> <file> [version] [platform]
#   version   defaults to the repository's VERSION file
#   platform  defaults to this machine's (linux-x86_64, linux-aarch64)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
key="${1:?secret key file}"
file="${2:?release file}"
version="${3:-$(head -n1 "$root/VERSION")}"
case "${4:-$(uname -m)}" in
  x86_64 | amd64 | linux-x86_64) platform=linux-x86_64 ;;
  aarch64 | arm64 | linux-aarch64) platform=linux-aarch64 ;;
  *) echo "sign-release.sh: unknown platform ${4:-$(uname -m)}" >&2; exit 2 ;;
esac
if ! [[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "sign-release.sh: the version must be three numbers (got \"$version\")" >&2
  exit 2
fi
minisign -S -s "$key" -m "$file" -x "$file.minisig" -t "morvanith $version $platform" >/dev/null
base64 -w0 "$file.minisig"
echo
