#!/bin/sh
# Runs a program in a test's terminal, then reports what it left behind: the
# exit status printed where the shell's prompt would come, and in files
# beside REPORT the status, the terminal's mode (stty -a) and its stderr.
report=$1
shift
"$@" 2>"$report.stderr"
status=$?
echo "EXIT=$status"
stty -a >"$report.stty" 2>&1
echo "$status" >"$report.status"
exec sleep 600
