#pragma once
// Reads RTF into an SRtfDocument. What the document does not carry (metafile pictures,
// objects' data, field instructions, annotations, footnotes, headers and footers, style
// sheets, list tables, hidden text, unknown destinations) is dropped; groups nest without
// bound, numbers overflow, tables come in any shape and the data may end anywhere: the
// reader keeps the text it can and never recurses, loops without progress or trusts a size.
#include <stddef.h>
#include <stdint.h>

#include "SRtfDocument.h"

class SRtfReader
{
public:
    // True when the data starts with "{\rtf", or with "{\urtf" (RTF whose text is all UTF-8).
    static bool IsRtf(const uint8_t* data, size_t size);
    static bool IsUtf8Rtf(const uint8_t* data, size_t size);
    // Reads the data into the document (emptied first); false when it is not RTF. With
    // unicodeText, the data is RTF that was given as UTF-16, its characters past ASCII as
    // UTF-8: each of them is text itself, whatever \ucN or the fonts' code pages say.
    static bool Read(const uint8_t* data, size_t size, SRtfDocument* document, bool unicodeText = false);
};
