#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSWC_TESTS=OFF -DSWC_BENCH=OFF
cmake --build build --parallel "$(nproc)" --target switchcontrol
exec build/switchcontrol "$@"
