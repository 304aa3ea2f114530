#include <gtest/gtest.h>

#include <richole.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ControlTestSupport.h"
#include "InactiveParent.h"
#include "RichEditTestSupport.h"
#include "RtfTestSupport.h"
#include "SControl.h"
#include "SFileMem.h"
#include "SRichEditCtrl.h"
#include "SRtfPictures.h"
#include "SRtfReader.h"
#include "SRtfWriter.h"
#include "SSystem.h"

namespace
{
// A memory stream whose reads fail once a number of bytes has been read.
class FailingStream : public SFileMem
{
public:
    explicit FailingStream(int goodBytes) : m_left(goodBytes) {}
    int ReadBounded(void* buffer, int bytes) override
    {
        if (m_left <= 0)
            return -1;
        int read = SFileMem::ReadBounded(buffer, bytes < m_left ? bytes : m_left);
        m_left -= read > 0 ? read : 0;
        return read;
    }

private:
    int m_left;
};

SFileMem* Fill(SFileMem* stream, const char* text)
{
    stream->WriteText(text);
    stream->Seek(0);
    return stream;
}

// The control's text without line breaks, which the control stores its own way.
SString Flat(SWnd& window)
{
    SString text = window.GetText(), out;
    for (int i = 0; i < text.GetLength(); i++)
        if (text[i] != '\r' && text[i] != '\n')
            out.AppendChar(text[i]);
    return out;
}

struct RichFixture
{
    RichFixture()
    {
        created = CreateInactiveParent(parent);
        parent.SetMouseMessages({ControlMessage(SBLOCK_RICHEDIT)});
        RECT rect = {0, 0, 300, 200};
        created = created && edit.Create("start", WS_VISIBLE, 0, &rect, parent.GetHandle());
    }
    SRecordingParent parent;
    SRichEditCtrl edit;
    bool created = false;
};
}

TEST(SRichEditCtrl, LoadsPlainTextAndRtf)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    EXPECT_EQ(SKIND_RICHEDIT, f.edit.GetKind());
    EXPECT_TRUE(f.edit.GetStyle() & ES_MULTILINE);
    const char rtf[] = "{\\rtf1\\ansi Hello {\\b bold} end}";
    struct Case { const char* source; bool rtf; const char* shown; };
    const Case cases[] = {
        {"Hello\r\nWorld", false, "HelloWorld"},
        {rtf, true, "Hello bold end"},
        {rtf, false, rtf},
        {"", false, ""},
    };
    for (const Case& c : cases)
    {
        SFileMem stream;
        EXPECT_TRUE(f.edit.LoadFile(Fill(&stream, c.source), c.rtf)) << c.source;
        EXPECT_STREQ(c.shown, Flat(f.edit)) << c.source;
    }
    // A longer text than one streaming call takes arrives whole.
    SString big;
    for (int i = 0; i < 800; i++)
        big.Append("0123456789\r\n");
    SFileMem stream;
    EXPECT_TRUE(f.edit.LoadFile(Fill(&stream, big), false));
    EXPECT_EQ(8000, Flat(f.edit).GetLength());
}

TEST(SRichEditCtrl, ReportsFailedStreaming)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    EXPECT_FALSE(f.edit.LoadFile(nullptr, false));
    EXPECT_STREQ("start", f.edit.GetText());
    FailingStream broken(0);
    Fill(&broken, "never read");
    EXPECT_FALSE(f.edit.LoadFile(&broken, false));
    FailingStream halfway(4);
    Fill(&halfway, "0123456789");
    EXPECT_FALSE(f.edit.LoadFile(&halfway, true));
    SRichEditCtrl unborn;
    SFileMem stream;
    EXPECT_FALSE(unborn.LoadFile(Fill(&stream, "text"), false));
}

TEST(SRichEditCtrl, ReportsButtonsButTheLeftPress)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    f.edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(f.parent.Received(ControlMessage(SBLOCK_RICHEDIT)).empty());
    f.edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    f.edit.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(6, 7));
    f.edit.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(6, 7));
    std::vector<int> codes;
    for (const auto& m : f.parent.Received(ControlMessage(SBLOCK_RICHEDIT)))
    {
        EXPECT_EQ((WPARAM)&f.edit, m.wParam);
        codes.push_back(m.mouse.code);
    }
    // The press moves the focus, which forgets the pending left click: only the release is sure.
    codes.erase(std::remove(codes.begin(), codes.end(), 33), codes.end());
    EXPECT_EQ((std::vector<int>{17, 12, 36, 20}), codes);
}

TEST(SRichEditCtrl, PrintsIntoADeviceContext)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    SFileMem stream;
    ASSERT_TRUE(f.edit.LoadFile(Fill(&stream, "{\\rtf1\\ansi {\\colortbl;\\red255\\green0\\blue0;}\\cf1\\fs48 WWWW}"), true));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 200);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 300, 200};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    f.edit.SendMessage(WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
    // The window colour fills the client area and the text is drawn in red.
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), GetPixel(dc, 290, 190));
    int red = 0;
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 200; x++)
        {
            COLORREF pixel = GetPixel(dc, x, y);
            if (GetRValue(pixel) > 150 && GetGValue(pixel) < 100 && GetBValue(pixel) < 100)
                red++;
        }
    EXPECT_GT(red, 20);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

namespace
{
using rtftest::Document;
using rtftest::Hex;
using rtftest::Times;

bool LoadRtf(SRichEditCtrl& edit, const std::string& text)
{
    SFileMem stream;
    if (stream.Write(text.data(), (int)text.size()) != (int)text.size())
        return false;
    stream.Seek(0);
    return edit.LoadFile(&stream, true);
}

// The character format of a range of the control's text.
CHARFORMATA FormatOf(SRichEditCtrl& edit, int from, int to)
{
    CHARRANGE range = {from, to};
    edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&range);
    CHARFORMATA format;
    memset(&format, 0, sizeof(format));
    format.cbSize = sizeof(format);
    edit.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
    return format;
}

// Objects (pictures) the control holds.
int ObjectCount(SRichEditCtrl& edit)
{
    IRichEditOle* ole = nullptr;
    if (!edit.SendMessage(EM_GETOLEINTERFACE, 0, (LPARAM)&ole) || !ole)
        return -1;
    int count = ole->GetObjectCount();
    ole->Release();
    return count;
}
}

TEST(SRichEditCtrl, LoadsOrdinaryRtf)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    struct Case { const char* name; std::string text; const char* shown; };
    const Case cases[] = {
        {"fonts and colours",
         Document("{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                  "\\f1\\cf1 Hello {\\b bold}\\par end"),
         "Hello boldend"},
        {"the smallest real writer's style sheet", "{\\rtf1{\\stylesheet{\\s15\\tqc\\tx4320\\tqr\\tx8640 header;}}x}",
         "x"},
        {"a table and a paragraph",
         Document("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\trowd\\cellx1000\\cellx2000"
                  "\\intbl c\\cell d\\cell\\row\\pard after\\par"),
         "a\tb\tc\td\tafter"},
        {"a nested table laid out flat",
         Document("\\trowd\\cellx2000\\cellx4000\\pard\\intbl outer\\cell\\pard\\intbl\\itap2 inner\\nestcell"
                  "{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\cell\\row\\pard end"),
         "outer\tinner\tend"},
        {"32 groups", "{\\rtf1 " + Times("{", 31) + "deep" + Times("}", 31) + "}", "deep"},
        {"unicode", Document("\\uc1 A\\u233?B\\par"), "A\xe9" "B"},
        {"a field and an object",
         Document("{\\field{\\*\\fldinst{HYPERLINK \"http://example.com\"}}{\\fldrslt link}} x"
                  "{\\object\\objemb{\\*\\objdata 0105}{\\result y}}"),
         "link xy"},
        {"a metafile picture and hidden text",
         Document("a{\\pict\\wmetafile8 0100090000031000000000000a0000000000040000002d01ffff030000000000}b{\\v c}d"),
         "abd"},
    };
    for (const Case& c : cases)
    {
        f.edit.SetWindowText("before");
        EXPECT_TRUE(LoadRtf(f.edit, c.text)) << c.name;
        EXPECT_STREQ(c.shown, Flat(f.edit)) << c.name;
    }
}

TEST(SRichEditCtrl, OnlyRtfLoadsAsRtf)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    for (const char* text : {"plain text", " {\\rtf1 x}", ""})
    {
        f.edit.SetWindowText("before");
        EXPECT_FALSE(LoadRtf(f.edit, text)) << text;
        EXPECT_STREQ("", f.edit.GetText()) << text;
    }
    // The same bytes as plain text are only text.
    SFileMem stream;
    EXPECT_TRUE(f.edit.LoadFile(Fill(&stream, "{\\rtf1 \\intbl\\itap5000 x}"), false));
    EXPECT_STREQ("{\\rtf1 \\intbl\\itap5000 x}", Flat(f.edit));
}

TEST(SRichEditCtrl, ShowsTheFormatOfEachRange)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    ASSERT_TRUE(LoadRtf(f.edit, Document("{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}plain {\\b bold} {\\i italic} "
                                         "{\\ul under} {\\f1\\fs40 big}")));
    ASSERT_STREQ("plain bold italic under big", Flat(f.edit));
    struct Case { int from, to; DWORD effect; bool on; };
    const Case cases[] = {
        {0, 5, CFE_BOLD, false}, {6, 10, CFE_BOLD, true}, {6, 10, CFE_ITALIC, false}, {11, 17, CFE_ITALIC, true},
        {11, 17, CFE_BOLD, false}, {18, 23, CFE_UNDERLINE, true}, {0, 5, CFE_UNDERLINE, false},
    };
    for (const Case& c : cases)
    {
        CHARFORMATA format = FormatOf(f.edit, c.from, c.to);
        EXPECT_TRUE(format.dwMask & c.effect) << c.from;
        EXPECT_EQ(c.on, (format.dwEffects & c.effect) != 0) << c.from;
    }
    CHARFORMATA big = FormatOf(f.edit, 24, 27);
    EXPECT_EQ(400, big.yHeight);
    EXPECT_STREQ("Courier New", big.szFaceName);
}

TEST(SRichEditCtrl, LoadsPicturesWithTheTextAroundThem)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    ASSERT_TRUE(LoadRtf(f.edit, Document("a{\\pict\\dibitmap0\\picw2\\pich2 " + Hex(rtftest::Dib()) + "}b")));
    EXPECT_EQ(1, ObjectCount(f.edit));
    SString text = Flat(f.edit);
    EXPECT_EQ(0, text.Find("a"));
    EXPECT_EQ(text.GetLength() - 1, text.Find("b"));
    ASSERT_TRUE(LoadRtf(f.edit, Document("a{\\pict\\pngblip " + Hex(rtftest::Png()) + "}b{\\pict\\jpegblip " +
                                         Hex(rtftest::Jpeg()) + "}c")));
    EXPECT_EQ(2, ObjectCount(f.edit));
    text = Flat(f.edit);
    EXPECT_EQ(0, text.Find("a"));
    EXPECT_LT(text.Find("a"), text.Find("b"));
    EXPECT_LT(text.Find("b"), text.Find("c"));
}

// Each of these crashed, hung or stalled the system's reader when it read them as they came;
// rewritten they load and show their readable text.
TEST(SRichEditCtrl, HostileRtfLoadsItsReadableText)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    std::vector<uint8_t> wide = rtftest::Png();
    wide[18] = 0x80; // the header's width becomes 32,769
    struct Case { const char* name; std::string text; const char* shown; };
    const Case cases[] = {
        {"a font name of 1,100 letters", Document("{\\fonttbl{\\f0 " + std::string(1100, 'A') + ";}}\\f0 x"), "x"},
        {"a font name of 70,000 letters", Document("{\\fonttbl{\\f0 " + std::string(70000, 'A') + ";}}\\f0 x"), "x"},
        {"a style name of 1,100 letters", Document("{\\stylesheet{\\s1 " + std::string(1100, 'A') + ";}}x"), "x"},
        {"a style name of 70,000 letters", Document("{\\stylesheet{\\s1 " + std::string(70000, 'A') + ";}}x"), "x"},
        {"an unbraced font table, 60 groups after it",
         "{\\rtf1\\fonttbl{\\f0 Arial;}" + Times("{", 60) + "x" + Times("}", 60) + "}", "x"},
        {"an unbraced font table, 10,000 groups after it",
         "{\\rtf1\\fonttbl{\\f0 Arial;}" + Times("{", 10000) + "x" + Times("}", 10000) + "}", "x"},
        {"an unbraced font table and a bad table after it",
         "{\\rtf1\\fonttbl{\\f0 Arial;}\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row}", "a\tb\tc\t"},
        {"a size of -99999", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs-99999 Liner\\par Quoted\\par}", "LinerQuoted"},
        {"a size of 99999999999", Document("\\fs99999999999 big"), "big"},
        {"huge and negative indents",
         Document("\\li99999999\\ri-99999999\\fi-2147483648\\sb99999999\\sa-5 a\\par\\pard\\li-99999 b"), "ab"},
        {"huge cell edges and gaps",
         Document("\\trowd\\trgaph99999999\\trleft-99999999\\cellx-5\\cellx99999999999\\intbl a\\cell b\\cell\\row"),
         "a\tb\t"},
        {"a cell without a row", Document("a\\cell b"), "a\tb\t"},
        {"a row without cells", Document("\\trowd\\cellx1000\\row a"), "a"},
        {"more cells than definitions", Document("\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row"), "a\tb\tc\t"},
        {"a row open at the end", Document("\\trowd\\cellx1000\\intbl a\\cell b"), "a\tb\t"},
        {"a nested row mark without nesting", Document("a\\nestrow b"), "ab"},
        {"5,000 table levels", Document("\\intbl\\itap5000 x"), "x\t"},
        {"a picture 100,000 wide of four bytes", Document("a{\\pict\\pngblip\\picw100000\\pich100000 89504e47}b"), "ab"},
        {"a PNG whose header says 32,769 wide", Document("a{\\pict\\pngblip " + Hex(wide) + "}b"), "ab"},
        {"truncated picture data", Document("a{\\pict\\pngblip " + Hex(rtftest::Png()).substr(0, 50) + "}b"), "ab"},
        {"a bitmap short of its pixels",
         Document("a{\\pict\\dibitmap0 " + Hex(rtftest::Dib(2000, 2000, 16)) + "}b"), "ab"},
        {"100,000 nested groups", "{\\rtf1 " + Times("{", 100000) + "deep" + Times("}", 100000) + "}", "deep"},
        {"100,000 starred marks", Document(Times("\\*", 100000) + "x"), "x"},
        {"a huge \\uc", Document("\\uc2000000000\\u233 abc{x}"), "\xe9x"},
        {"a huge \\bin", Document("a\\bin2147483647 xyz"), "a"},
        {"a truncated document", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\b bo", "bo"},
        {"a truncated table", "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell b", "a\tb\t"},
        {"a control word of 2,000 letters", Document("a\\" + std::string(2000, 'q') + " b"), "ab"},
    };
    for (const Case& c : cases)
    {
        f.edit.SetWindowText("before");
        EXPECT_TRUE(LoadRtf(f.edit, c.text)) << c.name;
        EXPECT_STREQ(c.shown, Flat(f.edit)) << c.name;
    }
}

// The system reads text set by WM_SETTEXT or EM_SETTEXTEX as RTF when it starts as RTF:
// such text is rewritten like a loaded document, however it is set.
TEST(SRichEditCtrl, RtfSetAsTextIsRewrittenToo)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    struct Case { const char* name; std::string text; const char* shown; };
    const Case cases[] = {
        {"a font name of 1,100 letters", Document("{\\fonttbl{\\f0 " + std::string(1100, 'A') + ";}}\\f0 x"), "x"},
        {"an unbraced font table, 10,000 groups after it",
         "{\\rtf1\\fonttbl{\\f0 Arial;}" + Times("{", 10000) + "x" + Times("}", 10000) + "}", "x"},
        {"a size of -99999", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs-99999 Liner\\par Quoted\\par}", "LinerQuoted"},
        {"the UTF-8 form", "{\\urtf1 {\\b u}x}", "ux"},
        {"plain text", "plain {\\b x}", "plain {\\b x}"},
    };
    RECT rect = {0, 0, 200, 100};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        f.edit.SetWindowText(c.text.c_str());
        EXPECT_STREQ(c.shown, Flat(f.edit)) << "WM_SETTEXT";
        SETTEXTEX ansi = {ST_DEFAULT, CP_ACP};
        f.edit.SetWindowText("before");
        f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&ansi, (LPARAM)c.text.c_str());
        EXPECT_STREQ(c.shown, Flat(f.edit)) << "EM_SETTEXTEX";
        SETTEXTEX wide = {ST_DEFAULT, 1200};
        const std::wstring text(c.text.begin(), c.text.end());
        f.edit.SetWindowText("before");
        f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&wide, (LPARAM)text.c_str());
        EXPECT_STREQ(c.shown, Flat(f.edit)) << "EM_SETTEXTEX in UTF-16";
        SRichEditCtrl created;
        ASSERT_TRUE(created.Create(c.text.c_str(), WS_VISIBLE, 0, &rect, f.parent.GetHandle()));
        EXPECT_STREQ(c.shown, Flat(created)) << "the caption";
    }
    // What the rewrite keeps shows as the writer put it.
    f.edit.SetWindowText("{\\rtf1 {\\b bold}plain}");
    ASSERT_STREQ("boldplain", Flat(f.edit));
    EXPECT_TRUE(FormatOf(f.edit, 0, 4).dwEffects & CFE_BOLD);
    EXPECT_FALSE(FormatOf(f.edit, 4, 9).dwEffects & CFE_BOLD);
}

// RTF that a caller streams in with EM_STREAMIN of its own reaches the system's reader only
// as the library rewrites it.
TEST(SRichEditCtrl, RtfStreamedInByACallerIsRewritten)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    const std::string hostile = Document("{\\fonttbl{\\f0 " + std::string(1100, 'A') + ";}}\\f0 {\\b x}");
    struct Case { const char* name; std::string data; WPARAM format; const char* shown; };
    const Case cases[] = {
        {"RTF", hostile, SF_RTF, "x"},
        {"RTF without objects", hostile, SF_RTFNOOBJS, "x"},
        {"RTF over the selection", hostile, SF_RTF | SFF_SELECTION, "axb"},
        {"text as RTF", "plain {x}", SF_RTF, "plain {x}"},
        {"text", hostile.substr(0, 20), SF_TEXT, "{\\rtf1\\ansi {\\fonttb"},
    };
    for (const Case& c : cases)
    {
        f.edit.SetWindowText("ab");
        f.edit.SendMessage(EM_SETSEL, 1, 1);
        StreamSource source = {&c.data, 0};
        EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStreamSource};
        f.edit.SendMessage(EM_STREAMIN, c.format, (LPARAM)&stream);
        EXPECT_EQ(0u, stream.dwError) << c.name;
        EXPECT_STREQ(c.shown, Flat(f.edit)) << c.name;
    }
}

namespace
{
// Puts RTF, text and a metafile (each when given) on the clipboard at once.
bool PutOnClipboard(HWND owner, const std::string& rtf, const wchar_t* text, bool metafile)
{
    if (!OpenClipboard(owner))
        return false;
    bool done = EmptyClipboard() != FALSE;
    if (!rtf.empty())
    {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, rtf.size() + 1);
        memcpy(GlobalLock(block), rtf.c_str(), rtf.size() + 1);
        GlobalUnlock(block);
        done = done && SetClipboardData(RegisterClipboardFormatA("Rich Text Format"), block);
    }
    if (text)
    {
        const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
        memcpy(GlobalLock(block), text, bytes);
        GlobalUnlock(block);
        done = done && SetClipboardData(CF_UNICODETEXT, block);
    }
    if (metafile)
    {
        HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        Rectangle(dc, 0, 0, 10, 10);
        done = done && SetClipboardData(CF_ENHMETAFILE, CloseEnhMetaFile(dc));
    }
    CloseClipboard();
    return done;
}

// Sends the control a key press with the given modifier keys held.
void PressKey(SWnd& window, WPARAM key, std::initializer_list<int> held)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE saved[256];
    memcpy(saved, keys, sizeof(keys));
    for (int modifier : held)
        keys[modifier] = 0x80;
    SetKeyboardState(keys);
    window.SendMessage(WM_KEYDOWN, key, 1);
    SetKeyboardState(saved);
}
}

// Pasting hands the system's reader the clipboard's RTF only as the library rewrites it,
// and takes nothing the library does not read: a metafile alone pastes nothing.
TEST(SRichEditCtrl, PastesRtfRewrittenAndNothingElseUnread)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    const std::string hostile = Document("{\\fonttbl{\\f0 " + std::string(1100, 'A') + ";}}\\f0 {\\b x}");
    struct Case { const char* name; std::function<void()> paste; };
    const Case pastes[] = {
        {"WM_PASTE", [&] { f.edit.SendMessage(WM_PASTE, 0, 0); }},
        {"EM_PASTESPECIAL", [&] { f.edit.SendMessage(EM_PASTESPECIAL, 0, 0); }},
        {"Ctrl+V", [&] { PressKey(f.edit, 'V', {VK_CONTROL}); }},
        {"Shift+Insert", [&] { PressKey(f.edit, VK_INSERT, {VK_SHIFT}); }},
    };
    for (const Case& paste : pastes)
    {
        SCOPED_TRACE(paste.name);
        f.edit.SetWindowText("ab");
        f.edit.SendMessage(EM_SETSEL, 1, 1);
        ASSERT_TRUE(PutOnClipboard(f.edit.GetHandle(), hostile, L"text form", true));
        paste.paste();
        EXPECT_STREQ("axb", Flat(f.edit));
        EXPECT_TRUE(FormatOf(f.edit, 1, 2).dwEffects & CFE_BOLD);
        f.edit.SetWindowText("ab");
        f.edit.SendMessage(EM_SETSEL, 2, 2);
        ASSERT_TRUE(PutOnClipboard(f.edit.GetHandle(), "", L"\u00e9t\u00e9 {\\rtf1 x}", true));
        paste.paste();
        EXPECT_STREQ("ab\xe9t\xe9 {\\rtf1 x}", Flat(f.edit));
        f.edit.SetWindowText("ab");
        ASSERT_TRUE(PutOnClipboard(f.edit.GetHandle(), "", nullptr, true));
        paste.paste();
        EXPECT_STREQ("ab", Flat(f.edit));
        EXPECT_EQ(0, ObjectCount(f.edit));
    }
    // A read-only control takes nothing.
    f.edit.SendMessage(EM_SETREADONLY, TRUE, 0);
    f.edit.SetWindowText("ab");
    ASSERT_TRUE(PutOnClipboard(f.edit.GetHandle(), hostile, L"text form", false));
    f.edit.SendMessage(WM_PASTE, 0, 0);
    EXPECT_STREQ("ab", Flat(f.edit));
}

// RTF that ends its last paragraph with a paragraph mark loads as the control alone loads it,
// by every route, on both settings of the Wine rules: set whole, the control drops that last
// mark itself; put into other text (over the selection, pasted), the mark stays a line end.
TEST(SRichEditCtrl, RtfKeepsTheParagraphMarkItEndsWith)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    struct Route { const char* name; bool intoText; std::function<void(const std::string&)> put; };
    const Route routes[] = {
        {"LoadFile", false, [&](const std::string& rtf) { LoadRtf(f.edit, rtf); }},
        {"WM_SETTEXT", false, [&](const std::string& rtf) { f.edit.SetWindowText(rtf.c_str()); }},
        {"EM_SETTEXTEX", false, [&](const std::string& rtf) {
             SETTEXTEX options = {ST_DEFAULT, CP_ACP};
             f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)rtf.c_str());
         }},
        {"EM_SETTEXTEX in UTF-16", false, [&](const std::string& rtf) {
             SETTEXTEX options = {ST_DEFAULT, 1200};
             const std::wstring wide(rtf.begin(), rtf.end());
             f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)wide.c_str());
         }},
        {"EM_STREAMIN", false, [&](const std::string& rtf) {
             StreamSource source = {&rtf, 0};
             EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStreamSource};
             f.edit.SendMessage(EM_STREAMIN, SF_RTF, (LPARAM)&stream);
         }},
        {"EM_STREAMIN over the selection", true, [&](const std::string& rtf) {
             StreamSource source = {&rtf, 0};
             EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStreamSource};
             f.edit.SendMessage(EM_STREAMIN, SF_RTF | SFF_SELECTION, (LPARAM)&stream);
         }},
        {"EM_SETTEXTEX over the selection", true, [&](const std::string& rtf) {
             SETTEXTEX options = {ST_SELECTION, CP_ACP};
             f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)rtf.c_str());
         }},
        {"WM_PASTE", true, [&](const std::string& rtf) {
             ASSERT_TRUE(PutOnClipboard(f.edit.GetHandle(), rtf, nullptr, false));
             f.edit.SendMessage(WM_PASTE, 0, 0);
         }},
    };
    // Each document set whole, and put at 1 into "xy".
    struct Case { const char* rtf; const wchar_t* whole; const wchar_t* intoText; };
    const Case cases[] = {
        {"{\\rtf1 ab\\par}", L"ab", L"xab\ry"},
        {"{\\rtf1 ab\\par\\par}", L"ab\r", L"xab\r\ry"},
        {"{\\rtf1 ab\\par cd\\par}", L"ab\rcd", L"xab\rcd\ry"},
        {"{\\rtf1 ab\\par cd}", L"ab\rcd", L"xab\rcdy"},
        {"{\\rtf1 ab}", L"ab", L"xaby"},
    };
    for (const SSystem::WineAnswer answer : {SSystem::WineAnswer::WINE, SSystem::WineAnswer::WINDOWS})
    {
        rtftest::WineAnswerScope scope(answer);
        for (const Route& route : routes)
            for (const Case& c : cases)
            {
                SCOPED_TRACE(std::string(route.name) + " " + c.rtf + (answer == SSystem::WineAnswer::WINE ? " (Wine)" : ""));
                f.edit.SetWindowText(route.intoText ? "xy" : "before");
                f.edit.SendMessage(EM_SETSEL, 1, 1);
                route.put(c.rtf);
                EXPECT_EQ(std::wstring(route.intoText ? c.intoText : c.whole), RichEditText(f.edit));
            }
    }
}

namespace
{
std::wstring WideText(SWnd& window)
{
    wchar_t buffer[512] = {};
    GETTEXTEX options = {sizeof(buffer), GT_DEFAULT, 1200, nullptr, nullptr};
    window.SendMessage(EM_GETTEXTEX, (WPARAM)&options, (LPARAM)buffer);
    return buffer;
}

std::string Escaped(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 0x80 ? std::string(1, (char)c) : "\\u" + std::to_string((int)(int16_t)c) + "?";
    return out;
}
}

// The system's shaping of a right-to-left combining mark that follows no letter of its
// script in the same run read past its glyphs and ended the program. Such marks, and marks
// piled past what a letter takes, are dropped, but on a space those shown at a line's start
// (where Quran text puts its pause marks); a mark formatted apart from its letter stays with it.
TEST(SRichEditCtrl, RightToLeftMarksStayWithTheirLetters)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    const std::wstring fathatan(1, 0x064B), beh(1, 0x0628), word = L"\x0643\x064E\x062A\x064E\x0628\x064E";
    struct Case { const char* name; std::wstring text; std::string body; std::wstring shown; };
    const Case cases[] = {
        {"Arabic marks after Latin letters", L"", "f0" + Times("\\u1611?", 39), L"f0"},
        {"a Hebrew point after Latin letters", L"", "ab\\u1456?", L"ab"},
        {"a mark starting the paragraph", L"", "\\u1611?x", L"x"},
        {"39 marks on one letter", L"", "\\u1576?" + Times("\\u1611?", 39),
         beh + std::wstring(SRtfWriter::kMaxSameMarks, 0x064B)},
        {"a word with its vowels", word, "", word},
        {"pause marks and a vowel on the spaces after words", word + L" \x06DA " + word + L" \x06D6 " + word + L" \x064E" + word,
         "", word + L" \x06DA " + word + L" \x06D6 " + word + L" " + word},
        {"a vowel on a space after a pause mark", word + L" \x06D6 \x064E" + word, "", word + L" \x06D6 " + word},
        {"vowels of another colour", L"", "{\\colortbl;\\red255\\green0\\blue0;}\\u1603?{\\cf1\\u1614?}\\u1578?",
         L"\x0643\x064E\x062A"},
    };
    for (const Case& c : cases)
    {
        const std::string body = c.body.empty() ? Escaped(c.text) : c.body;
        ASSERT_TRUE(LoadRtf(f.edit, Document(body))) << c.name;
        std::wstring shown = WideText(f.edit);
        shown.erase(std::remove(shown.begin(), shown.end(), L'\r'), shown.end());
        EXPECT_EQ(Escaped(c.shown), Escaped(shown)) << c.name;
    }
}

// A paragraph of 60,000 characters kept the system control laying it out for over a
// minute; the rewrite breaks it into paragraphs that load in a few seconds, every word kept.
TEST(SRichEditCtrl, AVeryLongParagraphLoadsWhole)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    ASSERT_TRUE(LoadRtf(f.edit, Document(Times("word ", 12000))));
    // Every word is there, in order.
    SString shown = f.edit.GetText();
    int words = 0;
    for (const char* at = shown; *at;)
    {
        while (*at == ' ' || *at == '\r' || *at == '\n')
            at++;
        if (!*at)
            break;
        ASSERT_EQ(0, strncmp(at, "word", 4)) << "at " << at - (const char*)shown;
        at += 4;
        words++;
    }
    EXPECT_EQ(12000, words);
}

namespace
{
// A 2 x 2 JPEG that passes the picture screen but whose coded data no decoder takes: its
// frame is of the lossless kind.
std::vector<uint8_t> UndecodableJpeg()
{
    std::vector<uint8_t> jpeg = rtftest::Jpeg();
    for (size_t at = 0; at + 1 < jpeg.size(); at++)
        if (jpeg[at] == 0xff && jpeg[at + 1] == 0xc0)
            jpeg[at + 1] = 0xc3;
    return jpeg;
}

uint32_t Little(const std::vector<uint8_t>& data, size_t at)
{
    return data[at] | data[at + 1] << 8 | data[at + 2] << 16 | (uint32_t)data[at + 3] << 24;
}

SRtfDocument Read(const std::string& text)
{
    SRtfDocument document;
    EXPECT_TRUE(SRtfReader::Read((const uint8_t*)text.data(), text.size(), &document));
    return document;
}
}

TEST(SRichEditCtrl, PngAndJpegPicturesBecomeBitmapsOfTheirSize)
{
    SRtfDocument document = Read(Document("a{\\pict\\pngblip\\picwgoal300\\pichgoal200 " + Hex(rtftest::Png()) +
                                          "}b{\\pict\\jpegblip\\picwgoal500\\pichgoal400 " + Hex(rtftest::Jpeg()) + "}c"));
    ASSERT_EQ(2u, document.pictures.size());
    EXPECT_EQ(2, SRtfPictures::ToBitmaps(&document));
    struct Case { int side, goalWidth, goalHeight; };
    const Case cases[] = {{1, 300, 200}, {2, 500, 400}};
    for (size_t i = 0; i < 2; i++)
    {
        const SRtfPicture& picture = document.pictures[i];
        EXPECT_EQ(SRtfPicture::PICTURE_DIB, picture.kind) << i;
        EXPECT_TRUE(SRtfDocument::IsSoundPicture(picture)) << i;
        EXPECT_EQ(cases[i].side, picture.width) << i;
        EXPECT_EQ(cases[i].side, picture.height) << i;
        EXPECT_EQ(cases[i].goalWidth, picture.goalWidth) << i;
        EXPECT_EQ(cases[i].goalHeight, picture.goalHeight) << i;
        // 4 bytes a pixel, and the 4 bytes Wine's reader reads past them.
        ASSERT_EQ(40 + (size_t)(4 * cases[i].side * cases[i].side) + 4, picture.data.size()) << i;
        EXPECT_EQ((uint32_t)cases[i].side, Little(picture.data, 4)) << i;
        EXPECT_EQ((uint32_t)cases[i].side, Little(picture.data, 8)) << i;
        EXPECT_EQ(32u, Little(picture.data, 14) & 0xffff) << i;
        // Both pictures are red.
        EXPECT_GT(picture.data[42], 0xc0) << i;
        EXPECT_LT(picture.data[40], 0x40) << i;
    }
    const std::string written = SRtfWriter::Write(document);
    EXPECT_EQ(std::string::npos, written.find("blip"));
    EXPECT_NE(std::string::npos, written.find("\\picwgoal500 "));
}

TEST(SRichEditCtrl, PicturesThatDoNotDecodeOrFitAreDropped)
{
    std::vector<uint8_t> wide = rtftest::Png();
    wide[18] = 0x80; // the header's width becomes 32,769
    SRtfPictures::Limits fewPixels;
    fewPixels.pixels = 3; // the JPEG has four
    SRtfPictures::Limits fewBytes;
    fewBytes.bytes = 44 + 10; // the PNG's bitmap fits, the JPEG's after it not
    const std::string both = Document("a{\\pict\\pngblip " + Hex(rtftest::Png()) + "}b{\\pict\\jpegblip " +
                                      Hex(rtftest::Jpeg()) + "}c");
    struct Case { const char* name; std::string text; SRtfPictures::Limits limits; std::vector<bool> kept; };
    const Case cases[] = {
        {"a JPEG that does not decode", Document("a{\\pict\\jpegblip " + Hex(UndecodableJpeg()) + "}b"), {}, {false}},
        {"pictures past the pixel bound", both, fewPixels, {true, false}},
        {"pictures past the byte bound", both, fewBytes, {true, false}},
        {"pictures within the bounds", both, {}, {true, true}},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document = Read(c.text);
        ASSERT_EQ(c.kept.size(), document.pictures.size()) << c.name;
        SRtfPictures::ToBitmaps(&document, c.limits);
        for (size_t i = 0; i < c.kept.size(); i++)
            EXPECT_EQ(c.kept[i], SRtfDocument::IsSoundPicture(document.pictures[i])) << c.name << " " << i;
    }
    // Loaded into the control, dropped pictures leave their text whole; a PNG whose header
    // lies is dropped already by the reader's screen.
    RichFixture f;
    ASSERT_TRUE(f.created);
    for (const std::string& text : {Document("a{\\pict\\pngblip " + Hex(wide) + "}b"), cases[0].text})
    {
        f.edit.SetWindowText("before");
        EXPECT_TRUE(LoadRtf(f.edit, text)) << text;
        EXPECT_EQ(0, ObjectCount(f.edit)) << text;
        EXPECT_STREQ("ab", Flat(f.edit)) << text;
    }
}

// RTF set as UTF-16 text keeps every character: those past ASCII reach the rewrite as \uN
// escapes, not narrowed to a code page ("?" for all past U+00FF).
TEST(SRichEditCtrl, RtfSetAsUtf16KeepsEveryCharacter)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    const std::wstring emoji = L"\xD83D\xDE00"; // U+1F600, a surrogate pair
    struct Case { const char* name; std::wstring rtf; std::wstring shown; };
    const Case cases[] = {
        {"Cyrillic", L"{\\rtf1\\ansi \x0416}", L"\x0416"},
        {"Japanese", L"{\\rtf1\\ansi \x65E5\x672C}", L"\x65E5\x672C"},
        {"an emoji", L"{\\rtf1\\ansi a" + emoji + L"b}", L"a" + emoji + L"b"},
        {"Latin-1 and code page 1252's own range", L"{\\rtf1\\ansi caf\x00E9 \x20AC\x2019}", L"caf\x00E9 \x20AC\x2019"},
        {"straight after control words", L"{\\rtf1\\ansi{\\b\x0416}\\par\x00E9}", L"\x0416\x00E9"},
        {"all at once", L"{\\rtf1\\ansi \x0416 \x65E5\x672C " + emoji + L" \x00E9}",
         L"\x0416 \x65E5\x672C " + emoji + L" \x00E9"},
    };
    for (const Case& c : cases)
    {
        SETTEXTEX wide = {ST_DEFAULT, 1200};
        f.edit.SetWindowText("before");
        f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&wide, (LPARAM)c.rtf.c_str());
        std::wstring shown = WideText(f.edit);
        shown.erase(std::remove(shown.begin(), shown.end(), L'\r'), shown.end());
        EXPECT_EQ(Escaped(c.shown), Escaped(shown)) << c.name;
    }
    // The escapes carry the formatting around them as any text does.
    SETTEXTEX wide = {ST_DEFAULT, 1200};
    f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&wide, (LPARAM)L"{\\rtf1\\ansi {\\b \x0416}\x65E5}");
    ASSERT_EQ(Escaped(L"\x0416\x65E5"), Escaped(WideText(f.edit)));
    EXPECT_TRUE(FormatOf(f.edit, 0, 1).dwEffects & CFE_BOLD);
    EXPECT_FALSE(FormatOf(f.edit, 1, 2).dwEffects & CFE_BOLD);
}

namespace
{
// A document of about 20,000 characters: formatted paragraphs with a table row after every
// tenth, and a table at its very start when asked, so that the control is emptied of it in
// pieces whose edges fall in rows and runs of every kind.
std::string LargeDocument(bool tableFirst)
{
    const std::string row = "\\trowd\\cellx2000\\cellx4000\\intbl old cell\\cell old {\\i cell}\\cell\\row\n";
    std::string body = tableFirst ? row + row : "";
    for (int i = 0; i < 500; i++)
    {
        body += "old paragraph " + std::to_string(i) + " with {\\b bold} and {\\ul underlined} words\\par\n";
        if (i % 10 == 9)
            body += row;
    }
    return Document(body + "old end");
}
}

// Loading over a large document replaces it whole in the same window: the old text is gone and
// undo cannot bring it back.
TEST(SRichEditCtrl, LoadingOverALargeDocumentReplacesItWhole)
{
    RichFixture f;
    ASSERT_TRUE(f.created);
    f.edit.SendMessage(EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    const LRESULT events = ENM_CHANGE | ENM_SELCHANGE;
    f.edit.SendMessage(EM_SETEVENTMASK, 0, events);
    const HWND handle = f.edit.GetHandle();
    struct Case { const char* name; bool tableFirst; const char* text; bool rtf; bool readOnly; const char* shown; };
    const Case cases[] = {
        {"RTF over a document that starts with a table", true, "{\\rtf1\\ansi {\\b new} text\\par second}", true,
         false, "new textsecond"},
        {"RTF over a document that starts with text", false, "{\\rtf1\\ansi {\\b new} text\\par second}", true,
         false, "new textsecond"},
        {"plain text", false, "new plain\r\nsecond", false, false, "new plainsecond"},
        {"into a read-only control", false, "{\\rtf1\\ansi new}", true, true, "new"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        f.edit.SendMessage(EM_SETREADONLY, c.readOnly, 0);
        const DWORD style = f.edit.GetStyle();
        ASSERT_TRUE(LoadRtf(f.edit, LargeDocument(c.tableFirst)));
        const SString old = Flat(f.edit);
        ASSERT_GT(old.GetLength(), 20000);
        // Wine shows a row's cells one after the other, each ended by a tab.
        const char* start = c.tableFirst ? "old cell\told cell\t" : "old paragraph 0 ";
        ASSERT_EQ(0, strncmp(start, old, strlen(start))) << (const char*)old.Left(40);
        SFileMem source;
        EXPECT_TRUE(f.edit.LoadFile(Fill(&source, c.text), c.rtf));
        EXPECT_STREQ(c.shown, Flat(f.edit));
        EXPECT_EQ(handle, f.edit.GetHandle());
        EXPECT_EQ(style, f.edit.GetStyle());
        EXPECT_EQ(events, f.edit.SendMessage(EM_GETEVENTMASK, 0, 0));
        EXPECT_FALSE(f.edit.SendMessage(EM_CANUNDO, 0, 0));
        f.edit.SendMessage(EM_UNDO, 0, 0);
        EXPECT_STREQ(c.shown, Flat(f.edit)) << "after an undo";
    }
}
