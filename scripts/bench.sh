#!/usr/bin/env bash
# Benchmarks print their figures; they are not tests and never fail on a budget.
set -euo pipefail
build_dir="$(realpath "${1:-build/desktop}")"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export MORVANITH_BUILD_DIR="$build_dir"
for b in "$build_dir"/bench/*; do
  if [ -f "$b" ] && [ -x "$b" ]; then echo "=== $(basename "$b")"; "$b"; fi
done
cd "$root/apps/app"
# Web benchmarks live in apps/app/bench and print their own figures.
npx vitest run --project bench --passWithNoTests --reporter=verbose
