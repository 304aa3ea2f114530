# Sourced by the scripts that run something in a double-byte code page (cp932.sh,
# cp932-run.sh), with $name (the entry's name, for messages), $work (the shared work folder)
# and $code_page (932 when unset; 936 is the other one offered) set: a locale of that code
# page (Japanese, Simplified Chinese), made into the work folder when the system has none, and
# a Wine prefix of its own there, since Wine takes the code page from the locale, and a
# process of another code page rewrites the font and locale settings of its prefix for every
# program that shares it. The entries that use a work folder share it, one at a time. The
# prefix's services run until the sourcing script exits. Where the code page cannot be had,
# the script ends with 77, which CTest reports as not run.
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$top/tools/wine-env"
skip() {
  echo "$name: $1; not run"
  exit 77
}
mkdir -p "$work"
# Wine takes only an absolute prefix.
work="$(cd "$work" && pwd)"

case "${code_page:=932}" in
  932) language=ja_JP ;;
  936) language=zh_CN ;;
  *) skip "no locale is known for code page $code_page" ;;
esac
export LC_ALL=$language.UTF-8 LANG=$language.UTF-8
if [ "$(locale charmap 2>/dev/null)" != UTF-8 ]; then
  export LOCPATH="$work/locales"
  if [ ! -d "$LOCPATH/$LC_ALL" ]; then
    mkdir -p "$LOCPATH"
    # localedef warns (and may exit 1) about the source's style; the result is checked below.
    localedef -i $language -f UTF-8 "$LOCPATH/$LC_ALL" >"$work/localedef.log" 2>&1
  fi
  [ "$(locale charmap 2>/dev/null)" = UTF-8 ] || skip "no $language locale here, and none could be made"
fi

export WINEPREFIX="$work/wineprefix"
"$top/tools/wineprefix" "$WINEPREFIX" || skip "no Wine prefix could be made in $WINEPREFIX"
# The prefix's services and desktop process run until the sourcing script exits.
source "$top/tools/wine-session"
trap wine_session_end EXIT
wine_session_start
# Wine has no Japanese font of its own. In this locale the dialog font stands for "MS UI Gothic",
# which is given a font of the system's whose family name the locale does not translate: GDI+
# under Wine finds no font by a translated name (as VL Gothic's is).
japanese="WenQuanYi Micro Hei"
if [ ! -f "$WINEPREFIX/.melvora-japanese-font" ] && fc-list "$japanese" 2>/dev/null | grep -q .; then
  "$WINE_LOADER" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "MS UI Gothic" /t REG_SZ /d "$japanese" /f \
    >/dev/null 2>&1 </dev/null && touch "$WINEPREFIX/.melvora-japanese-font"
fi

