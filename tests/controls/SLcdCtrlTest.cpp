#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "InactiveParent.h"
#include "SControl.h"
#include "SLcdCtrl.h"
#include "../window/PumpSupport.h"

namespace
{
// Records the ticker steps the display reports.
class RecordingLcd : public SLcdCtrl
{
public:
    void OnScrollStep(int line, int offset) override { steps.push_back({line, offset}); }
    std::vector<std::pair<int, int>> steps;
};

SString Blanks(int count)
{
    SString text;
    for (int i = 0; i < count; i++)
        text.AppendChar(' ');
    return text;
}

// The display rendered through WM_PRINTCLIENT into a memory bitmap of its client size.
class Rendered
{
public:
    explicit Rendered(SWnd& window)
    {
        RECT client;
        window.GetClientRect(&client);
        width = client.right;
        height = client.bottom;
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        window.SendMessage(WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
    }
    ~Rendered()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF At(int x, int y) const { return GetPixel(dc, x, y); }
    // Every pixel, row by row, read at once.
    std::vector<DWORD> Pixels()
    {
        std::vector<DWORD> pixels((size_t)width * height);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // A bitmap is read while no device context holds it.
        SelectObject(dc, old);
        int rows = GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
        SelectObject(dc, bitmap);
        if (rows != height)
            pixels.clear();
        return pixels;
    }

    int width = 0, height = 0;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};
}

TEST(SLcdCtrl, PropertiesAreBounded)
{
    SLcdCtrl lcd;
    EXPECT_EQ(SKIND_LCD, lcd.GetKind());
    lcd.SetPixelSize(0, -3);
    EXPECT_EQ(1, lcd.GetPixelWidth());
    EXPECT_EQ(1, lcd.GetPixelHeight());
    lcd.SetCharCount(0);
    EXPECT_EQ(1, lcd.GetCharCount());
    lcd.SetLineCount(-2);
    EXPECT_EQ(1, lcd.GetLineCount());

    lcd.SetLineCount(3);
    lcd.SetLineSpeed(-1, 2.5);
    for (int line = 0; line < 3; line++)
        EXPECT_EQ(2.5, lcd.GetLineSpeed(line));
    lcd.SetLineSpeed(3, 9.0);
    lcd.SetLineSpeed(-2, 9.0);
    lcd.SetLineSpeed(1, 7.0);
    EXPECT_EQ(2.5, lcd.GetLineSpeed(0));
    EXPECT_EQ(7.0, lcd.GetLineSpeed(1));
    EXPECT_EQ(0.0, lcd.GetLineSpeed(3));
    // A new line count resets every speed.
    lcd.SetLineCount(2);
    EXPECT_EQ(5.0, lcd.GetLineSpeed(0));
    EXPECT_EQ(5.0, lcd.GetLineSpeed(1));

    struct Case { int flags; int stored; };
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {7, 3}, {6, 2}, {5, 1}, {4, 0}, {0, 0}};
    for (const Case& c : cases)
    {
        lcd.SetAlignment(c.flags);
        EXPECT_EQ(c.stored, lcd.GetAlignment()) << c.flags;
    }

    lcd.SetCellColor(RGB(1, 2, 3));
    lcd.SetCellColor(SCOLOR_NONE);
    EXPECT_EQ(RGB(1, 2, 3), lcd.GetCellColor());
    lcd.SetDotColor(RGB(4, 5, 6));
    lcd.SetDotColor(SCOLOR_NONE);
    EXPECT_EQ(RGB(4, 5, 6), lcd.GetDotColor());
}

TEST(SLcdCtrl, FontColumns)
{
    struct Case { char ch; unsigned char columns[5]; };
    const Case cases[] = {
        {'A', {126, 136, 136, 136, 126}}, {'8', {108, 146, 146, 146, 108}}, {':', {0, 108, 108, 0, 0}},
        {'a', {4, 42, 42, 42, 30}},       {'|', {0, 0, 254, 0, 0}},         {(char)0x80, {16, 56, 84, 68, 40}},
        {(char)0xA5, {168, 104, 62, 104, 168}}, {(char)0xAF, {128, 128, 128, 128, 128}},
        {' ', {0, 0, 0, 0, 0}},           {'\t', {0, 0, 0, 0, 0}},
        {(char)0xE9, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE}}, {(char)0x01, {0xFE, 0xFE, 0xFE, 0xFE, 0xFE}},
    };
    for (const Case& c : cases)
    {
        unsigned char columns[5];
        SLcdCtrl::GetCharColumns(c.ch, columns);
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(c.columns[i], columns[i]) << (int)(unsigned char)c.ch << " column " << i;
    }
    // Every printable character has a glyph of its own, never the full block, and never bit 0.
    for (int ch = '!'; ch <= '~'; ch++)
    {
        unsigned char columns[5];
        SLcdCtrl::GetCharColumns((char)ch, columns);
        bool block = true;
        for (int i = 0; i < 5; i++)
        {
            block = block && columns[i] == 0xFE;
            EXPECT_EQ(0, columns[i] & 1) << ch;
        }
        EXPECT_FALSE(block) << ch;
    }
}

TEST(SLcdCtrl, TickerSteps)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    RecordingLcd lcd;
    RECT rect = {0, 0, 200, 40};
    ASSERT_TRUE(lcd.Create("HELLO", WS_VISIBLE, 0, &rect, parent.GetHandle()));
    lcd.SetCharCount(8);
    lcd.SetScroll(true);
    EXPECT_TRUE(lcd.IsScrolling());
    EXPECT_EQ(-8.0, lcd.GetLinePosition(0));
    DWORD start = lcd.GetLastTick();

    // Speed 5: one character every 200 ms, entering from the right edge.
    struct Step { DWORD at; SString text; };
    const Step steps[] = {
        {0, Blanks(8) + "HELLO"}, {100, Blanks(8) + "HELLO"}, {200, Blanks(7) + "HELLO"},
        {1600, "HELLO"}, {1800, "ELLO"}, {2600, ""},
        // Once it has left completely the line starts again off the right edge.
        {2800, Blanks(8) + "HELLO"}, {3000, Blanks(7) + "HELLO"},
    };
    for (const Step& step : steps)
        EXPECT_STREQ(step.text, lcd.ComposeText(start + step.at)) << step.at;
    std::vector<std::pair<int, int>> expected = {{0, -7}, {0, 0}, {0, 1}, {0, 5}, {0, -8}, {0, -7}};
    EXPECT_EQ(expected, lcd.steps);

    lcd.SetScroll(false);
    EXPECT_FALSE(lcd.IsScrolling());
    EXPECT_STREQ("HELLO", lcd.ComposeText(start + 5000));

    lcd.SetScroll(true);
    start = lcd.GetLastTick();
    // Ticks of the 20 ms timer move a fraction of a character each; ten of them make one at speed 5.
    struct Case { DWORD at; int blanks; } cases[] = {{200, 7}, {400, 6}, {600, 5}, {1000, 3}, {1600, 0}};
    DWORD at = 0;
    for (const Case& c : cases)
    {
        SString text;
        while (at < c.at)
        {
            at += 20;
            text = lcd.ComposeText(start + at);
        }
        EXPECT_STREQ(Blanks(c.blanks) + "HELLO", text) << c.at;
    }
    lcd.SetScroll(false);
}

TEST(SLcdCtrl, TickerKeepsToTheConfiguredLines)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    RecordingLcd lcd;
    RECT rect = {0, 0, 200, 40};
    // Three text lines on a two-line display whose second line stands still.
    ASSERT_TRUE(lcd.Create("AB\r\nCD\r\nEF", WS_VISIBLE, 0, &rect, parent.GetHandle()));
    lcd.SetCharCount(4);
    lcd.SetLineCount(2);
    lcd.SetLineSpeed(1, 0.0);
    lcd.SetScroll(true);
    DWORD start = lcd.GetLastTick();
    EXPECT_STREQ("   AB\r\nCD\r\nEF", lcd.ComposeText(start + 200));
    ASSERT_EQ(1u, lcd.steps.size());
    EXPECT_EQ(0, lcd.steps[0].first);
    // A negative speed never piles up more blanks than the display is wide.
    lcd.SetLineSpeed(0, -50.0);
    EXPECT_STREQ("    AB\r\nCD\r\nEF", lcd.ComposeText(start + 10200));
    lcd.SetScroll(false);
}

TEST(SLcdCtrl, AlignmentRebuildsTheText)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    SLcdCtrl lcd;
    RECT rect = {0, 0, 200, 40};
    ASSERT_TRUE(lcd.Create("AB", WS_VISIBLE, 0, &rect, parent.GetHandle()));
    lcd.SetCharCount(6);
    EXPECT_STREQ("AB", lcd.ComposeText(0));
    lcd.SetAlignment(2);
    EXPECT_STREQ("    AB", lcd.ComposeText(0));
    lcd.SetAlignment(1);
    EXPECT_STREQ("  AB  ", lcd.ComposeText(0));
}

TEST(SLcdCtrl, PaintsDotsCellsAndCutsAtTheEdges)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    SLcdCtrl lcd;
    RECT rect = {10, 10, 110, 60};
    const char text[] = {'A', (char)0xE9, 'W', '\r', '\n', 'A', 0};
    ASSERT_TRUE(lcd.Create(text, WS_VISIBLE, 0, &rect, parent.GetHandle()));
    lcd.SetCharCount(2);
    lcd.SetPixelSize(3, 2);
    lcd.SetDotColor(RGB(200, 0, 0));
    lcd.SetCellColor(RGB(0, 0, 200));
    Rendered image(lcd);
    ASSERT_EQ(100, image.width);
    ASSERT_EQ(50, image.height);
    // Display 2 x 18 by 16 pixels, centred.
    int left = (100 + 3 - 36) / 2, top = (50 + 2 - 16) / 2;
    const COLORREF back = RGB(108, 190, 226), cell = RGB(0, 0, 200), dot = RGB(200, 0, 0);
    EXPECT_EQ(back, image.At(left - 1, top));
    // 'A': the first column's top row is dark, the next rows lit.
    EXPECT_EQ(cell, image.At(left, top));
    EXPECT_EQ(dot, image.At(left + 2, top + 2));
    EXPECT_EQ(dot, image.At(left, top + 3));
    // The gap column right of the cell and the gap row below it show the background.
    EXPECT_EQ(back, image.At(left + 15, top + 1));
    EXPECT_EQ(back, image.At(left + 1, top + 14));
    // 0xE9 is outside the font: a full block, top row lit.
    EXPECT_EQ(dot, image.At(left + 18, top));
    EXPECT_EQ(dot, image.At(left + 18 + 14, top + 13));
    // 'W' lies past the right edge and the second text line past the last display line.
    for (int x = left + 36; x < 100; x++)
        for (int y = 0; y < 50; y++)
            ASSERT_EQ(back, image.At(x, y)) << x << "," << y;
    for (int y = top + 16; y < 50; y++)
        ASSERT_EQ(back, image.At(left + 2, y)) << y;
}

TEST(SLcdCtrl, ForwardsMouseButtonsAndRunsTheTickerTimer)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    parent.SetMouseMessages({ControlMessage(SBLOCK_LCD)});
    RecordingLcd lcd;
    RECT rect = {0, 0, 200, 40};
    ASSERT_TRUE(lcd.Create("HI", WS_VISIBLE, 0, &rect, parent.GetHandle()));
    lcd.SendMessage(WM_RBUTTONDOWN, 0, MAKELPARAM(7, 8));
    auto got = parent.Received(ControlMessage(SBLOCK_LCD));
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ((WPARAM)&lcd, got[0].wParam);
    EXPECT_EQ(12, got[0].mouse.code);
    EXPECT_EQ(7, got[0].mouse.x);

    // The timer repaints, and every paint advances the ticker.
    lcd.SetCharCount(2);
    lcd.SetLineSpeed(0, 100.0);
    lcd.SetScroll(true);
    EXPECT_TRUE(PumpUntil([&] { return !lcd.steps.empty(); }, 30000));
    lcd.SetScroll(false);
}

namespace
{
// Counts the fetches of the display's own window text and the characters asked for.
class CountingLcd : public RecordingLcd
{
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_GETTEXT)
        {
            fetches++;
            fetched += (long long)wParam;
        }
        return RecordingLcd::OnMessage(msg, wParam, lParam);
    }
    int fetches = 0;
    long long fetched = 0;
};

// The first lines of a text (CR, LF or CR LF ends one; a break at the very end starts
// none), each cut to width characters, joined with CR LF: the cells a display shows.
SString FirstCells(const SString& text, int width, int lines)
{
    std::string in((const char*)text, (size_t)text.GetLength()), out;
    size_t start = 0;
    for (int line = 0; line < lines; line++)
    {
        if (line > 0 && start >= in.size())
            break;
        size_t end = in.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = in.size();
        if (line > 0)
            out += "\r\n";
        out += in.substr(start, std::min(end - start, (size_t)width));
        start = end + (end < in.size() && in[end] == '\r' && end + 1 < in.size() && in[end + 1] == '\n' ? 2 : 1);
    }
    return SString(out.c_str());
}

// The text without the empty lines at its end, which show nothing.
SString WithoutEmptyEnd(const SString& text)
{
    std::string out((const char*)text, (size_t)text.GetLength());
    while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0)
        out.resize(out.size() - 2);
    return SString(out.c_str());
}

// Texts made at random of pieces; the pieces from breaksFrom on (the line breaks) come a
// third as often as the rest.
class PieceText
{
public:
    explicit PieceText(unsigned seed) : m_seed(seed) {}
    unsigned Next(unsigned range)
    {
        m_seed = m_seed * 1103515245u + 12345u;
        return (m_seed >> 16) % range;
    }
    std::string Make(const char* const* pieces, unsigned count, unsigned breaksFrom, unsigned mostPieces)
    {
        std::string text;
        const int made = (int)Next(mostPieces);
        for (int i = 0; i < made; i++)
        {
            unsigned piece = Next(count);
            if (piece >= breaksFrom && Next(3) != 0)
                piece = Next(breaksFrom);
            text += pieces[piece];
        }
        return text;
    }

private:
    unsigned m_seed;
};

// Letters and blanks of a long line.
std::string Letters(size_t count)
{
    std::string text;
    text.reserve(count);
    for (size_t i = 0; text.size() < count; i++)
        text += i % 7 == 6 ? ' ' : (char)('A' + i % 26);
    return text;
}
}

TEST(SLcdCtrl, APaintTakesItsCellsNotTheWholeText)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    CountingLcd lcd;
    RECT rect = {0, 0, 200, 60};
    std::string longLine = Letters(300000);
    // Set after creation: Wine cuts a creation text short.
    ASSERT_TRUE(lcd.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
    lcd.SetWindowText(longLine.c_str());
    lcd.SetCharCount(8);
    lcd.SetLineCount(2);
    { Rendered first(lcd); }
    // The alignment cases on a shorter line: the whole text's alignment is quadratic in a line's length.
    std::string alignedLine = Letters(20000);
    struct Case { const char* name; const std::string* text; bool scroll; int alignment; } cases[] = {
        {"standing", &longLine, false, 0}, {"scrolling", &longLine, true, 0},
        {"centred", &alignedLine, false, 1}, {"justified", &alignedLine, false, 3},
    };
    for (const Case& c : cases)
    {
        if (lcd.GetText().GetLength() != (int)c.text->size())
            lcd.SetWindowText(c.text->c_str());
        lcd.SetAlignment(c.alignment);
        lcd.SetScroll(c.scroll);
        { Rendered settled(lcd); }
        lcd.fetches = 0;
        lcd.fetched = 0;
        for (int i = 0; i < 4; i++)
            Rendered image(lcd);
        EXPECT_EQ(0, lcd.fetches) << c.name;
        EXPECT_EQ(0, lcd.fetched) << c.name;
        EXPECT_LE(lcd.ComposeShownText(lcd.GetLastTick()).GetLength(), 2 * 8 + 2) << c.name;
        lcd.SetScroll(false);
    }
    // A new text is fetched once, whatever paints follow.
    lcd.SetAlignment(0);
    lcd.fetches = 0;
    lcd.fetched = 0;
    lcd.SetWindowText("SHORT");
    for (int i = 0; i < 3; i++)
        Rendered image(lcd);
    EXPECT_EQ(1, lcd.fetches);
    EXPECT_EQ(6, lcd.fetched);
}

TEST(SLcdCtrl, ShownCellsAreTheComposedTextCutToTheDisplay)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    struct Case { std::string text; int chars, lines; double speeds[3]; } cases[] = {
        {"HELLO WORLD\r\nA SECOND LINE LONGER THAN THE DISPLAY\nthird\r\rfifth", 6, 3, {5, 40, 0}},
        {"HI\r\n", 4, 2, {60, 5, 5}},
        {"", 4, 2, {30, 30, 30}},
        {"\r\n\r\nX", 3, 3, {50, -30, 25}},
        {Letters(5000) + "\r\n" + Letters(3), 16, 2, {900, -45, 0}},
        {"ONE\nTWO\nTHREE\nFOUR", 2, 1, {35, 0, 0}},
    };
    for (const Case& c : cases)
    {
        RecordingLcd whole, shown;
        RECT rect = {0, 0, 200, 60};
        ASSERT_TRUE(whole.Create("", 0, 0, &rect, parent.GetHandle()));
        ASSERT_TRUE(shown.Create("", 0, 0, &rect, parent.GetHandle()));
        for (RecordingLcd* lcd : {&whole, &shown})
        {
            lcd->SetWindowText(c.text.c_str());
            lcd->SetCharCount(c.chars);
            lcd->SetLineCount(c.lines);
            for (int line = 0; line < c.lines; line++)
                lcd->SetLineSpeed(line, c.speeds[line]);
        }
        EXPECT_STREQ(WithoutEmptyEnd(FirstCells(whole.ComposeText(0), c.chars, c.lines)),
                     WithoutEmptyEnd(shown.ComposeShownText(0)));
        whole.SetScroll(true);
        shown.SetScroll(true);
        DWORD wholeStart = whole.GetLastTick(), shownStart = shown.GetLastTick();
        for (DWORD at = 0; at < 8000; at += 37)
        {
            SString expected = FirstCells(whole.ComposeText(wholeStart + at), c.chars, c.lines);
            ASSERT_STREQ(WithoutEmptyEnd(expected), WithoutEmptyEnd(shown.ComposeShownText(shownStart + at)))
                << c.text.substr(0, 20) << " " << at;
        }
        EXPECT_EQ(whole.steps, shown.steps) << c.text.substr(0, 20);
        EXPECT_FALSE(shown.steps.empty() && c.text.size() > 0) << c.text.substr(0, 20);
        for (int line = 0; line < c.lines; line++)
            EXPECT_EQ(whole.GetLinePosition(line), shown.GetLinePosition(line));
        whole.SetScroll(false);
        shown.SetScroll(false);
    }
}

TEST(SLcdCtrl, AlignedCellsAreTheWholeTextAligned)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    SLcdCtrl lcd;
    RECT rect = {0, 0, 200, 60};
    ASSERT_TRUE(lcd.Create("", 0, 0, &rect, parent.GetHandle()));
    // Words, blanks, tabs and long runs of either, in lines of every break.
    const char* pieces[] = {"a", "bc", "defgh", "ijklmnopqrstu", " ", "  ", "\t", " \t ", "      ", "\t\t\t",
                            "                         ", "\r\n", "\n", "\r"};
    const int widths[] = {1, 2, 3, 5, 8, 16};
    PieceText random(1);
    int checked = 0;
    for (int round = 0; round < 4000; round++)
    {
        const std::string text = random.Make(pieces, 14, 11, 60);
        int width = widths[random.Next(6)];
        int lines = 1 + (int)random.Next(3);
        int alignment = 1 + (int)random.Next(3);
        lcd.SetWindowText(text.c_str());
        lcd.SetCharCount(width);
        lcd.SetLineCount(lines);
        lcd.SetAlignment(alignment);
        SString expected = FirstCells(lcd.ComposeText(0), width, lines);
        ASSERT_STREQ(expected, lcd.ComposeShownText(0))
            << "width " << width << " lines " << lines << " alignment " << alignment << " text [" << text << "]";
        checked++;
    }
    EXPECT_EQ(4000, checked);
}

TEST(SLcdCtrl, ALongLinePaintsItsShownCells)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    std::string text = Letters(200000) + "\r\n" + Letters(150000);
    struct Case { const char* name; int alignment; } cases[] = {{"unaligned", 0}, {"right", 2}, {"justified", 3}};
    for (const Case& c : cases)
    {
        SLcdCtrl lcd, cells;
        RECT rect = {0, 0, 200, 60};
        ASSERT_TRUE(lcd.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
        lcd.SetWindowText(text.c_str());
        lcd.SetCharCount(12);
        lcd.SetLineCount(2);
        lcd.SetAlignment(c.alignment);
        SString shown = lcd.ComposeShownText(0);
        ASSERT_EQ(2 * 12 + 2, shown.GetLength()) << c.name;
        ASSERT_TRUE(cells.Create(shown, WS_VISIBLE, 0, &rect, parent.GetHandle()));
        cells.SetCharCount(12);
        cells.SetLineCount(2);
        Rendered expected(cells), painted(lcd);
        int different = 0, dots = 0;
        for (int y = 0; y < expected.height; y++)
            for (int x = 0; x < expected.width; x++)
            {
                different += expected.At(x, y) != painted.At(x, y);
                dots += painted.At(x, y) == lcd.GetDotColor();
            }
        EXPECT_EQ(0, different) << c.name;
        EXPECT_GT(dots, 100) << c.name;
    }
}

TEST(SLcdCtrl, ADisplayFarLargerThanItsWindowPaintsWhatShows)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    std::string text = Letters(2000000) + "\r\n" + Letters(300) + "\r\nEND";
    // Counts and dot sizes whose display is millions of cells or billions of pixels across:
    // the products pass 32 bits, and the cells that show are a few hundred at most.
    struct Case { const char* name; int chars, lines, dotWidth, dotHeight; bool scroll; int alignment; } cases[] = {
        {"10,000,000 per line", 10000000, 2, 2, 2, false, 0},
        {"10,000,000 per line scrolling", 10000000, 2, 2, 2, true, 0},
        {"10,000,000 per line centred", 10000000, 2, 2, 2, false, 1},
        {"a million lines", 40, 1000000, 1, 1, false, 0},
        {"dots of 400,000,000 pixels", 16, 2, 400000000, 3, false, 0},
        {"100,000 by 100,000 cells of 50,000 pixels", 100000, 100000, 50000, 50000, false, 2},
    };
    for (const Case& c : cases)
    {
        SLcdCtrl lcd, cells;
        RECT rect = {0, 0, 200, 60};
        ASSERT_TRUE(lcd.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
        lcd.SetWindowText(text.c_str());
        lcd.SetCharCount(c.chars);
        lcd.SetLineCount(c.lines);
        lcd.SetPixelSize(c.dotWidth, c.dotHeight);
        lcd.SetAlignment(c.alignment);
        lcd.SetScroll(c.scroll);
        Rendered painted(lcd);
        // The work is the cells that reach into the window, wherever the display's corner lies.
        long long cellWidth = 6LL * c.dotWidth, cellHeight = 8LL * c.dotHeight;
        int columns = (int)std::min<long long>(c.chars, painted.width / cellWidth + 2);
        int lines = (int)std::min<long long>(c.lines, painted.height / cellHeight + 2);
        EXPECT_GE(lcd.GetPaintedCells(), 1) << c.name;
        EXPECT_LE(lcd.GetPaintedCells(), columns * lines) << c.name;
        EXPECT_LE(lcd.GetPaintedCharacters(), lcd.GetPaintedCells()) << c.name;
        // It shows what a display of just those cells shows with the same text cut to them.
        SString shown = FirstCells(lcd.ComposeShownText(lcd.GetLastTick()), columns, lines);
        ASSERT_TRUE(cells.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
        cells.SetWindowText(shown);
        cells.SetCharCount(columns);
        cells.SetLineCount(lines);
        cells.SetPixelSize(c.dotWidth, c.dotHeight);
        Rendered expected(cells);
        int different = 0;
        for (int y = 0; y < expected.height; y++)
            for (int x = 0; x < expected.width; x++)
                different += expected.At(x, y) != painted.At(x, y);
        EXPECT_EQ(0, different) << c.name;
        lcd.SetScroll(false);
    }
}

TEST(SLcdCtrl, DotsWiderThanTheWindowFillItAcross)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    SLcdCtrl lcd;
    RECT rect = {0, 0, 200, 60};
    ASSERT_TRUE(lcd.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
    lcd.SetWindowText("A");
    // Sixteen cells of 2,400,000,000 pixels: the display's width passes 32 bits many times.
    lcd.SetCharCount(16);
    lcd.SetPixelSize(400000000, 3);
    lcd.SetDotColor(RGB(200, 0, 0));
    lcd.SetCellColor(RGB(0, 0, 200));
    Rendered image(lcd);
    // One line of 24 pixels, centred; the display starts at the left edge. The first dot
    // column of 'A' spans the window: its top row unlit, the next six lit, then the gap row.
    int top = (60 + 3 - 24) / 2;
    const COLORREF back = RGB(108, 190, 226), cell = RGB(0, 0, 200), dot = RGB(200, 0, 0);
    for (int x : {0, 100, 199})
    {
        EXPECT_EQ(back, image.At(x, top - 1)) << x;
        EXPECT_EQ(cell, image.At(x, top)) << x;
        EXPECT_EQ(dot, image.At(x, top + 3)) << x;
        EXPECT_EQ(dot, image.At(x, top + 20)) << x;
        EXPECT_EQ(back, image.At(x, top + 21)) << x;
    }
    EXPECT_EQ(1, lcd.GetPaintedCells());
    EXPECT_EQ(1, lcd.GetPaintedCharacters());
}

namespace
{
// Pixels of two renderings that differ; -1 when either could not be read or their sizes differ.
int DifferentPixels(Rendered& a, Rendered& b)
{
    std::vector<DWORD> first = a.Pixels(), second = b.Pixels();
    if (first.empty() || first.size() != second.size())
        return -1;
    int different = 0;
    for (size_t i = 0; i < first.size(); i++)
        different += first[i] != second[i];
    return different;
}

// Pixels of a rendering in a colour.
int PixelsOf(Rendered& image, COLORREF color)
{
    DWORD wanted = (DWORD)GetRValue(color) << 16 | (DWORD)GetGValue(color) << 8 | GetBValue(color);
    int count = 0;
    for (DWORD pixel : image.Pixels())
        count += (pixel & 0xFFFFFF) == wanted;
    return count;
}

// The columns and lines of a display that cover its window: those that reach into it, or a
// little more, so that a display of just them is placed in the window as the whole one is.
void CoveringCells(const SLcdCtrl& lcd, int width, int height, int* columns, int* lines)
{
    long long cellWidth = 6LL * lcd.GetPixelWidth(), cellHeight = 8LL * lcd.GetPixelHeight();
    *columns = (int)std::min<long long>(lcd.GetCharCount(), width / cellWidth + 2);
    *lines = (int)std::min<long long>(lcd.GetLineCount(), height / cellHeight + 2);
}
}

TEST(SLcdCtrl, AnAlignedDisplayWiderThanItsWindowPaintsTheWholeTextAligned)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    // Cells of 12 by 16 pixels: the window shows 10 columns and 4 lines, some displays more.
    SLcdCtrl lcd, cells;
    RECT rect = {0, 0, 120, 60};
    ASSERT_TRUE(lcd.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
    ASSERT_TRUE(cells.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
    const char* pieces[] = {"a", "Bc", "dEfGh", "ijklmnopqrstuvwxyz", " ", "  ", "\t", " \t ", "         ",
                            "\r\n", "\n", "\r", "\n\r"};
    const int widths[] = {3, 8, 10, 11, 12, 25, 60};
    PieceText random(5);
    int withDots = 0;
    for (int round = 0; round < 240; round++)
    {
        const std::string text = random.Make(pieces, 13, 9, 40);
        int width = widths[random.Next(7)], lineCount = 1 + (int)random.Next(6), alignment = 1 + round % 3;
        lcd.SetWindowText(text.c_str());
        lcd.SetCharCount(width);
        lcd.SetLineCount(lineCount);
        lcd.SetAlignment(alignment);
        int columns = 0, lines = 0;
        CoveringCells(lcd, 120, 60, &columns, &lines);
        cells.SetWindowText(FirstCells(lcd.ComposeText(0), columns, lines));
        cells.SetCharCount(columns);
        cells.SetLineCount(lines);
        Rendered expected(cells);
        // Painted from a new text, then again from lines composed whole for ComposeShownText.
        Rendered fresh(lcd);
        lcd.ComposeShownText(0);
        Rendered again(lcd);
        const char* context = text.c_str();
        ASSERT_EQ(0, DifferentPixels(expected, fresh))
            << "width " << width << " lines " << lineCount << " alignment " << alignment << " [" << context << "]";
        ASSERT_EQ(0, DifferentPixels(expected, again))
            << "width " << width << " lines " << lineCount << " alignment " << alignment << " [" << context << "]";
        withDots += PixelsOf(fresh, lcd.GetDotColor()) > 0;
    }
    EXPECT_GT(withDots, 150);
}

TEST(SLcdCtrl, AHugeAlignedDisplayInATallWindowPaintsWhatShows)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    // 10,000,000 characters on each of 200 lines: aligned whole, the 125 lines the window
    // shows would take 1.25 GB, more than a 32-bit process can have.
    const int width = 10000000, lineCount = 200;
    std::vector<std::string> lines = {"FIRST LINE", Letters((size_t)width + 40)};
    const char* words[] = {"SHORT", "WORDS", "OF", "A", "LINE", "IN", "TURN"};
    for (int i = 0; i < 150; i++)
        lines.push_back(std::string("LINE ") + words[i % 7] + " " + words[(i + 3) % 7]);
    const char* breaks[] = {"\r\n", "\n", "\r", "\n\r"};
    std::string text;
    for (size_t i = 0; i < lines.size(); i++)
        text += (i > 0 ? breaks[i % 4] : "") + lines[i];
    // AlignText lays each source line out alone, so the lines shown are those of each line
    // aligned by itself, an LF CR giving an empty line between.
    std::vector<std::string> sources;
    for (size_t i = 0; i < lines.size(); i++)
    {
        if (i > 0 && i % 4 == 3)
            sources.push_back("");
        sources.push_back(lines[i]);
    }

    SLcdCtrl lcd, cells;
    RECT rect = {0, 0, 120, 1000};
    ASSERT_TRUE(lcd.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
    lcd.SetWindowText(text.c_str());
    ASSERT_EQ((int)text.size(), lcd.GetText().GetLength());
    lcd.SetCharCount(width);
    lcd.SetLineCount(lineCount);
    lcd.SetPixelSize(1, 1);
    int columns = 0, shownLines = 0;
    CoveringCells(lcd, 120, 1000, &columns, &shownLines);
    ASSERT_TRUE(cells.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
    cells.SetCharCount(columns);
    cells.SetLineCount(shownLines);
    cells.SetPixelSize(1, 1);
    for (int alignment = 1; alignment <= 3; alignment++)
    {
        // Each line of 10 MB aligned once: the short lines repeat.
        std::map<std::string, std::pair<std::string, int>> alignedOnce;
        std::string expected;
        int made = 0;
        for (size_t i = 0; i < sources.size() && made < shownLines; i++)
        {
            auto found = alignedOnce.find(sources[i]);
            if (found == alignedOnce.end())
            {
                SString aligned(sources[i].data(), (int)sources[i].size());
                aligned.AlignText(alignment, width, true);
                SString cut = FirstCells(aligned, columns, shownLines);
                found = alignedOnce.insert({sources[i], {std::string((const char*)cut, (size_t)cut.GetLength()),
                                                         aligned.CountLines()}}).first;
            }
            SString cut = FirstCells(SString(found->second.first.c_str()), columns, shownLines - made);
            expected += (made > 0 ? "\r\n" : "") + std::string((const char*)cut, (size_t)cut.GetLength());
            made += found->second.second;
        }
        cells.SetWindowText(expected.c_str());
        lcd.SetAlignment(alignment);
        Rendered painted(lcd);
        Rendered wanted(cells);
        EXPECT_EQ(0, DifferentPixels(wanted, painted)) << alignment;
        // The work and what is kept follow the cells in the window.
        EXPECT_GE(lcd.GetPaintedCells(), 100 * 15) << alignment;
        EXPECT_LE(lcd.GetPaintedCells(), columns * shownLines) << alignment;
        EXPECT_LE(lcd.GetPaintedCharacters(), lcd.GetPaintedCells()) << alignment;
        EXPECT_GT(lcd.GetAlignedCharacters(), 0) << alignment;
        EXPECT_LE(lcd.GetAlignedCharacters(), shownLines * (columns + 2)) << alignment;
        // The long line's first piece nearly fills the width, so its text shows however it is
        // aligned; justified, the lines that were not cut show from the left too.
        EXPECT_GT(PixelsOf(painted, lcd.GetDotColor()), alignment == 3 ? 10000 : 100) << alignment;
    }
}
