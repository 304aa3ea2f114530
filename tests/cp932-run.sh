#!/usr/bin/env bash
# Runs a command in code page 932: in the locale and Wine prefix of cp932-session.sh, with
# the prefix's services running. Its exit code is the command's; 77 (CTest: not run) where
# code page 932 cannot be had. The command checks for itself that its Windows programs run
# in code page 932, and ends with 77 where they do not.
# Usage: cp932-run.sh NAME WORK-FOLDER COMMAND [ARGUMENT...]
set -u
name="$1"
work="$2"
shift 2
source "$(dirname "$0")/cp932-session.sh"

"$@" </dev/null
status=$?
exit $status
