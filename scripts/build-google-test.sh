#!/usr/bin/env bash
# A test build of the program for the Google Calendar link's real-program
# test: the hosted backend (with its token broker) and the captcha page on one
# fixed loopback port, Google's consent page, OAuth service and Calendar API
# on another, each a local stand-in the test starts there. Its ports differ
# from the account build's, so both suites may run side by side.
# Usage: build-google-test.sh [<build dir>]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
MORVANITH_TEST_BUILD_NAME=google \
MORVANITH_ACCOUNT_TEST_PORT="${MORVANITH_GOOGLE_TEST_BACKEND_PORT:-47816}" \
MORVANITH_GOOGLE_TEST_PORT="${MORVANITH_GOOGLE_TEST_PORT:-47817}" \
  exec bash "$here/build-account-test.sh" "$@"
