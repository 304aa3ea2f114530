#pragma once
// The GDI+ side of the rich text view: its string format, the fonts of its runs
// and the measurer that lays runs out as DrawString will draw them.
#include <windows.h>
#include <gdiplus.h>

#include <string>
#include <vector>

#include "SArray.h"
#include "SMediaLayout.h"

// A clone of the generic typographic format with the view's flags: trailing spaces
// measured, no wrapping unless asked; horizontal and vertical alignment from the
// view's flags (low four bits 1 centre, 2 far; 0x10 centre, 0x20 far). The caller deletes it.
Gdiplus::StringFormat* SMediaCreateFormat(bool wrapping, unsigned alignment);
// Sets a format's alignments from the view's flags (ApplyTextFormat).
void SMediaApplyAlignment(Gdiplus::StringFormat* format, unsigned alignment);

// GDI+ fonts made from LOGFONTA descriptions on one device context; each distinct
// description is made once and kept until the cache goes.
class SMediaFontCache
{
public:
    explicit SMediaFontCache(HDC dc) : m_dc(dc) {}
    ~SMediaFontCache();
    SMediaFontCache(const SMediaFontCache&) = delete;
    SMediaFontCache& operator=(const SMediaFontCache&) = delete;

    // The font of the description; null when GDI+ cannot make it.
    Gdiplus::Font* Get(const LOGFONTA& font);

private:
    HDC m_dc;
    SArray<LOGFONTA> m_descriptions;
    SArray<Gdiplus::Font*> m_fonts;
};

// Where GDI+ breaks a wrapped string into lines: the first character of each line
// that holds one, and the height every such line takes.
struct SMediaLineBreaks
{
    std::vector<int> starts;
    float lineHeight = 0;
};

// The part of a wrapped text that DrawString needs to show the lines between two heights as
// the whole text shows them: from the line before the first that shows to the line after the
// last one (glyphs may reach past their line), and the characters of one line more, so that the
// last line drawn breaks as in the whole text. GDI+ puts each line one line height below the one
// before, so the lines that show follow from the line height alone.
struct SMediaShownPiece
{
    // Characters [begin, end) of the text, whose first line's top is at firstTop; lines is how
    // many lines GDI+ lays out for it.
    int begin, end;
    int lines;
    float firstTop;
};

// The piece of a text of length characters broken at breaks, its first line's top at textTop,
// that shows between top and bottom; false when none of it does.
bool SMediaFindShownPiece(const SMediaLineBreaks& breaks, int length, float textTop, float top, float bottom,
                          SMediaShownPiece* piece);

// Measures runs with Graphics::MeasureString, as the view draws them. GDI+ breaks a
// wrapped string by measuring all the rest of it for each line, so a long run is
// measured a line at a time on a piece of it just long enough to decide that line.
class SMediaGdiMeasurer : public SMediaMeasurer
{
public:
    // Measures on the device context with the view's wrapping setting.
    SMediaGdiMeasurer(HDC dc, bool wrapping);
    ~SMediaGdiMeasurer() override;

    SMediaBox Measure(const wchar_t* text, int length, const LOGFONTA& font, int alignment, float width) override;
    // The box of a long run in a layout of the width (wrapped, or with its line ends only)
    // measured a line at a time, and where its lines begin; false (nothing measured) when GDI+
    // does not answer as a line at a time expects.
    bool MeasureLines(const wchar_t* text, int length, const LOGFONTA& font, int alignment, float width,
                      SMediaBox* box, SMediaLineBreaks* breaks);
    // The same for a run of any length: a view that places a short text's lines itself finds
    // them so too.
    bool MeasureLinesOfAnyLength(const wchar_t* text, int length, const LOGFONTA& font, int alignment, float width,
                                 SMediaBox* box, SMediaLineBreaks* breaks);
    // False when the graphics or the format could not be made.
    bool IsReady() const;
    // The work handed to GDI+ so far: for each call the characters given times the lines laid out.
    long long GetLaidOutCharacters() const { return m_laidOut; }

    // Runs at least this long are wrapped a line at a time.
    static constexpr int kLongRun = 512;

private:
    // The wrapped box of a long run, a line at a time, and its line starts when asked;
    // false when GDI+ does not answer as expected.
    bool MeasureByLines(const wchar_t* text, int length, Gdiplus::Font* font, float width, SMediaBox* box,
                        SMediaLineBreaks* breaks);
    // The font of a description with the format set for a measure at the horizontal alignment.
    Gdiplus::Font* Prepare(const LOGFONTA& font, int alignment);
    // The characters of the text that GDI+ lays out, when it leaves some out (tabs and
    // controls, under Wine), and the place of each in the text; false when it keeps them all.
    bool KeepLaidOut(const wchar_t* text, int length, Gdiplus::Font* font, std::wstring* kept,
                     std::vector<int>* places);
    // Asks GDI+ which of the characters it leaves out of a string, for each distinct one once.
    void ProbeLeftOut(const std::vector<wchar_t>& characters, Gdiplus::Font* font);
    // One call of MeasureString, counted.
    bool MeasureOnce(const wchar_t* text, int length, Gdiplus::Font* font, const Gdiplus::RectF& layout,
                     Gdiplus::RectF* bounds, int* fitted, int* lines);

    Gdiplus::Graphics m_graphics;
    SMediaFontCache m_fonts;
    Gdiplus::StringFormat* m_format;
    bool m_wrapping;
    long long m_laidOut = 0;
    // What GDI+ does with each character beyond plain text, once asked (see CharacterUse);
    // empty until such a character is met.
    std::vector<unsigned char> m_uses;
};
