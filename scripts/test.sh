#!/usr/bin/env bash
# Installs what is missing, builds once in build-test/ and runs every test (Qt
# offscreen), all with warnings as errors and the benchmarks too (their
# figures come from a Release build of their own, see the README). With
# KIVO_TEST_SANITIZE=1 the station's own code is built with the address and
# undefined-behaviour sanitizers (leak detection on) and the test programs'
# own files plainly; without, nothing is (docs/testing.md says why). Every
# suite, unit and end-to-end, runs once there. Each gtest suite is one CTest
# test; a target's files are compiled in batches (CMAKE_UNITY_BUILD) at -O1
# with line tables only (the tests' and benchmarks' own files at -O0), which
# keeps the run within reach of a two-core machine.
#
# A failing unit suite has failed. A failing end-to-end suite runs once more;
# every test that needed that second run is named at the end, as a race to fix.
set -euo pipefail
started=$(date +%s)
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
# Most suites wait on peers, timers and other programs rather than compute:
# more of them run at once than there are cores.
test_jobs=$(($(nproc) * 2))
summary=()
failed=0

# The names of the failed tests of the last ctest run in DIR.
last_failed() {
  sed -n 's/^[0-9]*://p' "$1/Testing/Temporary/LastTestsFailed.log" 2>/dev/null || true
}

# The gtest cases of SUITE that failed, from a ctest log.
failed_cases() {
  local suite=$1 log=$2 cases
  cases=$(grep -F "[  FAILED  ] $suite." "$log" | sed 's/^\[  FAILED  \] \([^ ,]*\).*/\1/' | sort -u | paste -sd ' ')
  echo "${cases:-$suite}"
}

# Notes how long the run has taken so far, and the processor time (user and
# system, in minutes) its programs took since the last note.
cpu_before=0
times_file=$(mktemp)
# Sets cpu to the processor seconds of the programs run so far (in this shell:
# a subshell's count starts at nought).
cpu_seconds() {
  times > "$times_file"
  cpu=$(awk 'END { split($1, u, /[ms]/); split($2, s, /[ms]/); print (u[1] + s[1]) * 60 + u[2] + s[2] }' "$times_file")
}
stamp() {
  local t=$(($(date +%s) - started)) cpu
  cpu_seconds
  summary+=("$(awk -v t="$t" -v what="$1" -v cpu="$cpu" -v before="$cpu_before" \
    'BEGIN { printf "%3d:%02d  %-28s %6.1f CPU-min", t / 60, t % 60, what, (cpu - before) / 60 }')")
  cpu_before=$cpu
}

# Prints the tests a run skipped, with the reason each gave.
skipped() {
  awk '/^\[ RUN      \] / { test = $4 }
       /: Skipped$/ { getline reason; print "  skipped " test ": " reason }' "$1" | sort -u
}

# Notes each suite's processor and wall seconds from a ctest log (the suites
# end their output with the former), for the list of the costliest.
suite_times=$(mktemp)
trap 'rm -f "$times_file" "$suite_times"' EXIT
note_suite_times() {
  awk '/^[0-9]+\/[0-9]+ Test: / { suite = $3; cpu = "?" }
       /^Suite CPU seconds: / { cpu = $4 }
       /^Test time = / { printf "%8s %8.1f  %s\n", cpu, $4, suite }' "$1" >> "$suite_times"
}

# run_suites DIR NAME LABELS: runs the suites of DIR whose label matches LABELS
# (a regular expression); failed "peers" suites run once more.
run_suites() {
  local dir=$1 name=$2 labels=$3
  local first=$root/$dir/Testing/kivo-$name-first-run.log
  local status=0 suite
  echo "== $name: the suites labelled $labels"
  (cd "$dir" && ctest -L "$labels" --no-tests=error --output-on-failure --parallel "$test_jobs") || status=$?
  cp "$dir/Testing/Temporary/LastTest.log" "$first"
  skipped "$first"
  note_suite_times "$first"
  if [ "$status" = 0 ]; then
    summary+=("$name: every suite passed")
    return
  fi
  local peers again=() failures=()
  peers=$(cd "$dir" && ctest -N -L '^peers$' | sed -n 's/^ *Test *#[0-9]*: //p')
  while IFS= read -r suite; do
    [ -n "$suite" ] || continue
    if grep -qxF -- "$suite" <<< "$peers"; then again+=("$suite"); else failures+=("$suite"); fi
  done <<< "$(last_failed "$dir")"
  if [ ${#again[@]} = 0 ] && [ ${#failures[@]} = 0 ]; then
    summary+=("$name: FAILED: ctest ended with status $status")
    failed=1
  fi
  if [ ${#again[@]} -gt 0 ]; then
    echo "== $name: a second run of ${again[*]}"
    local regex
    regex="^($(printf '%s\n' "${again[@]}" | sed 's/[][\\.*^$+?(){}|]/\\&/g' | paste -sd '|'))\$"
    status=0
    (cd "$dir" && ctest -R "$regex" --output-on-failure --parallel "$test_jobs") || status=$?
    local still=""
    [ "$status" = 0 ] || still=$(last_failed "$dir")
    for suite in "${again[@]}"; do
      if grep -qxF -- "$suite" <<< "$still"; then
        failures+=("$suite")
      else
        summary+=("$name: NEEDED A SECOND RUN (a race to fix): $(failed_cases "$suite" "$first")")
      fi
    done
  fi
  for suite in "${failures[@]}"; do
    summary+=("$name: FAILED: $(failed_cases "$suite" "$first")")
    failed=1
  done
}

stamp "packages checked"
sanitize=OFF
[ "${KIVO_TEST_SANITIZE:-0}" = 1 ] && sanitize=ON
# Line tables (-g1) keep the sanitizers' reports readable.
bash scripts/build.sh build-test -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g1 -DNDEBUG" \
  -DKIVO_WERROR=ON -DKIVO_SANITIZE=$sanitize -DKIVO_SANITIZE_TEST_CODE=OFF -DKIVO_TEST_CODE_OPTIONS=-O0 \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
stamp "build done"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$root/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suites build-test tests '^(unit|peers)$'
stamp "tests done"

elapsed=$(($(date +%s) - started))
echo
echo "== Summary"
printf '%s\n' "${summary[@]}"
grep -q "NEEDED A SECOND RUN" <(printf '%s\n' "${summary[@]}") || echo "No test needed a second run."
echo "The ten costliest suites (processor seconds, wall seconds, suite):"
# awk reads to the end: a head that stops early would end sort with SIGPIPE,
# which pipefail makes the whole command's status.
sort -rn "$suite_times" | awk 'NR <= 10'
cpu_seconds
total_cpu=$(awk -v cpu="$cpu" 'BEGIN { printf "%.1f", cpu / 60 }')
printf 'The test command took %d min %02d s, %s CPU-minutes (user and system).\n' $((elapsed / 60)) $((elapsed % 60)) "$total_cpu"
exit "$failed"
