#pragma once
// Boundaries between the characters a reader sees (Unicode's extended grapheme clusters):
// a letter and its marks, an emoji and its skin tone, emoji joined by ZWJ, a flag's two
// regional indicators, a Hangul syllable of jamo, an Indic conjunct joined by its virama.
// Each code point is looked at once, so a text costs time in proportion to its length.
#include <stddef.h>

class SGraphemeBreaks
{
public:
    // What a code point is to the boundary rules.
    enum Kind : unsigned char
    {
        OTHER,
        CONTROL,      // a control or format character (a boundary on both sides)
        EXTEND,       // a combining mark, a variation selector, an emoji modifier, a tag
        SPACING_MARK, // a vowel sign that takes room of its own, still part of its letter
        PREPEND,      // a sign that belongs to the character after it
        PICTOGRAPHIC, // an emoji or another pictograph ZWJ joins
        CONSONANT,    // a consonant of a script whose conjuncts join across a virama
        LINKER,       // the virama of such a script (combining, like EXTEND)
        CR,
        LF,
        ZWJ,
        REGIONAL,     // a regional indicator, half of a flag
        L,            // Hangul leading, vowel and trailing jamo, and the syllables
        V,
        T,
        LV,
        LVT,
    };
    static Kind KindOf(char32_t point);

    // Starts a new text: the next code point starts a cluster.
    void Reset();
    // Takes the next code point of the text; true when a cluster boundary falls before it.
    bool Before(char32_t point);

    // The code point at a place in UTF-16 text and the units it takes: two for a surrogate
    // pair, one for anything else (a lone surrogate stands for itself).
    static size_t CodePointAt(const char16_t* text, size_t size, size_t at, char32_t* point);
    // Whether the unit at a place is the second half of a surrogate pair.
    static bool IsSecondHalf(const char16_t* text, size_t at);

private:
    // Whether the rules put a boundary between the code points taken so far and one of this kind.
    bool Boundary(Kind kind) const;

    // How far a sequence that may join the next code point has come.
    enum Joining : unsigned char
    {
        NONE,
        STARTED, // a pictograph or a consonant, and marks after it
        JOINED,  // then a ZWJ (after a pictograph) or a virama (after a consonant)
    };
    bool m_start = true;       // nothing taken since the text started
    Kind m_previous = OTHER;   // the kind of the code point taken last
    Joining m_emoji = NONE;    // a pictograph joining the next one across a ZWJ
    Joining m_conjunct = NONE; // a consonant joining the next one across a virama
    bool m_oddRegional = false; // the regional indicators just before make an odd count
};
