#pragma once
// Writes an SRtfDocument as RTF in one plain form the system's rich edit reader takes
// safely: every destination in braces of its own, groups at most three deep, short font
// names, bounded sizes, tables in the shape writers give them, pictures as PNG, JPEG or
// device-independent bitmaps, and every character past ASCII as \uN.
// Under Wine alone (see SSystem::IsWine) its text is changed besides, for faults of Wine's
// shaping and layout: the marks kMaxSameMarks and MarkKeeper (in the source) drop, the
// breaks of long marked right-to-left words (kMaxRightToLeftWord) and of long runs (the
// layout budget) in RTF and in BreakPlainText. On Windows, whose control shows all of that
// text, the control gets the writer's characters, runs and paragraphs as they are.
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
    // Times one combining mark may stand in a row on one character; the mark again is dropped
    // from RTF and plain text alike, as are marks of a right-to-left script that do not stand
    // on a letter of their script (see MarkKeeper in the source): the system's wrapping of a
    // line among letters that took one mark five times ended the program (Arabic, Hebrew) or
    // never finished (Thai). No writing repeats a mark on a letter; five different ones (a
    // Hebrew shin with its dagesh, dot, vowel and two accents, a Tibetan stack) are kept.
    static constexpr int kMaxSameMarks = 4;
    // The UTF-16 units a word (the text between spaces and line breaks; nothing else ends one
    // for the control, not a tab, a digit, punctuation, a joiner or another script) may hold
    // when it holds a letter of a right-to-left script with a mark on it. Longer such words
    // are broken into paragraphs before each cluster (see SGraphemeBreaks) of their
    // right-to-left part that would start past this many, so that a part holds at most these
    // and the rest of the cluster it ends in. The control cuts a word wider than its line
    // inside, and the system's shaping of an Arabic word with vowel marks so cut read past
    // its arrays (a 64-bit program died, a 32-bit one read garbage): 20 marked letters in a
    // control 120 pixels wide, 10 in one 60 wide. A word of bare letters (a URL, a hashtag, a
    // path, Hebrew between tabs) or of no right-to-left script is never broken: the control
    // cuts it without harm; nor is what follows the right-to-left part of a word (the rest of
    // a CJK sentence quoting it). No word of a right-to-left language comes near this length.
    // A unit is 2.7 to 6 pixels wide in the default face and grows with the font: a part of
    // this many is safe in a control at least 40 times as wide as the font's size in points
    // (measured: the wide vowelled shin 24 times ended the program at up to 280 pixels in the
    // default face, 320 at 12 points, 480 at 16 and 560 at 20, and not from 320, 400, 560 and
    // 640); a narrower control can cut one.
    static constexpr size_t kMaxRightToLeftWord = 48;
    // A wide character (CJK, kana, Hangul, fullwidth forms, emoji) counts as this many units
    // in a word: it is about as wide in the default face (13 pixels, a unit of marked Arabic
    // about 2.7), so that a part with CJK in it is no wider than one without (a word of CJK and
    // 4 marked Arabic letters, 16 units, ended the program in a control 140 pixels wide).
    static constexpr size_t kWideWordUnits = 5;
    // Reads RTF data, turns its pictures into bitmaps (the one kind every rich edit control
    // shows) and writes it back in the plain form. Where memory runs out it writes the
    // document without its pictures, or else its bare text in a text face. False (out
    // emptied) when the data is not RTF or not even its bare text fits in memory.
    // unicodeText is as for SRtfReader::Read. exactText, where given, is the text the data
    // stands for (a clipboard's text beside its RTF), whose characters the document takes
    // where they stand one for one in place of others (see SRtfDocument::TakeCharacters).
    static bool Rewrite(const uint8_t* data, size_t size, std::string* out, bool unicodeText = false,
                        const std::u16string& exactText = std::u16string());

    // The system control lays out a paragraph in runs of one kind of text (the letters of
    // one script and the spaces between them, digits, punctuation, emoji), in time that
    // grows with each run's length times the lines it fills: under Wine a paragraph of
    // 60,000 letters in words takes over a minute, one of digits or in a narrow table cell
    // far longer, and line breaks within it do not help, while the same words with commas
    // among them take a second. A document whose long runs would cost more than the budget
    // has them broken into paragraphs of the same format, after a space where one is near,
    // only between whole characters as a reader sees them (see SGraphemeBreaks) and never
    // before the spaces that end a paragraph. Only a run that fills more lines than the limit
    // (see LineLimit) is broken, into parts within it; a run that fills up to kMinPieceLines
    // lines is never broken and does not count against the budget: however many paragraphs
    // of ordinary length a document has, in whatever script, and whatever else it holds,
    // none is broken.
    // The budget, in characters times lines, each character counted at its LayoutWeight and
    // LayoutRamp: a few seconds of the control's layout.
    static constexpr unsigned long long kLayoutBudget = 10000000ull;
    static constexpr size_t kMinPieceLines = 24;
    // The width, in twips, of the column a paragraph outside a table is counted in: that
    // of a narrow window, so that the count errs towards breaking.
    static constexpr int kReferenceWidth = 5760;
    // Lines are counted in these units, so that characters of several sizes add up.
    static constexpr uint64_t kLineUnit = 1u << 20;
    static constexpr size_t kMaxLineLimit = 1u << 20;
    static uint64_t LineUnits(size_t charactersPerLine) { return (kLineUnit + charactersPerLine - 1) / charactersPerLine; }
    // What each UTF-16 unit of a code point costs the control's layout against a Latin
    // letter, a line of its run: a run of Hebrew words takes about three times as long as
    // one of Latin words under Wine; Latin, Greek, Cyrillic, Arabic, CJK, Indic and the
    // other scripts cost about what letters cost.
    static unsigned LayoutWeight(char32_t point);
    // What each UTF-16 unit costs besides, a line of its run for each line, in
    // 1/kRampScale: the control's time for a run of Arabic words (shaped, and laid out right
    // to left, as Syriac and Thaana are) grows with the run's lines squared, 5 times a run
    // of letters at 3,000, 15 times at 12,000 and over 25 times at 24,000; a run of emoji
    // (surrogate pairs, as every character past the first 65,536 is) 4 times at 12,000
    // units and 10 times at 24,000.
    static unsigned LayoutRamp(char32_t point);
    static constexpr unsigned kRampScale = 800;
    struct Piece
    {
        uint64_t weight = 0; // UTF-16 units of the run, each at its LayoutWeight
        uint64_t ramp = 0;   // the same, each at its LayoutRamp
        size_t lines = 0;    // lines they fill
    };
    // The characters a line holds in a column of the given width, at least one.
    static size_t CharactersPerLine(const SRtfParaFormat& format, int columnTwips, const SRtfCharFormat& character);
    // The document's runs that fill more than kMinPieceLines lines, as pieces.
    static void Pieces(const SRtfDocument& document, std::vector<Piece>* pieces);
    // The layout cost of a piece broken into parts that fill at most the given lines.
    static unsigned long long PieceCost(const Piece& piece, size_t lines);
    // The same for all the pieces.
    static unsigned long long LayoutCost(const std::vector<Piece>& pieces, size_t lines);
    // The most lines the writer lets a run of the document fill within the budget;
    // SIZE_MAX when no run needs a break.
    static size_t LineLimit(const SRtfDocument& document, unsigned long long budget);
    // The same for the given pieces.
    static size_t LineLimit(const std::vector<Piece>& pieces, unsigned long long budget);
    // Plain text as the control reads it, its paragraphs ended by CR, LF or CR LF (CR CR LF
    // it reads as a space), changed only under Wine: when they would cost more than the budget, counted as paragraphs
    // outside tables in the default format, or hold marked right-to-left words longer than
    // kMaxRightToLeftWord, they get paragraph breaks (CR LF) where the writer breaks
    // paragraphs, every character kept in order but the right-to-left marks the writer drops
    // (see kMaxSameMarks). True when a break was put in or a mark dropped; false, the text left
    // as it was, when neither is needed, memory runs out or the program runs on Windows. Where breaks were put in, unbroken
    // (when given) gets the text as it was before them, its marks dropped as in text; else it
    // is emptied. before is the text the plain text goes after where it is put into other
    // text (the end of the paragraph before the insertion point), by which its first marks
    // are judged.
    static bool BreakPlainText(std::u16string* text, std::u16string* unbroken = nullptr,
                               const std::u16string& before = std::u16string());
    // The units of the spaces a text starts with and of the combining marks on them: the marks
    // BreakPlainText judges by the text before them, which an edit just before them changes.
    static size_t LeadingSpaces(const std::u16string& text);
};
