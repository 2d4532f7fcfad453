#!/bin/sh
# Runs a program in a test's terminal, then reports what it left behind: the
# exit status printed where the shell's prompt would come, and in files
# beside REPORT the status, the terminal's mode (stty -a) and its stderr.
report=$1
shift
# The program shares this shell's process group, as a job of an interactive
# shell would not: a Ctrl+C that the terminal turns into SIGINT (while the
# program has lent the terminal to a command) is the program's to act on,
# and the report must still come.
trap : INT
"$@" 2>"$report.stderr"
status=$?
echo "EXIT=$status"
stty -a >"$report.stty" 2>&1
echo "$status" >"$report.status"
exec sleep 600
