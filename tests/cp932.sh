#!/usr/bin/env bash
# Runs a test program's cases for a double-byte code page (932 unless --code-page names
# another, such as 936) where the system code page is that one, in the locale and Wine prefix
# of cp932-session.sh. Where that code page cannot be had, it ends with 77, which CTest
# reports as not run.
# Usage: cp932.sh [--code-page N] NAME PROGRAM WORK-FOLDER GTEST-FILTER
set -u
code_page=932
if [ "${1:-}" = --code-page ]; then
  code_page="$2"
  shift 2
fi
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
