#!/usr/bin/env bash
# A test build of the program whose model gateway is the local stand-in on a
# fixed loopback port (the agent's real-program tests start the stand-in
# there), and whose updater reads its releases from a local manifest server on
# another fixed loopback port, trusting a signing key made here with minisign
# (the updater's real-program test signs its packages with it). Only a test
# build accepts loopback http addresses; the ordinary build next to it is
# untouched. Usage: build-agent-test.sh [<build dir>]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base="$(realpath -m "${1:-$root/build/desktop}")"
out="$base-agent"
port="${MORVANITH_AGENT_TEST_PORT:-47813}"
origin="http://127.0.0.1:$port"
update_port="${MORVANITH_UPDATER_TEST_PORT:-47823}"
key_dir="$out/updater-key"
if [ ! -f "$key_dir/updater.key" ]; then
  mkdir -p "$key_dir"
  minisign -G -f -W -p "$key_dir/updater.pub" -s "$key_dir/updater.key" >/dev/null
fi

cd "$root/apps/app"
node scripts/copy-fonts.mjs
MORVANITH_LLM_ORIGIN="$origin" MORVANITH_TEST_BUILD=1 npx vite build --logLevel warn --outDir "$out/dist" --emptyOutDir
cmake -S "$root/apps/desktop" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANITH_WEB_DIST="$out/dist" -DMORVANITH_LLM_ORIGIN="$origin" -DMORVANITH_TEST_BUILD=ON \
  -DMORVANITH_UPDATER_ENDPOINT="http://127.0.0.1:$update_port/desktop/latest.json" \
  -DMORVANITH_UPDATER_PUBKEY="$(base64 -w0 "$key_dir/updater.pub")" >/dev/null
cmake --build "$out" --target morvanith -j "$(nproc)"
