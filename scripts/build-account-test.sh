#!/usr/bin/env bash
# A test build of the program whose hosted backend and captcha page are the
# local stand-ins on one fixed loopback origin (the account screens'
# real-program tests start them there). Only a test build accepts a loopback
# http origin; the ordinary build next to it is untouched.
# Usage: build-account-test.sh [<build dir>]
# With MORVANITH_GOOGLE_TEST_PORT set, Google's hosts (consent page, OAuth
# service, Calendar API) are a stand-in on that loopback port as well, and the
# build goes to the folder named by MORVANITH_TEST_BUILD_NAME (see
# build-google-test.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
base="$(realpath -m "${1:-$root/build/desktop}")"
out="$base-${MORVANITH_TEST_BUILD_NAME:-account}"
port="${MORVANITH_ACCOUNT_TEST_PORT:-47814}"
origin="http://127.0.0.1:$port"
google_env=()
google_cmake=()
if [ -n "${MORVANITH_GOOGLE_TEST_PORT:-}" ]; then
  google="http://127.0.0.1:$MORVANITH_GOOGLE_TEST_PORT"
  for name in ACCOUNTS OAUTH API; do
    google_env+=("MORVANITH_GOOGLE_${name}_ORIGIN=$google")
    google_cmake+=("-DMORVANITH_GOOGLE_${name}_ORIGIN=$google")
  done
fi

cd "$root/apps/app"
node scripts/copy-fonts.mjs
env "${google_env[@]}" MORVANITH_LLM_ORIGIN="$origin" MORVANITH_TEST_BUILD=1 VITE_BACKEND_URL="$origin" VITE_WEB_ORIGIN="$origin" \
  npx vite build --logLevel warn --outDir "$out/dist" --emptyOutDir
cmake -S "$root/apps/desktop" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANITH_WEB_DIST="$out/dist" -DMORVANITH_LLM_ORIGIN="$origin" -DMORVANITH_TEST_BUILD=ON "${google_cmake[@]}" >/dev/null
cmake --build "$out" --target morvanith -j "${MORVANITH_BUILD_JOBS:-$(nproc)}"
