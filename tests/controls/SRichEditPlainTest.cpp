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
using PlainFixture = RichEditFixture;

// The control's text and the paragraphs it shows, its paragraph ends left out.
std::wstring Flat(SWnd& edit, size_t* paragraphs)
{
    std::wstring text = RichEditShownText(edit);
    *paragraphs = 1 + (size_t)std::count(text.begin(), text.end(), L'\r');
    text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }),
               text.end());
    return text;
}

std::string Repeated(const std::string& unit, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; i++)
        text += unit;
    return text;
}

// The paragraphs the control shows (each ends at a CR).
std::vector<std::wstring> Paragraphs(SWnd& edit)
{
    std::vector<std::wstring> paragraphs(1);
    for (wchar_t c : RichEditShownText(edit))
    {
        if (c == L'\r')
            paragraphs.emplace_back();
        else
            paragraphs.back() += c;
    }
    return paragraphs;
}

void LoadBytes(SRichEditCtrl& edit, const std::string& bytes)
{
    SFileMem stream;
    ASSERT_EQ((int)bytes.size(), stream.Write(bytes.data(), (int)bytes.size()));
    stream.Seek(0);
    ASSERT_TRUE(edit.LoadFile(&stream, false));
}

void PasteText(SRichEditCtrl& edit, const std::wstring& text)
{
    edit.SetWindowText("");
    ASSERT_TRUE(OpenClipboard(edit.GetHandle()));
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    ASSERT_TRUE(block != nullptr);
    memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, block) != nullptr);
    CloseClipboard();
    edit.SendMessage(WM_PASTE, 0, 0);
}

std::string Utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)std::max(size, 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &bytes[0], size, nullptr, nullptr);
    return "\xEF\xBB\xBF" + bytes;
}

// The code units of a text, for a failure's message.
std::string Codes(const std::wstring& text)
{
    std::string codes;
    for (wchar_t c : text)
        codes += std::to_string((unsigned)c) + " ";
    return codes;
}

struct ReadProbe
{
    LONG largest;
    int calls;
};

DWORD CALLBACK ProbeRead(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
{
    ReadProbe* probe = (ReadProbe*)cookie;
    probe->largest = std::max(probe->largest, wanted);
    *got = probe->calls++ < 3 && wanted > 0 ? 1 : 0;
    if (*got)
        buffer[0] = 'a';
    return 0;
}

// The bytes the system control asks a stream for at a time, read from a bare control of its
// class: where the pieces of what the library streams in end.
LONG SystemReadSize(HWND parent)
{
    HWND bare = CreateWindowExA(0, "RichEdit20A", "", WS_CHILD | ES_MULTILINE, 0, 0, 100, 100, parent, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (!bare)
        return 0;
    ReadProbe probe = {0, 0};
    EDITSTREAM stream = {(DWORD_PTR)&probe, 0, ProbeRead};
    SendMessageA(bare, EM_STREAMIN, SF_TEXT, (LPARAM)&stream);
    DestroyWindow(bare);
    return probe.largest;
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
        [&](const std::string& bytes) { LoadBytes(f.edit, bytes); },
        [&](const std::string& bytes) {
            StreamSource source = {&bytes, 0};
            EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStreamSource};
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
             StreamSource source = {&ansi, 0};
             EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStreamSource};
             f.edit.SendMessage(EM_STREAMIN, SF_TEXT, (LPARAM)&stream);
         },
         &ansiShown},
        {"pasting", [&] { PasteText(f.edit, wide); }, &wide},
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

// WM_SETTEXT leaves the control as nobody edited it, the caret at the start, whether the text
// goes in whole or, past the layout budget, broken into paragraphs: a caller that asks
// whether to save before closing must not ask about text it set itself.
TEST(SRichEditCtrl, SettingTextLeavesItUnmodifiedWithTheCaretAtTheStart)
{
    PlainFixture f;
    ASSERT_TRUE(f.created);
    struct Case
    {
        const char* name;
        std::string text;
        bool broken;
    };
    const Case cases[] = {
        {"a short text", "short words\r\nand a line", false},
        {"one line of 25,000 letters", std::string(25000, 'x'), true},
        {"one line of 5,000 words", Repeated("word ", 5000), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Typed text before: modified, the caret at its end, something to undo.
        f.edit.SetWindowText("");
        f.edit.SendMessage(EM_REPLACESEL, TRUE, (LPARAM) "typed");
        ASSERT_NE(0, f.edit.SendMessage(EM_GETMODIFY, 0, 0));
        f.edit.SendMessage(WM_SETTEXT, 0, (LPARAM)c.text.c_str());
        EXPECT_EQ(0, f.edit.SendMessage(EM_GETMODIFY, 0, 0));
        EXPECT_EQ(0, f.edit.SendMessage(EM_CANUNDO, 0, 0));
        DWORD start = 99, end = 99;
        f.edit.SendMessage(EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        EXPECT_EQ(0u, start);
        EXPECT_EQ(0u, end);
        size_t paragraphs = 0;
        const std::wstring flat = Flat(f.edit, &paragraphs);
        const size_t lines = 1 + (size_t)std::count(c.text.begin(), c.text.end(), '\n');
        EXPECT_EQ(c.broken, paragraphs > lines) << paragraphs;
        std::string shown = c.text;
        shown.erase(std::remove_if(shown.begin(), shown.end(), [](char x) { return x == '\r' || x == '\n'; }),
                    shown.end());
        EXPECT_TRUE(std::wstring(shown.begin(), shown.end()) == flat);
    }
}

// A long paragraph that ends in spaces is broken with its spaces kept at the end of its last
// part: the control shows no blank line the text does not have.
TEST(SRichEditCtrl, BreaksOfALongParagraphAddNoBlankLine)
{
    PlainFixture f;
    ASSERT_TRUE(f.created);
    struct Case
    {
        const char* name;
        std::string paragraph;
    };
    const Case cases[] = {
        {"words, the last with its space", Repeated("word ", 5000)},
        {"words and three spaces", Repeated("word ", 5000) + "   "},
        {"a long word and a space", std::string(25000, 'x') + " "},
        {"words and pages of spaces", Repeated("word ", 5000) + std::string(4000, ' ')},
        {"a long word and pages of spaces", std::string(20000, 'x') + std::string(4000, ' ')},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); i++)
    {
        const Case& c = cases[i];
        const bool loaded = i % 2 == 0;
        SCOPED_TRACE(std::string(c.name) + (loaded ? ", loaded" : ", set as text"));
        const std::string text = c.paragraph + "\r\nnext";
        if (loaded)
            LoadBytes(f.edit, text);
        else
            f.edit.SendMessage(WM_SETTEXT, 0, (LPARAM)text.c_str());
        const std::vector<std::wstring> paragraphs = Paragraphs(f.edit);
        EXPECT_GT(paragraphs.size(), 2u);
        for (size_t p = 0; p < paragraphs.size(); p++)
            EXPECT_NE(std::wstring::npos, paragraphs[p].find_first_not_of(L' '))
                << "a blank line at paragraph " << p << " of " << paragraphs.size();
        size_t count = 0;
        const std::string shown = c.paragraph + "next";
        EXPECT_TRUE(std::wstring(shown.begin(), shown.end()) == Flat(f.edit, &count));
    }
}

// The control reads each piece of a stream on its own, so that a CR CR LF (which it reads as
// a space) or a CR LF cut by the end of a piece became two paragraph ends. Text the library
// holds whole reaches it in pieces that cut no such mark, wherever the mark falls against the
// bounds of the pieces: plain text goes in as UTF-16 by every route, decoded whole, so the
// bounds are those of its units, and a caller's bytes are tried against the bounds of the
// control's reads too.
TEST(SRichEditCtrl, ALineEndAcrossTheControlsReadsIsReadAsElsewhere)
{
    PlainFixture f;
    ASSERT_TRUE(f.created);
    const LONG readSize = SystemReadSize(f.parent.GetHandle());
    ASSERT_GE(readSize, 16);
    struct Route
    {
        const char* name;
        size_t bound;         // the characters of the first piece, when the stream is not cut short
        size_t length;        // of the text, in characters
        std::wstring filler;  // repeated to make the text
        bool cutOnly;         // only marks the bound cuts are tried (the text is slow to lay out)
        std::function<void(const std::wstring&)> load;
    };
    const size_t bytes = (size_t)readSize, units = (size_t)readSize / 2;
    // A caller's EM_STREAMIN of the text as bytes.
    const auto streamBytes = [&](const std::wstring& text) {
        f.edit.SetWindowText("");
        const std::string ansi(text.begin(), text.end());
        StreamSource source = {&ansi, 0};
        EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStreamSource};
        f.edit.SendMessage(EM_STREAMIN, SF_TEXT, (LPARAM)&stream);
    };
    const Route routes[] = {
        {"loaded as bytes, so streamed as UTF-16", units, units + 200, L"x", false,
         [&](const std::wstring& text) { LoadBytes(f.edit, std::string(text.begin(), text.end())); }},
        {"loaded as bytes and broken, so streamed as UTF-16", units, 25000, L"x", true,
         [&](const std::wstring& text) { LoadBytes(f.edit, std::string(text.begin(), text.end())); }},
        {"streamed in by a caller as bytes, at the bound of its units", units, units + 200, L"x", false,
         streamBytes},
        {"streamed in by a caller as bytes, at the bound of the control's reads", bytes, bytes + 200, L"x", false,
         streamBytes},
        {"streamed in by a caller as UTF-16", units, units + 200, L"x", false,
         [&](const std::wstring& text) {
             f.edit.SetWindowText("");
             const std::string wide((const char*)text.data(), text.size() * sizeof(wchar_t));
             StreamSource source = {&wide, 0};
             EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStreamSource};
             f.edit.SendMessage(EM_STREAMIN, SF_TEXT | SF_UNICODE, (LPARAM)&stream);
         }},
        {"pasted", units, units + 200, L"x", false, [&](const std::wstring& text) { PasteText(f.edit, text); }},
    };
    struct Mark
    {
        std::wstring text;
        std::wstring read; // what the control holds for it
    };
    const Mark marks[] = {{L"\r\r\n", L" "}, {L"\r\n", L"\r"}};
    auto flat = [](std::wstring text) {
        text.erase(std::remove_if(text.begin(), text.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }),
                   text.end());
        return text;
    };
    for (const Route& route : routes)
        for (const Mark& mark : marks)
            for (size_t at = route.bound - 2; at <= (route.cutOnly ? route.bound - 1 : route.bound + 1); at++)
            {
                if (route.cutOnly && at + mark.text.size() <= route.bound)
                    continue;
                SCOPED_TRACE(std::string(route.name) + ", a mark of " + std::to_string(mark.text.size()) + " at " +
                             std::to_string(at));
                std::wstring text;
                while (text.size() < route.length)
                    text += route.filler;
                text.replace(at, 0, mark.text);
                route.load(text);
                const std::wstring read = RichEditText(f.edit);
                // The text up to past the mark is read as the mark is read anywhere else.
                std::wstring wanted = text;
                wanted.replace(at, mark.text.size(), mark.read);
                EXPECT_TRUE(read.compare(0, at + 9, wanted, 0, at + 9) == 0) << Codes(read.substr(at, 3));
                EXPECT_TRUE(flat(wanted) == flat(read));
            }
}

// Breaks of a long paragraph fall between the characters a reader sees, never inside one:
// not between an emoji and its skin tone, inside a family joined by ZWJ, between a flag's
// two halves, across a Devanagari virama or before a vowel sign. Each paragraph is one such
// character over and over, one run to the control's layout, after a lead of another length
// so that a count of units alone would break inside one.
TEST(SRichEditCtrl, BreaksOfALongParagraphSplitNoCharacter)
{
    PlainFixture f;
    ASSERT_TRUE(f.created);
    struct Route
    {
        const char* name;
        std::function<void(const std::wstring&)> load;
    };
    const Route routes[] = {
        {"set in UTF-16",
         [&](const std::wstring& text) {
             SETTEXTEX options = {ST_DEFAULT, 1200};
             f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)text.c_str());
         }},
        {"loaded as UTF-8", [&](const std::wstring& text) { LoadBytes(f.edit, Utf8(text)); }},
    };
    const std::wstring family = L"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    struct Character
    {
        const char* name;
        std::wstring units;
        std::wstring lead; // one character of the same run
    };
    const Character characters[] = {
        {"an emoji with a skin tone", L"\U0001F44D\U0001F3FD", family},
        {"a family joined by ZWJ", family, L"\U0001F600"},
        {"a flag", L"\U0001F1E9\U0001F1EA", family},
        {"a Devanagari conjunct across a virama", L"\u0915\u094D\u0937", L"\u0915"},
        {"a Devanagari vowel sign", L"\u0915\u093F", L"\u0915"},
    };
    const size_t length = 5000, copies = 4;
    std::vector<const Character*> order;
    std::wstring text;
    for (size_t copy = 0; copy < copies; copy++)
        for (const Character& character : characters)
        {
            text += text.empty() ? L"" : L"\r\n";
            text += character.lead;
            for (size_t units = character.lead.size(); units < length; units += character.units.size())
                text += character.units;
            order.push_back(&character);
        }
    for (const Route& route : routes)
    {
        SCOPED_TRACE(route.name);
        route.load(text);
        const std::vector<std::wstring> parts = Paragraphs(f.edit);
        EXPECT_GT(parts.size(), order.size());
        // Where each part ends in its paragraph: after the lead, on a whole character.
        size_t paragraph = 0, read = 0;
        for (size_t i = 0; i + 1 < parts.size() && paragraph < order.size(); i++)
        {
            const Character& character = *order[paragraph];
            const size_t whole = character.lead.size() +
                                 (length - character.lead.size() + character.units.size() - 1) /
                                     character.units.size() * character.units.size();
            read += parts[i].size();
            if (read >= whole)
            {
                EXPECT_EQ(whole, read) << "a paragraph " << paragraph << " ran into the next";
                paragraph++;
                read = 0;
                continue;
            }
            EXPECT_GE(read, character.lead.size()) << character.name;
            EXPECT_EQ(0u, (read - character.lead.size()) % character.units.size())
                << character.name << ": a paragraph end " << (read - character.lead.size()) % character.units.size()
                << " units into it";
        }
        size_t shown = 0;
        std::wstring flat = text;
        flat.erase(std::remove_if(flat.begin(), flat.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }),
                   flat.end());
        EXPECT_TRUE(flat == Flat(f.edit, &shown));
    }
}

// Wine's control lays some text out far slower than letters: a run of emoji (surrogate
// pairs) takes several times as long as one of letters of the same length, one of Arabic
// words over twenty times: 24,000 units of either, broken where letters are, took 15 and
// 36 s to set against about 1 s for letters. The breaks count what each kind of text costs
// the control, so that it loads about as fast as letters, and text whose runs are short
// goes in whole as fast.
TEST(SRichEditCtrl, CostlyTextLoadsAboutAsFastAsLetters)
{
    PlainFixture f;
    ASSERT_TRUE(f.created);
    // The time to set the text, in seconds; the text shown whole.
    auto timeOf = [&](const std::wstring& text) {
        f.edit.SetWindowText("");
        SETTEXTEX options = {ST_DEFAULT, 1200};
        const double start = ThreadSeconds();
        f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)text.c_str());
        const double taken = ThreadSeconds() - start;
        size_t paragraphs = 0;
        EXPECT_TRUE(text == Flat(f.edit, &paragraphs));
        return taken;
    };
    // Past the layout budget for letters too, so that both are broken.
    const size_t length = 24000;
    const double letters = timeOf(std::wstring(length, L'x'));
    struct Case
    {
        const char* name;
        std::wstring unit; // repeated to the length
    };
    const Case cases[] = {
        {"emoji, one with a skin tone", L"\U0001F600\U0001F44D\U0001F3FD\U0001F680 "},
        {"Arabic words", L"\u0627\u0644\u0639\u0631\u0628\u064A\u0629 "},
        // Runs the control lays out alone are short here: the text goes in unbroken.
        {"sentences", L"Some words, and more. "},
        {"emoji among words", L"\U0001F3B6\U0001F3B8 ok "},
        {"Arabic words and commas", L"\u0627\u0644\u0639\u0631\u0628\u064A\u0629\u060C "},
        // One run of letters to the control, broken as letters are.
        {"words, curly quotes and dashes", L"word\u2019s \u2014 "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::wstring text;
        while (text.size() + c.unit.size() <= length)
            text += c.unit;
        text.append(length - text.size(), L' ');
        const double costly = timeOf(text);
        EXPECT_LT(costly, 3 * letters) << costly << " s against " << letters << " s for letters";
    }
}

namespace
{
// A way a program sets the whole plain text, and how the control is left after it.
struct SetRoute
{
    const char* name;
    std::function<bool(SRichEditCtrl&)> set; // true when the route reports success
    bool caretAtEnd;                          // as the system leaves EM_SETTEXTEX; else at the start
    bool leavesUnmodified;                    // LoadFile leaves the flag as streaming in sets it
};

std::vector<SetRoute> SetRoutes(const std::string& text, const std::wstring& wide)
{
    return {
        {"LoadFile",
         [&](SRichEditCtrl& edit) {
             SFileMem source;
             source.Write(text.data(), (int)text.size());
             source.Seek(0);
             return edit.LoadFile(&source, false);
         },
         false, false},
        {"WM_SETTEXT", [&](SRichEditCtrl& edit) { return edit.SendMessage(WM_SETTEXT, 0, (LPARAM)text.c_str()) == TRUE; },
         false, true},
        {"EM_SETTEXTEX in the ANSI code page",
         [&](SRichEditCtrl& edit) {
             SETTEXTEX options = {ST_DEFAULT, CP_ACP};
             return edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)text.c_str()) == 1;
         },
         true, true},
        {"EM_SETTEXTEX in UTF-16",
         [&](SRichEditCtrl& edit) {
             SETTEXTEX options = {ST_DEFAULT, 1200};
             return edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)wide.c_str()) == 1;
         },
         true, true},
    };
}

// Lines of a few words to a dozen.
std::string Lines(int count)
{
    std::string text;
    for (int line = 0; line < count; line++)
    {
        text += "line " + std::to_string(line);
        for (int word = line % 12; word > 0; word--)
            text += " word";
        text += "\r\n";
    }
    return text;
}
}

// Setting a long plain text whole costs what LoadFile costs in the same program, by every
// route, and leaves the control as the route always did. Once the program had freed a
// document, Wine's control took ten times as long by WM_SETTEXT and EM_SETTEXTEX (or not,
// depending on the sizes its heap was left with: two lengths are set), and it deleted the old
// text at once, in a time that grows with the square of its paragraphs (20,000 lines: LoadFile
// 0.2 s into a new control and 16 s over the same text, WM_SETTEXT 2.5 s and 41 s).
TEST(SRichEditCtrl, SettingALongTextCostsWhatLoadingItCosts)
{
    PlainFixture f;
    ASSERT_TRUE(f.created);
    struct Start
    {
        const char* name;
        int lines;
        bool overSameText; // the control holds the text already, a letter typed after it
    };
    const Start starts[] = {
        {"into a new control, 3,000 lines", 3000, false},
        {"into a new control, 4,000 lines", 4000, false},
        {"over the same text and a letter, 2,000 lines", 2000, true},
    };
    RECT rect = {0, 0, 300, 200};
    for (const Start& start : starts)
    {
        SCOPED_TRACE(start.name);
        const std::string text = Lines(start.lines);
        const std::wstring wide(text.begin(), text.end());
        std::wstring shown = wide;
        shown.erase(std::remove(shown.begin(), shown.end(), L'\n'), shown.end());
        const std::vector<SetRoute> routes = SetRoutes(text, wide);
        // The least time of three each route takes, the routes taking turns so that a busy
        // machine slows them alike; each run in a new control (the program frees the one
        // before), checked after.
        std::vector<double> least(routes.size(), 1e9);
        for (int run = 0; run < 3; run++)
            for (size_t i = 0; i < routes.size(); i++)
            {
                const SetRoute& route = routes[i];
                SCOPED_TRACE(route.name);
                SRichEditCtrl edit;
                EXPECT_TRUE(edit.Create("", WS_VISIBLE, 0, &rect, f.parent.GetHandle()));
                if (start.overSameText)
                {
                    LoadBytes(edit, text);
                    CHARRANGE end = {(LONG)shown.size(), (LONG)shown.size()};
                    edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&end);
                    edit.SendMessage(EM_REPLACESEL, TRUE, (LPARAM) "x");
                    edit.SendMessage(EM_SETMODIFY, FALSE, 0);
                    EXPECT_NE(0, edit.SendMessage(EM_CANUNDO, 0, 0));
                }
                const double before = ThreadSeconds();
                EXPECT_TRUE(route.set(edit));
                least[i] = std::min(least[i], ThreadSeconds() - before);
                EXPECT_TRUE(shown == RichEditText(edit));
                CHARRANGE selection = {-1, -1};
                edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&selection);
                const LONG caret = route.caretAtEnd ? (LONG)shown.size() : 0;
                EXPECT_EQ(caret, selection.cpMin);
                EXPECT_EQ(caret, selection.cpMax);
                if (route.leavesUnmodified)
                {
                    EXPECT_EQ(0, edit.SendMessage(EM_GETMODIFY, 0, 0));
                }
                EXPECT_EQ(0, edit.SendMessage(EM_CANUNDO, 0, 0));
            }
        for (size_t i = 1; i < routes.size(); i++)
        {
            EXPECT_LT(least[i], 2 * least[0]) << routes[i].name << ": " << least[i] << " s against " << least[0]
                                              << " s by LoadFile";
        }
    }
}

namespace
{
// A parent that writes down, in order, the changes and selections its rich edit reports.
class HearingParent : public SRecordingParent
{
public:
    std::string heard;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
            heard += "change ";
        if (msg == WM_NOTIFY && lParam && ((const NMHDR*)lParam)->code == EN_SELCHANGE)
        {
            const CHARRANGE range = ((const SELCHANGE*)lParam)->chrg;
            heard += "selection " + std::to_string(range.cpMin) + "-" + std::to_string(range.cpMax) + " ";
        }
        return SRecordingParent::OnMessage(msg, wParam, lParam);
    }
};
}

// Over a long text, which the library deletes in pieces unseen before the control sets the
// new one, the parent hears what it hears over a short one that the control replaces at once:
// one change, and the selection where the control moved it from the one it reported last;
// and the control is left as modified as over the short one.
TEST(SRichEditCtrl, SettingOverALongTextReportsAsOverAShortOne)
{
    HearingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    const std::string shortText = "old words, and a few more of them";
    const std::string longText = Lines(1500);
    const std::string text = "new words\r\nsecond line";
    const LONG length = 21; // the new text as the control holds it, one mark for its line end
    struct Route
    {
        const char* name;
        UINT msg;
        LONG caret; // where the route leaves the caret
    };
    const Route routes[] = {{"WM_SETTEXT", WM_SETTEXT, 0}, {"EM_SETTEXTEX", EM_SETTEXTEX, length}};
    struct Selection
    {
        const char* name;
        LONG start, end; // -1: the end of the old text
    };
    const Selection selections[] = {
        {"the caret at the start", 0, 0},
        {"the caret at 3", 3, 3},
        {"the caret where the new text ends", length, length},
        {"the caret at the end", -1, -1},
        {"a selection to the end", 2, -1},
    };
    auto heard = [&](const std::string& old, const Route& route, const Selection& selection) {
        SRichEditCtrl edit;
        RECT rect = {0, 0, 300, 200};
        EXPECT_TRUE(edit.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
        LoadBytes(edit, old);
        const LONG end = (LONG)RichEditShownText(edit).size();
        CHARRANGE range = {selection.start < 0 ? end : selection.start, selection.end < 0 ? end : selection.end};
        edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&range);
        edit.SendMessage(EM_SETMODIFY, TRUE, 0);
        edit.SendMessage(EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
        parent.heard.clear();
        SETTEXTEX options = {ST_DEFAULT, CP_ACP};
        edit.SendMessage(route.msg, route.msg == WM_SETTEXT ? 0 : (WPARAM)&options, (LPARAM)text.c_str());
        CHARRANGE after = {-1, -1};
        edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&after);
        EXPECT_EQ(route.caret, after.cpMin);
        EXPECT_EQ(route.caret, after.cpMax);
        return parent.heard + (edit.SendMessage(EM_GETMODIFY, 0, 0) ? "modified" : "unmodified");
    };
    for (const Route& route : routes)
        for (const Selection& selection : selections)
        {
            SCOPED_TRACE(std::string(route.name) + ", " + selection.name);
            const std::string overShort = heard(shortText, route, selection);
            EXPECT_EQ(overShort, heard(longText, route, selection));
            EXPECT_NE(std::string::npos, overShort.find("change"));
        }
}
