#!/usr/bin/env bash
# Runs every suite: native (ctest), web unit tests, the store and data-layer
# tests against the real database, the time-zone sensitive rules once per
# zone, the backend against its local stand-in (PostgreSQL started and stopped
# by the suite), browser tests in headless Chromium and the tests that drive
# the real program under Xvfb. `make test` (and `npm test`) build first, then
# run this.
set -uo pipefail
build_dir="$(realpath "${1:-build/desktop}")"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export MORVANITH_BUILD_DIR="$build_dir"
failed=()
# Each step's output is kept, so that the end of the run can say which cases
# failed: a log reader that sees only the last lines still learns what broke.
step_logs="$(mktemp -d)"
trap 'rm -rf "$step_logs"' EXIT

step_count=0

step() {
  local name="$1"; shift
  local log="$step_logs/$((step_count += 1)).log"
  echo "=== $name"
  "$@" 2>&1 | tee "$log"
  if [ "${PIPESTATUS[0]}" -ne 0 ]; then
    failed+=("$name")
    failed_logs+=("$log")
  fi
}
failed_logs=()

# The failing cases and their first error lines, without colour codes.
failure_summary() {
  local i
  for i in "${!failed[@]}"; do
    echo "--- ${failed[$i]}"
    sed -e 's/\x1b\[[0-9;]*m//g' "${failed_logs[$i]}" |
      grep -E '^ *(FAIL|×|✗) |(Error|error): |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Timeout)|Test Files .*failed|Tests .*failed' |
      head -n 60
  done
}

step "setup script tests" bash "$root/scripts/tests/setup_test.sh"
step "native tests (ctest)" ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
cd "$root/apps/app"
step "web unit tests" npx vitest run --project unit
step "store and data-layer tests (real database)" npx vitest run --project db
for zone in UTC Europe/Berlin Europe/Kyiv America/New_York America/St_Johns America/Havana Asia/Kolkata; do
  step "time-zone rules under $zone" env TZ="$zone" npx vitest run --project zones --passWithNoTests
done
step "backend and account tests (PostgreSQL + stand-in)" npx vitest run --project backend
# The browser and real-program cases drive a whole engine, which now and then
# misses a beat on a busy machine: a case that fails gets one more try, and the
# run ends by naming every case that needed it.
unsteady=(--retry=1 --reporter=default --reporter=./tests/support/retried-reporter.ts)
step "browser tests (headless chromium)" npx vitest run --project browser --passWithNoTests "${unsteady[@]}"
# The real-program suites are the slowest: they run in shards side by side,
# each under an X server of its own (started a little apart, so that each
# finds a free display number).
# One shard for every three cores, at least one and at most three: each shard
# runs a whole engine (UI, web and network processes) beside its X server, and
# more of them than the machine has cores for turns waits into timeouts.
default_desktop_shards() {
  local n
  n="$(nproc)"
  n=$(((n + 1) / 3))
  ((n < 1)) && n=1
  ((n > 3)) && n=3
  echo "$n"
}
desktop_tests() {
  local shards="${MORVANITH_DESKTOP_SHARDS:-$(default_desktop_shards)}" logs pids=() i rc=0
  logs="$(mktemp -d)"
  for i in $(seq 1 "$shards"); do
    xvfb-run -a -s "-screen 0 1600x1000x24" npx vitest run --project desktop --passWithNoTests "${unsteady[@]}" --shard="$i/$shards" >"$logs/$i.log" 2>&1 &
    pids+=($!)
    sleep 3
  done
  for i in $(seq 1 "$shards"); do
    wait "${pids[$((i - 1))]}" || rc=1
    echo "--- desktop shard $i/$shards"
    cat "$logs/$i.log"
  done
  rm -rf "$logs"
  return "$rc"
}
step "test build of the program for the agent screen" bash "$root/scripts/build-agent-test.sh" "$build_dir"
step "test build of the program for the account screens" bash "$root/scripts/build-account-test.sh" "$build_dir"
step "test build of the program for the Google Calendar link" bash "$root/scripts/build-google-test.sh" "$build_dir"
step "desktop program tests (Xvfb + WebKitWebDriver)" desktop_tests

if grep -qh "^passed on a second try: " "$step_logs"/*.log 2>/dev/null; then
  echo "=== cases that passed only on a second try"
  grep -h "^passed on a second try: " "$step_logs"/*.log
fi
if [ "${#failed[@]}" -gt 0 ]; then
  echo "=== what failed"
  failure_summary
  echo "FAILED: ${failed[*]}"
  exit 1
fi
echo "all suites passed"
