#!/usr/bin/env bash
# Runs the core tests' command-line cases where the system code page is 932: under a
# Japanese locale, made into the work folder when the system has none, and in a Wine
# prefix of their own there, since a process of another code page rewrites the font and
# locale settings of its prefix for every program that shares it. Where code page 932
# cannot be had, it ends with 77, which CTest reports as not run.
set -u
program="$1"
work="$2"
top="$(cd "$(dirname "$0")/../.." && pwd)"
source "$top/tools/wine-env"
skip() {
  echo "core_cp932: $1; not run"
  exit 77
}
mkdir -p "$work"

export LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
  export LOCPATH="$work/locales"
  if [ ! -d "$LOCPATH/$LC_ALL" ]; then
    mkdir -p "$LOCPATH"
    # localedef warns (and may exit 1) about the source's style; the result is checked below.
    localedef -i ja_JP -f UTF-8 "$LOCPATH/$LC_ALL" >"$work/localedef.log" 2>&1
  fi
  [ "$(locale charmap 2>/dev/null)" = UTF-8 ] || skip "no Japanese locale here, and none could be made"
fi

export WINEPREFIX="$work/wineprefix"
"$top/tools/wineprefix" "$WINEPREFIX" || skip "no Wine prefix could be made in $WINEPREFIX"
# The prefix's services start before the test program, so that they do not hold its output.
"$WINE_SERVER" -p
trap '"$WINE_SERVER" -k' EXIT
"$WINE_LOADER" cmd /c exit >/dev/null 2>&1 </dev/null

output="$work/output.txt"
GTEST_FILTER='SCommandLine*' "$WINE_LOADER" "$program" --gtest_color=no </dev/null >"$output" 2>&1
status=$?
cat "$output"
if [ $status = 0 ] && grep -q '^\[  SKIPPED \]' "$output"; then
  skip "the cases ran in another code page"
fi
exit $status
