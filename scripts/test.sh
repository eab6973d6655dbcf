#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (Qt offscreen): once
# in the normal build with warnings as errors, then once more built with the
# address and undefined-behaviour sanitizers (KIVO_SKIP_SANITIZE=1 skips that
# second run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
# A test that fails is run once more and its first failure stays in the log:
# end-to-end tests with real peers can lose a race on a crowded machine.
retry="--repeat until-pass:2"

bash scripts/build.sh build -DKIVO_WERROR=ON
(cd build && ctest --output-on-failure $retry --parallel "$jobs" --timeout 300)

if [ "${KIVO_SKIP_SANITIZE:-0}" != 1 ]; then
  # No precompiled headers here, so a file that misses an include fails.
  bash scripts/build.sh build-sanitize -DKIVO_SANITIZE=ON -DKIVO_BUILD_BENCH=OFF \
    -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd build-sanitize && ctest --output-on-failure $retry --parallel "$jobs" --timeout 600)
fi
