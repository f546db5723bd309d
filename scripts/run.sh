#!/usr/bin/env bash
# Starts the desktop program; without a display it runs under a virtual one.
set -euo pipefail
build_dir="${1:-build/desktop}"
bin="$build_dir/src/lib/morvanith"
if [ ! -x "$bin" ]; then
  echo "[run] $bin is not built: run 'make build' first" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "[run] no display found: starting under Xvfb (xvfb-run)"
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$bin"
fi
exec "$bin"
