#include "SMediaGdi.h"

#include <math.h>
#include <string.h>

#include <utility>

using namespace Gdiplus;

namespace
{
const float kUnlimited = 2147483648.0f;

// What GDI+ does with a character beyond plain text, as its answers show.
enum CharacterUse : unsigned char
{
    kUseUnknown = 0,
    kUseAsked,
    kUseLaidOut,
    kUseLeftOut
};

// Characters asked about in one MeasureString at most: a text of one script asks once per block.
const int kProbeBlock = 256;
}

void SMediaApplyAlignment(StringFormat* format, unsigned alignment)
{
    unsigned horizontal = alignment & 0x0F;
    format->SetAlignment(horizontal == 1 ? StringAlignmentCenter
                         : horizontal == 2 ? StringAlignmentFar : StringAlignmentNear);
    unsigned vertical = alignment & 0xF0;
    format->SetLineAlignment(vertical == 0x10 ? StringAlignmentCenter
                             : vertical == 0x20 ? StringAlignmentFar : StringAlignmentNear);
}

StringFormat* SMediaCreateFormat(bool wrapping, unsigned alignment)
{
    StringFormat* format = StringFormat::GenericTypographic()->Clone();
    if (!format)
        return nullptr;
    INT flags = StringFormatFlagsMeasureTrailingSpaces;
    if (!wrapping)
        flags |= StringFormatFlagsNoWrap;
    format->SetFormatFlags(flags);
    SMediaApplyAlignment(format, alignment);
    return format;
}

SMediaFontCache::~SMediaFontCache()
{
    for (int i = 0; i < m_fonts.GetCount(); i++)
        delete m_fonts.GetAt(i);
}

Font* SMediaFontCache::Get(const LOGFONTA& font)
{
    for (int i = 0; i < m_descriptions.GetCount(); i++)
        if (memcmp(m_descriptions.GetPtr(i), &font, sizeof(font)) == 0)
            return m_fonts.GetAt(i);
    Font* made = new Font(m_dc, &font);
    if (made->GetLastStatus() != Ok)
    {
        delete made;
        return nullptr;
    }
    m_descriptions.Add(font);
    m_fonts.Add(made);
    return made;
}

bool SMediaFindShownPiece(const SMediaLineBreaks& breaks, int length, float textTop, float top, float bottom,
                          SMediaShownPiece* piece)
{
    int count = (int)breaks.starts.size();
    if (count == 0 || !(breaks.lineHeight > 0) || breaks.starts.back() >= length)
        return false;
    double before = floor((top - textTop) / breaks.lineHeight) - 1;
    double after = ceil((bottom - textTop) / breaks.lineHeight) + 1;
    int first = before < 0 ? 0 : before > count ? count : (int)before;
    int past = after < 0 ? 0 : after > count ? count : (int)after;
    if (first >= past)
        return false;
    piece->begin = breaks.starts[first];
    piece->end = past + 1 < count ? breaks.starts[past + 1] : length;
    piece->lines = (past < count ? past + 1 : count) - first;
    piece->firstTop = textTop + breaks.lineHeight * (float)first;
    return true;
}

SMediaGdiMeasurer::SMediaGdiMeasurer(HDC dc, bool wrapping)
    : m_graphics(dc), m_fonts(dc), m_format(SMediaCreateFormat(wrapping, 0)), m_wrapping(wrapping)
{
}

SMediaGdiMeasurer::~SMediaGdiMeasurer()
{
    delete m_format;
}

bool SMediaGdiMeasurer::IsReady() const
{
    return m_format && m_graphics.GetLastStatus() == Ok;
}

bool SMediaGdiMeasurer::MeasureOnce(const wchar_t* text, int length, Font* font, const RectF& layout,
                                    RectF* bounds, int* fitted, int* lines)
{
    INT fit = 0, filled = 0;
    bool measured = m_graphics.MeasureString(text, length, font, layout, m_format, bounds, &fit, &filled) == Ok;
    m_laidOut += (long long)length * (filled > 1 ? filled : 1);
    *fitted = fit;
    *lines = filled;
    return measured;
}

bool SMediaGdiMeasurer::MeasureByLines(const wchar_t* text, int length, Font* font, float width, SMediaBox* box,
                                       SMediaLineBreaks* breaks)
{
    if (breaks)
        breaks->starts.clear();
    // A layout one pixel high: GDI+ lays out the first line of the piece and stops.
    RectF line(0, 0, width, 1);
    int lines = 0;
    int start = 0;
    // Lines of a run are about as long as one another: a piece twice the last line's length
    // usually decides the next one.
    int guess = 32;
    while (start < length)
    {
        // A line end that begins a line ends an empty line, which takes no height.
        if (text[start] == L'\n')
        {
            start++;
            continue;
        }
        int piece = length - start < guess ? length - start : guess;
        RectF bounds;
        int fitted = 0, filled = 0;
        for (;;)
        {
            if (!MeasureOnce(text + start, piece, font, line, &bounds, &fitted, &filled))
                return false;
            // A piece that fits whole may have ended the line too early: take more of the run.
            if (filled > 1 || fitted < piece || start + piece >= length)
                break;
            piece = length - start < 2 * piece ? length - start : 2 * piece;
        }
        // Spaces that fill a line alone, and a line end right behind them, make lines that take
        // no height, so GDI+ went on within the one pixel: the next line begins behind them.
        if (filled > 1)
        {
            if (text[start] != L' ')
                return false;
            while (start < length && text[start] == L' ')
                start++;
            if (start < length && text[start] == L'\n')
                start++;
            continue;
        }
        // Not even one character fits: GDI+ ends the layout there.
        if (filled == 0)
            break;
        // Only a line of spaces lays out nothing; anything else is not a layout this loop knows.
        if (fitted == 0 && text[start] != L' ')
            return false;
        if (lines == 0)
        {
            box->x = bounds.X;
            box->y = bounds.Y;
        }
        else if (bounds.X < box->x)
            box->x = bounds.X;
        if (bounds.Width > box->width)
            box->width = bounds.Width;
        if (fitted > 0)
        {
            lines++;
            if (breaks)
                breaks->starts.push_back(start);
        }
        // The next line starts behind the line end that ended this one, or else behind the
        // spaces at the break.
        int lineStart = start;
        start += fitted;
        if (start < length && text[start] == L'\n')
            start++;
        else
            while (start < length && text[start] == L' ')
                start++;
        guess = 2 * (start - lineStart) + 16;
    }
    // Every line that holds a character is as high as the font's line.
    RectF unlimited(0, 0, kUnlimited, kUnlimited), one;
    int fitted = 0, filled = 0;
    int first = 0;
    while (first < length - 1 && text[first] == L'\n')
        first++;
    if (!MeasureOnce(text + first, 1, font, unlimited, &one, &fitted, &filled))
        return false;
    box->height = one.Height * (float)lines;
    if (breaks)
        breaks->lineHeight = one.Height;
    return true;
}

Font* SMediaGdiMeasurer::Prepare(const LOGFONTA& font, int alignment)
{
    Font* made = m_fonts.Get(font);
    if (!made || !m_format)
        return nullptr;
    m_format->SetAlignment(alignment == 1 ? StringAlignmentCenter
                           : alignment == 2 ? StringAlignmentFar : StringAlignmentNear);
    m_format->SetLineAlignment(StringAlignmentNear);
    return made;
}

void SMediaGdiMeasurer::ProbeLeftOut(const std::vector<wchar_t>& characters, Font* font)
{
    // Blocks of characters still to ask about: a block GDI+ counts whole is laid out whole;
    // one it counts short is split until each character is known.
    std::vector<std::pair<int, int>> blocks;
    for (int at = 0; at < (int)characters.size(); at += kProbeBlock)
        blocks.push_back({at, (int)characters.size() - at < kProbeBlock ? (int)characters.size() - at : kProbeBlock});
    RectF unlimited(0, 0, kUnlimited, kUnlimited);
    while (!blocks.empty())
    {
        std::pair<int, int> block = blocks.back();
        blocks.pop_back();
        const wchar_t* first = &characters[block.first];
        RectF bounds;
        int fitted = 0, lines = 0;
        bool measured = MeasureOnce(first, block.second, font, unlimited, &bounds, &fitted, &lines);
        if (measured && fitted < block.second && block.second > 1)
        {
            int half = block.second / 2;
            blocks.push_back({block.first, half});
            blocks.push_back({block.first + half, block.second - half});
            continue;
        }
        // A character GDI+ cannot measure is taken as laid out: the lines then are not found
        // at all rather than found in the wrong places.
        unsigned char use = measured && fitted == 0 ? kUseLeftOut : kUseLaidOut;
        for (int i = 0; i < block.second; i++)
            m_uses[first[i]] = use;
    }
}

bool SMediaGdiMeasurer::KeepLaidOut(const wchar_t* text, int length, Font* font, std::wstring* kept,
                                    std::vector<int>* places)
{
    std::vector<wchar_t> unknown;
    for (int i = 0; i < length; i++)
    {
        wchar_t c = text[i];
        if (c == L'\n' || SMediaIsPlainText(&c, 1))
            continue;
        if (m_uses.empty())
            m_uses.assign(65536, kUseUnknown);
        if (m_uses[c] != kUseUnknown)
            continue;
        m_uses[c] = kUseAsked;
        unknown.push_back(c);
    }
    if (!unknown.empty())
        ProbeLeftOut(unknown, font);
    if (m_uses.empty())
        return false;
    bool leftOut = false;
    for (int i = 0; i < length && !leftOut; i++)
        leftOut = m_uses[text[i]] == kUseLeftOut;
    if (!leftOut)
        return false;
    kept->clear();
    places->clear();
    kept->reserve(length);
    places->reserve(length);
    for (int i = 0; i < length; i++)
        if (m_uses[text[i]] != kUseLeftOut)
        {
            kept->push_back(text[i]);
            places->push_back(i);
        }
    return true;
}

bool SMediaGdiMeasurer::MeasureLines(const wchar_t* text, int length, const LOGFONTA& font, int alignment,
                                     float width, SMediaBox* box, SMediaLineBreaks* breaks)
{
    if (length < kLongRun)
        return false;
    return MeasureLinesOfAnyLength(text, length, font, alignment, width, box, breaks);
}

bool SMediaGdiMeasurer::MeasureLinesOfAnyLength(const wchar_t* text, int length, const LOGFONTA& font,
                                                int alignment, float width, SMediaBox* box,
                                                SMediaLineBreaks* breaks)
{
    if (width < 0 || !text || length <= 0)
        return false;
    Font* made = Prepare(font, alignment);
    if (!made)
        return false;
    // GDI+ leaves some characters out of what it lays out and counts the places of the others
    // only: the lines are found in the text without them, then placed back in the text.
    std::wstring kept;
    std::vector<int> places;
    bool without = KeepLaidOut(text, length, made, &kept, &places);
    const wchar_t* laidOut = without ? kept.c_str() : text;
    int laidOutLength = without ? (int)kept.size() : length;
    SMediaBox lines = {0, 0, 0, 0};
    if (laidOutLength <= 0 || !MeasureByLines(laidOut, laidOutLength, made, width, &lines, breaks))
    {
        if (breaks)
            breaks->starts.clear();
        return false;
    }
    if (breaks && without)
        for (int& start : breaks->starts)
            start = places[start];
    *box = lines;
    return true;
}

SMediaBox SMediaGdiMeasurer::Measure(const wchar_t* text, int length, const LOGFONTA& font, int alignment,
                                     float width)
{
    SMediaBox box = {0, 0, 0, 0};
    if (!text || length <= 0)
        return box;
    if (MeasureLines(text, length, font, alignment, width, &box, nullptr))
        return box;
    Font* made = Prepare(font, alignment);
    if (!made)
        return box;
    RectF layout(0, 0, width < 0 ? kUnlimited : width, kUnlimited);
    RectF bounds;
    int fitted = 0, filled = 0;
    if (MeasureOnce(text, length, made, layout, &bounds, &fitted, &filled))
        box = {bounds.X, bounds.Y, bounds.Width, bounds.Height};
    return box;
}
