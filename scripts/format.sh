#!/usr/bin/env bash
# Applies the project's formatters: prettier (apps/app/.prettierrc.json) to the
# web app and clang-format (.clang-format) to the native program.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
(cd "$root/apps/app" && npx prettier --write --log-level warn "src/**/*.{ts,tsx,css}" "tests/**/*.ts" "bench/**/*.ts" "scripts/**/*.mjs" "*.ts")
find "$root/apps/desktop" \( -name build -prune \) -o \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i
