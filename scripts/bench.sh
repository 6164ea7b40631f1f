#!/usr/bin/env bash
# Builds the benchmarks (release) and runs them all; each prints its own table.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$root/scripts/setup.sh"
configure_and_build "$root/build/bench" -DCMAKE_BUILD_TYPE=Release
for b in "$root"/build/bench/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  QT_QPA_PLATFORM=offscreen "$b"
done
