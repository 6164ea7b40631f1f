#!/usr/bin/env bash
# Builds the program (release) and starts it.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$root/scripts/setup.sh"
configure_and_build "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DQBOX_TESTS=OFF
exec "$root/build/release/bin/QuarnelboxTCP" "$@"
