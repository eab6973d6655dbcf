#!/usr/bin/env bash
# Configures and builds everything (programs, tests, benchmarks).
# Usage: build.sh [build-folder] [cmake options...]; the folder defaults to build/.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
