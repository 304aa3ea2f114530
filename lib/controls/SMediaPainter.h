#pragma once
// What the rich text view keeps from one paint to the next to draw its runs: the
// GDI+ and GDI fonts of each font description, the string format and the brush.
// Layout empties it, so a new font or wrapping setting is never drawn with an old one.
#include <windows.h>
#include <gdiplus.h>

#include <vector>

#include "SArray.h"
#include "SMediaGdi.h"
#include "SMediaLayout.h"

class SMediaPainter
{
public:
    SMediaPainter();
    virtual ~SMediaPainter();
    SMediaPainter(const SMediaPainter&) = delete;
    SMediaPainter& operator=(const SMediaPainter&) = delete;

    // Forgets every font, the format and the line breaks of long runs (called at each layout).
    void Reset();
    // Draws one text run in its box at (x, y) in the ARGB colour, for a surface that shows
    // only what lies between top and bottom. On an opaque surface an opaque near-aligned
    // one-line run goes straight to GDI, which is what GDI+ itself does for such text there;
    // everything else goes through DrawString.
    void DrawRun(HDC dc, Gdiplus::Graphics& graphics, const wchar_t* text, const SMediaRun& run,
                 const LOGFONTA& font, float x, float y, unsigned argb, bool wrapping, bool opaqueSurface,
                 float top, float bottom);
    // The work handed to GDI+ so far: for each measure or drawing the characters given times the
    // lines laid out.
    long long GetLaidOutCharacters() const { return m_laidOut; }

private:
    struct Face
    {
        LOGFONTA description;
        Gdiplus::Font* font;
        HFONT handle;
        // Ascent and line height of the GDI font, in pixels.
        int ascent;
        int height;
    };
    // Where a long wrapped run breaks in its box, measured once per layout.
    struct RunLines
    {
        int start, length;
        LOGFONTA font;
        float width;
        bool measured;
        SMediaLineBreaks breaks;
    };

    const Face* FindFace(HDC dc, const LOGFONTA& font);
    // The lines of a long plain run wrapped at the width; null when it is not one.
    const SMediaLineBreaks* FindLines(HDC dc, const wchar_t* text, const SMediaRun& run, const LOGFONTA& font,
                                      float width);

    SArray<Face> m_faces;
    Gdiplus::StringFormat* m_format;
    bool m_formatWrapping;
    Gdiplus::SolidBrush m_brush;
    std::vector<RunLines> m_runLines;
    long long m_laidOut = 0;
};
