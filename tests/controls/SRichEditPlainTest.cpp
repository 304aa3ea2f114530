#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "InactiveParent.h"
#include "RichEditTestSupport.h"
#include "SFileMem.h"
#include "SRichEditCtrl.h"

namespace
{
struct PlainFixture
{
    PlainFixture()
    {
        RECT rect = {0, 0, 300, 200};
        created = CreateInactiveParent(parent) && edit.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle());
    }
    SRecordingParent parent;
    SRichEditCtrl edit;
    bool created = false;
};

// The control's text and the paragraphs it holds, its paragraph ends left out.
std::wstring Flat(SWnd& edit, size_t* paragraphs)
{
    std::wstring text = RichEditText(edit);
    *paragraphs = 1 + (size_t)std::count(text.begin(), text.end(), L'\r');
    text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }),
               text.end());
    return text;
}

struct Source
{
    const std::string* bytes;
    size_t at;
};

DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
{
    Source* source = (Source*)cookie;
    const size_t count = std::min(source->bytes->size() - source->at, (size_t)std::max(wanted, 0L));
    memcpy(buffer, source->bytes->data() + source->at, count);
    source->at += count;
    *got = (LONG)count;
    return 0;
}

struct Case
{
    const char* name;
    std::string bytes;  // as the file holds them
    std::wstring shown; // the text the control shows, its paragraph ends left out
    bool broken;        // the control holds more paragraphs than the text has
};

std::vector<Case> Cases()
{
    std::string utf8 = "\xEF\xBB\xBF";
    for (int i = 0; i < 100000; i++)
        utf8 += "\xC3\xA9";
    return {
        {"200,000 braces", std::string(200000, '{'), std::wstring(200000, L'{'), true},
        {"100,000 letters", std::string(100000, 'x'), std::wstring(100000, L'x'), true},
        {"100,000 letters of code page 1252", std::string(100000, '\xe9'), std::wstring(100000, L'\u00e9'), true},
        {"100,000 letters in UTF-8 after its byte order mark", utf8, std::wstring(100000, L'\u00e9'), true},
        {"a page of text", "first line\r\nsecond \xe9 line\nthird", L"first linesecond \u00e9 linethird", false},
    };
}
}

// One line of plain text hundreds of thousands of characters long reached the control as it
// was, and Wine's control lays a paragraph out in time and memory that grow with its length
// times its lines: 200,000 braces ended the 32-bit program, 100,000 letters took 30 s and
// 1.2 GB. Such a line is broken as the RTF rewrite breaks a paragraph, every character kept.
TEST(SRichEditCtrl, AVeryLongLineOfPlainTextLoadsWhole)
{
    PlainFixture f;
    ASSERT_TRUE(f.created);
    // Loaded as plain text, or streamed in by a caller as RTF that is not RTF (read as text).
    const std::function<void(const std::string&)> loaders[] = {
        [&](const std::string& bytes) {
            SFileMem stream;
            ASSERT_EQ((int)bytes.size(), stream.Write(bytes.data(), (int)bytes.size()));
            stream.Seek(0);
            ASSERT_TRUE(f.edit.LoadFile(&stream, false));
        },
        [&](const std::string& bytes) {
            Source source = {&bytes, 0};
            EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadSource};
            f.edit.SendMessage(EM_STREAMIN, SF_RTF, (LPARAM)&stream);
            EXPECT_EQ(0u, stream.dwError);
        },
    };
    for (size_t loader = 0; loader < 2; loader++)
        for (const Case& c : Cases())
        {
            SCOPED_TRACE(std::string(c.name) + (loader ? ", streamed in as RTF" : ", loaded"));
            loaders[loader](c.bytes);
            size_t paragraphs = 0;
            EXPECT_TRUE(c.shown == Flat(f.edit, &paragraphs));
            const size_t lines = 1 + (size_t)std::count(c.bytes.begin(), c.bytes.end(), '\n');
            EXPECT_EQ(c.broken, paragraphs > lines) << paragraphs;
        }
}

// Plain text set whole, streamed in as text or pasted takes the same breaks.
TEST(SRichEditCtrl, AVeryLongLineSetAsTextLoadsWhole)
{
    PlainFixture f;
    ASSERT_TRUE(f.created);
    const std::string ansi(100000, 'x');
    const std::wstring wide(100000, L'\u0416');
    struct Route { const char* name; std::function<void()> set; const std::wstring* shown; };
    const std::wstring ansiShown(ansi.begin(), ansi.end());
    const Route routes[] = {
        {"WM_SETTEXT", [&] { f.edit.SendMessage(WM_SETTEXT, 0, (LPARAM)ansi.c_str()); }, &ansiShown},
        {"EM_SETTEXTEX in the ANSI code page",
         [&] {
             SETTEXTEX options = {ST_DEFAULT, CP_ACP};
             f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)ansi.c_str());
         },
         &ansiShown},
        {"EM_SETTEXTEX in UTF-16",
         [&] {
             SETTEXTEX options = {ST_DEFAULT, 1200};
             f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)wide.c_str());
         },
         &wide},
        {"EM_STREAMIN of text",
         [&] {
             f.edit.SetWindowText("");
             Source source = {&ansi, 0};
             EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadSource};
             f.edit.SendMessage(EM_STREAMIN, SF_TEXT, (LPARAM)&stream);
         },
         &ansiShown},
        {"pasting",
         [&] {
             f.edit.SetWindowText("");
             ASSERT_TRUE(OpenClipboard(f.edit.GetHandle()));
             EmptyClipboard();
             const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
             HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
             memcpy(GlobalLock(block), wide.c_str(), bytes);
             GlobalUnlock(block);
             SetClipboardData(CF_UNICODETEXT, block);
             CloseClipboard();
             f.edit.SendMessage(WM_PASTE, 0, 0);
         },
         &wide},
    };
    for (const Route& route : routes)
    {
        SCOPED_TRACE(route.name);
        route.set();
        size_t paragraphs = 0;
        EXPECT_TRUE(*route.shown == Flat(f.edit, &paragraphs));
        EXPECT_GT(paragraphs, 1u);
    }
    // Text within the budget is set as it is.
    f.edit.SendMessage(WM_SETTEXT, 0, (LPARAM) "short words");
    EXPECT_TRUE(std::wstring(L"short words") == RichEditText(f.edit));
}
