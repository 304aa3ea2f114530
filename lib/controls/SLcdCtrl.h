#pragma once
// A character LCD imitation: a grid of 5 x 7 dot cells showing the window
// text, one display line per text line, with an optional sideways ticker.
#include <windows.h>

#include <memory>
#include <vector>

#include "SArray.h"
#include "SString.h"
#include "SWnd.h"

class SLcdCtrl : public SWnd
{
public:
    SLcdCtrl();
    ~SLcdCtrl() override;

    // Creates the display over the library window class with the text to show.
    bool Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent,
                UINT_PTR id = 0, LPARAM creationParam = 0);

    // Pixels per dot horizontally and vertically (each at least 1); redraws when changed.
    void SetPixelSize(int width, int height);
    int GetPixelWidth() const { return m_dotWidth; }
    int GetPixelHeight() const { return m_dotHeight; }
    // Number of display lines (at least 1); every line's speed becomes 5 and its position 0.
    void SetLineCount(int count);
    int GetLineCount() const { return m_lineCount; }
    // Characters per display line (at least 1).
    void SetCharCount(int count);
    int GetCharCount() const { return m_charCount; }
    // Ticker speed of one line in characters per second; line -1 sets every line.
    void SetLineSpeed(int line, double speed);
    // Speed of a line; 0 outside the lines.
    double GetLineSpeed(int line) const;
    // Scroll position of a line in characters; 0 outside the lines.
    double GetLinePosition(int line) const;
    // Starts (every line just off the right edge, timer 82) or stops the ticker.
    void SetScroll(bool on);
    bool IsScrolling() const { return m_scrolling; }
    // Alignment of the text when not scrolling: 0 unchanged, 1 centre, 2 right, 3 justify.
    void SetAlignment(int flags);
    int GetAlignment() const { return m_alignment; }
    // Fill of each character cell; 0xFF000000 keeps the current one.
    void SetCellColor(COLORREF color);
    COLORREF GetCellColor() const { return m_cellColor; }
    // Colour of the lit dots; 0xFF000000 keeps the current one.
    void SetDotColor(COLORREF color);
    COLORREF GetDotColor() const { return m_dotColor; }
    // Time (timeGetTime) of the previous ticker step.
    DWORD GetLastTick() const { return m_lastTick; }

    // The text the display shows at the given time: the ticker advanced up to
    // that time while scrolling, else the window text aligned.
    SString ComposeText(DWORD now);
    // The cells shown at the given time: the first lines of ComposeText, each cut to the
    // characters per line, joined with CR LF; the ticker advances as in ComposeText. Its
    // cost follows the cells, not the text's length.
    SString ComposeShownText(DWORD now);
    // Paints the display into a device context (the ticker advances to now). Only the cells
    // that reach into the window are composed and drawn.
    void Paint(HDC dc);
    // The work of the latest paint, counted: the cells it filled and the characters it drew.
    int GetPaintedCells() const { return m_paintedCells; }
    int GetPaintedCharacters() const { return m_paintedCharacters; }
    // Characters of the aligned lines kept for the paints: they follow the cells that show,
    // not the characters per line.
    int GetAlignedCharacters() const { return m_text ? m_text->aligned.GetLength() : 0; }
    // The five column bytes of a character (bit 7 the top row, bit 1 the bottom one).
    static void GetCharColumns(char ch, unsigned char columns[5]);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Called when a scrolling line moves to a new whole-character offset.
    virtual void OnScrollStep(int line, int offset);

private:
    // The window text as last set and what is derived from it, kept until the text changes;
    // a compose holds it, so a text set from OnScrollStep does not pull it away.
    struct _SText
    {
        SString text;
        // Start and length of the first text lines found so far.
        std::vector<std::pair<int, int>> lines;
        // The first lines aligned, each cut to its first columns, for the key below (the
        // alignment, the characters per line, the lines and the columns), and the start and
        // length of each of them in it.
        SString aligned;
        std::vector<std::pair<int, int>> alignedLines;
        int alignedKey[4] = {0, 0, 0, 0};
    };
    std::shared_ptr<_SText> Text();
    // Start and length of a text line; false past the text's last line.
    static bool FindLine(_SText& text, int line, int* start, int* length);
    // Advances a line's ticker by elapsed ms over a text line of the length: the composed line is
    // *blanks blanks, then the text line from *skip on. Calls OnScrollStep when the offset moves.
    void StepLine(int line, int length, double elapsed, int* blanks, int* skip);
    // The aligned text's first lines (as many as lines), each cut to its first columns cells;
    // lines kept for a larger request serve a smaller one, so there may be more, and longer.
    const _SText& AlignedLines(_SText& text, int lines, int columns);
    // The shown cells as ComposeShownText has them, of the first display lines only (as many
    // as lines), each cut to columns cells; the ticker advances on every line as there.
    std::string ComposeCells(DWORD now, int columns, int lines);
    // Draws composed cells from the display's corner at left, top; what falls outside the
    // client is cut, so no coordinate leaves the 32-bit range.
    void DrawCharacters(HDC dc, const std::string& cells, long long left, long long top, const RECT& client);

    COLORREF m_cellColor;     // fill of each character cell
    COLORREF m_dotColor;      // lit dots
    int m_dotWidth;           // pixels per dot horizontally
    int m_dotHeight;          // pixels per dot vertically
    int m_charCount;          // characters per line
    int m_lineCount;          // display lines
    int m_alignment;          // 0 none, 1 centre, 2 right, 3 justify
    bool m_scrolling;         // ticker running on timer 82
    DWORD m_lastTick;         // time of the previous ticker step
    SArray<double> m_speeds;  // characters per second, one per line
    SArray<double> m_positions; // scroll position in characters, one per line
    std::shared_ptr<_SText> m_text; // null until fetched after a text change
    int m_paintedCells;       // cells filled by the latest paint
    int m_paintedCharacters;  // characters drawn by the latest paint
};
