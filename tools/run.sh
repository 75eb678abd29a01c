#!/usr/bin/env bash
# Sets up, builds and starts Telequill. Its settings file, Telequill.ini,
# lives beside the executable in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTELEQUILL_BUILD_TESTS=OFF -DTELEQUILL_BUILD_BENCH=OFF >/dev/null
cmake --build build --target telequill -j"$(nproc)"
exec build/telequill
