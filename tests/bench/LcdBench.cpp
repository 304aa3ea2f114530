// Paints the character LCD with a line of 10,000,000 characters, standing and
// scrolling, on a display of 16 and of 10,000,000 characters per line, and
// aligned lines of 20,000: each paint shows the same few dozen cells, so it
// should cost about what a paint of a short text costs. A tall window shows 125
// justified lines of a display of 10,000,000 characters per line, aligned once or
// anew for every paint: that should cost about what 125 lines of 20 cost, plus the
// reading of a long text line when the text has one.
// Not a test: `make bench` runs it.
#include <stdio.h>
#include <windows.h>

#include <string>

#include "BenchSupport.h"
#include "SLcdCtrl.h"
#include "SLibrary.h"

namespace
{

// Letters and blanks in words of a few characters: a long line of a ticker.
std::string MakeLine(size_t length)
{
    std::string line;
    line.reserve(length);
    unsigned seed = 11;
    while (line.size() < length)
    {
        seed = seed * 1103515245u + 12345u;
        line += (seed >> 16) % 6 == 0 ? ' ' : (char)('A' + (seed >> 8) % 26);
    }
    return line;
}

// Best time of a few paints of the display into a memory surface of its size, each after step.
template <class Step>
double PaintTime(SLcdCtrl& lcd, int rounds, Step step)
{
    RECT client;
    lcd.GetClientRect(&client);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    double seconds = BenchBest(
        [&] {
            step();
            lcd.SendMessage(WM_PRINTCLIENT, (WPARAM)memory, PRF_CLIENT);
        },
        rounds);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    return seconds;
}

double PaintTime(SLcdCtrl& lcd, int rounds)
{
    return PaintTime(lcd, rounds, [] {});
}

struct Figures
{
    double shortText = 0;
    double standing = 0;
    double scrolling = 0;
    double wide = 0;
    double wideScrolling = 0;
    double alignedShort = 0;
    double aligned = 0;
};

Figures Measure(SWnd& host)
{
    Figures figures;
    SLcdCtrl lcd;
    RECT rect = {10, 10, 10 + 16 * 12 + 20, 10 + 2 * 16 + 20};
    lcd.Create("", WS_VISIBLE | WS_CHILD, 0, &rect, host.GetHandle());
    lcd.SetCharCount(16);
    lcd.SetLineCount(2);

    std::string shortText = MakeLine(16) + "\r\n" + MakeLine(16);
    std::string huge = MakeLine(10000000);
    std::string aligned = MakeLine(20000) + "\r\n" + MakeLine(20000);

    lcd.SetWindowText(shortText.c_str());
    figures.shortText = PaintTime(lcd, 5);
    lcd.SetAlignment(1);
    figures.alignedShort = PaintTime(lcd, 5);
    lcd.SetAlignment(0);

    lcd.SetWindowText(huge.c_str());
    figures.standing = PaintTime(lcd, 3);
    lcd.SetScroll(true);
    figures.scrolling = PaintTime(lcd, 3);
    lcd.SetScroll(false);
    lcd.SetCharCount(10000000);
    figures.wide = PaintTime(lcd, 3);
    lcd.SetScroll(true);
    figures.wideScrolling = PaintTime(lcd, 3);
    lcd.SetScroll(false);
    lcd.SetCharCount(16);

    lcd.SetWindowText(aligned.c_str());
    lcd.SetAlignment(1);
    figures.aligned = PaintTime(lcd, 2);
    lcd.SetAlignment(0);
    lcd.Destroy();
    return figures;
}

// Best time of a few paints of a tall justified display, 125 lines of 20 columns showing;
// with realign, each paint aligns the text anew (one character per line more or less in turn).
double TallPaintTime(SWnd& host, const std::string& text, int charCount, bool realign)
{
    SLcdCtrl lcd;
    RECT rect = {0, 0, 120, 1000};
    lcd.Create("", WS_VISIBLE | WS_CHILD, 0, &rect, host.GetHandle());
    lcd.SetWindowText(text.c_str());
    lcd.SetCharCount(charCount);
    lcd.SetLineCount(200);
    lcd.SetPixelSize(1, 1);
    lcd.SetAlignment(3);
    // Setting the text painted the window once, so every round starts from another count.
    int round = 1;
    double seconds = PaintTime(lcd, 4, [&] {
        if (realign)
            lcd.SetCharCount(charCount + round++ % 2);
    });
    lcd.Destroy();
    return seconds;
}

struct TallFigures
{
    double narrow = 0;
    double narrowRealigned = 0;
    double wide = 0;
    double wideRealigned = 0;
    double longLineRealigned = 0;
};

// Lines of 16 characters fit 20 and 10,000,000 per line alike: both show the same cells.
TallFigures MeasureTall(SWnd& host)
{
    TallFigures figures;
    std::string lines;
    for (int i = 0; i < 200; i++)
        lines += (i > 0 ? "\r\n" : "") + MakeLine(16);
    figures.narrow = TallPaintTime(host, lines, 20, false);
    figures.narrowRealigned = TallPaintTime(host, lines, 20, true);
    figures.wide = TallPaintTime(host, lines, 10000000, false);
    figures.wideRealigned = TallPaintTime(host, lines, 10000000, true);
    figures.longLineRealigned = TallPaintTime(host, MakeLine(10000000) + "\r\n" + lines, 10000000, true);
    return figures;
}

}

int main()
{
    InitLibrary(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    int result = 0;
    {
        SWnd host;
        RECT rect = {0, 0, 320, 160};
        if (!host.Create("lcd bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, &rect, nullptr))
        {
            printf("cannot create the host window\n");
            result = 1;
        }
        else
        {
            Figures f = Measure(host);
            BenchReport("paint, a line of 10,000,000", f.standing, "paint, two lines of 16", f.shortText);
            BenchReport("paint scrolling, a line of 10,000,000", f.scrolling, "paint, two lines of 16",
                        f.shortText);
            BenchReport("paint, 10,000,000 characters per line", f.wide, "paint, two lines of 16", f.shortText);
            BenchReport("paint scrolling, 10,000,000 per line", f.wideScrolling, "paint, two lines of 16",
                        f.shortText);
            BenchReport("paint centred, two lines of 20,000", f.aligned, "paint centred, two lines of 16",
                        f.alignedShort);
            TallFigures tall = MeasureTall(host);
            BenchReport("paint justified, 10,000,000 per line, 125 shown", tall.wide, "the same, 20 per line",
                        tall.narrow);
            BenchReport("realign+paint, 10,000,000 per line, 125 shown", tall.wideRealigned,
                        "realign+paint, 20 per line", tall.narrowRealigned);
            BenchReport("the same after a line of 10,000,000", tall.longLineRealigned,
                        "realign+paint, 20 per line", tall.narrowRealigned);
            BenchReportLimit("paint scrolling, a line of 10,000,000", f.scrolling, 0.016);
            BenchReportLimit("paint, 10,000,000 characters per line", f.wide, 0.016);
            host.Destroy();
        }
    }
    ExitLibrary();
    return result;
}
