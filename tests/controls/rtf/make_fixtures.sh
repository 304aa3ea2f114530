#!/usr/bin/env bash
# Remakes the writer-made RTF fixtures of this folder from the sources in src/ with
# LibreOffice, AbiWord and pandoc (not part of the build: the results are committed).
# The hand-written fixtures (listed in README.md) are not touched.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for name in text tables notes pictures; do
  soffice --headless --convert-to rtf --outdir "$work" "$here/src/$name.fodt" >/dev/null
  cp "$work/$name.rtf" "$here/libreoffice-$name.rtf"
  # AbiWord reads OpenDocument only zipped: LibreOffice zips the flat file first.
  soffice --headless --convert-to odt --outdir "$work" "$here/src/$name.fodt" >/dev/null
  (cd "$work" && abiword --to=rtf "$name.odt" 2>/dev/null)
  cp "$work/$name.rtf" "$here/abiword-$name.rtf"
done
(cd "$here/src" && pandoc -s -o "$here/pandoc.rtf" pandoc.md)
