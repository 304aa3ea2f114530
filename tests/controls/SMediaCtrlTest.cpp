#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>

#include <string>
#include <vector>

#include "../window/PumpSupport.h"
#include "ControlTestSupport.h"
#include "MediaTestSupport.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SMediaCtrl.h"
#include "SMediaGdi.h"
#include "SMediaMeasureCache.h"
#include "SMediaPainter.h"
#include "SResource.h"

namespace
{

// A parent that also keeps the order of the control messages, copies link targets and
// gives a chosen answer to the link message.
class MediaParent : public SRecordingParent
{
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg >= WM_S_CONTROL_FIRST && msg < WM_S_CONTROL_FIRST + 400)
        {
            order.push_back(msg);
            if (msg == WM_S_MEDIA_LINK && lParam)
                links.push_back((const char*)lParam);
        }
        LRESULT result = SRecordingParent::OnMessage(msg, wParam, lParam);
        return msg == WM_S_MEDIA_LINK ? linkAnswer : result;
    }
    void Forget()
    {
        ClearReceived();
        SetMouseMessages({WM_S_MEDIA_MOUSE});
        order.clear();
        links.clear();
        linkAnswer = 0;
    }
    std::vector<UINT> order;
    std::vector<std::string> links;
    LRESULT linkAnswer = 0;
};

// The view with its scroll step reachable at a chosen clock.
class TestMedia : public SMediaCtrl
{
public:
    using SMediaCtrl::GetLastTick;
    using SMediaCtrl::OnScrollTick;
};

// Records what would have been opened instead of opening it.
class FakeLauncher : public SShellLauncher
{
public:
    bool ExecuteEx(SHELLEXECUTEINFOA* info) override
    {
        files.push_back(info->lpFile ? info->lpFile : "");
        return true;
    }
    std::vector<std::string> files;
};

class LauncherScope
{
public:
    explicit LauncherScope(SShellLauncher* launcher) : m_previous(SDisk::SetShellLauncher(launcher)) {}
    ~LauncherScope() { SDisk::SetShellLauncher(m_previous); }

private:
    SShellLauncher* m_previous;
};

// Fills a width x height surface with one colour.
void FillSurface(HDC dc, int width, int height, COLORREF color)
{
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

// A 32-bit top-down picture of what the view paints over a plain background.
class Canvas
{
public:
    Canvas(int width, int height, COLORREF background) : m_width(width), m_height(height)
    {
        BITMAPINFO info;
        memset(&info, 0, sizeof(info));
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, (void**)&m_bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        FillSurface(m_dc, width, height, background);
    }
    ~Canvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    // Red, green and blue of a pixel.
    void Pixel(int x, int y, int* red, int* green, int* blue) const
    {
        GdiFlush();
        DWORD value = m_bits[y * m_width + x];
        *red = (value >> 16) & 0xFF;
        *green = (value >> 8) & 0xFF;
        *blue = value & 0xFF;
    }
    // Pixels of the rectangle (clipped to the canvas) that are clearly red.
    int CountRed(RECT area) const
    {
        int count = 0;
        for (int y = area.top < 0 ? 0 : area.top; y < area.bottom && y < m_height; y++)
            for (int x = area.left < 0 ? 0 : area.left; x < area.right && x < m_width; x++)
            {
                int r, g, b;
                Pixel(x, y, &r, &g, &b);
                count += r > 150 && g < 100 && b < 100;
            }
        return count;
    }

private:
    int m_width, m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    DWORD* m_bits = nullptr;
};

// A folder of loose resource files with an "image" sub-folder, removed at the end.
class ImageFolder
{
public:
    ImageFolder()
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        m_folder = std::string(temp) + "mediactrl" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(m_folder.c_str(), nullptr);
        CreateDirectoryA((m_folder + "image").c_str(), nullptr);
        resources.SetBaseFolder(m_folder.c_str());
    }
    ~ImageFolder()
    {
        for (const std::string& name : m_names)
            DeleteFileA((m_folder + name).c_str());
        RemoveDirectoryA((m_folder + "image").c_str());
        RemoveDirectoryA(m_folder.c_str());
    }
    // A solid picture of one ARGB colour, saved as PNG under "image\name".
    bool AddPicture(const char* name, int width, int height, uint32_t color)
    {
        SImage image(width, height);
        SFileMem memory;
        return image.Fill(color) && image.Save(&memory, IMAGE_FORMAT_PNG) && AddBytes(name, memory);
    }
    // Bytes that are no picture under "image\name".
    bool AddGarbage(const char* name)
    {
        SFileMem memory;
        memory.Write("\x89PNG\r\n\x1a\n garbage", 17);
        return AddBytes(name, memory);
    }
    SResource resources;

private:
    bool AddBytes(const char* name, SFileMem& memory)
    {
        std::string entry = std::string("image\\") + name;
        if (!memory.SaveToFile((m_folder + entry).c_str()))
            return false;
        m_names.push_back(entry);
        return resources.AddFile(entry.c_str(), 0);
    }
    std::string m_folder;
    std::vector<std::string> m_names;
};

// One parent window serves every view test: under Wine hiding a top-level window waits
// for the X server, so each parent of its own would cost seconds.
MediaParent* g_parent = nullptr;

struct MediaFixture
{
    MediaParent& parent = *g_parent;
    TestMedia view;

    bool Create(int width, int height, const char* text = "")
    {
        if (!parent.GetHandle())
            return false;
        RECT rect = {10, 10, 10 + width, 10 + height};
        return view.CreateChild(text, WS_VISIBLE, 0, &rect, parent.GetHandle());
    }
    // Lays out with tags on in the view's top-left corner.
    void Tagged(const char* text, bool wrapping = false)
    {
        view.SetAlignment(0);
        view.SetWrapping(wrapping);
        view.SetTags(true);
        view.SetWindowText(text);
    }
    // The characters of every run of a line, joined.
    std::string LineText(int index)
    {
        std::string out;
        SString text = view.GetText();
        const SMediaLayout& layout = view.GetLayout();
        const SMediaLine* line = layout.GetLine(index);
        for (int r = 0; line && r < line->runCount; r++)
        {
            const SMediaRun* run = layout.GetRun(line, r);
            out += std::string((const char*)text + run->textStart, run->textLength);
        }
        return out;
    }
};

}

class SMediaCtrlTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        g_parent = new MediaParent;
        g_parent->CreateParent(400, 300);
    }
    static void TearDownTestSuite()
    {
        delete g_parent;
        g_parent = nullptr;
    }
    void SetUp() override { g_parent->Forget(); }
};

TEST_F(SMediaCtrlTest, DefaultsAndSetters)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(200, 60, "text"));
    EXPECT_EQ(SKIND_MEDIA, f.view.GetKind());
    EXPECT_EQ(0x10u, f.view.GetAlignment());
    EXPECT_FALSE(f.view.GetTags());
    EXPECT_FALSE(f.view.GetWrapping());
    EXPECT_TRUE(f.view.GetTrimming());
    EXPECT_EQ((unsigned)GetSysColor(COLOR_BTNFACE), f.view.GetBackColor());
    EXPECT_EQ(SMediaArgb(0xFE000000u + COLOR_WINDOWTEXT), f.view.GetTextColor());
    f.view.SetTextColor(RGB(1, 2, 3));
    EXPECT_EQ(0xFE010203u, f.view.GetTextColor());

    struct Case { unsigned flags; unsigned stored; };
    const Case cases[] = {{3, 3}, {0x31, 0x21}, {0x12, 0x12}, {0x02, 0x02}, {0x41, 0x01}};
    for (const Case& c : cases)
    {
        f.view.SetAlignment(c.flags);
        EXPECT_EQ(c.stored, f.view.GetAlignment()) << c.flags;
    }
    f.view.SetMargins(-4, 2, -1, 3);
    int left, top, right, bottom;
    f.view.GetMargins(&left, &top, &right, &bottom);
    EXPECT_EQ(0, left);
    EXPECT_EQ(2, top);
    EXPECT_EQ(0, right);
    EXPECT_EQ(3, bottom);
    RECT area;
    ASSERT_TRUE(f.view.GetTextRect(&area));
    EXPECT_EQ(0, area.left);
    EXPECT_EQ(2, area.top);
    EXPECT_EQ(200, area.right);
    EXPECT_EQ(57, area.bottom);
    EXPECT_FALSE(f.view.GetTextRect(nullptr));
    // Margins larger than the window leave an empty area, never an inverted one.
    f.view.SetMargins(150, 50, 150, 50);
    ASSERT_TRUE(f.view.GetTextRect(&area));
    EXPECT_EQ(area.left, area.right);
    EXPECT_EQ(area.top, area.bottom);
}

TEST_F(SMediaCtrlTest, PlainTextIsMeasuredInTheWindowFont)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(100, 200));
    std::string line = "a fairly long line of plain words to wrap";
    f.view.SetWindowText(line.c_str());
    SIZE single = f.view.MeasureText(nullptr);
    EXPECT_EQ(single.cx, f.view.GetContentWidth());
    EXPECT_EQ(single.cy, f.view.GetContentHeight());
    // Without wrapping the line is as wide as its text, beyond the area.
    EXPECT_GT(single.cx, 100);
    SIZE shorter = f.view.MeasureText("a fairly");
    EXPECT_LT(shorter.cx, single.cx);
    EXPECT_EQ(single.cy, shorter.cy);
    f.view.SetWrapping(true);
    SIZE wrapped = f.view.MeasureText(nullptr);
    EXPECT_LE(wrapped.cx, 100 - 2 + 1);
    EXPECT_GT(wrapped.cy, single.cy);
    EXPECT_EQ(wrapped.cy, f.view.GetContentHeight());
    SMediaCtrl unborn;
    EXPECT_EQ(0, unborn.MeasureText("x").cx);

    // The text is drawn in the text colour.
    f.view.SetTextColor(RGB(255, 0, 0));
    Canvas canvas(100, 200, RGB(255, 255, 255));
    f.view.Paint(canvas.Dc());
    EXPECT_GT(canvas.CountRed({0, 0, 100, 200}), 0);
}

// An empty text measures one pixel square whatever is set around it, and a text set
// afterwards is measured again.
TEST_F(SMediaCtrlTest, EmptyTextFollowsTheWindowFont)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(100, 200));
    f.view.SetWindowText("");
    EXPECT_EQ(1, f.view.GetContentWidth());
    EXPECT_EQ(1, f.view.GetContentHeight());
    f.view.SetWindowText("words");
    EXPECT_GT(f.view.GetContentWidth(), 1);
    f.view.SetWindowText("");
    EXPECT_EQ(1, f.view.GetContentWidth());

    // Margins, alignment and another font leave it so.
    f.view.SetMargins(2, 2, 2, 2);
    f.view.SetAlignment(0x11);
    f.view.SendMessage(WM_SETFONT, (WPARAM)GetStockObject(ANSI_VAR_FONT), FALSE);
    f.view.SetMargins(1, 1, 1, 1);
    EXPECT_EQ(1, f.view.MeasureText(nullptr).cy);
    EXPECT_EQ(1, f.view.GetContentHeight());
    f.view.SetWindowText("words");
    EXPECT_GT(f.view.GetContentHeight(), 1);
}

TEST_F(SMediaCtrlTest, TaggedTextIsLaidOutAndDrawn)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(300, 120));
    f.Tagged("plain <b>bold</b> <i>italic</i>\n\n<#FF0000>red</#> after");
    const SMediaLayout& layout = f.view.GetLayout();
    ASSERT_EQ(3, layout.GetLineCount());
    EXPECT_EQ("plain bold italic", f.LineText(0));
    EXPECT_EQ("", f.LineText(1));
    EXPECT_EQ("red after", f.LineText(2));

    const SMediaLine* first = layout.GetLine(0);
    ASSERT_EQ(4, first->runCount);
    EXPECT_EQ(FW_BOLD, layout.GetFont(layout.GetRun(first, 1)->font)->lfWeight);
    EXPECT_EQ(1, layout.GetFont(layout.GetRun(first, 3)->font)->lfItalic);
    int width = 0, height = 0;
    for (int i = 0; i < layout.GetLineCount(); i++)
    {
        const SMediaLine* line = layout.GetLine(i);
        width = line->width > width ? line->width : width;
        height += line->height;
        // Runs follow one another on their line.
        for (int r = 1; r < line->runCount; r++)
            EXPECT_FLOAT_EQ(layout.GetRun(line, r - 1)->x + layout.GetRun(line, r - 1)->width,
                            layout.GetRun(line, r)->x);
    }
    EXPECT_EQ(width, f.view.GetContentWidth());
    EXPECT_EQ(height, f.view.GetContentHeight());
    // The empty line keeps the window font's height.
    {
        HDC dc = f.view.GetDC();
        Gdiplus::Graphics graphics(dc);
        Gdiplus::Font font(dc, f.view.GetFont());
        EXPECT_EQ((int)font.GetHeight(&graphics), layout.GetLine(1)->height);
        f.view.ReleaseDC(dc);
    }
    EXPECT_GT(layout.GetLine(1)->height, 0);
    EXPECT_GE(layout.GetLine(2)->height, layout.GetLine(1)->height);

    // Red pixels appear in the red run's box only.
    Canvas canvas(300, 120, RGB(255, 255, 255));
    f.view.Paint(canvas.Dc());
    const SMediaLine* third = layout.GetLine(2);
    const SMediaRun* red = layout.GetRun(third, 0);
    RECT box = {1 + (int)red->x, 1 + third->top, 1 + (int)(red->x + red->width) + 1,
                1 + third->top + third->height};
    EXPECT_GT(canvas.CountRed(box), 5);
    EXPECT_EQ(0, canvas.CountRed({0, 0, 300, 1 + third->top}));
    EXPECT_EQ(0, canvas.CountRed({box.right + 1, 0, 300, 120}));
}

TEST_F(SMediaCtrlTest, LayoutFollowsTheWidth)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(400, 100));
    std::string text;
    for (int i = 0; i < 12; i++)
        text += "word ";
    text += "<b>end</b>";
    f.Tagged(text.c_str(), true);
    int wideHeight = f.view.GetContentHeight();
    // A run wraps inside the area: a narrower area makes it taller.
    f.view.SetWindowPos(nullptr, 0, 0, 60, 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_GT(f.view.GetContentHeight(), wideHeight);
    EXPECT_LE(f.view.GetLayout().GetRun(f.view.GetLayout().GetLine(0), 0)->width, 58.0f);
    // Centred lines sit in the middle of the area.
    f.view.SetWindowPos(nullptr, 0, 0, 400, 100, SWP_NOMOVE | SWP_NOZORDER);
    f.view.SetWindowText("<C>mid</C>");
    const SMediaLine* line = f.view.GetLayout().GetLine(0);
    const SMediaRun* run = f.view.GetLayout().GetRun(line, 0);
    EXPECT_NEAR(398 / 2.0 - line->width / 2.0, run->x, 1.0);
    f.view.SetWindowText("<R>right</R><C>x</C>");
    line = f.view.GetLayout().GetLine(0);
    run = f.view.GetLayout().GetRun(line, line->runCount - 1);
    EXPECT_NEAR(398, run->x + run->width, 0.01);
}

TEST_F(SMediaCtrlTest, InlineImagesComeFromTheResources)
{
    ImageFolder folder;
    ASSERT_TRUE(folder.AddPicture("dot", 6, 5, 0xFF00FF00));
    ASSERT_TRUE(folder.AddGarbage("bad"));
    MediaFixture f;
    ASSERT_TRUE(f.Create(300, 100));
    f.view.SetResource(&folder.resources);
    f.Tagged("<IMG>dot</IMG>x<img>DOT</img>\n<IMG>nothing</IMG>|<IMG>bad</IMG>");
    const SMediaLayout& layout = f.view.GetLayout();
    ASSERT_EQ(2, layout.GetLineCount());
    const SMediaLine* first = layout.GetLine(0);
    ASSERT_EQ(3, first->runCount);
    const SMediaRun* image = layout.GetRun(first, 0);
    ASSERT_NE(nullptr, image->image);
    EXPECT_FLOAT_EQ(6, image->width);
    EXPECT_FLOAT_EQ(5, image->height);
    // The same name in the same text is the same cached picture.
    EXPECT_EQ(image->image, layout.GetRun(first, 2)->image);
    // Missing and undecodable pictures show their names.
    EXPECT_EQ("nothing|bad", f.LineText(1));
    for (int r = 0; r < layout.GetLine(1)->runCount; r++)
        EXPECT_EQ(nullptr, layout.GetRun(layout.GetLine(1), r)->image);

    Canvas canvas(300, 100, RGB(255, 255, 255));
    f.view.Paint(canvas.Dc());
    int red, green, blue;
    canvas.Pixel(1 + 3, 1 + 2, &red, &green, &blue);
    EXPECT_EQ(0, red);
    EXPECT_EQ(255, green);
    EXPECT_EQ(0, blue);

    // Without a resource pack the name is text.
    f.view.SetResource(nullptr);
    f.view.SetWindowText("<IMG>dot</IMG>");
    EXPECT_EQ("dot", f.LineText(0));
    EXPECT_EQ(nullptr, layout.GetRun(layout.GetLine(0), 0)->image);
}

TEST_F(SMediaCtrlTest, LinksAreReportedToTheParentAndOpened)
{
    FakeLauncher launcher;
    LauncherScope scope(&launcher);
    MediaFixture f;
    ASSERT_TRUE(f.Create(380, 60));
    f.parent.SetMouseMessages({WM_S_MEDIA_MOUSE});
    f.Tagged("go <link>C:\\music\\list.txt</link> or <link>me@example.org</link>");
    f.view.Redraw();
    ASSERT_EQ(2, f.view.GetLinkCount());
    EXPECT_STREQ("C:\\music\\list.txt", f.view.GetLinkText(0));
    EXPECT_STREQ("me@example.org", f.view.GetLinkText(1));
    RECT links[2];
    ASSERT_TRUE(f.view.GetLinkRect(0, &links[0]));
    ASSERT_TRUE(f.view.GetLinkRect(1, &links[1]));
    EXPECT_LT(links[0].right, links[1].right);
    EXPECT_EQ(-1, f.view.HitTestLink(0, 0));

    auto click = [&](const RECT& rect) {
        int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
        EXPECT_EQ(&rect == &links[0] ? 0 : 1, f.view.HitTestLink(x, y));
        f.view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        f.view.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        return POINT{x, y};
    };
    // The parent takes the click over: nothing is opened.
    f.parent.linkAnswer = 1;
    POINT at = click(links[0]);
    ASSERT_EQ(1u, f.parent.links.size());
    EXPECT_EQ("C:\\music\\list.txt", f.parent.links[0]);
    EXPECT_TRUE(launcher.files.empty());
    std::vector<SRecordedMessage> mouse = f.parent.Received(WM_S_MEDIA_MOUSE);
    ASSERT_GE(mouse.size(), 2u);
    EXPECT_EQ(SMOUSE_LEFT | SMOUSE_DOWN, mouse[0].mouse.code);
    EXPECT_EQ(at.x, mouse[0].mouse.x);
    EXPECT_EQ(at.y, mouse[0].mouse.y);
    EXPECT_EQ((WPARAM)&f.view, mouse[0].wParam);
    // The link message comes before the mouse record.
    ASSERT_GE(f.parent.order.size(), 2u);
    EXPECT_EQ(WM_S_MEDIA_LINK, f.parent.order[0]);
    EXPECT_EQ(WM_S_MEDIA_MOUSE, f.parent.order[1]);

    // Left to the view (answer 0): a file goes to the shell, an address to the mail client.
    f.view.Destroy();
    f.parent.Forget();
    MediaFixture g;
    ASSERT_TRUE(g.Create(380, 60));
    g.Tagged("go <link>C:\\music\\list.txt</link> or <link>me@example.org</link>");
    g.view.Redraw();
    ASSERT_EQ(2, g.view.GetLinkCount());
    for (int i = 0; i < 2; i++)
    {
        RECT rect;
        g.view.GetLinkRect(i, &rect);
        g.view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                           MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    }
    ASSERT_EQ(2u, launcher.files.size());
    EXPECT_EQ("C:\\music\\list.txt", launcher.files[0]);
    EXPECT_EQ("mailto:me@example.org", launcher.files[1]);
    // A click beside the links opens nothing.
    g.view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    EXPECT_EQ(2u, launcher.files.size());
    EXPECT_EQ(2u, g.parent.links.size());
}

TEST_F(SMediaCtrlTest, LinksScrolledOutOfViewCannotBeClicked)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(200, 40));
    f.Tagged("<link>first</link>\n\n\n\n\n\n\n\n<link>last</link>");
    f.view.Redraw();
    ASSERT_EQ(1, f.view.GetLinkCount());
    EXPECT_STREQ("first", f.view.GetLinkText(0));
    POINT start = {0, -f.view.GetContentHeight() + 20};
    f.view.SetAutoScroll(0, -1, true, &start);
    ASSERT_EQ(1, f.view.GetLinkCount());
    EXPECT_STREQ("last", f.view.GetLinkText(0));
    f.view.SetAutoScroll(0, 0);
    EXPECT_EQ(0, f.view.GetScrollY());
}

TEST_F(SMediaCtrlTest, ARepaintOfPartOfTheViewKeepsEveryShownLink)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(200, 120));
    f.Tagged("<link>first</link>\n\n\n\n<link>last</link>");
    f.view.RedrawNow();
    ASSERT_EQ(2, f.view.GetLinkCount());
    // Strips that hold neither link, the first one, or the last one.
    struct Case { int top, bottom; } strips[] = {{25, 35}, {0, 5}, {100, 120}, {0, 120}};
    for (const Case& c : strips)
    {
        RECT strip = {0, c.top, 200, c.bottom};
        f.view.Redraw(&strip, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        ASSERT_EQ(2, f.view.GetLinkCount()) << c.top;
        EXPECT_STREQ("first", f.view.GetLinkText(0)) << c.top;
        EXPECT_STREQ("last", f.view.GetLinkText(1)) << c.top;
        RECT last;
        ASSERT_TRUE(f.view.GetLinkRect(1, &last));
        EXPECT_GT(last.top, 40) << c.top;
    }
}

TEST_F(SMediaCtrlTest, RunsSummedFromTheirWordsMeasureAsTheWholeRun)
{
    HDC dc = GetDC(nullptr);
    ASSERT_NE(nullptr, dc);
    struct Case { const char* face; int height, weight; bool italic, underline; } fonts[] = {
        {"Tahoma", -11, FW_NORMAL, false, false}, {"Tahoma", -11, FW_BOLD, false, false},
        {"Tahoma", -13, FW_NORMAL, true, true}, {"Verdana", -20, FW_BOLD, true, false},
        {"Courier New", -9, FW_NORMAL, false, false},
    };
    const wchar_t* runs[] = {L"album recorded live ", L"in the studio with strings and a choir ", L"remastered",
                             L"  bonus tracks  ", L"Chapter 12: \u00e9dition, (live) & more! ", L"a b c d e f g ",
                             L"\u201cquoted\u201d \u2013 \u20ac12\u2026 \u2122 \u2039\u2022\u203a "};
    for (const Case& c : fonts)
    {
        LOGFONTA font;
        memset(&font, 0, sizeof(font));
        font.lfHeight = c.height;
        font.lfWeight = c.weight;
        font.lfItalic = c.italic;
        font.lfUnderline = c.underline;
        strcpy(font.lfFaceName, c.face);
        SMediaGdiMeasurer direct(dc, true);
        SMediaGdiMeasurer source(dc, true);
        SMediaMeasureCache cache(&source);
        for (const wchar_t* run : runs)
        {
            int length = (int)wcslen(run);
            SMediaBox whole = direct.Measure(run, length, font, 0, -1);
            SMediaBox summed = cache.Measure(run, length, font, 0, -1);
            EXPECT_GT(whole.width, 0) << c.face << " " << c.height;
            EXPECT_EQ(whole.x, summed.x) << c.face << " " << c.height;
            EXPECT_EQ(whole.y, summed.y) << c.face << " " << c.height;
            EXPECT_EQ(whole.width, summed.width) << c.face << " " << c.height << " " << length;
            EXPECT_EQ(whole.height, summed.height) << c.face << " " << c.height;
        }
    }
    ReleaseDC(nullptr, dc);
}

TEST_F(SMediaCtrlTest, ButtonClicksAndFrame)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(60, 30, "button"));
    f.parent.SetMouseMessages({WM_S_MEDIA_MOUSE});
    f.view.SendMessage(WM_S_LCLICK, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(f.parent.Received(WM_S_MEDIA_CLICK).empty());
    ASSERT_EQ(1u, f.parent.Received(WM_S_MEDIA_MOUSE).size());
    EXPECT_EQ(SMOUSE_LEFT | SMOUSE_CLICK, f.parent.Received(WM_S_MEDIA_MOUSE)[0].mouse.code);

    f.view.EnableHotTracking(true);
    f.parent.order.clear();
    f.view.SendMessage(WM_S_LCLICK, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(2u, f.parent.order.size());
    EXPECT_EQ(WM_S_MEDIA_CLICK, f.parent.order[0]);
    EXPECT_EQ(WM_S_MEDIA_MOUSE, f.parent.order[1]);

    // Checked: a sunken frame, grey at the top and white at the bottom.
    f.view.SetWindowText("");
    f.view.SetChecked(true);
    EXPECT_TRUE(f.view.IsCheckedState());
    {
        Canvas canvas(60, 30, RGB(0, 0, 0));
        f.view.Paint(canvas.Dc());
        int r, g, b;
        canvas.Pixel(30, 0, &r, &g, &b);
        EXPECT_NEAR(160, g, 3);
        canvas.Pixel(30, 29, &r, &g, &b);
        EXPECT_NEAR(255, g, 3);
    }
    // Disabled: no frame and no button click.
    f.view.Enable(false);
    {
        Canvas canvas(60, 30, RGB(0, 0, 0));
        f.view.Paint(canvas.Dc());
        int r, g, b;
        canvas.Pixel(30, 0, &r, &g, &b);
        EXPECT_EQ(0, g);
    }
    f.parent.order.clear();
    f.view.SendMessage(WM_S_LCLICK, 0, MAKELPARAM(5, 5));
    ASSERT_EQ(1u, f.parent.order.size());
    EXPECT_EQ(WM_S_MEDIA_MOUSE, f.parent.order[0]);
}

TEST_F(SMediaCtrlTest, AutomaticScrollingLoopsVertically)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(200, 60));
    std::string text;
    for (int i = 0; i < 30; i++)
        text += "line " + std::to_string(i) + "\n";
    f.Tagged(text.c_str());
    int content = f.view.GetContentHeight();
    ASSERT_GT(content, 58);

    f.view.SetAutoScroll(0, -30);
    EXPECT_TRUE(f.view.IsScrolling());
    EXPECT_TRUE(f.view.IsScrollingY());
    EXPECT_FALSE(f.view.IsScrollingX());
    // The content enters from just below the text area.
    EXPECT_EQ(58, f.view.GetScrollY());
    DWORD clock = f.view.GetLastTick();
    clock += 1000;
    f.view.OnScrollTick(clock);
    EXPECT_EQ(28, f.view.GetScrollY());
    int previous = f.view.GetScrollY();
    bool looped = false;
    for (int step = 0; step < 1000 && !looped; step++)
    {
        f.view.OnScrollTick(clock += 1000);
        if (f.view.GetScrollY() > previous)
        {
            looped = true;
            // It came back once its last line had left the area at the top.
            EXPECT_GE(previous + content, 0);
            EXPECT_LT(previous - 30 + content, 0);
            EXPECT_EQ(58, f.view.GetScrollY());
        }
        previous = f.view.GetScrollY();
    }
    EXPECT_TRUE(looped);

    // A new text stops scrolling.
    f.view.SetWindowText("x");
    EXPECT_FALSE(f.view.IsScrolling());
    EXPECT_EQ(0, f.view.GetScrollY());
}

TEST_F(SMediaCtrlTest, AutomaticScrollingNeedsContentThatDoesNotFit)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(200, 60));
    f.Tagged("short");
    f.view.SetAutoScroll(0, -30);
    EXPECT_FALSE(f.view.IsScrolling());
    EXPECT_EQ(0, f.view.GetScrollY());
    EXPECT_FALSE(f.view.IsScrollingY());
    f.view.SetAutoScroll(0, -30, true);
    EXPECT_TRUE(f.view.IsScrolling());
    EXPECT_EQ(58, f.view.GetScrollY());
    f.view.SetAutoScroll(0, 0);
    EXPECT_FALSE(f.view.IsScrolling());
    EXPECT_EQ(0, f.view.GetScrollY());

    // A long line without wrapping scrolls sideways and comes back at the right.
    std::string line(200, 'w');
    f.view.SetWindowText(line.c_str());
    ASSERT_GT(f.view.GetContentWidth(), 198);
    f.view.SetAutoScroll(-30, 0);
    EXPECT_TRUE(f.view.IsScrollingX());
    EXPECT_EQ(198, f.view.GetScrollX());
    DWORD clock = f.view.GetLastTick();
    f.view.OnScrollTick(clock += 2000);
    EXPECT_EQ(138, f.view.GetScrollX());
    int width = f.view.GetContentWidth();
    f.view.OnScrollTick(clock += (DWORD)((138 + width) * 1000 / 30 + 100));
    EXPECT_EQ(198, f.view.GetScrollX());
    f.view.SetAutoScroll(0, 0);
}

namespace
{
// Ticks of a reference timer of the view's scroll period. Both timers are served by this
// thread's queue, so a busy machine delays both alike: the reference's ticks bound the wait
// for the view's without a clock.
int g_referenceTicks = 0;

void CALLBACK CountReferenceTick(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_referenceTicks;
}
}

TEST_F(SMediaCtrlTest, TheTimerDrivesScrolling)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(200, 40, "plain text that scrolls upwards\nand more\nand more\nand more"));
    f.view.SetWrapping(true);
    // No loop: on a busy machine one late tick can carry the text past its end, and a loop
    // would bring it back in at the bottom.
    f.view.SetAutoScrollLoop(false);
    POINT start = {0, 0};
    f.view.SetAutoScroll(0, -400, true, &start);
    ASSERT_TRUE(f.view.IsScrolling());
    g_referenceTicks = 0;
    UINT_PTR reference = SetTimer(nullptr, 0, SMediaCtrl::kScrollPeriod, CountReferenceTick);
    ASSERT_NE(0u, reference);
    // Generous: only a reference timer that never ticks runs into it.
    bool ticked = PumpUntil([&] { return g_referenceTicks >= 3; }, 60000);
    KillTimer(nullptr, reference);
    ASSERT_TRUE(ticked);
    // The view's timer, set first with the same period, has ticked by then. Each tick scrolls by
    // the time since the one before at 400 pixels a second: the first, a period or more after
    // the start, by about 8 pixels.
    EXPECT_LE(f.view.GetScrollY(), -4);
    f.view.SetAutoScroll(0, 0);
}

TEST_F(SMediaCtrlTest, DamagedTaggedTextsShowAsText)
{
    ImageFolder folder;
    ASSERT_TRUE(folder.AddGarbage("bad"));
    MediaFixture f;
    ASSERT_TRUE(f.Create(150, 80));
    f.view.SetResource(&folder.resources);
    struct Case { std::string text; const char* firstLine; };
    const std::vector<Case> cases = {
        {"a > b <B>c", "a > b <B>c"},
        {"<P>x", "<P>x"},
        {"</B>x", "x"},
        {"<b", "<b"},
        {"<#>x</#></#></#>", "x"},
        {"<img>bad</img>", "bad"},
        {"<img>..\\..\\windows\\win.ini</img>", "..\\..\\windows\\win.ini"},
        {"<img>" + std::string(1000, 'n') + "</img>", nullptr},
        {"<link></link><img></img>", ""},
        {"<link>" + std::string(1000, '<') + "</link>", nullptr},
        {std::string(2000, '<') + ">", nullptr},
        {"\xff\xfe<b>\x80\x81</b>", "\xff\xfe\x80\x81"},
    };
    for (const Case& c : cases)
    {
        f.Tagged(c.text.c_str(), true);
        f.view.Redraw();
        Canvas canvas(150, 80, RGB(255, 255, 255));
        f.view.SendMessage(WM_PRINTCLIENT, (WPARAM)canvas.Dc(), PRF_CLIENT);
        if (c.firstLine)
            EXPECT_EQ(c.firstLine, f.LineText(0)) << c.text.substr(0, 40);
        else
            EXPECT_GT(f.view.GetContentHeight(), 0) << c.text.substr(0, 40);
    }
}

TEST_F(SMediaCtrlTest, FontChangesAndBackgroundPicture)
{
    MediaFixture f;
    ASSERT_TRUE(f.Create(200, 100));
    f.Tagged("one line\nanother");
    int small = f.view.GetContentHeight();
    HFONT big = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    ASSERT_NE(nullptr, big);
    // The layout sees the font the window is given.
    f.view.SetFont(big, true);
    EXPECT_GT(f.view.GetContentHeight(), small * 2);
    f.view.SetFont(nullptr, false);
    f.view.SetWindowText("");
    DeleteObject(big);

    // The picture (tiled) fills the text area, inside the margins.
    SImage picture(4, 4);
    ASSERT_TRUE(picture.Fill(0xFF0000FF));
    picture.SetDrawMode(10);
    f.view.SetImage(&picture);
    f.view.SetMargins(10, 10, 10, 10);
    Canvas canvas(200, 100, RGB(255, 255, 255));
    f.view.Paint(canvas.Dc());
    f.view.SetImage(nullptr);
    int r, g, b;
    canvas.Pixel(5, 5, &r, &g, &b);
    EXPECT_EQ(255, r);
    canvas.Pixel(100, 50, &r, &g, &b);
    EXPECT_EQ(0, r);
    EXPECT_EQ(255, b);
}

namespace
{

// What the view shows on the screen, read back from its window after a full repaint.
void ShotOf(SWnd& view, Canvas* canvas, int width, int height)
{
    view.RedrawNow();
    HDC dc = view.GetDC();
    BitBlt(canvas->Dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    view.ReleaseDC(dc);
}

// Pixels that differ between two canvases of the same size.
int CountDifferent(const Canvas& a, const Canvas& b, int width, int height)
{
    int count = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            int r1, g1, b1, r2, g2, b2;
            a.Pixel(x, y, &r1, &g1, &b1);
            b.Pixel(x, y, &r2, &g2, &b2);
            count += r1 != r2 || g1 != g2 || b1 != b2;
        }
    return count;
}

// Damaged texts of a few thousand characters, each one long run that wraps.
std::vector<std::string> DamagedLongTexts()
{
    return {std::string(6000, '<'), "<" + std::string(6000, 'x'),
            "<b" + std::string(3000, ' ') + "x <i>y " + std::string(3000, 'z')};
}

// Whether row y, from x 0 to width, holds a pixel that is not the background colour.
bool RowHasInk(const Canvas& canvas, int y, int width, COLORREF background)
{
    for (int x = 0; x < width; x++)
    {
        int r, g, b;
        canvas.Pixel(x, y, &r, &g, &b);
        if (RGB(r, g, b) != background)
            return true;
    }
    return false;
}

// Lowest row holding a pixel that is not the background colour; -1 when none.
int LowestInk(const Canvas& canvas, int width, int height, COLORREF background)
{
    for (int y = height - 1; y >= 0; y--)
        if (RowHasInk(canvas, y, width, background))
            return y;
    return -1;
}

// Highest row holding a pixel that is not the background colour; -1 when none.
int HighestInk(const Canvas& canvas, int width, int height, COLORREF background)
{
    for (int y = 0; y < height; y++)
        if (RowHasInk(canvas, y, width, background))
            return y;
    return -1;
}

// A surface like the window's back buffer, filled with a background colour, for the
// reference drawings the view's pixels are compared with.
class BackBuffer
{
public:
    BackBuffer(SWnd& view, int width, int height, COLORREF background) : m_width(width), m_height(height)
    {
        HDC windowDc = view.GetDC();
        m_dc = CreateCompatibleDC(windowDc);
        m_bitmap = CreateCompatibleBitmap(windowDc, width, height);
        view.ReleaseDC(windowDc);
        m_old = SelectObject(m_dc, m_bitmap);
        FillSurface(m_dc, width, height, background);
    }
    ~BackBuffer()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    HDC Dc() const { return m_dc; }
    void CopyTo(Canvas* canvas) const { BitBlt(canvas->Dc(), 0, 0, m_width, m_height, m_dc, 0, 0, SRCCOPY); }

private:
    int m_width, m_height;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
};

// Draws every run of the view's layout whole, each with one DrawString in its box, the
// content's top left corner at (originX, originY), clipped to the text area of a view of
// the given size with margins of 1. With texts, the runs in order are drawn as those
// characters instead of their own.
void DrawRunsWhole(const BackBuffer& surface, TestMedia& view, int width, int height, int originX, int originY,
                   bool wrapping, const std::vector<std::wstring>* texts = nullptr)
{
    Gdiplus::Graphics graphics(surface.Dc());
    graphics.SetClip(Gdiplus::Rect(1, 1, width - 2, height - 2));
    Gdiplus::StringFormat* format = SMediaCreateFormat(wrapping, 0);
    if (!format)
        return;
    const SMediaLayout& layout = view.GetLayout();
    SString text = view.GetText();
    size_t drawn = 0;
    for (int l = 0; l < layout.GetLineCount(); l++)
    {
        const SMediaLine* line = layout.GetLine(l);
        for (int r = 0; r < line->runCount; r++, drawn++)
        {
            const SMediaRun* run = layout.GetRun(line, r);
            std::wstring wide(run->length, L' ');
            if (texts)
                wide = drawn < texts->size() ? (*texts)[drawn] : L"";
            else
                MultiByteToWideChar(CP_ACP, 0, (const char*)text + run->textStart, run->textLength, &wide[0],
                                    run->length);
            Gdiplus::Font font(surface.Dc(), layout.GetFont(run->font));
            Gdiplus::SolidBrush ink{Gdiplus::Color(run->color | 0xFF000000u)};
            format->SetAlignment(run->horizontalAlignment == 1   ? Gdiplus::StringAlignmentCenter
                                 : run->horizontalAlignment == 2 ? Gdiplus::StringAlignmentFar
                                                                 : Gdiplus::StringAlignmentNear);
            Gdiplus::RectF box((float)originX + run->x, (float)(originY + line->top) + run->y, run->width,
                               run->height + 1);
            graphics.DrawString(wide.c_str(), (int)wide.size(), &font, box, format, &ink);
        }
    }
    delete format;
}

}

TEST_F(SMediaCtrlTest, TheWindowShowsEachRunAsDrawStringDrawsIt)
{
    const int width = 260, height = 120;
    std::vector<std::string> damaged = DamagedLongTexts();
    // A long run with tabs and control characters, which GDI+ leaves out of what it lays out.
    std::string controls = "<i>" + std::string(700, 'w') + "\x81\t" + std::string(3, '\x01');
    for (int word = 0; word < 300; word++)
        controls += word % 7 ? "word " : "tab\tand\x81 ";
    controls += "</i> after";
    struct Case
    {
        const char* text;
        bool wrapping;
    } cases[] = {
        {"plain words, <b>bold</b> and <i>italic fall</i> <u>under</u>", false},
        {"<#C02020>red</#> <LINK>http://example.org/x</LINK> after\n\n<#2020C0>blue line</#>", false},
        {"<C>centred <b>heading</b></C>\n<R>right</R>", false},
        {"a long run that wraps over several lines of the narrow view, drawn as one box <b>then bold</b>", true},
        // Runs of thousands of characters: drawn down to the view's end only, the same pixels.
        {damaged[0].c_str(), true},
        {damaged[1].c_str(), true},
        {damaged[2].c_str(), true},
        {controls.c_str(), true},
    };
    COLORREF back = GetSysColor(COLOR_BTNFACE);
    for (const Case& c : cases)
    {
        MediaFixture f;
        ASSERT_TRUE(f.Create(width, height));
        f.Tagged(c.text, c.wrapping);
        f.view.SetTextColor(RGB(0, 0, 0));
        Canvas shown(width, height, RGB(255, 255, 255));
        ShotOf(f.view, &shown, width, height);

        // The reference: every run through DrawString on a surface like the window's back buffer.
        BackBuffer surface(f.view, width, height, back);
        DrawRunsWhole(surface, f.view, width, height, 1, 1, c.wrapping);
        Canvas expected(width, height, RGB(255, 255, 255));
        surface.CopyTo(&expected);

        EXPECT_GT(LowestInk(shown, width, height, back), 0) << std::string(c.text).substr(0, 40);
        EXPECT_EQ(0, CountDifferent(shown, expected, width, height)) << std::string(c.text).substr(0, 40);
    }
}

TEST_F(SMediaCtrlTest, AFontOrColourChangeAfterAPaintShowsInTheNextPaint)
{
    const int width = 200, height = 100;
    COLORREF back = GetSysColor(COLOR_BTNFACE);
    HFONT big = CreateFontA(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    ASSERT_NE(nullptr, big);
    struct Case
    {
        const char* name;
        bool newFont;
        COLORREF color;
    } cases[] = {
        {"colour", false, RGB(255, 0, 0)},
        {"font", true, RGB(0, 0, 0)},
        {"both", true, RGB(255, 0, 0)},
    };
    for (const Case& c : cases)
    {
        MediaFixture f;
        ASSERT_TRUE(f.Create(width, height));
        f.Tagged("Wg <b>Wg</b> <i>Wg</i>");
        f.view.SetTextColor(RGB(0, 0, 0));
        Canvas before(width, height, RGB(255, 255, 255));
        ShotOf(f.view, &before, width, height);
        int lowest = LowestInk(before, width, height, back);
        ASSERT_GT(lowest, 0) << c.name;
        ASSERT_EQ(0, before.CountRed({0, 0, width, height})) << c.name;

        if (c.newFont)
            f.view.SetFont(big, false);
        f.view.SetTextColor(c.color);
        Canvas after(width, height, RGB(255, 255, 255));
        ShotOf(f.view, &after, width, height);
        int expectedLowest = c.newFont ? lowest + 10 : lowest;
        EXPECT_GE(LowestInk(after, width, height, back), expectedLowest) << c.name;
        if (!c.newFont)
        {
            EXPECT_EQ(lowest, LowestInk(after, width, height, back)) << c.name;
        }
        if (c.color == RGB(255, 0, 0))
        {
            EXPECT_GT(after.CountRed({0, 0, width, height}), 20) << c.name;
        }
        f.view.SetFont(nullptr, false);
    }
    DeleteObject(big);
}

namespace
{

// Runs past the length that is wrapped a line at a time: damaged tags, words with long
// runs of blanks, leading and trailing blanks, Latin-1 letters, a first line of blanks,
// tabs and controls, other scripts.
std::vector<std::wstring> LongRuns()
{
    std::wstring prose;
    unsigned seed = 3;
    const wchar_t* words[] = {L"album", L"recorded", L"live", L"in", L"the", L"studio", L"\u00e9dition",
                              L"stra\u00dfe", L"remastered-edition-with-bonus", L"http://example.org/a/long/path"};
    while (prose.size() < 2000)
    {
        seed = seed * 1103515245u + 12345u;
        prose += words[(seed >> 16) % 10];
        prose.append(1 + ((seed >> 8) % 7 == 0 ? (seed >> 4) % 40 : 0), L' ');
    }
    std::wstring marks;
    while (marks.size() < 900)
        marks += L"\u201cquoted\u201d \u2013 \u20ac12\u2026\u2122\u2014\u2030 ";
    // Paragraphs: CR LF and LF line ends, empty lines, lines that begin with blanks or hold
    // nothing else, a long word between line ends.
    std::wstring paragraphs, lines;
    for (size_t at = 0; paragraphs.size() < 1500; at += 97)
        paragraphs += prose.substr(at % 1500, 20 + at % 180) + (at % 3 ? L"\r\n" : L"\r\n\r\n");
    for (size_t at = 0; lines.size() < 1500; at += 89)
        lines += prose.substr(at % 1500, 10 + at % 150) + (at % 4 == 0 ? L"\n\n\n   " : at % 4 == 1 ? L"   \n" : L"\n");
    lines += L"\n" + std::wstring(300, L'<') + L"\n" + std::wstring(50, L' ') + L"\nend";
    // Beyond plain Latin: tabs and control characters (GDI+ under Wine leaves them out), Cyrillic
    // and Greek words, Japanese without blanks, characters beyond the 16-bit range.
    std::wstring tabs = prose.substr(0, 1500), controls = prose.substr(0, 1500);
    for (size_t at = 7; at < tabs.size(); at += 61)
        tabs[at] = at % 3 ? L'\t' : L' ';
    for (size_t at = 11; at < controls.size(); at += 53)
        controls.insert(at, at % 2 ? L"\u0081" : L"\x01\u007f");
    controls += L"\U0001F600 \U0001F600\r\n\tend";
    std::wstring cyrillic, japanese;
    const wchar_t* slavic[] = {L"\u0430\u043b\u044c\u0431\u043e\u043c", L"\u0437\u0430\u043f\u0438\u0441\u044c",
                               L"\u0432", L"\u0441\u0442\u0443\u0434\u0438\u0438",
                               L"\u03bc\u03bf\u03c5\u03c3\u03b9\u03ba\u03ae", L"\u03ba\u03b1\u03b9"};
    for (unsigned at = 0; cyrillic.size() < 1500; at++)
        cyrillic += std::wstring(slavic[(at * 7) % 6]) + (at % 17 == 16 ? L"\r\n" : L" ");
    const wchar_t* phrases[] = {L"\u65e5\u672c\u8a9e\u306e", L"\u6587\u7ae0\u3067\u3059\u3002",
                                L"\u97f3\u697d\u3092\u8074\u304f", L"\u3001\u30a2\u30eb\u30d0\u30e0"};
    for (unsigned at = 0; japanese.size() < 1500; at++)
        japanese += phrases[(at * 5) % 4];
    return {std::wstring(2000, L'<'), L"<" + std::wstring(2000, L'x'), prose, L"   " + prose.substr(0, 900),
            prose.substr(0, 700) + L"     ", std::wstring(600, L' ') + prose.substr(0, 600),
            L"a\u00a0b\u00ad" + prose.substr(0, 800), marks, std::wstring(700, L'\u2026'), paragraphs, lines,
            tabs, controls, cyrillic, japanese};
}

// Characters GDI+ lays out for the text through the window of 200 pixels' height: set (and
// scrolled as a ticker at the speeds, pixels per second, when they are not both 0), painted,
// narrowed to the width and painted again.
long long WorkThroughWindow(MediaFixture& f, const std::string& text, int narrowedWidth, int speedX = 0,
                            int speedY = 0)
{
    long long before = f.view.GetLaidOutCharacters();
    f.view.SetWindowText(text.c_str());
    if (speedX || speedY)
        f.view.SetAutoScroll(speedX, speedY, true);
    f.view.RedrawNow();
    f.view.SetWindowPos(nullptr, 0, 0, narrowedWidth, 200, SWP_NOMOVE | SWP_NOZORDER);
    f.view.RedrawNow();
    return f.view.GetLaidOutCharacters() - before;
}

// What GDI+ measures the whole run to at the horizontal alignment (0 near, 1 centre, 2 far),
// from the origin in a layout of the width and unlimited height; its line count in *lines.
Gdiplus::Status MeasureWhole(Gdiplus::Graphics& graphics, const std::wstring& run, const Gdiplus::Font& font,
                             Gdiplus::StringFormat* format, int alignment, float width, Gdiplus::RectF* box,
                             INT* lines)
{
    format->SetAlignment(alignment == 1   ? Gdiplus::StringAlignmentCenter
                         : alignment == 2 ? Gdiplus::StringAlignmentFar
                                          : Gdiplus::StringAlignmentNear);
    Gdiplus::RectF layout(0, 0, width, 2147483648.0f);
    INT fitted = 0;
    return graphics.MeasureString(run.c_str(), (int)run.size(), &font, layout, format, box, &fitted, lines);
}

// The measurer's box is the one GDI+ measured the whole text to.
void ExpectSameBox(const Gdiplus::RectF& expected, const SMediaBox& box, const std::string& what)
{
    EXPECT_EQ(expected.X, box.x) << what;
    EXPECT_EQ(expected.Y, box.y) << what;
    EXPECT_EQ(expected.Width, box.width) << what;
    EXPECT_EQ(expected.Height, box.height) << what;
}

}

TEST_F(SMediaCtrlTest, LongWrappedRunsMeasureAsGdiplusMeasuresThemWhole)
{
    HDC dc = GetDC(nullptr);
    ASSERT_NE(nullptr, dc);
    struct Font { const char* face; int height, weight; bool italic; } fonts[] = {
        {"Tahoma", -11, FW_NORMAL, false}, {"Verdana", -15, FW_BOLD, true}};
    const float widths[] = {598.0f, 200.0f, 37.5f, 2.0f};
    std::vector<std::wstring> runs = LongRuns();
    int multiLine = 0;
    for (const Font& f : fonts)
    {
        LOGFONTA font;
        memset(&font, 0, sizeof(font));
        font.lfHeight = f.height;
        font.lfWeight = f.weight;
        font.lfItalic = f.italic;
        strcpy(font.lfFaceName, f.face);
        Gdiplus::Graphics graphics(dc);
        Gdiplus::Font whole(dc, &font);
        Gdiplus::StringFormat* format = SMediaCreateFormat(true, 0);
        ASSERT_NE(nullptr, format);
        for (int alignment = 0; alignment < 3; alignment++)
            for (float width : widths)
                for (const std::wstring& run : runs)
                {
                    int length = (int)run.size();
                    ASSERT_GE(length, SMediaGdiMeasurer::kLongRun);
                    Gdiplus::RectF expected;
                    INT lines = 0;
                    ASSERT_EQ(Gdiplus::Ok,
                              MeasureWhole(graphics, run, whole, format, alignment, width, &expected, &lines));
                    SMediaGdiMeasurer measurer(dc, true);
                    SMediaBox box = measurer.Measure(run.c_str(), length, font, alignment, width);
                    std::string what = std::string(f.face) + " alignment " + std::to_string(alignment) + " width " +
                                       std::to_string(width) + " length " + std::to_string(length);
                    ExpectSameBox(expected, box, what);
                    // The whole string costs GDI+ its length for every line; a line at a time, about
                    // twice each line and a little more.
                    EXPECT_LE(measurer.GetLaidOutCharacters(), 4LL * length + 24LL * lines) << what;
                    multiLine += lines > 8;
                }
        delete format;
    }
    EXPECT_GT(multiLine, 40);
    ReleaseDC(nullptr, dc);
}

// Without wrapping, a long text is measured a line at a time too, a line ending at each line
// end only: to the box GDI+ measures the whole text to, in a layout of unlimited width.
TEST_F(SMediaCtrlTest, LongTextsWithoutWrappingMeasureAsGdiplusMeasuresThemWhole)
{
    HDC dc = GetDC(nullptr);
    ASSERT_NE(nullptr, dc);
    LOGFONTA font;
    ASSERT_EQ((int)sizeof(font), GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font));
    std::vector<std::wstring> runs = LongRuns();
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Font whole(dc, &font);
    Gdiplus::StringFormat* format = SMediaCreateFormat(false, 0);
    ASSERT_NE(nullptr, format);
    int multiLine = 0;
    for (int alignment = 0; alignment < 3; alignment++)
        for (const std::wstring& run : runs)
        {
            int length = (int)run.size();
            Gdiplus::RectF expected;
            INT lines = 0;
            ASSERT_EQ(Gdiplus::Ok,
                      MeasureWhole(graphics, run, whole, format, alignment, 2147483648.0f, &expected, &lines));
            SMediaGdiMeasurer measurer(dc, false);
            SMediaBox box = {0, 0, 0, 0};
            std::string what = "alignment " + std::to_string(alignment) + " length " + std::to_string(length);
            ASSERT_TRUE(measurer.MeasureLines(run.c_str(), length, font, alignment, 2147483648.0f, &box, nullptr))
                << what;
            ExpectSameBox(expected, box, what);
            EXPECT_LE(measurer.GetLaidOutCharacters(), 4LL * length + 24LL * lines) << what;
            multiLine += lines > 8;
        }
    EXPECT_GE(multiLine, 6);
    delete format;
    ReleaseDC(nullptr, dc);
}

TEST_F(SMediaCtrlTest, DamagedLongTextsAreLaidOutAsGdiplusWrapsTheirRunsWhole)
{
    const int width = 300, height = 200;
    for (const std::string& text : DamagedLongTexts())
    {
        MediaFixture f;
        ASSERT_TRUE(f.Create(width, height));
        f.Tagged(text.c_str(), true);
        // The unclosed '<' stays text: the runs hold every character.
        const SMediaLayout& layout = f.view.GetLayout();
        int characters = 0;
        for (int l = 0; l < layout.GetLineCount(); l++)
            characters += (int)f.LineText(l).size();
        EXPECT_EQ((int)text.size(), characters);

        HDC dc = f.view.GetDC();
        {
            Gdiplus::Graphics graphics(dc);
            Gdiplus::StringFormat* format = SMediaCreateFormat(true, 0);
            ASSERT_NE(nullptr, format);
            SString source = f.view.GetText();
            for (int l = 0; l < layout.GetLineCount(); l++)
            {
                const SMediaLine* line = layout.GetLine(l);
                for (int r = 0; r < line->runCount; r++)
                {
                    const SMediaRun* run = layout.GetRun(line, r);
                    std::wstring wide(run->length, L' ');
                    MultiByteToWideChar(CP_ACP, 0, (const char*)source + run->textStart, run->textLength,
                                        &wide[0], run->length);
                    Gdiplus::Font font(dc, layout.GetFont(run->font));
                    // A run wider than the area is laid out as GDI+ wraps it whole.
                    Gdiplus::RectF natural, wrapped;
                    graphics.MeasureString(wide.c_str(), run->length, &font,
                                           Gdiplus::RectF(0, 0, 2147483648.0f, 2147483648.0f), format, &natural);
                    ASSERT_GT(natural.Width, width - 2) << text.substr(0, 8);
                    graphics.MeasureString(wide.c_str(), run->length, &font,
                                           Gdiplus::RectF(0, 0, (float)(width - 2), 2147483648.0f), format,
                                           &wrapped);
                    EXPECT_EQ(wrapped.Width, run->width) << text.substr(0, 8);
                    EXPECT_EQ(wrapped.Height, run->height) << text.substr(0, 8);
                    EXPECT_GT(run->height, height) << text.substr(0, 8);
                }
            }
            delete format;
        }
        f.view.ReleaseDC(dc);
    }
}

namespace
{

// Where GDI+ breaks the whole text into lines: each line as MeasureString lays out the
// first line of all the rest of the text, the next starting behind the blanks at the break.
std::vector<int> WholeTextLineStarts(HDC dc, const std::wstring& text, HFONT windowFont, float width)
{
    std::vector<int> starts;
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Font font(dc, windowFont);
    Gdiplus::StringFormat* format = SMediaCreateFormat(true, 0);
    if (!format)
        return starts;
    int length = (int)text.size();
    int start = 0;
    while (start < length)
    {
        Gdiplus::RectF bounds;
        INT fitted = 0, lines = 0;
        graphics.MeasureString(text.c_str() + start, length - start, &font, Gdiplus::RectF(0, 0, width, 1), format,
                               &bounds, &fitted, &lines);
        if (lines == 0)
            break;
        // A line end ends an empty line there, and blanks that fill a line alone take no height:
        // GDI+ laid out the line after them too.
        if (text[start] == L'\n')
        {
            start++;
            continue;
        }
        bool blankLine = lines > 1 || fitted == 0;
        if (!blankLine)
            starts.push_back(start);
        int next = blankLine ? start : start + fitted;
        if (!blankLine && next < length && text[next] == L'\n')
            next++;
        else
            while (next < length && text[next] == L' ')
                next++;
        if (next == start)
            break;
        start = next;
    }
    delete format;
    return starts;
}

}

// Long unbroken words and long plain texts without tags: the size, the line breaks and the
// pixels are those of GDI+ laying out and drawing the whole text, though it is measured a line
// at a time and only the lines that show are drawn. A text taller than the view and aligned
// to the middle or the bottom shows the lines that GDI+ places in the view: the whole text's
// box at that alignment (Wine's GDI+ stops laying out at the box's height before moving the
// text up, and showed nothing there).
TEST_F(SMediaCtrlTest, LongPlainTextsBreakAndDrawAsTheWholeText)
{
    std::vector<std::wstring> runs = LongRuns();
    std::wstring letters = L"<" + std::wstring(2999, L'x');
    HFONT verdana = CreateFontA(-15, 0, 0, 0, FW_BOLD, TRUE, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Verdana");
    ASSERT_NE(nullptr, verdana);
    struct Case
    {
        const char* name;
        std::wstring text;
        unsigned alignment;
        HFONT font;
        // A vertical scroll offset: the text is drawn in a box of unlimited height from it.
        int scrollY;
        int width, height;
    } cases[] = {
        {"3,000 '<', top left", std::wstring(3000, L'<'), 0x00, nullptr, 0, 120, 100},
        {"3,000 '<', centred both ways", std::wstring(3000, L'<'), 0x11, nullptr, 0, 120, 100},
        {"'<' and letters, middle right", letters, 0x12, nullptr, 0, 120, 100},
        {"'<' and letters, bold italic, bottom", letters, 0x20, verdana, 0, 120, 100},
        {"prose, middle left", runs[2], 0x10, nullptr, 0, 120, 100},
        {"prose, bold italic, centred", runs[2], 0x11, verdana, 0, 120, 100},
        {"leading blanks, bottom right", runs[3], 0x22, nullptr, 0, 120, 100},
        {"trailing blanks, top centre", runs[4], 0x01, nullptr, 0, 120, 100},
        {"a first line of blanks, middle left", runs[5], 0x10, nullptr, 0, 120, 100},
        {"Latin-1 marks, middle left", runs[6], 0x10, nullptr, 0, 120, 100},
        {"typographic marks, centred both ways", runs[7], 0x11, nullptr, 0, 120, 100},
        {"a word of ellipses, bold italic, middle right", runs[8], 0x12, verdana, 0, 120, 100},
        {"paragraphs, middle left", runs[9], 0x10, nullptr, 0, 120, 100},
        {"paragraphs, bold italic, centred both ways", runs[9], 0x11, verdana, 0, 120, 100},
        {"lines and empty lines, bottom right", runs[10], 0x22, nullptr, 0, 120, 100},
        {"lines and empty lines, scrolled up", runs[10], 0x10, nullptr, -555, 120, 100},
        {"3,000 '<', scrolled up", std::wstring(3000, L'<'), 0x10, nullptr, -333, 120, 100},
        {"prose, scrolled up", runs[2], 0x11, verdana, -1001, 120, 100},
        // Texts that fit the view, in its middle and at its bottom.
        {"600 '<' fitting, centred both ways", std::wstring(600, L'<'), 0x11, nullptr, 0, 360, 280},
        {"prose fitting, bold italic, bottom right", runs[6].substr(0, 600), 0x22, verdana, 0, 360, 280},
    };
    COLORREF back = GetSysColor(COLOR_BTNFACE);
    for (const Case& c : cases)
    {
        const int width = c.width, height = c.height;
        std::string narrow(c.text.size() * 2, ' ');
        narrow.resize(WideCharToMultiByte(CP_ACP, 0, c.text.c_str(), (int)c.text.size(), &narrow[0],
                                          (int)narrow.size(), nullptr, nullptr));
        ASSERT_EQ(c.text.size(), narrow.size()) << c.name;
        MediaFixture f;
        ASSERT_TRUE(f.Create(width, height));
        f.view.SendMessage(WM_SETFONT, (WPARAM)c.font, FALSE);
        f.view.SetWrapping(true);
        f.view.SetAlignment(c.alignment);
        f.view.SetTextColor(RGB(0, 0, 0));
        f.view.SetWindowText(narrow.c_str());
        if (c.scrollY)
        {
            POINT start = {0, c.scrollY};
            f.view.SetAutoScroll(0, -30, true, &start);
        }
        HFONT windowFont = c.font ? c.font : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
        const float area = (float)(width - 2);

        // The size of the whole text as GDI+ measures it in the view's format.
        HDC dc = f.view.GetDC();
        ASSERT_NE(nullptr, dc);
        Gdiplus::RectF whole;
        {
            Gdiplus::Graphics graphics(dc);
            Gdiplus::Font font(dc, windowFont);
            Gdiplus::StringFormat* format = SMediaCreateFormat(true, c.alignment);
            ASSERT_NE(nullptr, format);
            graphics.MeasureString(c.text.c_str(), (int)c.text.size(), &font,
                                   Gdiplus::RectF(0, 0, area, 2147483648.0f), format, &whole);
            delete format;
        }
        EXPECT_EQ((int)whole.Width + 1, f.view.GetContentWidth()) << c.name;
        EXPECT_EQ((int)whole.Height + 1, f.view.GetContentHeight()) << c.name;
        // The same breaks, and every character on a line but the blanks of a line that holds nothing else.
        std::vector<int> starts = f.view.GetPlainLines().starts;
        EXPECT_EQ(WholeTextLineStarts(dc, c.text, windowFont, area), starts) << c.name;
        f.view.ReleaseDC(dc);
        ASSERT_FALSE(starts.empty()) << c.name;
        for (int k = 0; k < starts.front(); k++)
            ASSERT_EQ(L' ', c.text[k]) << c.name << " character " << k;
        for (size_t i = 1; i < starts.size(); i++)
            ASSERT_GT(starts[i], starts[i - 1]) << c.name << " line " << i;
        EXPECT_LT(starts.back(), (int)c.text.size()) << c.name;

        Canvas shown(width, height, RGB(255, 255, 255));
        ShotOf(f.view, &shown, width, height);
        // The reference: the whole text through one DrawString, on a surface like the window's
        // back buffer; a text that overflows the view at the middle or bottom is drawn from the
        // top of its box placed there.
        BackBuffer surface(f.view, width, height, back);
        {
            Gdiplus::Graphics graphics(surface.Dc());
            Gdiplus::Font font(surface.Dc(), windowFont);
            Gdiplus::StringFormat* format = SMediaCreateFormat(true, c.alignment);
            ASSERT_NE(nullptr, format);
            format->SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
            Gdiplus::RectF box(1, 1.0f + c.scrollY, area, c.scrollY ? 2147483648.0f : (float)(height - 2));
            graphics.SetClip(Gdiplus::Rect(1, 1, width - 2, height - 2));
            unsigned vertical = c.alignment & 0xF0;
            if (c.scrollY)
                format->SetLineAlignment(Gdiplus::StringAlignmentNear);
            else if (vertical && whole.Height > box.Height)
            {
                float offset = (box.Height - whole.Height) / (vertical == 0x10 ? 2 : 1);
                graphics.IntersectClip(box);
                box.Y += offset;
                box.Height -= offset;
                format->SetLineAlignment(Gdiplus::StringAlignmentNear);
            }
            Gdiplus::SolidBrush ink{Gdiplus::Color(0xFF000000u)};
            graphics.DrawString(c.text.c_str(), (int)c.text.size(), &font, box, format, &ink);
            delete format;
        }
        Canvas expected(width, height, RGB(255, 255, 255));
        surface.CopyTo(&expected);

        EXPECT_GT(LowestInk(shown, width, height, back), height / 2) << c.name;
        EXPECT_EQ(0, CountDifferent(shown, expected, width, height)) << c.name;
        f.view.SetAutoScroll(0, 0);
        f.view.SendMessage(WM_SETFONT, 0, FALSE);
    }
    DeleteObject(verdana);
}

// Tagged texts whose long runs begin above the view (laid out in its middle or at its
// bottom, or scrolled): each run shows as DrawString draws it whole in its box, though only
// its lines that show are laid out.
TEST_F(SMediaCtrlTest, LongRunsAboveTheViewDrawAsTheWholeRun)
{
    const int width = 120, height = 100;
    std::vector<std::wstring> runs = LongRuns();
    std::string prose(runs[2].begin(), runs[2].end());
    struct Case
    {
        const char* name;
        std::string text;
        unsigned alignment;
        int scrollY;
    } cases[] = {
        {"3,000 '<', middle", std::string(3000, '<'), 0x10, 0},
        {"bold letters, bottom", "<b>" + std::string(3000, 'x') + "</b>", 0x20, 0},
        {"centred '<', middle", "<C>" + std::string(3000, '<'), 0x10, 0},
        {"right-aligned prose in italics, bottom", "<R><i>" + prose + "</i></R>", 0x20, 0},
        {"bold letters then '<', middle", "<b>" + std::string(1500, 'x') + "</b>" + std::string(1500, '<'), 0x10, 0},
        {"prose, scrolled up", "<u>" + prose + "</u>", 0x00, -777},
        {"lines and a long run, scrolled up", "one\ntwo <b>bold</b>\n" + std::string(3000, '<') + "\nlast", 0x00,
         -1234},
    };
    COLORREF back = GetSysColor(COLOR_BTNFACE);
    for (const Case& c : cases)
    {
        MediaFixture f;
        ASSERT_TRUE(f.Create(width, height));
        f.view.SetAlignment(c.alignment);
        f.view.SetWrapping(true);
        f.view.SetTags(true);
        f.view.SetTextColor(RGB(0, 0, 0));
        f.view.SetWindowText(c.text.c_str());
        if (c.scrollY)
        {
            POINT start = {0, c.scrollY};
            f.view.SetAutoScroll(0, -30, true, &start);
        }
        int content = f.view.GetContentHeight();
        ASSERT_GT(content, 4 * height) << c.name;
        int originY = c.scrollY ? 1 + c.scrollY
                      : c.alignment & 0x10 ? (int)((1 + height - 1) / 2.0 - content / 2)
                      : c.alignment & 0x20 ? height - 1 - content
                                           : 1;
        long long before = f.view.GetLaidOutCharacters();
        Canvas shown(width, height, RGB(255, 255, 255));
        ShotOf(f.view, &shown, width, height);
        // Only what shows was laid out: far less than the long run's characters for each of its lines.
        EXPECT_LT(f.view.GetLaidOutCharacters() - before, 30LL * (long long)c.text.size()) << c.name;

        BackBuffer surface(f.view, width, height, back);
        DrawRunsWhole(surface, f.view, width, height, 1, originY, true);
        Canvas expected(width, height, RGB(255, 255, 255));
        surface.CopyTo(&expected);

        EXPECT_GT(LowestInk(shown, width, height, back), height / 2) << c.name;
        EXPECT_EQ(0, CountDifferent(shown, expected, width, height)) << c.name;
        f.view.SetAutoScroll(0, 0);
    }
}

// A word of 60,000 characters through the window (text set, painted, narrowed, painted
// again) costs GDI+ about eight times what a word of 7,500 does, not sixty-four: as plain
// text and as a tagged text, in the view's own alignment (its middle).
TEST_F(SMediaCtrlTest, ALongWordCostsInStepWithItsLength)
{
    const int lengths[] = {7500, 60000};
    struct Case
    {
        bool tags;
        char letter;
    } cases[] = {{false, '<'}, {false, 'x'}, {true, '<'}, {true, 'x'}};
    for (const Case& c : cases)
    {
        std::string what = std::string(c.tags ? "tagged " : "plain ") + c.letter;
        long long work[2] = {0, 0};
        for (int i = 0; i < 2; i++)
        {
            MediaFixture f;
            ASSERT_TRUE(f.Create(380, 200));
            f.view.SetWrapping(true);
            f.view.SetTags(c.tags);
            work[i] = WorkThroughWindow(f, std::string(lengths[i], c.letter), 120);
            EXPECT_GT(f.view.GetContentHeight(), 10 * 200) << what;
            if (c.tags)
            {
                // One run holds every character.
                const SMediaLine* line = f.view.GetLayout().GetLine(0);
                ASSERT_NE(nullptr, line) << what;
                ASSERT_EQ(1, line->runCount) << what;
                EXPECT_EQ(lengths[i], f.view.GetLayout().GetRun(line, 0)->length) << what;
                continue;
            }
            // Every character is on a line: the lines follow one another without a gap.
            const std::vector<int>& starts = f.view.GetPlainLines().starts;
            ASSERT_GT(starts.size(), 100u) << what;
            EXPECT_EQ(0, starts.front()) << what;
            EXPECT_LT(starts.back(), lengths[i]) << what;
            for (size_t l = 1; l < starts.size(); l++)
                ASSERT_GT(starts[l], starts[l - 1]) << what;
        }
        EXPECT_GE(work[0], 2LL * lengths[0]) << what;
        EXPECT_LE(work[1], 8LL * work[0] * 3 / 2) << what;
    }
}

namespace
{

// Lines "row <n> here" from first to last, one a line; with wide lines, rows 103, 110 and 119
// go on with words far wider than the view.
std::string Rows(int first, int last, bool wideLines)
{
    std::string text;
    for (int row = first; row <= last; row++)
    {
        text += (row > first ? "\n" : "") + std::string("row ") + std::to_string(row) + " here";
        if (wideLines && (row == 103 || row == 110 || row == 119))
            text += " and a tail of words far wider than the view";
    }
    return text;
}

// A text taller than the view, fewer than 512 characters, at the alignment shows in a view of
// 120 x 100 what the same lines show inside a longer text (laid out a line at a time) with as
// many lines around them, and fills the view from its top to its bottom.
void ExpectTallTextShowsAlike(bool wrapping, unsigned alignment, const std::string& shortText,
                              const std::string& longText)
{
    const int width = 120, height = 100;
    COLORREF back = GetSysColor(COLOR_BTNFACE);
    std::string what = "alignment " + std::to_string(alignment);
    Canvas shots[2] = {Canvas(width, height, RGB(255, 255, 255)), Canvas(width, height, RGB(255, 255, 255))};
    const std::string* texts[2] = {&shortText, &longText};
    for (int i = 0; i < 2; i++)
    {
        MediaFixture f;
        ASSERT_TRUE(f.Create(width, height));
        f.view.SetWrapping(wrapping);
        f.view.SetAlignment(alignment);
        f.view.SetTextColor(RGB(0, 0, 0));
        f.view.SetWindowText(texts[i]->c_str());
        ASSERT_GT(f.view.GetContentHeight(), 3 * height) << what;
        ShotOf(f.view, &shots[i], width, height);
    }
    // Lines from the view's top to its bottom.
    EXPECT_LT(HighestInk(shots[0], width, height, back), 16) << what;
    EXPECT_GT(LowestInk(shots[0], width, height, back), height - 16) << what;
    EXPECT_EQ(0, CountDifferent(shots[0], shots[1], width, height)) << what;
}

}

// A vertical ticker, scrolling up from the bottom as SetAutoScroll starts it, shows its text
// from its first screen on: the lines that have come in at the bottom show as one DrawString
// of the whole text draws them in a box of unlimited height from the text's top, for a short
// text and for texts long enough to be laid out a line at a time, before and after the
// text's top has left the view.
TEST_F(SMediaCtrlTest, AVerticalTickerShowsItsTextFromItsFirstScreen)
{
    const int width = 120, height = 100;
    std::vector<std::wstring> runs = LongRuns();
    struct Case
    {
        const char* name;
        std::wstring text;
    } cases[] = {
        {"prose of 400 characters", runs[2].substr(0, 400)},
        {"prose of 2,000 characters", runs[2]},
        {"paragraphs", runs[9]},
        {"prose with tabs", runs[11]},
    };
    // Pixels risen since scrolling started: the text's top is that far above the view's bottom.
    const int rises[] = {1, 12, 40, 97, 130, 170};
    COLORREF back = GetSysColor(COLOR_BTNFACE);
    for (const Case& c : cases)
    {
        std::string narrow = Narrow(c.text);
        ASSERT_EQ(c.text.size(), narrow.size()) << c.name;
        MediaFixture f;
        ASSERT_TRUE(f.Create(width, height));
        f.view.SetWrapping(true);
        f.view.SetTextColor(RGB(0, 0, 0));
        f.view.SetWindowText(narrow.c_str());
        ASSERT_GT(f.view.GetContentHeight(), 2 * height) << c.name;
        // One pixel a millisecond, upwards, from just below the text area.
        f.view.SetAutoScroll(0, -1000);
        ASSERT_EQ(height - 2, f.view.GetScrollY()) << c.name;
        DWORD start = f.view.GetLastTick();
        for (int rise : rises)
        {
            std::string what = std::string(c.name) + ", risen " + std::to_string(rise);
            f.view.OnScrollTick(start + rise);
            ASSERT_EQ(height - 2 - rise, f.view.GetScrollY()) << what;
            Canvas shown(width, height, RGB(255, 255, 255));
            ShotOf(f.view, &shown, width, height);

            BackBuffer surface(f.view, width, height, back);
            {
                Gdiplus::Graphics graphics(surface.Dc());
                Gdiplus::Font font(surface.Dc(), (HFONT)GetStockObject(DEFAULT_GUI_FONT));
                Gdiplus::StringFormat* format = SMediaCreateFormat(true, 0);
                ASSERT_NE(nullptr, format);
                format->SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
                graphics.SetClip(Gdiplus::Rect(1, 1, width - 2, height - 2));
                Gdiplus::SolidBrush ink{Gdiplus::Color(0xFF000000u)};
                graphics.DrawString(c.text.c_str(), (int)c.text.size(), &font,
                                    Gdiplus::RectF(1, (float)(height - 1 - rise), (float)(width - 2), 2147483648.0f),
                                    format, &ink);
                delete format;
            }
            Canvas expected(width, height, RGB(255, 255, 255));
            surface.CopyTo(&expected);

            // Ink from the text's top (or the view's) down to near the view's bottom, where its
            // lines have come in.
            int top = height - 1 - rise;
            if (rise >= 12)
            {
                EXPECT_GE(HighestInk(shown, width, height, back), top > 1 ? top : 1) << what;
                EXPECT_LE(HighestInk(shown, width, height, back), (top > 1 ? top : 1) + 12) << what;
                EXPECT_GT(LowestInk(shown, width, height, back), height - 16) << what;
            }
            EXPECT_EQ(0, CountDifferent(shown, expected, width, height)) << what;
        }
        f.view.SetAutoScroll(0, 0);
    }
}

// A wrapped text taller than the view, in its middle or at its bottom, shows the lines that its
// whole box puts there, whatever its length: a text of fewer than 512 characters shows what the
// same lines show inside a text of more (laid out a line at a time) with as many lines around
// them, and the view is full from its top to its bottom.
TEST_F(SMediaCtrlTest, ATallTextShowsAlikeInTheMiddleOrAtTheBottomAtAnyLength)
{
    // The short text's rows are 100 to 125; around them 20 rows before and after (the middle)
    // or 40 before (the bottom).
    std::string shortText = Rows(100, 125, false), middle = Rows(80, 145, false), bottom = Rows(60, 125, false);
    ASSERT_LT(shortText.size(), (size_t)SMediaGdiMeasurer::kLongRun);
    ASSERT_GE(middle.size(), (size_t)SMediaGdiMeasurer::kLongRun);
    ASSERT_GE(bottom.size(), (size_t)SMediaGdiMeasurer::kLongRun);
    const unsigned alignments[] = {0x10, 0x11, 0x20, 0x22};
    for (unsigned alignment : alignments)
        ASSERT_NO_FATAL_FAILURE(ExpectTallTextShowsAlike(true, alignment, shortText,
                                                         alignment & 0x10 ? middle : bottom));
}

// Long texts beyond plain Latin cost GDI+ in step with their length: 30,000 characters cost
// well under 16 times what 7,500 do (about 4 times), through the window (text set, painted,
// narrowed to 120 pixels, painted again) for the texts its code page carries, and through the
// measurer and the run painter for other scripts.
TEST_F(SMediaCtrlTest, LongTextsOfEveryKindCostInStepWithTheirLength)
{
    const int lengths[] = {7500, 30000};
    struct WindowCase
    {
        const char* name;
        bool tags;
        std::wstring (*make)(size_t length);
    } windowCases[] = {
        {"prose with one tab", false, [](size_t n) { std::wstring t = Prose(n); t[n / 2] = L'\t'; return t; }},
        {"a word with one U+0081", false, [](size_t n) { std::wstring t(n, L'x'); t[n / 2] = L'\u0081'; return t; }},
        {"prose with one control character", false,
         [](size_t n) { std::wstring t = Prose(n); t[n / 3] = L'\x01'; return t; }},
        {"tagged prose with one tab", true, [](size_t n) { std::wstring t = Prose(n); t[n / 2] = L'\t'; return t; }},
    };
    for (const WindowCase& c : windowCases)
    {
        long long work[2] = {0, 0};
        for (int i = 0; i < 2; i++)
        {
            std::string text = Narrow(c.make(lengths[i]));
            ASSERT_EQ((size_t)lengths[i], text.size()) << c.name;
            MediaFixture f;
            ASSERT_TRUE(f.Create(380, 200));
            f.view.SetWrapping(true);
            f.view.SetTags(c.tags);
            work[i] = WorkThroughWindow(f, text, 120);
            EXPECT_GT(f.view.GetContentHeight(), 10 * 200) << c.name;
            if (!c.tags)
            {
                EXPECT_GT(f.view.GetPlainLines().starts.size(), 100u) << c.name;
            }
        }
        EXPECT_GE(work[0], 2LL * lengths[0]) << c.name;
        EXPECT_LT(work[1], 8 * work[0]) << c.name;
    }

    std::vector<std::wstring> runs = LongRuns();
    struct ScriptCase
    {
        const char* name;
        const std::wstring& sample;
    } scriptCases[] = {{"Cyrillic and Greek", runs[13]}, {"Japanese", runs[14]}};
    LOGFONTA font;
    ASSERT_EQ((int)sizeof(font), GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font));
    for (const ScriptCase& c : scriptCases)
    {
        long long work[2] = {0, 0};
        for (int i = 0; i < 2; i++)
        {
            std::wstring text;
            while ((int)text.size() < lengths[i])
                text += c.sample;
            text.resize(lengths[i]);
            Canvas canvas(120, 200, RGB(255, 255, 255));
            SMediaGdiMeasurer measurer(canvas.Dc(), true);
            SMediaBox box = measurer.Measure(text.c_str(), lengths[i], font, 0, 118.0f);
            EXPECT_GT(box.height, 10 * 200) << c.name;
            // The run drawn in the canvas's first screen, and again scrolled to its middle.
            SMediaPainter painter;
            SMediaRun run = {0, lengths[i], 0, lengths[i], 0, 0, box.width, box.height, 0, 0xFF000000u, false,
                             nullptr, 0};
            Gdiplus::Graphics graphics(canvas.Dc());
            painter.DrawRun(canvas.Dc(), graphics, text.c_str(), run, font, 1, 1, 0xFF000000u, true, false, 0, 200);
            painter.DrawRun(canvas.Dc(), graphics, text.c_str(), run, font, 1, 100 - box.height / 2, 0xFF000000u,
                            true, false, 0, 200);
            EXPECT_GT(HighestInk(canvas, 120, 200, RGB(255, 255, 255)), -1) << c.name;
            work[i] = measurer.GetLaidOutCharacters() + painter.GetLaidOutCharacters();
        }
        EXPECT_GE(work[0], 2LL * lengths[0]) << c.name;
        EXPECT_LT(work[1], 8 * work[0]) << c.name;
    }
}

// A long text without wrapping, in the middle or at the bottom, costs GDI+ in step with its
// length, plain or tagged, still or scrolling as a ticker: lines of prose, 30,000 characters
// cost well under 16 times what 7,500 do (about 4 times) to set and paint, in a view shorter
// than the text.
TEST_F(SMediaCtrlTest, LongUnwrappedTextsInTheMiddleOrAtTheBottomCostInStepWithTheirLength)
{
    const int lengths[] = {7500, 30000};
    struct Case
    {
        unsigned alignment;
        bool tags;
        // Ticker speeds (pixels per second), none for a still view.
        int speedX, speedY;
    } cases[] = {{0x10, false, 0, 0},   {0x20, false, 0, 0}, {0x21, false, 0, 0}, {0x12, false, 0, 0},
                 {0x10, true, 0, 0},    {0x20, true, 0, 0},  {0x10, false, -30, 0}, {0x20, false, 0, -30},
                 {0x11, false, 0, -30}};
    for (const Case& c : cases)
    {
        std::string what = "alignment " + std::to_string(c.alignment) + (c.tags ? ", tagged" : ", plain") +
                           ", speed " + std::to_string(c.speedX) + " " + std::to_string(c.speedY);
        long long work[2] = {0, 0};
        for (int i = 0; i < 2; i++)
        {
            // Lines of 40 characters, each narrower than the view.
            std::wstring wide = Prose(lengths[i]);
            for (size_t at = 40; at < wide.size(); at += 41)
                wide[at] = L'\n';
            std::string text = Narrow(wide);
            MediaFixture f;
            ASSERT_TRUE(f.Create(380, 200));
            f.view.SetWrapping(false);
            f.view.SetTags(c.tags);
            f.view.SetAlignment(c.alignment);
            work[i] = WorkThroughWindow(f, text, 300, c.speedX, c.speedY);
            EXPECT_EQ(c.speedX != 0, f.view.IsScrollingX()) << what;
            EXPECT_EQ(c.speedY != 0, f.view.IsScrollingY()) << what;
            EXPECT_GT(f.view.GetContentHeight(), 10 * 200) << what;
            f.view.SetAutoScroll(0, 0);
        }
        // A plain text is measured over its whole length; a tagged one draws the runs that show.
        EXPECT_GE(work[0], c.tags ? 1LL : (long long)lengths[0]) << what;
        EXPECT_LT(work[1], 8 * work[0]) << what;
    }
}

// A text without wrapping taller than the view, at its top, in its middle or at its bottom, shows
// every line its whole box puts there, cut at the view's edge, whatever its length, also below a
// line wider than the view: a text of fewer than 512 characters shows what the same lines show
// inside a text of more with as many lines around them (after them at the top), and the view is
// full from its top to its bottom.
TEST_F(SMediaCtrlTest, ATallUnwrappedTextShowsEveryLineAtAnyLength)
{
    // Lines wider than the view, one within what shows at each alignment.
    std::string shortText = Rows(100, 125, true), top = Rows(100, 165, true), middle = Rows(80, 145, true),
                bottom = Rows(60, 125, true);
    ASSERT_LT(shortText.size(), (size_t)SMediaGdiMeasurer::kLongRun);
    ASSERT_GE(top.size(), (size_t)SMediaGdiMeasurer::kLongRun);
    ASSERT_GE(middle.size(), (size_t)SMediaGdiMeasurer::kLongRun);
    ASSERT_GE(bottom.size(), (size_t)SMediaGdiMeasurer::kLongRun);
    const unsigned alignments[] = {0x00, 0x02, 0x10, 0x11, 0x12, 0x20, 0x21, 0x22};
    for (unsigned alignment : alignments)
        ASSERT_NO_FATAL_FAILURE(ExpectTallTextShowsAlike(false, alignment, shortText,
                                                         alignment & 0x10   ? middle
                                                         : alignment & 0x20 ? bottom
                                                                            : top));
}

// --- a double-byte system code page ---

// The controls_cp932 entry runs these cases where the system code page is 932 (a Japanese
// locale); elsewhere they are skipped.
class SMediaCtrlCodePage932 : public SMediaCtrlTest
{
protected:
    void SetUp() override
    {
        if (GetACP() != 932)
            GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
        SMediaCtrlTest::SetUp();
    }
};

namespace
{

// Fills a rectangle of a surface with one colour.
void FillSurfaceRect(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

// The pixels of a rectangle of a canvas cut to the box of those that are not the background
// colour: that box's width, then its colours row by row; empty when there are none.
std::vector<COLORREF> InkOf(const Canvas& canvas, const RECT& area, COLORREF background)
{
    RECT ink = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++)
        {
            int r, g, b;
            canvas.Pixel(x, y, &r, &g, &b);
            if (RGB(r, g, b) == background)
                continue;
            ink.left = x < ink.left ? x : ink.left;
            ink.right = x + 1 > ink.right ? x + 1 : ink.right;
            ink.top = y < ink.top ? y : ink.top;
            ink.bottom = y + 1 > ink.bottom ? y + 1 : ink.bottom;
        }
    std::vector<COLORREF> pixels;
    if (ink.left >= ink.right)
        return pixels;
    pixels.push_back((COLORREF)(ink.right - ink.left));
    for (int y = ink.top; y < ink.bottom; y++)
        for (int x = ink.left; x < ink.right; x++)
        {
            int r, g, b;
            canvas.Pixel(x, y, &r, &g, &b);
            pixels.push_back(RGB(r, g, b));
        }
    return pixels;
}

std::wstring ShownText(const SMediaCtrl& view)
{
    return std::wstring(view.GetShownText(), (size_t)view.GetShownLength());
}

// The text as it would show read a byte at a time: a byte that is no character alone
// becomes U+FFFD, a second byte the character it is alone.
std::wstring ByteByByte(const std::string& narrow)
{
    std::wstring out;
    for (char byte : narrow)
    {
        wchar_t character = 0;
        if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &byte, 1, &character, 1) != 1)
            character = 0xFFFD;
        out += character;
    }
    return out;
}

// Japanese words without blanks, about length characters, as a long title or note runs.
std::wstring JapaneseProse(size_t length)
{
    static const wchar_t* words[] = {L"音楽", L"図書館の", L"再生リスト", L"アルバム", L"曲名と",
                                     L"歌手、", L"夜に駆ける", L"ライブ録音。", L"弦楽器", L"合唱"};
    std::wstring text;
    unsigned seed = 7;
    while (text.size() < length)
    {
        seed = seed * 1103515245u + 12345u;
        text += words[(seed >> 16) % 10];
    }
    text.resize(length);
    return text;
}

// Draws a text through one DrawString in the window font as the view draws its plain text in
// its area at the top left, the view being width x height with margins of 1.
void DrawPlainWhole(const BackBuffer& surface, const std::wstring& text, HFONT windowFont, bool wrapping, int width,
                    int height)
{
    Gdiplus::Graphics graphics(surface.Dc());
    Gdiplus::Font font(surface.Dc(), windowFont);
    Gdiplus::StringFormat* format = SMediaCreateFormat(wrapping, 0);
    if (!format)
        return;
    format->SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
    graphics.SetClip(Gdiplus::Rect(1, 1, width - 2, height - 2));
    Gdiplus::SolidBrush ink{Gdiplus::Color(0xFF000000u)};
    graphics.DrawString(text.c_str(), (int)text.size(), &font,
                        Gdiplus::RectF(1, 1, (float)(width - 2), (float)(height - 2)), format, &ink);
    delete format;
}

}

// The window text read in code page 932 shows its characters: a double-byte character is
// one character, measured, broken into lines and drawn as GDI+ does those characters.
TEST_F(SMediaCtrlCodePage932, PlainTextShowsTheCharactersOfTheWindowText)
{
    struct Case
    {
        const char* name;
        std::wstring text;
        bool wrapping;
        int width, height;
    } cases[] = {
        {"a title", L"夜に駆ける - Song 1 ソ", false, 240, 40},
        // Long enough to be broken a line at a time.
        {"a long wrapped note", JapaneseProse(600), true, 160, 120},
    };
    COLORREF back = GetSysColor(COLOR_BTNFACE);
    for (const Case& c : cases)
    {
        const int width = c.width, height = c.height;
        const float area = (float)(width - 2);
        std::string narrow = Narrow(c.text);
        ASSERT_GT(narrow.size(), c.text.size()) << c.name << ": double-byte characters in code page 932";
        MediaFixture f;
        ASSERT_TRUE(f.Create(width, height));
        f.view.SetAlignment(0);
        f.view.SetWrapping(c.wrapping);
        f.view.SetTextColor(RGB(0, 0, 0));
        f.view.SetWindowText(narrow.c_str());
        EXPECT_TRUE(c.text == ShownText(f.view)) << c.name << ": " << f.view.GetShownLength() << " characters for "
                                                 << c.text.size();
        HFONT windowFont = f.view.GetFont();
        ASSERT_NE(nullptr, windowFont);
        HDC dc = f.view.GetDC();
        ASSERT_NE(nullptr, dc);
        Gdiplus::RectF whole;
        {
            Gdiplus::Graphics graphics(dc);
            Gdiplus::Font font(dc, windowFont);
            Gdiplus::StringFormat* format = SMediaCreateFormat(c.wrapping, 0);
            ASSERT_NE(nullptr, format);
            graphics.MeasureString(c.text.c_str(), (int)c.text.size(), &font,
                                   Gdiplus::RectF(0, 0, c.wrapping ? area : 2147483648.0f, 2147483648.0f), format,
                                   &whole);
            delete format;
        }
        EXPECT_EQ((int)whole.Width + 1, f.view.GetContentWidth()) << c.name;
        EXPECT_EQ((int)whole.Height + 1, f.view.GetContentHeight()) << c.name;
        SIZE measured = f.view.MeasureText(narrow.c_str());
        EXPECT_EQ(f.view.GetContentWidth(), measured.cx) << c.name;
        EXPECT_EQ(f.view.GetContentHeight(), measured.cy) << c.name;
        if (c.wrapping)
        {
            // The lines begin where GDI+ breaks those characters.
            std::vector<int> starts = f.view.GetPlainLines().starts;
            EXPECT_GT(starts.size(), 2u) << c.name;
            EXPECT_EQ(WholeTextLineStarts(dc, c.text, windowFont, area), starts) << c.name;
        }
        f.view.ReleaseDC(dc);

        Canvas shown(width, height, RGB(255, 255, 255));
        ShotOf(f.view, &shown, width, height);
        BackBuffer surface(f.view, width, height, back);
        DrawPlainWhole(surface, c.text, windowFont, c.wrapping, width, height);
        Canvas expected(width, height, RGB(255, 255, 255));
        surface.CopyTo(&expected);
        BackBuffer misread(f.view, width, height, back);
        DrawPlainWhole(misread, ByteByByte(narrow), windowFont, c.wrapping, width, height);
        Canvas byteByByte(width, height, RGB(255, 255, 255));
        misread.CopyTo(&byteByByte);

        EXPECT_GT(LowestInk(shown, width, height, back), 0) << c.name;
        EXPECT_EQ(0, CountDifferent(shown, expected, width, height)) << c.name;
        // The comparison tells the characters from their bytes read one by one.
        EXPECT_GT(CountDifferent(expected, byteByByte, width, height), 0) << c.name;
    }
}

// Tags around double-byte characters: each run holds whole characters, is measured and drawn
// as those characters, and a link's target is its caption's bytes.
// A link to a file whose name holds ァ (83 40, second byte '@') is a file, not a mail address;
// pictures named ア (83 41) and ヂ (83 61) are two pictures.
TEST_F(SMediaCtrlCodePage932, LinksAndPictureNamesAreReadByCharacters)
{
    FakeLauncher launcher;
    LauncherScope scope(&launcher);
    const std::string file = "C:\\music\\" + Narrow(L"ァ") + ".mp3";
    MediaFixture f;
    ASSERT_TRUE(f.Create(380, 60));
    f.Tagged(("<link>" + file + "</link> <link>me@example.org</link>").c_str());
    f.view.Redraw();
    ASSERT_EQ(2, f.view.GetLinkCount());
    for (int i = 0; i < 2; i++)
    {
        RECT rect;
        ASSERT_TRUE(f.view.GetLinkRect(i, &rect));
        f.view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                           MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    }
    EXPECT_EQ(launcher.files, (std::vector<std::string>{file, "mailto:me@example.org"}));

    ImageFolder folder;
    const std::string a = Narrow(L"ア"), di = Narrow(L"ヂ");
    ASSERT_TRUE(folder.AddPicture(a.c_str(), 6, 5, 0xFF00FF00));
    ASSERT_TRUE(folder.AddPicture(di.c_str(), 4, 3, 0xFFFF0000));
    f.view.SetResource(&folder.resources);
    f.Tagged(("<IMG>" + a + "</IMG><IMG>" + di + "</IMG>").c_str());
    const SMediaLayout& layout = f.view.GetLayout();
    ASSERT_EQ(1, layout.GetLineCount());
    const SMediaLine* line = layout.GetLine(0);
    ASSERT_EQ(2, line->runCount);
    ASSERT_NE(nullptr, layout.GetRun(line, 0)->image);
    ASSERT_NE(nullptr, layout.GetRun(line, 1)->image);
    EXPECT_FLOAT_EQ(6, layout.GetRun(line, 0)->width);
    EXPECT_FLOAT_EQ(4, layout.GetRun(line, 1)->width);
    f.view.SetResource(nullptr);
}

TEST_F(SMediaCtrlCodePage932, TaggedTextShowsTheCharactersOfEachRun)
{
    const unsigned ink = 0xFE000000u, red = 0xFEC02020u, blue = 0xFE0000FFu;
    struct Piece
    {
        std::wstring text;
        bool bold;
        unsigned color;
        bool link;
    };
    struct Case
    {
        const char* name;
        std::wstring text;
        bool wrapping;
        std::vector<Piece> runs;
    };
    const std::wstring prose = JapaneseProse(120);
    const std::vector<Case> cases = {
        {"bold and colour",
         L"<b>夜に</b> 駆ける <#C02020>ソング</#> 1",
         false,
         {{L"夜に", true, ink, false}, {L" 駆ける ", false, ink, false}, {L"ソング", false, red, false},
          {L" 1", false, ink, false}}},
        {"a link", L"曲: <link>夜に駆ける</link> です", false,
         {{L"曲: ", false, ink, false}, {L"夜に駆ける", false, blue, true}, {L" です", false, ink, false}}},
        {"a long wrapped run", L"<b>夜に駆ける</b>\n" + prose, true,
         {{L"夜に駆ける", true, ink, false}, {prose, false, ink, false}}},
    };
    const int width = 200, height = 150;
    COLORREF back = GetSysColor(COLOR_BTNFACE);
    for (const Case& c : cases)
    {
        std::string narrow = Narrow(c.text);
        MediaFixture f;
        ASSERT_TRUE(f.Create(width, height));
        f.view.SetTextColor(RGB(0, 0, 0));
        f.view.SetLinkColor(RGB(0, 0, 255));
        f.Tagged(narrow.c_str(), c.wrapping);
        EXPECT_TRUE(c.text == ShownText(f.view)) << c.name << ": " << f.view.GetShownLength() << " characters for "
                                                 << c.text.size();

        const SMediaLayout& layout = f.view.GetLayout();
        std::vector<const SMediaRun*> runs;
        for (int l = 0; l < layout.GetLineCount(); l++)
            for (int r = 0; r < layout.GetLine(l)->runCount; r++)
                runs.push_back(layout.GetRun(layout.GetLine(l), r));
        ASSERT_EQ(c.runs.size(), runs.size()) << c.name;
        HDC dc = f.view.GetDC();
        ASSERT_NE(nullptr, dc);
        SMediaGdiMeasurer measurer(dc, false);
        std::vector<std::wstring> texts, misread;
        // Where each link's caption, measured as its characters, begins and ends in the view.
        std::vector<float> linkLefts, linkRights;
        for (size_t i = 0; i < runs.size(); i++)
        {
            const SMediaRun* run = runs[i];
            const Piece& piece = c.runs[i];
            texts.push_back(piece.text);
            misread.push_back(ByteByByte(Narrow(piece.text)));
            ASSERT_LE(run->start + run->length, (int)c.text.size()) << c.name << " run " << i;
            ASSERT_LE(run->textStart + run->textLength, (int)narrow.size()) << c.name << " run " << i;
            EXPECT_TRUE(piece.text == c.text.substr((size_t)run->start, (size_t)run->length)) << c.name << " run " << i;
            EXPECT_EQ(Narrow(piece.text), narrow.substr((size_t)run->textStart, (size_t)run->textLength))
                << c.name << " run " << i;
            EXPECT_EQ(piece.bold ? FW_BOLD : FW_NORMAL, layout.GetFont(run->font)->lfWeight) << c.name << " run " << i;
            EXPECT_EQ(piece.color, run->color) << c.name << " run " << i;
            EXPECT_EQ(piece.link, run->link) << c.name << " run " << i;
            SMediaBox natural =
                measurer.Measure(piece.text.c_str(), (int)piece.text.size(), *layout.GetFont(run->font), 0, -1);
            if (natural.width <= width - 2)
                EXPECT_FLOAT_EQ(natural.width, run->width) << c.name << " run " << i;
            else
                EXPECT_GT(run->height, 2.0f * natural.height) << c.name << " run " << i << " wraps";
            if (piece.link)
            {
                linkLefts.push_back(1 + run->x);
                linkRights.push_back(1 + run->x + natural.width);
            }
        }
        f.view.ReleaseDC(dc);

        Canvas shown(width, height, RGB(255, 255, 255));
        ShotOf(f.view, &shown, width, height);
        BackBuffer surface(f.view, width, height, back);
        DrawRunsWhole(surface, f.view, width, height, 1, 1, c.wrapping, &texts);
        Canvas expected(width, height, RGB(255, 255, 255));
        surface.CopyTo(&expected);
        BackBuffer misreadSurface(f.view, width, height, back);
        DrawRunsWhole(misreadSurface, f.view, width, height, 1, 1, c.wrapping, &misread);
        Canvas byteByByte(width, height, RGB(255, 255, 255));
        misreadSurface.CopyTo(&byteByByte);
        EXPECT_GT(CountDifferent(expected, byteByByte, width, height), 0) << c.name;
        // The view draws a run of one line through GDI, which under Wine emboldens a face without
        // a bold face of its own otherwise than GDI+ does: a bold run's ink is compared with its
        // expected characters drawn by GDI in its font, and left out of the comparison with
        // DrawString's pixels.
        for (int l = 0, i = 0; l < layout.GetLineCount(); l++)
            for (int r = 0; r < layout.GetLine(l)->runCount; r++, i++)
            {
                const SMediaRun* run = runs[(size_t)i];
                const Piece& piece = c.runs[(size_t)i];
                if (!piece.bold)
                    continue;
                int top = 1 + layout.GetLine(l)->top;
                RECT box = {1 + (int)run->x, top + (int)run->y, 2 + (int)(run->x + run->width),
                            1 + top + (int)(run->y + run->height)};
                BackBuffer drawing(f.view, width, height, back);
                HFONT font = CreateFontIndirectA(layout.GetFont(run->font));
                ASSERT_NE(nullptr, font);
                HGDIOBJ old = SelectObject(drawing.Dc(), font);
                SetBkMode(drawing.Dc(), TRANSPARENT);
                ::SetTextColor(drawing.Dc(),
                               RGB((run->color >> 16) & 0xFF, (run->color >> 8) & 0xFF, run->color & 0xFF));
                ExtTextOutW(drawing.Dc(), 2, 2, 0, nullptr, piece.text.c_str(), (UINT)piece.text.size(), nullptr);
                SelectObject(drawing.Dc(), old);
                DeleteObject(font);
                Canvas byGdi(width, height, RGB(255, 255, 255));
                drawing.CopyTo(&byGdi);
                std::vector<COLORREF> onScreen = InkOf(shown, box, back);
                EXPECT_FALSE(onScreen.empty()) << c.name << " run " << i;
                EXPECT_TRUE(InkOf(byGdi, {0, 0, width, height}, back) == onScreen) << c.name << " run " << i;
                FillSurfaceRect(shown.Dc(), box, back);
                FillSurfaceRect(expected.Dc(), box, back);
            }
        EXPECT_GT(LowestInk(shown, width, height, back), 0) << c.name;
        EXPECT_EQ(0, CountDifferent(shown, expected, width, height)) << c.name;

        // A link covers its caption, from its first character to its last: its target is the
        // caption's bytes, and a click in its box hands them to the parent.
        std::vector<std::string> captions;
        for (const Piece& piece : c.runs)
            if (piece.link)
                captions.push_back(Narrow(piece.text));
        ASSERT_EQ((int)captions.size(), f.view.GetLinkCount()) << c.name;
        f.parent.linkAnswer = 1;
        for (size_t i = 0; i < captions.size(); i++)
        {
            EXPECT_STREQ(captions[i].c_str(), f.view.GetLinkText((int)i)) << c.name;
            RECT rect;
            ASSERT_TRUE(f.view.GetLinkRect((int)i, &rect));
            int middle = (rect.top + rect.bottom) / 2;
            EXPECT_EQ(-1, f.view.HitTestLink((int)linkLefts[i] - 2, middle)) << c.name;
            EXPECT_EQ((int)i, f.view.HitTestLink((int)linkLefts[i] + 1, middle)) << c.name;
            EXPECT_EQ((int)i, f.view.HitTestLink((int)linkRights[i] - 2, middle)) << c.name;
            EXPECT_EQ(-1, f.view.HitTestLink((int)linkRights[i] + 2, middle)) << c.name;
            f.view.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((rect.left + rect.right) / 2, middle));
            ASSERT_EQ(i + 1, f.parent.links.size()) << c.name;
            EXPECT_EQ(captions[i], f.parent.links[i]) << c.name;
        }
        f.parent.Forget();
    }
}
