#pragma once
// Writes an SRtfDocument as RTF in one plain form the system's rich edit reader takes
// safely: every destination in braces of its own, groups at most three deep, short font
// names, bounded sizes, tables in the shape writers give them, pictures as PNG, JPEG or
// device-independent bitmaps, and every character past ASCII as \uN.
#include <stddef.h>
#include <stdint.h>

#include <string>

#include "SRtfDocument.h"

class SRtfWriter
{
public:
    // The document as RTF.
    static std::string Write(const SRtfDocument& document);
    // Reads RTF data and writes it back in the plain form; false (out emptied) when the data
    // is not RTF.
    static bool Rewrite(const uint8_t* data, size_t size, std::string* out);
};
