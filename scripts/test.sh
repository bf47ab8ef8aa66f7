#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test inside a private network namespace (only loopback exists there).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=build-test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSWC_SANITIZE=ON -DSWC_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The arguments go on to ctest as given (a -R pattern with "|" included).
args=$(printf ' %q' "$@")
inner="ip link set lo up && ctest --test-dir '$build' --output-on-failure --no-tests=error -j $(nproc)$args"
if [ "$(id -u)" -eq 0 ]; then
  exec unshare --net -- bash -c "$inner"
else
  exec unshare --user --map-root-user --net -- bash -c "$inner"
fi
