#!/usr/bin/env bash
# A test build of the program whose hosted backend and captcha page are the
# local stand-ins on one fixed loopback origin (the account screens'
# real-program tests start them there). Only a test build accepts a loopback
# http origin; the ordinary build next to it is untouched.
# Usage: build-account-test.sh [<build dir>]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base="$(realpath -m "${1:-$root/build/desktop}")"
out="$base-account"
port="${MORVANITH_ACCOUNT_TEST_PORT:-47814}"
origin="http://127.0.0.1:$port"

cd "$root/apps/app"
node scripts/copy-fonts.mjs
MORVANITH_LLM_ORIGIN="$origin" MORVANITH_TEST_BUILD=1 VITE_BACKEND_URL="$origin" VITE_WEB_ORIGIN="$origin" \
  npx vite build --logLevel warn --outDir "$out/dist" --emptyOutDir
cmake -S "$root/apps/desktop" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANITH_WEB_DIST="$out/dist" -DMORVANITH_LLM_ORIGIN="$origin" -DMORVANITH_TEST_BUILD=ON >/dev/null
cmake --build "$out" --target morvanith -j "${MORVANITH_BUILD_JOBS:-$(nproc)}"
