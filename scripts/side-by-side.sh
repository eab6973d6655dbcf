#!/usr/bin/env bash
# Runs chosen test suites as several copies side by side, pinned to chosen
# cores, and says how each copy ended. A suite must pass in every copy: copies
# that share a port, a display or a folder collide, and a test that counts on
# another program's timing instead of waiting for what it checks fails when
# the cores are busy.
#
# Usage: scripts/side-by-side.sh [options] [suite...]
#   -n N      copies of a suite that run at once (4)
#   -c CORES  the cores every copy is pinned to, as taskset takes them (0,1)
#   -b DIR    the build folder (build-test)
#   -o DIR    where the logs go (a new temporary folder)
#   -L LABEL  the suites with this CTest label ("peers")
#   -R REGEX  the suites whose name matches (as ctest -R)
# Suites named on the line are taken as they stand, with or without -L/-R.
#
# The suites run one after another; the N copies of each start together, in
# the environment of the test command (Qt offscreen, the sanitizers'
# options), each with a temporary folder of its own (TMPDIR, open to every
# account with the sticky bit, as /tmp is) and, when
# KIVO_KEEP_SHOTS names a folder, a sub-folder of it for its screenshots.
# Each copy's output is kept in <logs>/<suite>.<copy>.log (a "/" in a
# suite's name becomes "_"). The exit status is 1 when any copy of any suite
# failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copies=4 cores=0,1 build=$root/build-test logs="" label="" regex=""
while getopts ":n:c:b:o:L:R:" option; do
  case $option in
    n) copies=$OPTARG ;;
    c) cores=$OPTARG ;;
    b) build=$(cd "$OPTARG" && pwd) ;;
    o) logs=$OPTARG ;;
    L) label=$OPTARG ;;
    R) regex=$OPTARG ;;
    *) sed -n '2,/^set -uo/p' "$0" | sed '$d' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ -z "$label" ] && [ -z "$regex" ] && [ $# = 0 ]; then
  echo "side-by-side: name suites, or choose them with -L or -R" >&2
  exit 2
fi
[ -n "$logs" ] || logs=$(mktemp -d -t kivo-side-by-side.XXXXXX)
mkdir -p "$logs"

# The suites as ctest knows them: one line each of name, time-out, working
# folder and the command (quoted for the shell).
choose=()
[ -n "$label" ] && choose+=(-L "$label")
[ -n "$regex" ] && choose+=(-R "$regex")
if [ $# -gt 0 ]; then
  names="^($(printf '%s\n' "$@" | sed 's/[][\\.*^$+?(){}|]/\\&/g' | paste -sd '|'))\$"
  if [ ${#choose[@]} -gt 0 ]; then
    listing=$( (cd "$build" && ctest --show-only=json-v1 "${choose[@]}"; ctest --show-only=json-v1 -R "$names") )
  else
    listing=$(cd "$build" && ctest --show-only=json-v1 -R "$names")
  fi
else
  listing=$(cd "$build" && ctest --show-only=json-v1 "${choose[@]}")
fi
suites=$(python3 -c '
import json, shlex, sys
decoder, text, at, seen = json.JSONDecoder(), sys.stdin.read(), 0, set()
while at < len(text):
    if text[at].isspace():
        at += 1
        continue
    listing, at = decoder.raw_decode(text, at)
    for test in listing.get("tests", []):
        if test["name"] in seen:
            continue
        seen.add(test["name"])
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        print("\t".join([test["name"], str(int(properties.get("TIMEOUT", 1500))),
                         properties.get("WORKING_DIRECTORY", "."), shlex.join(test["command"])]))
' <<< "$listing")
if [ -z "$suites" ]; then
  echo "side-by-side: no suite chosen in $build" >&2
  exit 2
fi

# As the test command runs them.
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0
export LSAN_OPTIONS=suppressions=$root/tests/support/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
shots=${KIVO_KEEP_SHOTS:-}

# run_copy NAME COPY TIMEOUT FOLDER COMMAND: one copy of a suite in temporary
# folders of its own; prints "passed" or how it failed, and the seconds taken.
run_copy() {
  local name=$1 copy=$2 limit=$3 folder=$4 command=$5 tmp status started log
  log=$logs/${name//\//_}.$copy.log  # a parameterised suite's name holds a "/"
  tmp=$(mktemp -d -t "kivo-copy$copy.XXXXXX")
  # Open to every account as /tmp is, as the test command runs: a case
  # that starts a program as another account (nobody) makes its folders here.
  chmod 1777 "$tmp"
  started=$(date +%s)
  (
    cd "$folder" || exit 1
    export TMPDIR=$tmp
    if [ -n "$shots" ]; then
      export KIVO_KEEP_SHOTS=$shots/${name//\//_}.$copy
      mkdir -p "$KIVO_KEEP_SHOTS"
    fi
    exec timeout --kill-after=30 "$limit" taskset -c "$cores" bash -c "$command"
  ) > "$log" 2>&1
  status=$?
  rm -rf "$tmp"
  local outcome=passed
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    outcome="TIMED OUT after $limit s"
  elif [ "$status" != 0 ]; then
    outcome="FAILED (status $status):"
    outcome+=" $(sed -n 's/^\[  FAILED  \] \([^ ,0-9][^ ,]*\).*/\1/p' "$log" | sort -u | paste -sd ' ')"
  fi
  echo "$outcome $(($(date +%s) - started)) s"
}

echo "== $(wc -l <<< "$suites") suites, $copies copies each on cores $cores; logs in $logs"
failed=0
while IFS=$'\t' read -r name limit folder command; do
  results=$(mktemp -d)
  for copy in $(seq 1 "$copies"); do
    run_copy "$name" "$copy" "$limit" "$folder" "$command" < /dev/null > "$results/$copy" &
  done
  wait
  for copy in $(seq 1 "$copies"); do
    outcome=$(cat "$results/$copy")
    printf '%-34s copy %d: %s\n' "$name" "$copy" "$outcome"
    [[ $outcome == passed* ]] || failed=1
  done
  rm -rf "$results"
done <<< "$suites"
[ "$failed" = 0 ] && echo "== every copy passed" || echo "== some copies failed (logs in $logs)"
exit "$failed"
