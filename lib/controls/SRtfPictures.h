#pragma once
// Turns the PNG and JPEG pictures of an SRtfDocument into device-independent bitmaps,
// decoded by the library's own picture decoding: every system rich edit reader shows
// bitmaps, while some (Wine's) show no PNG or JPEG at all.
#include <stddef.h>
#include <stdint.h>

#include "SRtfDocument.h"

// Bounds of the bitmaps SRtfPictures makes.
struct SRtfPictureLimits
{
    // Pixels one picture may decode to: 4096 x 4096. Decoding needs them all in
    // memory, four bytes each, before the bitmap is made.
    long long pixels = 4096LL * 4096;
    // Bitmap bytes of all pictures of a document together: the system control keeps
    // a copy of each, so a document of many large pictures would exhaust a 32-bit
    // program.
    size_t bytes = 256u << 20;
};

class SRtfPictures
{
public:
    using Limits = SRtfPictureLimits;

    // Each PNG and JPEG picture becomes a 24-bit bitmap of its own pixel size, its shown
    // size kept. A picture that fails to decode, or lies past the limits, is dropped (its
    // data emptied, so that no writer writes it). Returns the pictures made bitmaps.
    static int ToBitmaps(SRtfDocument* document, const Limits& limits = Limits());
    // A decoded picture as a bitmap information header and its pixels: 24-bit BI_RGB,
    // bottom-up, rows padded to four bytes; false when it does not decode or has more
    // pixels than allowed.
    static bool Decode(const SRtfPicture& picture, long long maxPixels, std::vector<uint8_t>* dib, int* width,
                       int* height);
};
