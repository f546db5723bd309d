#!/usr/bin/env bash
# Benchmarks print their figures; they are not tests and never fail on a budget.
set -euo pipefail
build_dir="$(realpath "${1:-build/desktop}")"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export MORVANITH_BUILD_DIR="$build_dir"
# The benchmarks' own programs are not part of the ordinary build.
cmake --build "$build_dir" --target morvanith-db-bench morvanith-shell-bench morvanith-bare-page -j "$(nproc)"
for b in "$build_dir"/bench/*; do
  if [ -f "$b" ] && [ -x "$b" ]; then echo "=== $(basename "$b")"; "$b"; fi
done
cd "$root/apps/app"
# Web benchmarks live in apps/app/bench and print their own figures.
npx vitest run --project bench --passWithNoTests --reporter=verbose
# The Calendar link's seeded two-sided run with many more seeds than the test suite runs.
MORVANITH_GCAL_SEEDS="${MORVANITH_GCAL_SEEDS:-40}" npx vitest run --project db src/integrations/google-calendar/two-sided-berlin.db.test.ts src/integrations/google-calendar/two-sided-new-york.db.test.ts
