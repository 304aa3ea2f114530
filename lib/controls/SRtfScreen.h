#pragma once
// Reads RTF before the system's rich edit control does. The control's reader copies
// each control word into a fixed buffer, keeps a fixed stack of open groups, recurses
// once per "\*" mark, builds one table for every nesting level a paragraph names and,
// at the end of a table row, deletes whatever lies past the cells the row defines; that
// deletion breaks its tables (and the process) when it spans two cells or a nested
// table. Input that would drive it into any of these is refused here.
#include <stddef.h>
#include <stdint.h>

class SRtfScreen
{
public:
    // Letters of a control word; the format itself allows no more.
    static constexpr int kMaxWordLetters = 32;
    // Digits of a control word's parameter: a 32-bit number has at most ten.
    static constexpr int kMaxParameterDigits = 10;
    // Groups open at once; the reader keeps the state of 32.
    static constexpr int kMaxGroupDepth = 32;
    // "\*" marks in a row; the reader recurses into each.
    static constexpr int kMaxOptionalMarks = 16;
    // Table nesting a paragraph may name; each level costs the reader time in
    // proportion to the depth, and 10,000 levels take it seconds.
    static constexpr int kMaxTableNesting = 64;
    // Cell definitions a row keeps; the reader drops the ones after them.
    static constexpr int kMaxCellDefinitions = 63;

    // False when the data is RTF that the reader would overrun, recurse or loop on
    // without end, or whose tables it would break; true for every other data.
    static bool IsSound(const uint8_t* data, size_t size);
};
