#pragma once
// Reads RTF before the system's rich edit control does. The control's reader copies
// each control word into a fixed buffer, keeps a fixed stack of open groups, recurses
// once per "\*" mark, breaks its tables on rows off the usual shape (SRtfTables), and
// hands pictures to GDI, which plays metafiles and reads bitmaps as their headers say.
// Input that would drive it into any of these is refused here.
#include <stddef.h>
#include <stdint.h>

class SRtfScreen
{
public:
    // Groups open at once; the reader keeps the state of 32.
    static constexpr int kMaxGroupDepth = 32;
    // "\*" marks in a row; the reader recurses into each.
    static constexpr int kMaxOptionalMarks = 16;

    // False when the data is RTF that the reader would overrun, recurse or loop on
    // without end, whose tables are off the shape writers give them, or whose pictures
    // GDI would read past their data; true for every other data.
    static bool IsSound(const uint8_t* data, size_t size);
};
