#!/usr/bin/env bash
# Builds and runs every test: once in a normal (debug) build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, the code with a thread of its own (the exchange worker, the
# conveyor window and its box worker) once more with ThreadSanitizer, then every fuzz target
# for a short while.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$root/scripts/setup.sh"
fuzz_seconds=${QBOX_FUZZ_SECONDS:-20}
status=0

echo "== normal build"
configure_and_build "$root/build/test" -DCMAKE_BUILD_TYPE=Debug
(cd "$root/build/test" && ctest --output-on-failure -j "$jobs") || status=1

echo "== sanitizer build (address, undefined)"
configure_and_build "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DQBOX_SANITIZE=ON
(cd "$root/build/asan" && ctest --output-on-failure -j "$jobs") || status=1

echo "== thread sanitizer build (link tests, the conveyor window and its worker)"
cmake -S "$root" -B "$root/build/tsan" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Debug -DQBOX_TSAN=ON >/dev/null
cmake --build "$root/build/tsan" -j "$jobs" --target tests_link tests_models modbus_server fins_responder
(cd "$root/build/tsan" && TSAN_OPTIONS="halt_on_error=1 die_after_fork=0 suppressions=$root/tests/tsan.supp" \
   ctest --output-on-failure -j "$jobs" -R '^(link\.|models\.cintas)') || status=1

echo "== fuzz targets (${fuzz_seconds} s each)"
configure_and_build "$root/build/fuzz" -DCMAKE_BUILD_TYPE=Debug -DQBOX_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
fuzz_pass=0; fuzz_fail=0
for target in "$root"/build/fuzz/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$root/build/fuzz/corpus/$name"; mkdir -p "$corpus"
  seeds="$root/tests/fuzz/seeds/${name#fuzz_}"
  args=("$corpus"); [ -d "$seeds" ] && args+=("$seeds")
  if "$target" -max_total_time="$fuzz_seconds" -print_final_stats=0 "${args[@]}" >"$root/build/fuzz/$name.log" 2>&1; then
    echo "fuzz $name: ok"; fuzz_pass=$((fuzz_pass+1))
  else
    echo "fuzz $name: FAILED"; tail -n 40 "$root/build/fuzz/$name.log"; fuzz_fail=$((fuzz_fail+1)); status=1
  fi
done
echo "fuzz: $fuzz_pass passed, $fuzz_fail failed"
exit $status
