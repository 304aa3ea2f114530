#include "SRtfWriter.h"

#include <limits.h>
#include <windows.h>
#include <stdint.h>
#include <stdio.h>

#include <algorithm>
#include <new>

#include "SGraphemeBreaks.h"
#include "SRtfPictures.h"
#include "SRtfReader.h"
#include "SSystem.h"

namespace
{
int Clamp(long long value, long long low, long long high)
{
    return (int)(value < low ? low : value > high ? high : value);
}

// Characters of the scripts written right to left (Hebrew to Arabic Extended, and their
// presentation forms; U+FEFF, the byte order mark, is none of them).
bool IsRightToLeft(char16_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

bool In(char32_t c, char32_t first, char32_t last)
{
    return c >= first && c <= last;
}

// A combining mark of a right-to-left script.
bool IsRightToLeftMark(char16_t c)
{
    if (!IsRightToLeft(c))
        return false;
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE3, (const wchar_t*)&c, 1, &type) && (type & C3_NONSPACING);
}

// The right-to-left script of a character of the first plane, by its block; 0 for none.
enum class Script { NONE, HEBREW, ARABIC, SYRIAC, THAANA, NKO, SAMARITAN, MANDAIC };

Script ScriptOf(char16_t c)
{
    if (In(c, 0x0590, 0x05FF) || In(c, 0xFB1D, 0xFB4F))
        return Script::HEBREW;
    if (In(c, 0x0600, 0x06FF) || In(c, 0x0750, 0x077F) || In(c, 0x0870, 0x08FF) || In(c, 0xFB50, 0xFDFF) ||
        In(c, 0xFE70, 0xFEFC))
        return Script::ARABIC;
    if (In(c, 0x0700, 0x074F) || In(c, 0x0860, 0x086F))
        return Script::SYRIAC;
    if (In(c, 0x0780, 0x07BF))
        return Script::THAANA;
    if (In(c, 0x07C0, 0x07FF))
        return Script::NKO;
    if (In(c, 0x0800, 0x083F))
        return Script::SAMARITAN;
    if (In(c, 0x0840, 0x085F))
        return Script::MANDAIC;
    return Script::NONE;
}

// A combining mark that takes no space of its own, of any script. Most text is Latin, CJK or
// Hangul: their letters are no marks and need no lookup.
bool IsMark(char16_t c)
{
    if (c < 0x0300 || In(c, 0x3400, 0x9FFF) || In(c, 0xAC00, 0xD7A3))
        return false;
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE3, (const wchar_t*)&c, 1, &type) && (type & C3_NONSPACING);
}

// Marks the system's shaping keeps in the run of the letter they follow, so that a mark after
// them still has its letter (Syriac ch, j and zh with a tilde below and a vowel; a combining
// grapheme joiner between two Hebrew points): the general diacritics, the combining grapheme
// joiner among them, and their supplement. Other marks of no script of their own (their
// extensions, the marks for symbols, the half marks, the variation selectors) part the run
// as a mark of another script does: an Arabic vowel after them ended the program.
bool IsSharedMark(char16_t c)
{
    return In(c, 0x0300, 0x036F) || In(c, 0x1DC0, 0x1DFF);
}

// Which combining marks go to Wine's control, given every character of a text in order. The
// system's shaping of an Arabic mark read before its glyphs and ended the program when no
// Arabic letter came before it in the same run: at the start of a paragraph, after a tab, a
// full stop, a digit (Arabic ones too), a zero-width character, a dotted circle, a Latin or a
// Hebrew letter, or a mark of a script of its own (Thai) after an Arabic letter; and a Hebrew
// point on a dotted circle or a no-break space, as teaching texts show one, in the face that
// stands for Arial. So a mark of a right-to-left script is kept in the cluster of a letter of
// its own script, whatever shared marks (see IsSharedMark) stand between, or right on one of
// the spaces after such a letter, which are in the letter's run, as Quran text puts its pause
// marks (U+06D6 to U+06DC) after a word (a vowel after a combining grapheme joiner on such a
// space ended the program; after two spaces the control showed it); it is dropped elsewhere.
// On such a space every right-to-left mark was shaped with it, alone in a control 500 and 160 pixels wide (238
// marks, Hebrew to Arabic Extended), but a line wrapped right after the space starts with
// its marks, where only some are safe (see ShownAtLineStart); on a space after Latin
// letters, where it starts a run of its own, a hamza ended the program, as every Arabic
// vowel and sign (U+0610 to U+065F, U+0670) did at a paragraph's start. And where the control wrapped lines
// among letters that took one mark five times in a row it ended the program (Arabic, Hebrew)
// or never finished (Thai), while five or more different marks, or the same one parted by
// another, were laid out as ever: a mark that follows SRtfWriter::kMaxSameMarks of itself on
// a character is dropped too.
class MarkKeeper
{
public:
    // The control wraps a line at any space, between a space and the marks on it too, and so
    // starts the next line with them: only the marks its shaping showed at a line's start may
    // stand on a space. An Arabic vowel or sign (U+0610 to U+065F, U+0670) there ended the
    // program at 150 to 600 pixels, 8 and 10 points, whatever followed it; the Quranic marks,
    // Hebrew and Syriac ones were shown.
    static bool ShownAtLineStart(char16_t c)
    {
        return In(c, 0x0591, 0x05C7) || In(c, 0x0711, 0x0711) || In(c, 0x0730, 0x074A) || In(c, 0x06D6, 0x06ED);
    }

    bool Keeps(char16_t c)
    {
        if (!IsMark(c))
        {
            m_last = 0;
            m_same = 0;
            // The spaces right after a letter of a right-to-left script are in that letter's
            // run: a mark of the script may stand on each, up to the first that takes one.
            const bool inRun = m_letter || (m_space && !m_spaceMarked);
            m_space = c == u' ' && inRun;
            m_spaceMarked = false;
            if (m_space)
            {
                m_letter = false;
                return true;
            }
            WORD type = 0;
            m_script = ScriptOf(c);
            m_letter = m_script != Script::NONE && GetStringTypeW(CT_CTYPE1, (const wchar_t*)&c, 1, &type) &&
                       (type & C1_ALPHA);
            return true;
        }
        if (c == m_last && m_same >= SRtfWriter::kMaxSameMarks)
            return false;
        if (IsRightToLeft(c))
        {
            if (!(m_letter || m_space) || ScriptOf(c) != m_script || (m_space && !ShownAtLineStart(c)))
                return false;
            m_spaceMarked = m_space;
        }
        else if (m_space)
        {
            // A space takes its mark right after it: a vowel after a combining grapheme joiner
            // (or another general diacritic) on a space ended the program.
            m_space = false;
        }
        else if (!IsSharedMark(c))
        {
            // A mark of a script of its own parts what follows from the letter or the space.
            m_letter = false;
            m_space = false;
        }
        m_same = c == m_last ? m_same + 1 : 1;
        m_last = c;
        return true;
    }
    // What comes next follows no letter (a new paragraph, a picture).
    void Reset()
    {
        m_script = Script::NONE;
        m_letter = false;
        m_space = false;
        m_spaceMarked = false;
        m_last = 0;
        m_same = 0;
    }
    // Takes the text that comes before what is judged next (where a fragment is inserted).
    void Follow(const std::u16string& before)
    {
        for (char16_t c : before)
            Keeps(c);
    }

private:
    Script m_script = Script::NONE; // the right-to-left script of the cluster's letter
    bool m_letter = false;          // a mark of m_script may stand on the cluster
    bool m_space = false;           // the cluster is a space after a letter of m_script, in its run
    bool m_spaceMarked = false;     // that space has taken a mark of m_script
    char16_t m_last = 0;            // the mark kept last
    int m_same = 0;                 // that mark, kept so many times in a row
};

// A character of a right-to-left script, in the first plane or past it.
bool IsRightToLeftPoint(char32_t c)
{
    return c <= 0xFFFF ? IsRightToLeft((char16_t)c) : In(c, 0x10800, 0x10FFF) || In(c, 0x1E800, 0x1EFFF);
}

// What a code point of the given UTF-16 units counts for in a word's length (see
// SRtfWriter::kMaxRightToLeftWord): its units, or SRtfWriter::kWideWordUnits for a wide
// character (CJK, kana, Hangul, fullwidth forms, emoji), which takes about as much of a line.
size_t WordUnits(char32_t c, size_t units)
{
    const bool wide = In(c, 0x1100, 0x115F) || In(c, 0x2E80, 0x303E) || In(c, 0x3041, 0x33FF) ||
                      In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xA000, 0xA4CF) ||
                      In(c, 0xAC00, 0xD7A3) || In(c, 0xF900, 0xFAFF) || In(c, 0xFE30, 0xFE4F) ||
                      In(c, 0xFF00, 0xFF60) || In(c, 0xFFE0, 0xFFE6) || In(c, 0x1F300, 0x1FAFF) ||
                      In(c, 0x20000, 0x3FFFD);
    return wide ? SRtfWriter::kWideWordUnits : units;
}

// Whether a unit is a space or a line break, which end a word for the control (nothing else does).
bool EndsWord(char16_t c)
{
    return c == u' ' || c == u'\r' || c == u'\n';
}

// For each unit of a paragraph's text (its marks kept as MarkKeeper keeps them), whether its
// word holds a letter of a right-to-left script with a mark on it: the system's shaping read
// past its arrays only on such a word that the control cut for being wider than its line; a
// word of bare right-to-left letters (a URL, a hashtag, a path) is shaped whole however it
// is cut.
std::vector<bool> MarkedWords(const std::u16string& text)
{
    std::vector<bool> marked(text.size(), false);
    size_t start = 0;
    bool rightToLeftBase = false, markedWord = false;
    for (size_t at = 0; at <= text.size(); at++)
    {
        if (at == text.size() || EndsWord(text[at]))
        {
            if (markedWord)
                std::fill(marked.begin() + start, marked.begin() + at, true);
            start = at + 1;
            markedWord = rightToLeftBase = false;
            continue;
        }
        const char16_t c = text[at];
        if (!IsMark(c))
            rightToLeftBase = IsRightToLeft(c);
        else if (rightToLeftBase || IsRightToLeft(c))
            markedWord = true;
    }
    return marked;
}

// Characters one cluster (see SGraphemeBreaks) may hold before a paragraph break may fall
// inside it: no script or emoji sequence needs more, and a document of nothing but marks
// must still be broken somewhere.
const size_t kMaxBreaklessCluster = 32;

// Spaces and line breaks in a row that are never broken (see ParagraphBreaks): pages of them.
const size_t kMaxUnbrokenBlanks = 4096;

// Wine's control lays a paragraph out in runs of one kind of text (the letters of one
// script with the spaces between them, digits, punctuation, emoji), and its time grows with
// each run's length times the lines it fills, not the paragraph's: 12,000 letters in words
// took it over a second as one run, and a twentieth of that with a comma, a full stop or a
// number every few words. The kinds below part runs where the control was seen to part
// them; every other character (Greek, the general punctuation, symbols) joins the run it
// stands in, since some of them were seen to, so that the count errs towards breaking.
const int kJoinsRun = -1;
const int kNoRun = -2;

enum LayoutKinds { NUMBERS, LATIN, ARABIC, HEBREW, CYRILLIC, HAN, KANA, HANGUL, THAI, DEVANAGARI, EMOJI };

int LayoutKind(char32_t c)
{
    if (c == U' ')
        return kJoinsRun;
    if (In(c, U'A', U'Z') || In(c, U'a', U'z') || c == 0xAA || c == 0xB5 || c == 0xBA ||
        (In(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7) || In(c, 0x1E00, 0x1EFF))
        return LATIN;
    // Digits and every other character of the first 256 (tabs and line breaks too) make one
    // kind: "1.5.2" or "1,1,1" is one run to the control. So do the commas and full stops of
    // the scripts below that part their runs.
    if (c < 0x7F || In(c, 0xA0, 0xBF) || c == 0xD7 || c == 0xF7 || In(c, 0x0660, 0x0669) || In(c, 0x06F0, 0x06F9) ||
        c == 0x060C || c == 0x066B || c == 0x3001 || c == 0x3002 || c == 0x30FB || c == 0xFF01 || c == 0xFF0C)
        return NUMBERS;
    if (In(c, 0x0600, 0x08FF) || In(c, 0xFB50, 0xFDFF) || In(c, 0xFE70, 0xFEFC))
        return ARABIC; // and Syriac and Thaana
    if (In(c, 0x0590, 0x05FF) || In(c, 0xFB1D, 0xFB4F))
        return HEBREW;
    if (In(c, 0x0400, 0x052F))
        return CYRILLIC;
    if (In(c, 0x2E80, 0x2FFF) || In(c, 0x3005, 0x3007) || In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) ||
        In(c, 0xF900, 0xFAFF) || In(c, 0x20000, 0x3FFFF))
        return HAN;
    if (In(c, 0x3040, 0x30FF))
        return KANA;
    if (In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xAC00, 0xD7AF))
        return HANGUL;
    if (In(c, 0x0E00, 0x0E7F))
        return THAI;
    if (In(c, 0x0900, 0x097F))
        return DEVANAGARI;
    if (In(c, 0x1F000, 0x1FAFF))
        return EMOJI;
    return kJoinsRun;
}

// Follows the runs (see LayoutKind) of a paragraph's text a code point at a time.
class LayoutRuns
{
public:
    void Reset() { m_kind = kNoRun; }
    // True when the code point, which starts a cluster (see SGraphemeBreaks) or not, starts
    // a new run after another; marks and joiners stay in the run of their cluster.
    bool Starts(char32_t c, bool clusterStart)
    {
        const int kind = clusterStart ? LayoutKind(c) : kJoinsRun;
        if (kind == kJoinsRun)
            return false;
        const bool starts = m_kind != kNoRun && kind != m_kind;
        m_kind = kind;
        return starts;
    }

private:
    int m_kind = kNoRun;
};

// Counts a document's runs into the pieces its layout cost is reckoned in. A run filling no
// more than SRtfWriter::kMinPieceLines lines is never broken and costs what it costs whatever
// the limit: it is left out, so that a document of many such runs takes little memory.
class PieceCounter
{
public:
    explicit PieceCounter(std::vector<SRtfWriter::Piece>* pieces) : m_pieces(pieces) { m_pieces->clear(); }
    // The next code point of the paragraph, of the given UTF-16 units, each filling step line units.
    void Add(char32_t c, size_t units, uint64_t step)
    {
        if (m_runs.Starts(c, m_clusters.Before(c)))
            Flush();
        m_filled += step * units;
        m_piece.weight += (uint64_t)SRtfWriter::LayoutWeight(c) * units;
        m_piece.ramp += (uint64_t)SRtfWriter::LayoutRamp(c) * units;
    }
    void EndParagraph()
    {
        Flush();
        m_clusters.Reset();
        m_runs.Reset();
    }

private:
    void Flush()
    {
        m_piece.lines = (size_t)((m_filled + SRtfWriter::kLineUnit - 1) / SRtfWriter::kLineUnit);
        if (m_piece.lines > SRtfWriter::kMinPieceLines)
            m_pieces->push_back(m_piece);
        m_piece = SRtfWriter::Piece();
        m_filled = 0;
    }

    std::vector<SRtfWriter::Piece>* m_pieces;
    SRtfWriter::Piece m_piece;
    uint64_t m_filled = 0; // line units
    SGraphemeBreaks m_clusters;
    LayoutRuns m_runs;
};

// Where the text of a paragraph is broken for the layout budget (see SRtfWriter::LineLimit):
// lines are counted as the characters come, anew at each run's start (see LayoutRuns). A run
// that fills no more than the limit is never broken. Once a run passes it, it is broken after
// the first spaces that came once it was nearly full, or else where the next character would
// pass the limit; since that is known only once the run has passed the limit, the place after
// those spaces is marked and the break put there later (see Place). Breaks fall only between
// whole characters as a reader sees them (not inside a surrogate pair, nor between a letter
// and its marks, nor inside an emoji sequence, a flag or a conjunct), and not before spaces or
// line breaks while the part holds less than an eighth more than the limit, nor inside a run
// of fewer than kMaxUnbrokenBlanks of them: a part of nothing but the blanks that end a
// paragraph would show as a blank line the text does not have. A longer run is broken all the
// same: in a longer document the control spends on a paragraph of tens of thousands of spaces
// as long as on one of letters (44,000 took it 15 s).
// Apart from the budget, a word (the text between spaces and line breaks) that holds a letter
// of a right-to-left script with a mark on it (see MarkedWords) is broken before the cluster
// that would make its right-to-left part longer than SRtfWriter::kMaxRightToLeftWord: see there.
class ParagraphBreaks
{
public:
    // Where a break goes as a character comes.
    enum Place
    {
        NO_BREAK,
        MARK,       // none yet: the caller marks the place before the character
        BEFORE,     // before the character
        AT_MARK,    // at the place marked last, not before the character
    };
    // Runs (see LayoutRuns) that would fill more lines than the limit are broken.
    void SetLineLimit(size_t lines)
    {
        m_limit = lines > SRtfWriter::kMaxLineLimit ? UINT64_MAX : lines * SRtfWriter::kLineUnit;
        m_spaceBreak = m_limit - m_limit / 8;
        m_blankLimit = m_limit == UINT64_MAX ? UINT64_MAX : m_limit + m_limit / 8;
    }
    // The text that follows fills lines of this many characters.
    void SetCharactersPerLine(size_t perLine) { m_step = SRtfWriter::LineUnits(perLine); }
    void StartParagraph()
    {
        Restart();
        m_clusters.Reset();
        m_runs.Reset();
        m_clustered = 0;
        m_blanks = 0;
        StartWord();
    }
    // Counts the next character of the paragraph, a code point of the given UTF-16 units, in
    // a word that holds a marked right-to-left letter or not.
    Place Before(char32_t c, size_t units, bool markedWord)
    {
        const bool boundary = m_clusters.Before(c);
        m_clustered = boundary ? 0 : m_clustered + 1;
        // The limit is a run's: the control lays out each run alone.
        if (m_runs.Starts(c, boundary))
            Restart();
        const uint64_t step = m_step * units;
        Place place = NO_BREAK;
        if (m_marked && m_filled + step > m_limit)
        {
            // The part from the mark on is at most an eighth of the limit: nothing more breaks
            // before this character.
            place = AT_MARK;
            m_filled -= m_markFilled;
            m_marked = m_afterSpace = false;
        }
        else if (!m_filled)
            place = NO_BREAK;
        else if (!boundary)
            place = m_filled + step > m_limit && m_clustered > kMaxBreaklessCluster &&
                            !(c <= 0xFFFF && IsRightToLeftMark((char16_t)c))
                        ? BEFORE
                        : NO_BREAK;
        else if (c == U'\n' || c == U' ')
            place = m_filled + step > m_blankLimit && m_blanks >= kMaxUnbrokenBlanks ? BEFORE : NO_BREAK;
        else if (m_filled + step > m_limit)
            place = BEFORE;
        else if (m_afterSpace && !m_marked)
        {
            place = MARK;
            m_marked = true;
            m_markFilled = m_filled;
        }
        const bool blank = c == U'\n' || c == U' ';
        // A break at the mark leaves the word as it was: the next cluster breaks it. What
        // follows a right-to-left part (the rest of a CJK sentence quoting a word) the control
        // cuts without harm: only a cluster of the part itself gets a break.
        if (place != AT_MARK && boundary && !blank && m_word >= SRtfWriter::kMaxRightToLeftWord &&
            markedWord && IsRightToLeftPoint(c))
            place = BEFORE;
        if (place == BEFORE)
        {
            Restart();
            StartWord();
        }
        if (blank)
            StartWord();
        else
            m_word += WordUnits(c, units);
        m_filled += step;
        m_afterSpace = m_afterSpace || (c == U' ' && m_filled >= m_spaceBreak);
        m_blanks = c == U' ' || c == U'\n' ? m_blanks + 1 : 0;
        return place;
    }

private:
    void Restart()
    {
        m_filled = 0;
        m_afterSpace = false;
        m_marked = false;
    }
    void StartWord() { m_word = 0; }

    uint64_t m_filled = 0;              // the lines the part fills so far, in line units
    uint64_t m_step = 1;                // the line units a character fills
    uint64_t m_limit = UINT64_MAX;      // the line units a run may fill
    uint64_t m_spaceBreak = UINT64_MAX; // a part this full breaks after its next space
    uint64_t m_blankLimit = UINT64_MAX; // the line units a paragraph may fill with blanks at its end
    bool m_afterSpace = false;          // a break may go before the next character that is no blank
    bool m_marked = false;              // that place is marked
    uint64_t m_markFilled = 0;          // the line units the part filled there
    SGraphemeBreaks m_clusters;         // where the characters a reader sees start
    LayoutRuns m_runs;                  // where the runs the control lays out alone start
    size_t m_clustered = 0;             // code points of the current cluster after its first
    size_t m_blanks = 0;                // the spaces and line breaks just counted
    size_t m_word = 0;                  // units (see WordUnits) since the last space, line break or break
};

// Puts the paragraph break where the breaks place it into the text written so far; mark is
// where the place marked last is in it. True when a break went in.
template <typename String>
bool PutBreak(ParagraphBreaks::Place place, const typename String::value_type* paragraphBreak, String* text,
              size_t* mark)
{
    if (place == ParagraphBreaks::MARK)
        *mark = text->size();
    else if (place == ParagraphBreaks::BEFORE)
        text->append(paragraphBreak);
    else if (place == ParagraphBreaks::AT_MARK)
        text->insert(*mark, paragraphBreak);
    return place == ParagraphBreaks::BEFORE || place == ParagraphBreaks::AT_MARK;
}

// The characters of a run the writer writes: controls but a tab, a line break and a page
// break are dropped.
bool Written(char16_t c)
{
    return c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\f';
}

class Output
{
public:
    explicit Output(std::string* text) : m_text(text) {}

    void Put(const char* text) { m_text->append(text); }
    // Makes room for this many bytes in all.
    void Reserve(size_t size) { m_text->reserve(size); }
    // The bytes Hex writes for data of this size.
    static size_t HexSize(size_t size) { return size * 2 + size / kHexLine + 2; }
    // A control word and its parameter, then a space so that text after it cannot extend it.
    void Word(const char* word, long long parameter)
    {
        char buffer[48];
        snprintf(buffer, sizeof(buffer), "\\%s%lld ", word, parameter);
        m_text->append(buffer);
    }
    void Word(const char* word)
    {
        m_text->push_back('\\');
        m_text->append(word);
        m_text->push_back(' ');
    }
    // Paragraphs that would fill more lines than the limit get paragraph breaks (see
    // SRtfWriter::LineLimit); the text that follows fills lines of this many characters.
    void SetLineLimit(size_t lines) { m_breaks.SetLineLimit(lines); }
    void SetCharactersPerLine(size_t perLine) { m_breaks.SetCharactersPerLine(perLine); }
    // The paragraph's text, as the calls of Text that follow give it, holds these words that
    // must not be cut (see MarkedWords).
    void StartParagraph(std::vector<bool> markedWords)
    {
        m_breaks.StartParagraph();
        m_marked = std::move(markedWords);
        m_markedAt = 0;
    }
    void Text(const std::u16string& text);
    void Hex(const std::vector<uint8_t>& data);

private:
    static const size_t kHexLine = 64; // bytes of data a line of hex holds

    std::string* m_text;
    ParagraphBreaks m_breaks;
    size_t m_mark = 0; // where the place the breaks marked last is in the text
    std::vector<bool> m_marked; // for each unit of the paragraph's text, whether its word is marked
    size_t m_markedAt = 0;      // the unit Text comes to next
};

void Output::Text(const std::u16string& text)
{
    for (size_t at = 0; at < text.size(); at++)
    {
        const char16_t c = text[at];
        const bool markedWord = m_markedAt < m_marked.size() && m_marked[m_markedAt];
        m_markedAt++;
        if (!Written(c))
            continue;
        // A surrogate pair is one character to the breaks, counted at its first half.
        char32_t point = c;
        const size_t units = SGraphemeBreaks::CodePointAt(text.data(), text.size(), at, &point);
        if (!SGraphemeBreaks::IsSecondHalf(text.data(), at))
            PutBreak(m_breaks.Before(point, units, markedWord), "\\par\n", m_text, &m_mark);
        switch (c)
        {
        case u'\t': Word("tab"); break;
        case u'\n': Word("line"); break;
        case u'\f': Word("page"); break;
        case u'\\': Put("\\\\"); break;
        case u'{': Put("\\{"); break;
        case u'}': Put("\\}"); break;
        case 0x00A0: Put("\\~"); break;
        case 0x00AD: Put("\\-"); break;
        case 0x2011: Put("\\_"); break;
        default:
            if (c < 0x80)
                m_text->push_back((char)c);
            else
            {
                // Written as signed 16-bit numbers, as every reader takes them.
                char buffer[16];
                snprintf(buffer, sizeof(buffer), "\\u%d?", (int)(int16_t)c);
                m_text->append(buffer);
            }
        }
    }
}

void Output::Hex(const std::vector<uint8_t>& data)
{
    static const char digits[] = "0123456789abcdef";
    m_text->reserve(m_text->size() + HexSize(data.size()));
    for (size_t i = 0; i < data.size(); i++)
    {
        if (i % kHexLine == 0)
            m_text->push_back('\n');
        m_text->push_back(digits[data[i] >> 4]);
        m_text->push_back(digits[data[i] & 15]);
    }
}

class DocumentWriter
{
public:
    DocumentWriter(const SRtfDocument& document, std::string* text)
        : m_document(document), m_out(text), m_wine(SSystem::IsWine()),
          m_lines(m_wine ? SRtfWriter::LineLimit(document, SRtfWriter::kLayoutBudget) : SIZE_MAX)
    {
        m_out.SetLineLimit(m_lines);
    }
    void Write();

private:
    void Fonts();
    void Colors();
    void ParagraphStart(const SRtfParaFormat& format, bool inTable);
    // The paragraph's runs, in a column of the given width.
    void Runs(const SRtfParagraph& paragraph, int columnTwips);
    void CharFormat(const SRtfCharFormat& format);
    void Picture(const SRtfPicture& picture);
    // Writes the paragraphs from first up to those of another row; returns the next one.
    size_t Row(size_t first);

    const SRtfDocument& m_document;
    Output m_out;
    // The format the text written last has; none at first, so that the first run writes its own.
    SRtfCharFormat m_format;
    bool m_formatWritten = false;
    int m_defaultFont = -1; // the index written for runs of the default font; -1 when there are no fonts
    const bool m_wine;       // the text is changed for Wine's faults (see SRtfWriter::BreakPlainText)
    size_t m_lines;          // the most lines a piece of text may fill
    MarkKeeper m_marks;
};

// The cells of the row whose paragraphs start at first, as written: the paragraphs that end
// a cell, the row's left edge and the cells' right edges, rising by at least the narrowest
// cell and staying on the page.
struct RowShape
{
    size_t end = 0; // the paragraph after the row's last
    std::vector<bool> ends;
    int left = 0;
    int gap = 0;
    std::vector<int> rights;

    // The width a cell's text has, in twips.
    int TextWidth(size_t cell) const
    {
        int previous = cell ? rights[cell - 1] : left;
        return std::max(1, rights[cell] - previous - 2 * gap);
    }
};

RowShape ShapeRow(const SRtfDocument& document, size_t first)
{
    const std::vector<SRtfParagraph>& paragraphs = document.paragraphs;
    const int index = paragraphs[first].row;
    const SRtfRow& row = document.rows[index];
    RowShape shape;
    shape.end = first;
    while (shape.end < paragraphs.size() && paragraphs[shape.end].row == index)
        shape.end++;
    // A cell ends at its marked paragraph or the row's last one; cells past the most a row
    // holds join the last.
    shape.ends.assign(shape.end - first, false);
    int cells = 0;
    for (size_t i = first; i < shape.end; i++)
        if ((paragraphs[i].cellEnd && cells < SRtfDocument::kMaxCells - 1) || i + 1 == shape.end)
        {
            shape.ends[i - first] = true;
            cells++;
        }
    const int width = SRtfDocument::kMinCellWidth;
    shape.left = Clamp(row.left, -SRtfDocument::kMaxTwips, SRtfDocument::kMaxTwips - (long long)cells * width);
    shape.gap = Clamp(row.gap, 0, SRtfDocument::kMaxCellGap);
    int previous = shape.left;
    for (int cell = 0; cell < cells; cell++)
    {
        long long wanted = cell < (int)row.rights.size() ? row.rights[cell] : (long long)previous + 1440;
        int right = Clamp(wanted, (long long)previous + width,
                          SRtfDocument::kMaxTwips - (long long)(cells - 1 - cell) * width);
        shape.rights.push_back(right);
        previous = right;
    }
    return shape;
}

bool InRow(const SRtfDocument& document, const SRtfParagraph& paragraph)
{
    return paragraph.row >= 0 && paragraph.row < (int)document.rows.size();
}

// Calls visit(paragraph index, column width in twips) for each paragraph in writing order.
template <typename Visit> void ForEachColumn(const SRtfDocument& document, Visit visit)
{
    const std::vector<SRtfParagraph>& paragraphs = document.paragraphs;
    for (size_t i = 0; i < paragraphs.size();)
    {
        if (!InRow(document, paragraphs[i]))
        {
            visit(i, SRtfWriter::kReferenceWidth);
            i++;
            continue;
        }
        RowShape shape = ShapeRow(document, i);
        size_t cell = 0;
        for (size_t first = i; i < shape.end; i++)
        {
            visit(i, shape.TextWidth(cell));
            if (shape.ends[i - first])
                cell++;
        }
    }
}

void DocumentWriter::Write()
{
    // Every run names its font: the system's reader keeps the face across \\plain. Runs of
    // the default font take the document's own, or one added when it names none.
    const size_t fonts = std::min(m_document.fonts.size(), SRtfDocument::kMaxFonts);
    if (fonts > 0)
        m_defaultFont = m_document.defaultFont >= 0 && m_document.defaultFont < (int)fonts ? m_document.defaultFont
                                                                                          : (int)fonts;
    // The pictures' hex is most of a document that has pictures: the room for it and an
    // estimate of the rest is made at once, so that the text is not moved to ever larger
    // blocks, each twice the last, while it grows.
    size_t size = 4096;
    for (const SRtfPicture& picture : m_document.pictures)
        size += Output::HexSize(picture.data.size()) + 128;
    for (const SRtfParagraph& paragraph : m_document.paragraphs)
        for (const SRtfRun& run : paragraph.runs)
            size += run.text.size() * 2 + 64;
    m_out.Reserve(size);
    m_out.Put("{\\rtf1\\ansi\\ansicpg1252");
    m_out.Word("deff", m_defaultFont >= 0 ? m_defaultFont : 0);
    m_out.Put("\\uc1\n");
    Fonts();
    Colors();
    m_out.Word("plain");
    const std::vector<SRtfParagraph>& paragraphs = m_document.paragraphs;
    for (size_t i = 0; i < paragraphs.size();)
    {
        const SRtfParagraph& paragraph = paragraphs[i];
        if (InRow(m_document, paragraph))
        {
            i = Row(i);
            if (i == paragraphs.size() || !InRow(m_document, paragraphs[i]))
                m_out.Put("\\pard\n");
            continue;
        }
        ParagraphStart(m_document.FormatOf(paragraph), false);
        Runs(paragraph, SRtfWriter::kReferenceWidth);
        // The reader ends the last paragraph itself; a mark the data ended it with is handed
        // on, since the reader keeps it where the document is pasted into other text.
        if (++i < paragraphs.size() || m_document.lastParagraphEnded)
            m_out.Put("\\par\n");
    }
    m_out.Put("}\n");
}

void DocumentWriter::Fonts()
{
    if (m_document.fonts.empty())
        return;
    m_out.Put("{\\fonttbl");
    size_t count = std::min(m_document.fonts.size(), SRtfDocument::kMaxFonts);
    for (size_t i = 0; i < count; i++)
    {
        const SRtfFont& font = m_document.fonts[i];
        // The name's bytes stay in its character set's code page; those past ASCII, and those
        // RTF gives a meaning, are written as hex.
        std::string name = font.name.substr(0, SRtfDocument::kMaxFontName);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        std::string written;
        for (char c : name)
        {
            const uint8_t byte = (uint8_t)c;
            if (byte < 0x20 || byte == 0x7F || byte == ';')
                continue;
            if (byte < 0x80 && byte != '\\' && byte != '{' && byte != '}')
                written += c;
            else
            {
                char hex[8];
                snprintf(hex, sizeof(hex), "\\'%02x", byte);
                written += hex;
            }
        }
        m_out.Put("{");
        m_out.Word("f", (long long)i);
        m_out.Word("fcharset", Clamp(font.charset, 0, 255));
        m_out.Put(written.empty() ? "Arial" : written.c_str());
        m_out.Put(";}");
    }
    if (m_defaultFont == (int)count)
    {
        // The document names no default font among its own: the system's default face.
        m_out.Put("{");
        m_out.Word("f", (long long)count);
        m_out.Put("\\fnil\\fcharset1 Arial;}");
    }
    m_out.Put("}\n");
}

void DocumentWriter::Colors()
{
    if (m_document.colors.empty())
        return;
    m_out.Put("{\\colortbl");
    size_t count = std::min(m_document.colors.size(), SRtfDocument::kMaxColors);
    for (size_t i = 0; i < count; i++)
    {
        const SRtfColor& color = m_document.colors[i];
        if (!color.automatic)
        {
            m_out.Word("red", color.red);
            m_out.Word("green", color.green);
            m_out.Word("blue", color.blue);
        }
        m_out.Put(";");
    }
    m_out.Put("}\n");
}

void DocumentWriter::ParagraphStart(const SRtfParaFormat& format, bool inTable)
{
    m_out.Put("\\pard");
    if (inTable)
        m_out.Put("\\intbl");
    static const char* const aligns[] = {"ql", "qc", "qr", "qj"};
    m_out.Word(aligns[format.align <= SRtfParaFormat::ALIGN_JUSTIFY ? format.align : 0]);
    if (format.left)
        m_out.Word("li", SRtfDocument::ClampTwips(format.left));
    if (format.right)
        m_out.Word("ri", SRtfDocument::ClampTwips(format.right));
    if (format.first)
        m_out.Word("fi", SRtfDocument::ClampTwips(format.first));
    if (format.before)
        m_out.Word("sb", Clamp(format.before, 0, SRtfDocument::kMaxTwips));
    if (format.after)
        m_out.Word("sa", Clamp(format.after, 0, SRtfDocument::kMaxTwips));
    static const char* const kinds[] = {nullptr, "tqc", "tqr", "tqdec"};
    int tabs = Clamp(format.tabCount, 0, SRtfParaFormat::kMaxTabs);
    for (int i = 0; i < tabs; i++)
    {
        const SRtfTab& tab = format.tabs[i];
        if (tab.kind > SRtfTab::TAB_LEFT && tab.kind <= SRtfTab::TAB_DECIMAL)
            m_out.Word(kinds[tab.kind]);
        m_out.Word("tx", Clamp(tab.position, 0, SRtfDocument::kMaxTwips));
    }
}

void DocumentWriter::CharFormat(const SRtfCharFormat& format)
{
    if (m_formatWritten && format == m_format)
        return;
    m_format = format;
    m_formatWritten = true;
    // \\plain alone leaves the face and the script as they were in the system's reader: the
    // run's font and script are written whatever they are.
    m_out.Word("plain");
    if (format.font >= 0 && format.font < (int)m_document.fonts.size() &&
        format.font < (int)SRtfDocument::kMaxFonts)
        m_out.Word("f", format.font);
    else if (m_defaultFont >= 0)
        m_out.Word("f", m_defaultFont);
    m_out.Word("fs", SRtfDocument::ClampHalfPoints(format.halfPoints));
    if (format.bold)
        m_out.Word("b");
    if (format.italic)
        m_out.Word("i");
    if (format.underline)
        m_out.Word("ul");
    if (format.strike)
        m_out.Word("strike");
    if (format.color > 0 && format.color < (int)m_document.colors.size() &&
        format.color < (int)SRtfDocument::kMaxColors)
        m_out.Word("cf", format.color);
    if (format.script == SRtfCharFormat::SCRIPT_SUPER)
        m_out.Word("super");
    else if (format.script == SRtfCharFormat::SCRIPT_SUB)
        m_out.Word("sub");
    else
        m_out.Word("nosupersub");
}

void DocumentWriter::Runs(const SRtfParagraph& paragraph, int columnTwips)
{
    const SRtfParaFormat& format = m_document.FormatOf(paragraph);
    // The text each run keeps (see MarkKeeper): right-to-left marks that lead a run stay with
    // the letter before them, in its format; then the words of it all that must not be cut.
    struct Kept
    {
        std::u16string lead, rest;
        bool marksOnly = false; // the run is right-to-left marks alone, and takes no format of its own
    };
    std::vector<Kept> kept(paragraph.runs.size());
    std::u16string written;
    m_marks.Reset();
    for (size_t index = 0; index < paragraph.runs.size(); index++)
    {
        const SRtfRun& run = paragraph.runs[index];
        if (run.picture >= 0)
        {
            m_marks.Reset();
            continue;
        }
        if (!m_wine)
        {
            // Elsewhere the system's control takes the writer's text and formats as they are.
            kept[index].rest = run.text;
            continue;
        }
        size_t lead = 0;
        for (; lead < run.text.size() && IsRightToLeftMark(run.text[lead]); lead++)
            if (m_marks.Keeps(run.text[lead]))
                kept[index].lead += run.text[lead];
        for (size_t i = lead; i < run.text.size(); i++)
            if (m_marks.Keeps(run.text[i]))
                kept[index].rest += run.text[i];
        kept[index].marksOnly = lead == run.text.size();
        written += kept[index].lead;
        written += kept[index].rest;
    }
    m_out.StartParagraph(m_wine ? MarkedWords(written) : std::vector<bool>());
    std::u16string().swap(written);
    for (size_t index = 0; index < paragraph.runs.size(); index++)
    {
        const SRtfRun& run = paragraph.runs[index];
        m_out.Text(kept[index].lead);
        if (kept[index].marksOnly)
            continue;
        m_out.SetCharactersPerLine(SRtfWriter::CharactersPerLine(format, columnTwips, run.format));
        CharFormat(run.format);
        if (run.picture >= 0)
        {
            if (run.picture < (int)m_document.pictures.size())
                Picture(m_document.pictures[run.picture]);
            continue;
        }
        m_out.Text(kept[index].rest);
    }
}

void DocumentWriter::Picture(const SRtfPicture& picture)
{
    if (!SRtfDocument::IsSoundPicture(picture))
        return;
    static const char* const kinds[] = {"\\pict\\pngblip", "\\pict\\jpegblip", "\\pict\\dibitmap0"};
    m_out.Put("{");
    m_out.Put(kinds[picture.kind <= SRtfPicture::PICTURE_DIB ? picture.kind : 0]);
    m_out.Word("picw", Clamp(picture.width, 1, SRtfDocument::kMaxPictureSide));
    m_out.Word("pich", Clamp(picture.height, 1, SRtfDocument::kMaxPictureSide));
    int goalWidth = 0, goalHeight = 0;
    SRtfDocument::ShownSize(picture.goalWidth, picture.goalHeight, &goalWidth, &goalHeight);
    m_out.Word("picwgoal", goalWidth);
    m_out.Word("pichgoal", goalHeight);
    m_out.Hex(picture.data);
    m_out.Put("}");
}

size_t DocumentWriter::Row(size_t first)
{
    const std::vector<SRtfParagraph>& paragraphs = m_document.paragraphs;
    const RowShape shape = ShapeRow(m_document, first);
    m_out.Word("trowd");
    m_out.Word("trgaph", shape.gap);
    m_out.Word("trleft", shape.left);
    for (int right : shape.rights)
        m_out.Word("cellx", right);
    m_out.Put("\n");
    size_t cell = 0;
    for (size_t i = first; i < shape.end; i++)
    {
        ParagraphStart(m_document.FormatOf(paragraphs[i]), true);
        Runs(paragraphs[i], shape.TextWidth(cell));
        if (shape.ends[i - first])
        {
            m_out.Put("\\cell\n");
            cell++;
        }
        else
            m_out.Put("\\par\n");
    }
    m_out.Put("\\row\n");
    return shape.end;
}
}

unsigned SRtfWriter::LayoutWeight(char32_t point)
{
    return LayoutKind(point) == HEBREW ? 3 : 1;
}

unsigned SRtfWriter::LayoutRamp(char32_t point)
{
    if (point > 0xFFFF)
        return kRampScale / 50;
    return LayoutKind(point) == ARABIC ? kRampScale / 16 : 0;
}

size_t SRtfWriter::CharactersPerLine(const SRtfParaFormat& format, int columnTwips, const SRtfCharFormat& character)
{
    // An average character is about half as wide as the font is high.
    long long width = (long long)columnTwips - SRtfDocument::ClampTwips(format.left) -
                      SRtfDocument::ClampTwips(format.right);
    long long characterWidth = SRtfDocument::ClampHalfPoints(character.halfPoints) * 5LL;
    return width < characterWidth ? 1 : (size_t)(width / characterWidth);
}

void SRtfWriter::Pieces(const SRtfDocument& document, std::vector<Piece>* pieces)
{
    PieceCounter counter(pieces);
    ForEachColumn(document, [&](size_t index, int columnTwips) {
        const SRtfParagraph& paragraph = document.paragraphs[index];
        const SRtfParaFormat& format = document.FormatOf(paragraph);
        for (const SRtfRun& run : paragraph.runs)
        {
            if (run.picture >= 0)
                continue;
            const uint64_t step = LineUnits(CharactersPerLine(format, columnTwips, run.format));
            const std::u16string& text = run.text;
            for (size_t at = 0; at < text.size(); at++)
            {
                // A surrogate pair is one code point of two characters, counted at its first half.
                if (!Written(text[at]) || SGraphemeBreaks::IsSecondHalf(text.data(), at))
                    continue;
                char32_t point = text[at];
                const size_t units = SGraphemeBreaks::CodePointAt(text.data(), text.size(), at, &point);
                counter.Add(point, units, step);
            }
        }
        counter.EndParagraph();
    });
}

namespace
{
unsigned long long Times(unsigned long long a, unsigned long long b)
{
    return a && b > ULLONG_MAX / a ? ULLONG_MAX : a * b;
}

unsigned long long Plus(unsigned long long a, unsigned long long b)
{
    return b > ULLONG_MAX - a ? ULLONG_MAX : a + b;
}
}

unsigned long long SRtfWriter::PieceCost(const Piece& piece, size_t lines)
{
    const unsigned long long most = std::min(piece.lines, lines);
    // Saturated products stay far past any budget.
    return Plus(Times(piece.weight, most), Times(Times(piece.ramp, most) / kRampScale, most));
}

unsigned long long SRtfWriter::LayoutCost(const std::vector<Piece>& pieces, size_t lines)
{
    unsigned long long cost = 0;
    for (const Piece& piece : pieces)
        cost = Plus(cost, PieceCost(piece, lines));
    return cost;
}

size_t SRtfWriter::LineLimit(const SRtfDocument& document, unsigned long long budget)
{
    std::vector<Piece> pieces;
    Pieces(document, &pieces);
    return LineLimit(pieces, budget);
}

size_t SRtfWriter::LineLimit(const std::vector<Piece>& pieces, unsigned long long budget)
{
    if (LayoutCost(pieces, SIZE_MAX) <= budget)
        return SIZE_MAX;
    // The largest limit within the budget; the cost only grows with the limit.
    size_t low = kMinPieceLines, high = 1;
    for (const Piece& piece : pieces)
        high = std::max(high, piece.lines);
    if (high <= low || LayoutCost(pieces, low) > budget)
        return low;
    while (high - low > 1)
    {
        size_t middle = low + (high - low) / 2;
        if (LayoutCost(pieces, middle) <= budget)
            low = middle;
        else
            high = middle;
    }
    return low;
}

namespace
{
// What the control reads at a place in plain text: a paragraph end (CR, LF or CR LF) or one
// character. It reads CR CR LF as a space.
struct PlainUnit
{
    size_t length;       // code units
    bool end;            // a paragraph end
    char32_t character;  // the code point read, when not an end
    size_t characters;   // the characters the control counts for it (two for a surrogate pair)
};

PlainUnit ReadPlainUnit(const std::u16string& text, size_t at)
{
    const char16_t c = text[at];
    const size_t left = text.size() - at;
    if (c == u'\n')
        return {1, true, c, 1};
    if (c != u'\r')
    {
        char32_t point = c;
        const size_t units = SGraphemeBreaks::CodePointAt(text.data(), text.size(), at, &point);
        return {units, false, point, units};
    }
    if (left > 1 && text[at + 1] == u'\n')
        return {2, true, c, 1};
    if (left > 2 && text[at + 1] == u'\r' && text[at + 2] == u'\n')
        return {3, false, U' ', 1};
    return {1, true, c, 1};
}

// Drops the right-to-left marks the control may not be given (see MarkKeeper); true when
// there were any.
bool DropUnsafeMarks(std::u16string* text, const std::u16string& before)
{
    MarkKeeper marks;
    marks.Follow(before);
    size_t kept = 0;
    for (size_t at = 0; at < text->size(); at++)
        if (marks.Keeps((*text)[at]))
            (*text)[kept++] = (*text)[at];
    if (kept == text->size())
        return false;
    text->resize(kept);
    return true;
}

// True when a word of the text (see ParagraphBreaks) holds a marked right-to-left letter (see
// MarkedWords) and more than SRtfWriter::kMaxRightToLeftWord units (see WordUnits).
bool HasLongMarkedWord(const std::u16string& text, const std::vector<bool>& marked)
{
    size_t word = 0;
    for (size_t at = 0; at < text.size();)
    {
        char32_t point = text[at];
        const size_t units = SGraphemeBreaks::CodePointAt(text.data(), text.size(), at, &point);
        word = EndsWord(text[at]) ? 0 : word + WordUnits(point, units);
        if (marked[at] && word > SRtfWriter::kMaxRightToLeftWord)
            return true;
        at += units;
    }
    return false;
}

// The runs of plain text, as pieces; every character, a control too, fills its share of a line.
void PlainPieces(const std::u16string& text, uint64_t step, std::vector<SRtfWriter::Piece>* pieces)
{
    PieceCounter counter(pieces);
    for (size_t at = 0; at < text.size();)
    {
        const PlainUnit unit = ReadPlainUnit(text, at);
        at += unit.length;
        if (unit.end)
            counter.EndParagraph();
        else
            counter.Add(unit.character, unit.characters, step);
    }
    counter.EndParagraph();
}
}

size_t SRtfWriter::LeadingSpaces(const std::u16string& text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == u' ' || (at > 0 && IsMark(text[at]))))
        at++;
    return at;
}

bool SRtfWriter::BreakPlainText(std::u16string* text, std::u16string* unbroken, const std::u16string& before)
{
    if (unbroken)
        unbroken->clear();
    if (!SSystem::IsWine())
        return false;
    const bool dropped = DropUnsafeMarks(text, before);
    const size_t perLine = CharactersPerLine(SRtfParaFormat(), kReferenceWidth, SRtfCharFormat());
    try
    {
        std::vector<Piece> pieces;
        PlainPieces(*text, LineUnits(perLine), &pieces);
        const size_t lines = LineLimit(pieces, kLayoutBudget);
        const std::vector<bool> marked = MarkedWords(*text);
        if (lines == SIZE_MAX && !HasLongMarkedWord(*text, marked))
            return dropped;
        ParagraphBreaks breaks;
        breaks.SetLineLimit(lines);
        breaks.SetCharactersPerLine(perLine);
        // A part fills most of the limit, which is at least kMinPieceLines lines: its break
        // adds a small share to the text.
        std::u16string broken;
        broken.reserve(text->size() + text->size() / 64 + 2);
        bool changed = false;
        size_t mark = 0;
        for (size_t at = 0; at < text->size();)
        {
            const PlainUnit unit = ReadPlainUnit(*text, at);
            if (unit.end)
                breaks.StartParagraph();
            if (!unit.end && PutBreak(breaks.Before(unit.character, unit.characters, marked[at]), u"\r\n", &broken, &mark))
                changed = true;
            broken.append(*text, at, unit.length);
            at += unit.length;
        }
        if (changed)
        {
            text->swap(broken);
            if (unbroken)
                unbroken->swap(broken);
        }
        return changed || dropped;
    }
    catch (const std::bad_alloc&)
    {
        return dropped;
    }
}

namespace
{
// Gives bare text one text face: the face most of the text is in, leaving out symbol faces,
// which show letters as symbols; where there is none, the system's default face. Returns the
// font runs of bare text take.
int BareTextFont(SRtfDocument* document)
{
    const size_t fonts = document->fonts.size();
    auto known = [&](int font) { return font >= 0 && (size_t)font < fonts; };
    // Characters by font; the last count is of text in no font the document names.
    std::vector<size_t> counts(fonts + 1, 0);
    for (const SRtfParagraph& paragraph : document->paragraphs)
        for (const SRtfRun& run : paragraph.runs)
        {
            const int font = known(run.format.font) ? run.format.font : document->defaultFont;
            counts[known(font) ? (size_t)font : fonts] += run.text.size();
        }
    const int kSymbolCharset = 2;
    size_t best = fonts;
    for (size_t font = 0; font < fonts; font++)
        if (document->fonts[font].charset != kSymbolCharset && counts[font] > 0 &&
            (best == fonts || counts[font] > counts[best]))
            best = font;
    if (best < fonts && counts[best] >= counts[fonts])
        return (int)best;
    document->defaultFont = -1;
    return -1;
}
}

std::string SRtfWriter::Write(const SRtfDocument& document)
{
    std::string text;
    DocumentWriter writer(document, &text);
    writer.Write();
    return text;
}

bool SRtfWriter::Rewrite(const uint8_t* data, size_t size, std::string* out, bool unicodeText,
                         const std::u16string& exactText)
{
    out->clear();
    if (!SRtfReader::IsRtf(data, size))
        return false;
    using Limits = SRtfPictures::Limits;
    const Limits limits = SRtfPictures::RewriteLimits();
    auto step = [&](Limits::Step which) {
        if (limits.beforeStep)
            limits.beforeStep(which);
    };
    // The one place where running out of memory becomes a result rather than the end of the
    // program: a document that does not fit is rewritten without its pictures, then as its
    // bare text (each paragraph in the default format, tables laid out flat), each attempt
    // after the memory of the one before is given back.
    enum Attempt { WHOLE, WITHOUT_PICTURES, TEXT_ONLY };
    for (int attempt = WHOLE; attempt <= TEXT_ONLY; attempt++)
    {
        try
        {
            SRtfDocument document;
            step(Limits::STEP_READ);
            SRtfReader::Read(data, size, &document, unicodeText);
            if (!exactText.empty())
                document.TakeCharacters(exactText);
            if (attempt == WHOLE)
            {
                step(Limits::STEP_PICTURES);
                SRtfPictures::ToBitmaps(&document, limits);
            }
            else
                SRtfPictures::Drop(&document);
            if (attempt == TEXT_ONLY)
            {
                SRtfCharFormat format;
                format.font = BareTextFont(&document);
                for (SRtfParagraph& paragraph : document.paragraphs)
                {
                    std::u16string text;
                    for (const SRtfRun& run : paragraph.runs)
                        text += run.text;
                    paragraph = SRtfParagraph();
                    if (!text.empty())
                        SRtfDocument::AppendText(&paragraph, format, text.data(), text.size());
                }
                document.rows.clear();
                document.formats.clear();
            }
            step(Limits::STEP_WRITE);
            *out = Write(document);
            return true;
        }
        catch (const std::bad_alloc&)
        {
            std::string().swap(*out);
        }
    }
    return false;
}
