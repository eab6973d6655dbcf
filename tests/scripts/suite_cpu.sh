#!/usr/bin/env bash
# Runs one suite's test program and ends its output with the processor time
# (user and system) it and the programs it waited for took, so the test
# command can list the costliest suites. The exit status is the program's.
"$@"
status=$?
# times runs in this shell, not in a pipe's subshell, whose count starts at nought.
counts=$(mktemp)
times > "$counts"
awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/)
               printf "Suite CPU seconds: %.1f\n", (u[1] + s[1]) * 60 + u[2] + s[2] }' "$counts"
rm -f "$counts"
exit "$status"
