#!/usr/bin/env bash
# Runs a test program's cases for code page 932 where the system code page is 932, in the
# locale and Wine prefix of cp932-session.sh. Where code page 932 cannot be had, it ends
# with 77, which CTest reports as not run.
# Usage: cp932.sh NAME PROGRAM WORK-FOLDER GTEST-FILTER
set -u
name="$1"
program="$2"
work="$3"
filter="$4"
source "$(dirname "$0")/cp932-session.sh"

output="$work/$name.txt"
GTEST_FILTER="$filter" "$WINE_LOADER" "$program" --gtest_color=no </dev/null >"$output" 2>&1
status=$?
cat "$output"
if [ $status = 0 ] && grep -q '^\[  SKIPPED \]' "$output"; then
  skip "the cases ran in another code page"
fi
exit $status
