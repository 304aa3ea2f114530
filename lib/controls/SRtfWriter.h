#pragma once
// Writes an SRtfDocument as RTF in one plain form the system's rich edit reader takes
// safely: every destination in braces of its own, groups at most three deep, short font
// names, bounded sizes, tables in the shape writers give them, pictures as PNG, JPEG or
// device-independent bitmaps, and every character past ASCII as \uN.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "SRtfDocument.h"

class SRtfWriter
{
public:
    // The document as RTF.
    static std::string Write(const SRtfDocument& document);
    // Combining marks of right-to-left scripts one letter of those scripts may take; marks
    // past them, and marks that follow no such letter, are dropped: the system's shaping of
    // them read past its glyphs and ended the program.
    static constexpr int kMaxMarks = 8;
    // Reads RTF data, turns its pictures into bitmaps (the one kind every rich edit control
    // shows) and writes it back in the plain form. Where memory runs out it writes the
    // document without its pictures, or else its bare text in a text face. False (out
    // emptied) when the data is not RTF or not even its bare text fits in memory.
    // unicodeText is as for SRtfReader::Read.
    static bool Rewrite(const uint8_t* data, size_t size, std::string* out, bool unicodeText = false);

    // The system control lays out a paragraph in time that grows with its length times
    // the lines it fills: under Wine a paragraph of 60,000 characters takes over a minute,
    // one of digits or in a narrow table cell far longer, and line breaks within it do not
    // help. A document whose paragraphs would cost more than the budget has its longest
    // paragraphs broken into paragraphs of the same format, after a space where one is
    // near, only between whole characters as a reader sees them (see SGraphemeBreaks) and
    // never before the spaces that end a paragraph; a paragraph that fills up to
    // kMinPieceLines lines is never broken.
    // The budget, in characters times lines, each character counted at its LayoutWeight: a
    // few seconds of the control's layout.
    static constexpr unsigned long long kLayoutBudget = 10000000ull;
    static constexpr size_t kMinPieceLines = 10;
    // The width, in twips, of the column a paragraph outside a table is counted in: that
    // of a narrow window, so that the count errs towards breaking.
    static constexpr int kReferenceWidth = 5760;
    // Lines are counted in these units, so that characters of several sizes add up.
    static constexpr uint64_t kLineUnit = 1u << 20;
    static constexpr size_t kMaxLineLimit = 1u << 20;
    static uint64_t LineUnits(size_t charactersPerLine) { return (kLineUnit + charactersPerLine - 1) / charactersPerLine; }
    // What a UTF-16 unit of text costs the control's layout against a Latin letter, in
    // characters of the budget. Under Wine a paragraph of emoji (surrogate pairs, as every
    // character past the first 65,536 is) takes several times as long as one of letters,
    // one of Arabic words (shaped, and laid out right to left, as Syriac and Thaana are)
    // over twenty times, one of Hebrew words about three times; Latin, Greek, Cyrillic,
    // CJK, Indic and the other scripts cost about what letters cost.
    static unsigned LayoutWeight(char16_t unit);
    struct Piece
    {
        uint64_t weight; // characters of the paragraph, each at its LayoutWeight
        size_t lines;    // lines they fill
    };
    // The characters a line holds in a column of the given width, at least one.
    static size_t CharactersPerLine(const SRtfParaFormat& format, int columnTwips, const SRtfCharFormat& character);
    // The document's paragraphs that hold text, as pieces.
    static void Pieces(const SRtfDocument& document, std::vector<Piece>* pieces);
    // The layout cost of the pieces when each is broken into parts that fill at most the
    // given lines: their weight times the lines of their parts.
    static unsigned long long LayoutCost(const std::vector<Piece>& pieces, size_t lines);
    // The most lines the writer lets a paragraph of the document fill within the budget;
    // SIZE_MAX when no paragraph needs a break.
    static size_t LineLimit(const SRtfDocument& document, unsigned long long budget);
    // The same for the given pieces.
    static size_t LineLimit(const std::vector<Piece>& pieces, unsigned long long budget);
    // Plain text as the control reads it, its paragraphs ended by CR, LF or CR LF (CR CR LF
    // it reads as a space): when they would cost more than the budget, counted as paragraphs
    // outside tables in the default format, they get paragraph breaks (CR LF) where the
    // writer breaks paragraphs, every character kept in order. True when a break was put
    // in; false, the text left as it was, when none is needed or memory runs out.
    static bool BreakPlainText(std::u16string* text);
};
