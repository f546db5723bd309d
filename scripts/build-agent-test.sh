#!/usr/bin/env bash
# A test build of the program whose model gateway is the local stand-in on a
# fixed loopback port (the agent's real-program tests start the stand-in
# there). Only a test build accepts a loopback http gateway; the ordinary
# build next to it is untouched. Usage: build-agent-test.sh [<build dir>]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base="$(realpath -m "${1:-$root/build/desktop}")"
out="$base-agent"
port="${MORVANITH_AGENT_TEST_PORT:-47813}"
origin="http://127.0.0.1:$port"

cd "$root/apps/app"
node scripts/copy-fonts.mjs
MORVANITH_LLM_ORIGIN="$origin" MORVANITH_TEST_BUILD=1 npx vite build --logLevel warn --outDir "$out/dist" --emptyOutDir
cmake -S "$root/apps/desktop" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANITH_WEB_DIST="$out/dist" -DMORVANITH_LLM_ORIGIN="$origin" -DMORVANITH_TEST_BUILD=ON >/dev/null
cmake --build "$out" --target morvanith -j "$(nproc)"
