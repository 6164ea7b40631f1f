#!/usr/bin/env bash
# Start-up time to an interactive launcher and idle processor use, under Xvfb.
# Usage: bench/startup.sh [path/to/QuarnelboxTCP]  (default: build/bench/bin/QuarnelboxTCP)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build/bench/bin/QuarnelboxTCP}
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; [ -n "${app:-}" ] && kill $app 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done

work=$(mktemp -d)
cp -r "$(dirname "$exe")"/. "$work"/   # its own folder: its own settings file
start=$(date +%s%N)
QBOX_INSTANCE_NAME="qbox-bench-$$" "$work/$(basename "$exe")" >/dev/null 2>&1 &
app=$!
# The launcher is the 215-px-wide top-level window; the splash is 429 px wide.
until xwininfo -root -tree 2>/dev/null | grep -q ' 215x'; do sleep 0.005; done
ready=$(date +%s%N)
echo "| measure | value |"
echo "|---|---|"
echo "| start to launcher shown | $(( (ready - start) / 1000000 )) ms (splash 3000 ms included) |"

sleep 3
ticks() { awk '{print $14 + $15}' /proc/$app/stat; }
hz=$(getconf CLK_TCK)
t0=$(ticks); sleep 10; t1=$(ticks)
echo "| idle processor over 10 s | $(( (t1 - t0) * 1000 / hz )) ms of CPU = $(awk "BEGIN{printf \"%.2f\", ($t1-$t0)/$hz/10*100}") % |"
echo "| resident memory | $(awk '/VmRSS/{print $2" "$3}' /proc/$app/status) |"
rm -rf "$work"
