// Lays out, draws and scrolls a long tagged description (bold, italic, colours,
// centred headings, many links and pictures) in the rich text view, at 100 KB
// and 1 MB: the figures grow linearly with the text, and a relayout after a
// width change stays well under 100 ms at 100 KB. Damaged texts of 30,000
// characters (tags never closed) cost no more than their size says, and one
// unbroken word of 7,500 to 60,000 characters narrowed to 120 pixels costs in
// step with its length. Long texts beyond plain Latin (a tab, a control
// character, Cyrillic, Japanese) cost in step with their length too, each beside
// plain Latin prose of the same length measured the same way in the same run, and
// so do lines of prose without wrapping in the middle or at the bottom of the view,
// each beside the same text at its top.
// Not a test: `make bench` runs it (`--long-words` runs the word figures only,
// `--scripts` the figures beyond plain Latin and without wrapping only).
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "../controls/MediaTestSupport.h"
#include "BenchSupport.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SLibrary.h"
#include "SMediaCtrl.h"
#include "SMediaGdi.h"
#include "SMediaPainter.h"
#include "SResource.h"

namespace
{

// The view with its scroll step reachable at a chosen clock.
class BenchMedia : public SMediaCtrl
{
public:
    using SMediaCtrl::GetLastTick;
    using SMediaCtrl::OnScrollTick;
};

// A description of about the given size: paragraphs of words with tags, links and pictures.
std::string MakeDescription(size_t bytes)
{
    static const char* words[] = {"album", "recorded", "live", "in", "the", "studio", "with", "strings",
                                  "and", "a", "choir", "remastered", "edition", "bonus", "tracks"};
    std::string text;
    text.reserve(bytes + 256);
    unsigned seed = 7;
    int line = 0;
    while (text.size() < bytes)
    {
        if (line % 40 == 0)
            text += "<C><B>Chapter " + std::to_string(line / 40 + 1) + "</B></C>\r\n";
        if (line % 10 == 5)
            text += "<IMG>cover</IMG> <I>cover picture</I>\r\n";
        for (int w = 0; w < 14; w++)
        {
            seed = seed * 1103515245u + 12345u;
            const char* word = words[(seed >> 16) % 15];
            switch ((seed >> 8) % 12)
            {
            case 0: text += "<b>"; text += word; text += "</b>"; break;
            case 1: text += "<i>"; text += word; text += "</i>"; break;
            case 2: text += "<#C02020>"; text += word; text += "</#>"; break;
            case 3: text += "<LINK>http://example.org/"; text += word; text += "</LINK>"; break;
            default: text += word; break;
            }
            text += ' ';
        }
        text += "\r\n";
        line++;
    }
    return text;
}

// A pack folder holding "image\cover", removed at the end.
class Pictures
{
public:
    Pictures()
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "mediabench" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(m_folder.c_str(), nullptr);
        CreateDirectoryA((m_folder + "image").c_str(), nullptr);
        SImage image(24, 24);
        SFileMem memory;
        image.Fill(0xFF3060C0);
        image.Save(&memory, IMAGE_FORMAT_PNG);
        memory.SaveToFile((m_folder + "image\\cover").c_str());
        resources.SetBaseFolder(m_folder.c_str());
        resources.AddFile("image\\cover", 0);
    }
    ~Pictures()
    {
        DeleteFileA((m_folder + "image\\cover").c_str());
        RemoveDirectoryA((m_folder + "image").c_str());
        RemoveDirectoryA(m_folder.c_str());
    }
    SResource resources;

private:
    std::string m_folder;
};

struct Figures
{
    double layout = 0;      // text set: tag parse, layout and the first page drawn
    double relayout = 0;    // one width change
    double scroll = 0;      // every page from the top to the bottom
    double drawText = 0;    // the baseline: GDI DrawText laying out the same characters at the same width
    int height = 0;
    int lines = 0;
    int pages = 0;
};

const int kWidth = 600, kHeight = 440;

Figures Measure(SWnd& host, SResource* resources, const std::string& text)
{
    Figures figures;
    BenchMedia view;
    RECT rect = {0, 0, kWidth, kHeight};
    view.CreateChild("", WS_VISIBLE, 0, &rect, host.GetHandle());
    view.SetResource(resources);
    view.SetAlignment(0);
    view.SetWrapping(true);
    view.SetTags(true);

    // The empty text first, so that no measure of an earlier round is reused.
    figures.layout = BenchBest([&] {
        view.SetWindowText("");
        view.SetWindowText(text.c_str());
    }, 2);
    figures.height = view.GetContentHeight();
    figures.lines = view.GetLayout().GetLineCount();

    int widths[2] = {kWidth - 40, kWidth};
    int which = 0;
    figures.relayout = BenchBest([&] {
        view.SetWindowPos(nullptr, 0, 0, widths[which++ % 2], kHeight, SWP_NOMOVE | SWP_NOZORDER);
    }, 4);

    // One page per step, from the top until the last line has gone by.
    figures.scroll = BenchBest([&] {
        figures.pages = 0;
        POINT start = {0, 0};
        view.SetAutoScroll(0, -1000, true, &start);
        DWORD clock = view.GetLastTick();
        int page = kHeight - 2;
        while (view.GetScrollY() > -view.GetContentHeight() && view.IsScrolling())
        {
            int before = view.GetScrollY();
            view.OnScrollTick(clock += page);
            figures.pages++;
            if (view.GetScrollY() >= before)
                break;
        }
        view.SetAutoScroll(0, 0);
    }, 2);

    // The baseline: GDI lays the same characters out, wrapped at the same width, and draws the first page.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    HGDIOBJ oldFont = SelectObject(memory, view.GetFont());
    int wideLength = MultiByteToWideChar(CP_ACP, 0, text.c_str(), (int)text.size(), nullptr, 0);
    std::wstring wide(wideLength, L' ');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), (int)text.size(), &wide[0], wideLength);
    figures.drawText = BenchBest([&] {
        RECT area = {0, 0, kWidth, kHeight};
        DrawTextW(memory, wide.c_str(), wideLength, &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        area.bottom = kHeight;
        DrawTextW(memory, wide.c_str(), wideLength, &area, DT_WORDBREAK | DT_NOPREFIX);
    }, 2);
    SelectObject(memory, oldFont);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    view.Destroy();
    return figures;
}

// Text set (tag parse, layout, first page drawn) and one full repaint of a damaged
// text: the best of two rounds each.
struct DamagedFigures
{
    double layout = 0;
    double repaint = 0;
};

DamagedFigures MeasureDamaged(SWnd& host, const std::string& text, bool wrapping)
{
    DamagedFigures figures;
    BenchMedia view;
    RECT rect = {0, 0, kWidth, kHeight};
    view.CreateChild("", WS_VISIBLE, 0, &rect, host.GetHandle());
    view.SetAlignment(0);
    view.SetWrapping(wrapping);
    view.SetTags(true);
    figures.layout = BenchBest([&] {
        view.SetWindowText("");
        view.SetWindowText(text.c_str());
    }, 2);
    figures.repaint = BenchBest([&] { view.RedrawNow(); }, 2);
    view.Destroy();
    return figures;
}

// A text through the window: text set, painted, narrowed to 120 pixels and painted again, in
// a new view each round at the alignment.
double MeasureThroughWindow(SWnd& host, const std::string& text, bool wrapping, unsigned alignment, bool tags)
{
    return BenchBest([&] {
        BenchMedia view;
        RECT rect = {0, 0, kWidth, kHeight};
        view.CreateChild("", WS_VISIBLE, 0, &rect, host.GetHandle());
        view.SetWrapping(wrapping);
        view.SetTags(tags);
        view.SetAlignment(alignment);
        view.SetWindowText(text.c_str());
        view.RedrawNow();
        view.SetWindowPos(nullptr, 0, 0, 120, kHeight, SWP_NOMOVE | SWP_NOZORDER);
        view.RedrawNow();
        view.Destroy();
    }, 2);
}

// One unbroken word through the window, wrapping on, at the view's own alignment (the middle).
double MeasureLongWord(SWnd& host, const std::string& word, bool tags)
{
    return MeasureThroughWindow(host, word, true, 0x10, tags);
}

// Words of 7,500 to 60,000 '<' (the tag language's opening, left as text) and letters, as plain
// and as tagged text: each against the 7,500 word times its length, the time per character,
// and the cost of 60,000 against 7,500 beside the linear 8.
void ReportLongWords(SWnd& host)
{
    const int lengths[] = {7500, 15000, 30000, 60000};
    const int count = (int)(sizeof(lengths) / sizeof(lengths[0]));
    const char letters[] = {'<', 'x'};
    for (int tags = 0; tags < 2; tags++)
        for (char letter : letters)
        {
            double seconds[count];
            for (int i = 0; i < count; i++)
            {
                seconds[i] = MeasureLongWord(host, std::string(lengths[i], letter), tags != 0);
                char what[96], baseline[64];
                snprintf(what, sizeof(what), "%s word of %d '%c', 120 px", tags ? "tagged" : "plain", lengths[i],
                         letter);
                snprintf(baseline, sizeof(baseline), "%d x the %d word", lengths[i] / lengths[0], lengths[0]);
                BenchReport(what, seconds[i], baseline, seconds[0] * lengths[i] / lengths[0]);
            }
            printf("    per character: ");
            for (int i = 0; i < count; i++)
                printf("%s%.2f us", i ? ", " : "", seconds[i] * 1e6 / lengths[i]);
            printf("; %d against %d: %.1f times (linear %d)\n", lengths[count - 1], lengths[0],
                   seconds[0] > 0 ? seconds[count - 1] / seconds[0] : 0.0, lengths[count - 1] / lengths[0]);
            fflush(stdout);
        }
}


// A text repeated to the given length.
std::wstring Repeat(const std::wstring& sample, size_t length)
{
    std::wstring text;
    while (text.size() < length)
        text += sample;
    text.resize(length);
    return text;
}

// One long run through the measurer and the run painter, as the view lays out and draws a
// tagged run its code page may not carry: wrapped at 118 pixels, drawn at the top of a
// surface of 120 x 440 and again scrolled to the run's middle.
double MeasureRun(const std::wstring& text)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, kHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    LOGFONTA font;
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    double seconds = BenchBest([&] {
        SMediaGdiMeasurer measurer(memory, true);
        SMediaBox box = measurer.Measure(text.c_str(), (int)text.size(), font, 0, 118.0f);
        SMediaPainter painter;
        SMediaRun run = {0, (int)text.size(), 0, (int)text.size(), 0, 0, box.width, box.height, 0,
                         0xFF000000u, false, nullptr, 0};
        Gdiplus::Graphics graphics(memory);
        painter.DrawRun(memory, graphics, text.c_str(), run, font, 1, 1, 0xFF000000u, true, false, 0, kHeight);
        painter.DrawRun(memory, graphics, text.c_str(), run, font, 1, kHeight / 2 - box.height / 2, 0xFF000000u,
                        true, false, 0, kHeight);
    }, 2);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return seconds;
}

// The cost of the longest text against the shortest, beside the linear ratio and the same
// ratio of the baseline measured beside it.
void PrintGrowth(const int* lengths, int count, const double* seconds, const double* baseline,
                 const char* baselineName)
{
    printf("    %d against %d: %.1f times (linear %d; %s %.1f)\n", lengths[count - 1], lengths[0],
           seconds[0] > 0 ? seconds[count - 1] / seconds[0] : 0.0, lengths[count - 1] / lengths[0], baselineName,
           baseline[0] > 0 ? baseline[count - 1] / baseline[0] : 0.0);
    fflush(stdout);
}

// Lines of prose without wrapping, 7,500 to 30,000 characters, in the middle and at the bottom
// of the view (plain and tagged), each beside the same text at the top measured the same way in
// the same run. The cost of 30,000 against 7,500 is printed beside the linear 4.
void ReportUnwrapped(SWnd& host)
{
    const int lengths[] = {7500, 15000, 30000};
    const int count = (int)(sizeof(lengths) / sizeof(lengths[0]));
    struct Case
    {
        const char* name;
        unsigned alignment;
        bool tags;
    } cases[] = {
        {"lines of prose, one line each, middle", 0x10, false},
        {"lines of prose, one line each, bottom", 0x20, false},
        {"lines of prose, one line each, bottom right", 0x22, false},
        {"tagged lines of prose, one line each, middle", 0x10, true},
    };
    for (const Case& c : cases)
    {
        double seconds[count], baseline[count];
        for (int i = 0; i < count; i++)
        {
            std::wstring wide = Prose(lengths[i]);
            for (size_t at = 40; at < wide.size(); at += 41)
                wide[at] = L'\n';
            std::string text = Narrow(wide);
            seconds[i] = MeasureThroughWindow(host, text, false, c.alignment, c.tags);
            baseline[i] = MeasureThroughWindow(host, text, false, c.alignment & 0x0F, c.tags);
            char what[96], base[64];
            snprintf(what, sizeof(what), "%s, %d", c.name, lengths[i]);
            snprintf(base, sizeof(base), "the same at the top, %d", lengths[i]);
            BenchReport(what, seconds[i], base, baseline[i]);
        }
        PrintGrowth(lengths, count, seconds, baseline, "at the top");
    }
}

// Texts of 7,500 to 30,000 characters beyond plain Latin, each beside plain Latin prose of
// the same length measured the same way: through the window (text set, painted, narrowed to
// 120 pixels, painted again) where the code page carries them, else through the measurer and
// the run painter. The cost of 30,000 against 7,500 is printed beside the linear 4.
void ReportScripts(SWnd& host)
{
    const int lengths[] = {7500, 15000, 30000};
    const int count = (int)(sizeof(lengths) / sizeof(lengths[0]));
    struct Case
    {
        const char* name;
        // Through the window with tags on or off; else through the measurer.
        bool window, tags;
        std::wstring (*make)(size_t length);
    } cases[] = {
        {"prose with one tab", true, false,
         [](size_t n) { std::wstring t = Prose(n); t[n / 2] = L'\t'; return t; }},
        {"a word with one U+0081", true, false,
         [](size_t n) { std::wstring t(n, L'x'); t[n / 2] = L'\u0081'; return t; }},
        {"prose with one control character", true, false,
         [](size_t n) { std::wstring t = Prose(n); t[n / 3] = L'\x01'; return t; }},
        {"tagged prose with one tab", true, true,
         [](size_t n) { std::wstring t = Prose(n); t[n / 2] = L'\t'; return t; }},
        {"Cyrillic prose (measurer)", false, false,
         [](size_t n) {
             return Repeat(L"\u0430\u043b\u044c\u0431\u043e\u043c \u0437\u0430\u043f\u0438\u0441\u0430\u043d "
                           L"\u0432 \u0441\u0442\u0443\u0434\u0438\u0438 ",
                           n);
         }},
        {"Japanese (measurer)", false, false,
         [](size_t n) {
             return Repeat(L"\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3067\u3059\u3002\u97f3\u697d\u3092\u8074\u304f", n);
         }},
    };
    for (const Case& c : cases)
    {
        double seconds[count], baseline[count];
        for (int i = 0; i < count; i++)
        {
            std::wstring text = c.make(lengths[i]), prose = Prose(lengths[i]);
            seconds[i] = c.window ? MeasureLongWord(host, Narrow(text), c.tags) : MeasureRun(text);
            baseline[i] = c.window ? MeasureLongWord(host, Narrow(prose), c.tags) : MeasureRun(prose);
            char what[96], base[64];
            snprintf(what, sizeof(what), "%s, %d, 120 px", c.name, lengths[i]);
            snprintf(base, sizeof(base), "Latin prose, %d", lengths[i]);
            BenchReport(what, seconds[i], base, baseline[i]);
        }
        PrintGrowth(lengths, count, seconds, baseline, "Latin prose");
    }
}

}

int main(int argc, char** argv)
{
    InitLibrary(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    int result = 0;
    {
        SWnd host;
        RECT rect = {0, 0, kWidth + 20, kHeight + 40};
        if (!host.Create("media view bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, &rect, nullptr))
        {
            printf("cannot create the host window\n");
            result = 1;
        }
        else
        {
            if (argc > 1 && strcmp(argv[1], "--long-words") == 0)
            {
                ReportLongWords(host);
                host.Destroy();
                ExitLibrary();
                return 0;
            }
            if (argc > 1 && strcmp(argv[1], "--scripts") == 0)
            {
                ReportScripts(host);
                ReportUnwrapped(host);
                host.Destroy();
                ExitLibrary();
                return 0;
            }
            Pictures pictures;
            std::string small = MakeDescription(100 * 1024);
            std::string large = MakeDescription(1024 * 1024);
            Figures a = Measure(host, &pictures.resources, small);
            Figures b = Measure(host, &pictures.resources, large);
            printf("100 KB: %d lines, %d pixels, %d pages; 1 MB: %d lines, %d pixels, %d pages\n", a.lines,
                   a.height, a.pages, b.lines, b.height, b.pages);
            BenchReport("layout and first page, 100 KB", a.layout, "GDI DrawText layout, 100 KB", a.drawText);
            BenchReport("layout and first page, 1 MB", b.layout, "GDI DrawText layout, 1 MB", b.drawText);
            BenchReport("layout and first page, 1 MB", b.layout, "10 x the 100 KB layout", a.layout * 10);
            BenchReportLimit("relayout after a width change, 100 KB", a.relayout, 0.100);
            BenchReport("relayout after a width change, 1 MB", b.relayout, "10 x the 100 KB relayout",
                        a.relayout * 10);
            BenchReport("scroll top to bottom, 100 KB", a.scroll, "GDI DrawText layout, 100 KB", a.drawText);
            BenchReport("scroll top to bottom, 1 MB", b.scroll, "10 x the 100 KB scroll", a.scroll * 10);
            BenchReport("one page while scrolling, 1 MB", b.scroll / (b.pages ? b.pages : 1),
                        "one page while scrolling, 100 KB", a.scroll / (a.pages ? a.pages : 1));
            BenchReportLimit("one page while scrolling, 1 MB", b.scroll / (b.pages ? b.pages : 1), 0.016);

            // Damaged texts of 30,000 characters: tag openings that never close.
            struct Damaged { const char* name; std::string text; bool wrapping; } damaged[] = {
                {"30,000 '<', wrapped", std::string(30000, '<'), true},
                {"30,000 '<', one line", std::string(30000, '<'), false},
                {"'<' and 30,000 letters, wrapped", "<" + std::string(30000, 'x'), true},
                {"'<' and 30,000 letters, one line", "<" + std::string(30000, 'x'), false},
            };
            for (const Damaged& d : damaged)
            {
                DamagedFigures figures = MeasureDamaged(host, d.text, d.wrapping);
                std::string layout = std::string("layout and first page, ") + d.name;
                std::string repaint = std::string("repaint, ") + d.name;
                BenchReport(layout.c_str(), figures.layout, "layout and first page, 1 MB", b.layout);
                BenchReport(repaint.c_str(), figures.repaint, "one page while scrolling, 1 MB",
                            b.scroll / (b.pages ? b.pages : 1));
            }
            ReportLongWords(host);
            ReportScripts(host);
            ReportUnwrapped(host);
            host.Destroy();
        }
    }
    ExitLibrary();
    return result;
}
