// Documents in the layouts other writers use, loaded into a real rich edit control: the
// control shows what each writer meant, every word in its own face and script.
#include <gtest/gtest.h>
#include <richedit.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "InactiveParent.h"
#include "RichEditTestSupport.h"
#include "RtfTestSupport.h"
#include "SFileMem.h"
#include "SRichEditCtrl.h"
#include "SRtfReader.h"
#include "SRtfPictures.h"

using namespace rtftest;

namespace
{
struct Control
{
    Control()
    {
        created = CreateInactiveParent(parent, 620, 400);
        RECT rect = {0, 0, 600, 380};
        created = created && edit.Create("", WS_VISIBLE | WS_VSCROLL, 0, &rect, parent.GetHandle());
    }
    bool Load(const std::string& rtf)
    {
        SFileMem stream;
        if (!stream.Allocate(0) || stream.Write(rtf.data(), (int)rtf.size()) != (int)rtf.size())
            return false;
        stream.Rewind();
        return edit.LoadFile(&stream, true);
    }
    std::u16string Text()
    {
        const std::wstring text = RichEditText(edit);
        return std::u16string(text.begin(), text.end());
    }
    // The text without the paragraph marks that end it.
    std::u16string TextWithoutEnd()
    {
        std::u16string text = Text();
        while (!text.empty() && text.back() == u'\r')
            text.pop_back();
        return text;
    }
    // The character format over the first occurrence of a phrase; false when absent.
    bool FormatOf(const std::u16string& phrase, CHARFORMAT2W* format)
    {
        const std::u16string text = Text();
        const size_t at = text.find(phrase);
        if (at == std::u16string::npos)
            return false;
        const CHARRANGE range = {(LONG)at, (LONG)(at + phrase.size())};
        *format = RichEditFormatOver(edit, range,
                                     CFM_FACE | CFM_SUPERSCRIPT | CFM_SUBSCRIPT | CFM_OFFSET | CFM_BOLD | CFM_COLOR);
        return true;
    }
    // The top of the line a phrase starts on; -1 when absent.
    int TopOf(const std::u16string& phrase)
    {
        const size_t at = Text().find(phrase);
        if (at == std::u16string::npos)
            return -1;
        POINTL point = {0, 0};
        edit.SendMessage(EM_POSFROMCHAR, (WPARAM)&point, (LPARAM)at);
        return (int)point.y;
    }

    SRecordingParent parent;
    SRichEditCtrl edit;
    bool created = false;
};

size_t Count(const std::u16string& text, char16_t low, char16_t high)
{
    size_t count = 0;
    for (char16_t c : text)
        count += c >= low && c <= high;
    return count;
}

std::string Face(const CHARFORMAT2W& format)
{
    std::string face;
    for (const WCHAR* at = format.szFaceName; *at; at++)
        face += (char)*at;
    return face;
}

// RTF is read in the code pages it names (1252 here), never in the system's: the UTF-8 bytes
// of ソ (E3 82 BD), — (E2 80 94), 表 (E8 A1 A8) and あ (E3 81 82), among them lead bytes of code
// pages 932 and 936, stand right before '\\', '{' and '}' in 8-bit runs, a font name, \bin data
// and a picture, and read as code page 1252 reads them whatever the system's code page.
void ExpectRtfBytesReadAsIn1252()
{
    const std::string so = "\xE3\x82\xBD", dash = "\xE2\x80\x94", hyou = "\xE8\xA1\xA8", a = "\xE3\x81\x82";
    // The same bytes as code page 1252 reads them: ã ‚ ½, â € ”, è ¡ ¨.
    const std::u16string so1252 = u"\u00E3\u201A\u00BD", dash1252 = u"\u00E2\u20AC\u201D",
                         hyou1252 = u"\u00E8\u00A1\u00A8";
    const std::vector<uint8_t> png = Png(), jpeg = Jpeg();
    struct Case
    {
        const char* name;
        std::string rtf;
        std::u16string text; // paragraphs separated by '\r', a picture as U+FFFC
        std::string font;    // the first font's name, "" for no font table
        std::vector<uint8_t> picture;
    };
    const Case cases[] = {
        {"8-bit runs without escapes", Document("a" + so + "\\par b" + dash + "{\\b " + hyou + "}"),
         u"a" + so1252 + u"\rb" + dash1252 + hyou1252, "", {}},
        {"a font name in UTF-8", Document("{\\fonttbl{\\f0\\fcharset0 Caf\xC3\xA9" + a + ";}}\\f0 x" + so),
         u"x" + so1252, "Caf\xC3\xA9" + a, {}},
        {"a picture in \\bin",
         Document("x" + so + "{\\pict\\pngblip\\picw1\\pich1\\bin" + std::to_string(png.size()) + " " +
                  std::string(png.begin(), png.end()) + "}" + dash),
         u"x" + so1252 + u"\uFFFC" + dash1252, "", png},
        {"a picture in hex", Document(dash + "{\\pict\\jpegblip\\picw2\\pich2 " + Hex(jpeg) + "}" + hyou),
         dash1252 + u"\uFFFC" + hyou1252, "", jpeg},
        {"an object's data in \\bin", Document("a{\\*\\objdata\\bin3 " + a + "}" + so), u"a" + so1252, "", {}},
    };
    Control control;
    ASSERT_TRUE(control.created);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SRtfDocument document;
        ASSERT_TRUE(SRtfReader::Read((const uint8_t*)c.rtf.data(), c.rtf.size(), &document));
        EXPECT_EQ(Utf8(c.text), Utf8(document.PlainText()));
        EXPECT_EQ(c.font, document.fonts.empty() ? std::string() : document.fonts[0].name);
        EXPECT_EQ(c.picture, document.pictures.empty() ? std::vector<uint8_t>() : document.pictures[0].data);
        // The control holds a picture as an object, with a blank in its text.
        std::u16string shown = c.text;
        std::replace(shown.begin(), shown.end(), u'\uFFFC', u' ');
        ASSERT_TRUE(control.Load(c.rtf));
        EXPECT_EQ(Utf8(shown), Utf8(control.TextWithoutEnd()));
        EXPECT_EQ(c.picture.empty() ? 0 : 1, RichEditObjectCount(control.edit));
    }
}
}

// Word 97-2003 writes body runs with no font after \pard\plain and its bullets in Symbol;
// text after a symbol run, or after a raised or lowered one, is ordinary text again.
TEST(SRtfControl, EveryRunShowsInItsOwnFaceAndScript)
{
    Control control;
    ASSERT_TRUE(control.created);
    const std::string header = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New "
                               "Roman;}{\\f3\\froman\\fcharset2\\fprq2 Symbol;}{\\f10\\fnil\\fcharset2\\fprq2 Wingdings;}}";
    // symbols: a character the writer put in a symbol face; in a Wingdings run the system shows
    // it as the face's own character, in U+F000-U+F0FF.
    struct Case { const char* name; std::string rtf; std::u16string plain; std::u16string symbols; };
    const Case cases[] = {
        {"Word's bullets",
         header + "\\pard\\plain \\s0\\ql\\fs24 {Opening words\\par}{\\listtext\\pard\\plain\\f3\\fs24 \\'b7\\tab}"
                  "\\pard\\plain \\s0\\fi-360\\li720\\ls1\\fs24 {first item\\par}{\\listtext\\pard\\plain\\f3\\fs24 "
                  "\\'b7\\tab}\\pard\\plain \\s0\\fi-360\\li720\\ls1\\fs24 {second item\\par}\\pard\\plain \\fs24 {Closing "
                  "words\\par}}",
         u"Closing words", u"\u00b7"},
        {"a Wingdings face", header + "\\pard\\plain {\\f10 J} smiling words\\par}", u"smiling words", u"\uF04A"},
        {"a default font that is not the first",
         "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fcharset2 Symbol;}{\\f1\\fcharset0 Arial;}}\\pard\\plain Default face "
         "words{\\f0 a}after\\par}",
         u"Default face words", u"\uF061"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(control.Load(c.rtf));
        const std::u16string text = control.Text();
        EXPECT_EQ(Count(c.symbols, 0xF000, 0xF0FF), Count(text, 0xF000, 0xF0FF)) << Utf8(text);
        CHARFORMAT2W format;
        ASSERT_TRUE(control.FormatOf(c.plain, &format)) << Utf8(text);
        EXPECT_NE("Symbol", Face(format));
        EXPECT_NE("Wingdings", Face(format));
        ASSERT_TRUE(control.FormatOf(c.symbols, &format));
        EXPECT_TRUE(Face(format) == "Symbol" || Face(format) == "Wingdings") << Face(format);
    }
    ASSERT_TRUE(control.Load("{\\rtf1\\ansi x{\\super 2} over H{\\sub 2}O under{\\up6 3} raised{\\b bold}plain}"));
    struct Look { std::u16string phrase; DWORD effects; };
    const Look looks[] = {
        {u"2", CFE_SUPERSCRIPT}, {u" over H", 0}, {u"O under", 0}, {u"3", CFE_SUPERSCRIPT}, {u" raised", 0},
        {u"plain", 0},
    };
    for (const Look& look : looks)
    {
        CHARFORMAT2W format;
        ASSERT_TRUE(control.FormatOf(look.phrase, &format)) << Utf8(look.phrase);
        EXPECT_EQ(look.effects, format.dwEffects & (CFE_SUPERSCRIPT | CFE_SUBSCRIPT)) << Utf8(look.phrase);
        if (!look.effects)
        {
            EXPECT_EQ(0, format.yOffset) << Utf8(look.phrase);
        }
    }
    CHARFORMAT2W format;
    ASSERT_TRUE(control.FormatOf(u"plain", &format));
    EXPECT_FALSE(format.dwEffects & CFE_BOLD);
}

// Text in the layouts of the system's own writer on Japanese and Russian Windows and of
// Word's East-Asian runs reads in the code pages its fonts name.
TEST(SRtfControl, TextReadsInTheCodePageItsFontsName)
{
    Control control;
    ASSERT_TRUE(control.created);
    struct Case { const char* name; std::string rtf; std::u16string text; };
    const Case cases[] = {
        {"the system's writer on Japanese Windows",
         "{\\rtf1\\ansi\\ansicpg932\\deff0\\nouicompat\\deflang1033\\deflangfe1041{\\fonttbl{\\f0\\fnil\\fcharset128 "
         "\\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}{\\f1\\fnil\\fcharset0 Calibri;}}{\\*\\generator Riched20 "
         "10.0.19041}\\viewkind4\\uc1 \\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang1041 \\'95\\\\\\'8e\\'a6\\'83\\\\\\'83"
         "\\'74\\'83\\'67\\par\\f1\\lang1033 caf\\'e9 na\\'efve\\par}",
         u"\u8868\u793a\u30bd\u30d5\u30c8\rcaf\u00e9 na\u00efve"},
        {"the system's writer on Russian Windows",
         "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 Calibri;}"
         "{\\f1\\fnil\\fcharset0 Calibri;}}\\viewkind4\\uc1 \\pard\\f0\\fs22\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2 \\f1 "
         "caf\\'e9\\par}",
         u"\u041f\u0440\u0438\u0432\u0435\u0442 caf\u00e9"},
        {"Word's East-Asian runs",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f1\\fnil\\fcharset128 "
         "MS Mincho;}}\\pard\\plain\\loch\\f0 \\hich\\af0 \\dbch\\af1 \\'82\\'a0\\'82\\'a2\\loch\\f0 Caf\\hich\\f0 \\'e9}",
         u"\u3042\u3044Caf\u00e9"},
        {"UTF-8 RTF", "{\\urtf1\\ansi\\ansicpg1251 caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac}", u"caf\u00e9 \u65e5\u672c"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(control.Load(c.rtf));
        const std::u16string text = control.TextWithoutEnd();
        EXPECT_EQ(Utf8(c.text), Utf8(text));
    }
    // UTF-8 RTF set as the control's text, and given as UTF-16, reads as UTF-8 too.
    control.edit.SendMessage(WM_SETTEXT, 0, (LPARAM) "{\\urtf1 caf\xc3\xa9 \xe6\x97\xa5}");
    EXPECT_EQ("caf\xc3\xa9 \xe6\x97\xa5", Utf8(control.Text()));
    SETTEXTEX options = {ST_DEFAULT, 1200};
    control.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)L"{\\urtf1 \x65e5\x672c caf\xe9}");
    EXPECT_EQ("\xe6\x97\xa5\xe6\x9c\xac caf\xc3\xa9", Utf8(control.Text()));
}

TEST(SRtfControl, BytesOfUtf8ReadAsTheirDocumentsCodePage)
{
    ExpectRtfBytesReadAsIn1252();
}

TEST(SRtfControlCodePage932, BytesOfUtf8ReadAsTheirDocumentsCodePage)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ExpectRtfBytesReadAsIn1252();
}

TEST(SRtfControlCodePage936, BytesOfUtf8ReadAsTheirDocumentsCodePage)
{
    if (GetACP() != 936)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 936";
    ExpectRtfBytesReadAsIn1252();
}

// A list item in a table cell keeps its row whole: three cells on one line.
TEST(SRtfControl, ListItemsInCellsKeepTheirRow)
{
    Control control;
    ASSERT_TRUE(control.created);
    const std::string row = "\\trowd\\trgaph108\\cellx2000\\cellx4000\\cellx6000";
    const std::string layouts[] = {
        // Word's: the number before the cell's paragraph marks.
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f3\\fcharset2 Symbol;}}" + row +
            "{\\listtext\\pard\\plain\\f3 \\'b7\\tab}\\pard\\plain\\intbl\\fi-360\\li360 alpha\\cell{\\listtext\\pard"
            "\\plain\\f3 \\'b7\\tab}\\pard\\plain\\intbl\\fi-360\\li360 bravo\\cell\\pard\\plain\\intbl charlie\\cell"
            "\\row\\pard after\\par}",
        // LibreOffice's: after them.
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + row +
            "\\pard\\plain\\intbl{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\ls1 alpha\\cell\\pard\\plain\\intbl"
            "{\\listtext\\pard\\plain 2.\\tab}\\ls2 bravo\\cell\\pard\\plain\\intbl charlie\\cell\\row\\pard after\\par}",
    };
    for (const std::string& rtf : layouts)
    {
        ASSERT_TRUE(control.Load(rtf));
        const int top = control.TopOf(u"alpha");
        ASSERT_GE(top, 0) << Utf8(control.Text());
        EXPECT_EQ(top, control.TopOf(u"bravo"));
        EXPECT_EQ(top, control.TopOf(u"charlie"));
        EXPECT_GT(control.TopOf(u"after"), top);
    }
}

// Breaking a long paragraph for the layout keeps every character whole: no line starts
// with the second half of a surrogate pair or with a combining mark.
TEST(SRtfControl, LongParagraphsBreakBetweenWholeCharacters)
{
    Control control;
    ASSERT_TRUE(control.created);
    // A run of letters with their marks, then a run of emoji: the control lays out each alone.
    const int count = 20000;
    ASSERT_TRUE(control.Load("{\\rtf1\\ansi " + Times("e\\u769?", count) + Times("\\u-10179?\\u-8704?", count) + "}"));
    const std::u16string text = control.Text();
    std::u16string joined, whole;
    for (char16_t unit : text)
        if (unit != u'\r' && unit != u'\n')
            joined += unit;
    for (int i = 0; i < count; i++)
        whole += u"e\u0301";
    for (int i = 0; i < count; i++)
        whole += u"\U0001F600";
    EXPECT_GT(text.size(), joined.size() + 1) << "the paragraph was not broken";
    EXPECT_TRUE(whole == joined);
    for (size_t i = 0; i + 1 < text.size(); i++)
        if (text[i] == u'\r')
        {
            ASSERT_TRUE(text[i + 1] == u'e' || text[i + 1] == 0xD83D) << "a line starts at " << i + 1;
        }
}

// Binary data is data in every group, kept or dropped.
TEST(SRtfControl, BinaryDataIsNeverReadAsRtf)
{
    Control control;
    ASSERT_TRUE(control.created);
    ASSERT_TRUE(control.Load("{\\rtf1\\ansi Alpha{\\*\\objdata\\bin1 {}Bravo\\par Charlie}"));
    EXPECT_EQ("AlphaBravo\rCharlie", Utf8(control.Text()).substr(0, 18));
    ASSERT_TRUE(control.Load("{\\rtf1\\ansi Alpha{\\*\\objdata\\bin7 }junk}}"));
    EXPECT_EQ(std::u16string::npos, control.Text().find(u"junk"));
}

// A source highlighter writes every run of text as {\*\cs2 ...}: "\*" drops a group only
// when the reader does not know its word, so these runs show in their formats, while a
// character style's entry in the style sheet and unknown starred groups stay hidden.
TEST(SRtfControl, StarredGroupsOfKnownWordsShowTheirText)
{
    Control control;
    ASSERT_TRUE(control.created);
    const std::string header = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}{\\colortbl;\\red0\\green0"
                               "\\blue255;\\red0\\green0\\blue0;}{\\stylesheet{\\*\\cs1\\additive\\cf1 Keyword Style;}"
                               "{\\*\\cs2\\additive\\cf2 Body Style;}}\\pard\\plain\\f0\\fs20 ";
    struct Case { const char* name; std::string rtf; std::u16string text; std::u16string bold; };
    const Case cases[] = {
        {"a highlighter's runs",
         header + "{\\*\\cs1\\cf1{int}}{\\*\\cs2\\cf2{ main() \\{ }}{\\*\\cs1\\cf1\\b{return}}{\\*\\cs2\\cf2{ 0; \\}}}"
                  "\\par}",
         u"int main() { return 0; }", u"return"},
        {"starred known words around text, unknown ones dropped",
         header + "{\\*\\cs2 alpha }{\\*\\unknownword hidden }{\\*\\b bravo}{\\field{\\*\\fldinst HYPERLINK \"x\"}"
                  "{\\*\\fldrslt  charlie}}\\par}",
         u"alpha bravo charlie", u"bravo"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(control.Load(c.rtf));
        const std::u16string text = control.TextWithoutEnd();
        EXPECT_EQ(Utf8(c.text), Utf8(text));
        CHARFORMAT2W format;
        if (!control.FormatOf(c.bold, &format))
        {
            ADD_FAILURE() << Utf8(text);
            continue;
        }
        EXPECT_TRUE(format.dwEffects & CFE_BOLD);
        EXPECT_EQ("Courier New", Face(format));
    }
    // The highlighter's colours are the runs' own.
    ASSERT_TRUE(control.Load(cases[0].rtf));
    CHARFORMAT2W format;
    ASSERT_TRUE(control.FormatOf(u"int", &format));
    EXPECT_EQ(RGB(0, 0, 255), format.crTextColor);
    EXPECT_FALSE(format.dwEffects & CFE_BOLD);
}

// An RTF file is one group: what follows the brace that closes it (padding, a second
// document, the rest of a message with one brace too many) is not shown, by any route the
// document comes in by.
TEST(SRtfControl, NothingPastTheDocumentsGroupIsShown)
{
    Control control;
    ASSERT_TRUE(control.created);
    struct Case { const char* name; std::string rtf; const char* shown; };
    const Case cases[] = {
        {"starred groups and text after it", "{\\rtf1\\ansi Kept}{\\*\\htmltag58 </body>}{\\*\\unknown Hidden} Tail",
         "Kept"},
        {"a line end after it", "{\\rtf1\\ansi Kept}\r\n", "Kept"},
        {"zero bytes after it", std::string("{\\rtf1\\ansi Kept}\0\0\0\0Tail", 25), "Kept"},
        {"other bytes after it", "{\\rtf1\\ansi Kept}\x1a\xff\xfe Tail {\\b More}", "Kept"},
        {"a message with one brace too many",
         "{\\rtf1\\ansi\\fromhtml1 {\\*\\htmltag19 <html>}{\\*\\htmltag34 <body>}Kept}{\\*\\htmltag58 </body>}"
         "{\\*\\htmltag27 </html>}}",
         "Kept"},
        {"a second document after it", "{\\rtf1\\ansi One}{\\rtf1\\ansi Two}", "One"},
        {"a document's own groups", "{\\rtf1\\ansi {\\b Ke}{\\*\\unknown x}{pt}}", "Kept"},
        {"a document cut before its end", "{\\rtf1\\ansi {\\b Ke}pt", "Kept"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(control.Load(c.rtf));
        EXPECT_EQ(c.shown, Utf8(control.TextWithoutEnd())) << "LoadFile";

        StreamSource pending = {&c.rtf, 0};
        EDITSTREAM stream = {(DWORD_PTR)&pending, 0, ReadStreamSource};
        control.edit.SetWindowText("");
        control.edit.SendMessage(EM_STREAMIN, SF_RTF, (LPARAM)&stream);
        EXPECT_EQ(c.shown, Utf8(control.TextWithoutEnd())) << "EM_STREAMIN";

        // The text routes take the document up to its first zero byte.
        if (c.rtf.find('\0') != std::string::npos)
            continue;
        control.edit.SendMessage(WM_SETTEXT, 0, (LPARAM)c.rtf.c_str());
        EXPECT_EQ(c.shown, Utf8(control.TextWithoutEnd())) << "WM_SETTEXT";
        SETTEXTEX ansi = {ST_DEFAULT, CP_ACP};
        control.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&ansi, (LPARAM)c.rtf.c_str());
        EXPECT_EQ(c.shown, Utf8(control.TextWithoutEnd())) << "EM_SETTEXTEX, ANSI";
        std::wstring wide;
        for (unsigned char byte : c.rtf)
            wide += (wchar_t)byte;
        SETTEXTEX utf16 = {ST_DEFAULT, 1200};
        control.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&utf16, (LPARAM)wide.c_str());
        EXPECT_EQ(c.shown, Utf8(control.TextWithoutEnd())) << "EM_SETTEXTEX, UTF-16";
    }
}

// RTF set as UTF-16 text reads each character past ASCII as itself, whatever \ucN the
// document sets, in its text and in its fonts' names.
TEST(SRtfControl, UnicodeRtfReadsTheSameUnderEveryUc)
{
    Control control;
    ASSERT_TRUE(control.created);
    // The system's reader takes a face name's bytes in the system's code page: a name outside
    // it shows as it does from the bytes Word writes for it.
    ASSERT_TRUE(control.Load("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}\\f0 x}"));
    CHARFORMAT2W format;
    ASSERT_TRUE(control.FormatOf(u"x", &format));
    const std::u16string wordsFace = (const char16_t*)format.szFaceName;
    struct Case { const char* name; std::wstring rtf; std::u16string text; std::u16string face; };
    const Case cases[] = {
        {"\\uc0", L"{\\rtf1\\ansi\\uc0{\\fonttbl{\\f0\\fcharset0 Caf\xe9 Sans;}}\\f0 \x041f\x0440\x0438 caf\xe9}",
         u"\u041f\u0440\u0438 caf\u00e9", u"Caf\u00e9 Sans"},
        {"\\uc2", L"{\\rtf1\\ansi\\uc2{\\fonttbl{\\f0\\fcharset0 Caf\xe9 Sans;}{\\f1\\fcharset128 \xff2d\xff33 \x660e\x671d;}}"
                  L"\\f1 \x65e5x\x672cy \x8a9ez}",
         u"\u65e5x\u672cy \u8a9ez", wordsFace},
        {"\\uc2, a pair and the writer's own escapes", L"{\\rtf1\\ansi\\uc2 a\xd83d\xde00 b\\u8364\\'80\\'80 c}",
         u"a\U0001F600 b\u20ac c", u""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SETTEXTEX options = {ST_DEFAULT, 1200};
        control.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)c.rtf.c_str());
        const std::u16string text = control.TextWithoutEnd();
        EXPECT_EQ(Utf8(c.text), Utf8(text));
        if (c.face.empty())
            continue;
        EXPECT_TRUE(control.FormatOf(c.text, &format));
        EXPECT_EQ(Utf8(c.face), Utf8(std::u16string((const char16_t*)format.szFaceName)));
    }
}

// Data that ends inside a list item's number keeps the number and the text after it.
TEST(SRtfControl, ADocumentCutInsideAListNumberKeepsItsText)
{
    Control control;
    ASSERT_TRUE(control.created);
    struct Case { const char* name; std::string rtf; std::u16string kept; };
    const Case cases[] = {
        {"\\listtext", "{\\rtf1\\ansi first\\par{\\listtext\\pard\\plain 1.\\tab item words", u"\r1.\titem words"},
        {"\\pntext", "{\\rtf1\\ansi first\\par{\\pntext\\pard 2.\\tab}{\\pntext 3.\\tab more", u"\r2.\t3.\tmore"},
        {"in a table cell", "{\\rtf1\\ansi first\\par\\trowd\\cellx2000\\intbl{\\listtext 4.\\tab cell words",
         u"4.\tcell words"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(control.Load(c.rtf));
        const std::u16string text = control.Text();
        EXPECT_EQ(0u, text.find(u"first")) << Utf8(text);
        EXPECT_NE(std::u16string::npos, text.find(c.kept)) << Utf8(text);
    }
}

// Groups nested past the deepest state the reader keeps end what they set and no more: an
// outer group's bold outlives its inner groups, and a field's instruction stays hidden.
TEST(SRtfControl, DeepGroupsKeepTheirOwnFormats)
{
    Control control;
    ASSERT_TRUE(control.created);
    for (int depth : {60, 70, 300})
    {
        SCOPED_TRACE(depth);
        ASSERT_TRUE(control.Load("{\\rtf1\\ansi " + Times("{", depth) + "\\b bold {\\i inner} still bold "
                                 "{\\field{\\*\\fldinst {\\b0 HYPERLINK} \"http://example\"}{\\fldrslt link}} end" +
                                 Times("}", depth) + " after}"));
        const std::u16string text = control.Text();
        EXPECT_EQ(std::u16string::npos, text.find(u"HYPERLINK")) << Utf8(text);
        EXPECT_EQ(std::u16string::npos, text.find(u"example")) << Utf8(text);
        struct Look { std::u16string phrase; bool bold; };
        const Look looks[] = {{u"bold ", true}, {u"still bold", true}, {u"link", true}, {u" end", true},
                              {u"after", false}};
        for (const Look& look : looks)
        {
            CHARFORMAT2W format;
            if (!control.FormatOf(look.phrase, &format))
            {
                ADD_FAILURE() << Utf8(look.phrase) << " is not in " << Utf8(text);
                continue;
            }
            EXPECT_EQ(look.bold, (format.dwEffects & CFE_BOLD) != 0) << Utf8(look.phrase);
        }
    }
}

namespace
{
// Calls of each step of the rewrite still to fail as a failed allocation does.
int g_failing[3];

void FailingStep(SRtfPictureLimits::Step step)
{
    if (g_failing[step] == 0)
        return;
    g_failing[step]--;
    throw std::bad_alloc();
}

// Steps of the rewrite fail as g_failing says for the life of a test.
struct FailingStepsScope
{
    FailingStepsScope() : saved(SRtfPictures::RewriteLimits())
    {
        SRtfPictureLimits limits = saved;
        limits.beforeStep = FailingStep;
        SRtfPictures::SetRewriteLimits(limits);
    }
    ~FailingStepsScope() { SRtfPictures::SetRewriteLimits(saved); }
    SRtfPictureLimits saved;
};
}

// Where memory allows only the bare text, it shows in a face of the body's text, never in
// the symbol face the document names as its default.
TEST(SRtfControl, BareTextShowsInATextFace)
{
    Control control;
    ASSERT_TRUE(control.created);
    FailingStepsScope failing;
    struct Case { const char* name; std::string rtf; std::string face; };
    const Case cases[] = {
        {"a symbol default font",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset2 Symbol;}{\\f1\\fcharset0 Georgia;}}\\f1 body {\\b words}"
         "{\\f0 a}\\par}",
         "Georgia"},
        {"Word's body in the default font",
         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}{\\f3\\fcharset2 Symbol;}}"
         "{\\listtext\\f3 \\'b7\\tab}body {\\b words}\\par}",
         "Times New Roman"},
        {"only symbol faces", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset2 Wingdings;}}body {\\b words}\\par}", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The pictures' step of the whole document and the writing of it without pictures fail.
        g_failing[SRtfPictureLimits::STEP_READ] = 0;
        g_failing[SRtfPictureLimits::STEP_PICTURES] = 1;
        g_failing[SRtfPictureLimits::STEP_WRITE] = 1;
        ASSERT_TRUE(control.Load(c.rtf));
        CHARFORMAT2W format;
        if (!control.FormatOf(u"body words", &format))
        {
            ADD_FAILURE() << Utf8(control.Text());
            continue;
        }
        EXPECT_FALSE(format.dwEffects & CFE_BOLD) << "not the bare text";
        if (!c.face.empty())
        {
            EXPECT_EQ(c.face, Face(format));
        }
        EXPECT_NE("Symbol", Face(format));
        EXPECT_NE("Wingdings", Face(format));
    }
}

// Documents of ordinary paragraphs load whole in every script, as RTF and as plain text, each
// in a few times what the same document of Latin letters takes: none of them is cut into
// more paragraphs than it has.
TEST(SRtfControl, OrdinaryDocumentsLoadWholeInEveryScript)
{
    Control control;
    ASSERT_TRUE(control.created);
    struct Case { Script script; int paragraphs; size_t units; bool rtf; };
    const Script scripts[] = {Script::LATIN, Script::ARABIC, Script::HEBREW, Script::CYRILLIC,
                              Script::CJK, Script::DEVANAGARI, Script::THAI, Script::LATIN_WITH_EMOJI};
    std::vector<Case> cases;
    for (bool rtf : {true, false})
        for (Script script : scripts)
            cases.push_back({script, 60, 720, rtf});
    // The longest ordinary paragraphs, in the scripts the control takes longest over: the
    // control lays out each paragraph alone, so a hundred of them cost in the same proportion
    // as more would.
    for (Script script : {Script::LATIN, Script::ARABIC, Script::HEBREW})
        cases.push_back({script, 100, 900, false});
    double latin = 0;
    for (const Case& c : cases)
    {
        const std::string name = std::string(ScriptName(c.script)) + ", " + std::to_string(c.paragraphs) + " x " +
                                  std::to_string(c.units) + (c.rtf ? ", RTF" : ", plain text");
        SCOPED_TRACE(name);
        std::vector<std::u16string> paragraphs;
        std::wstring plain;
        for (int i = 0; i < c.paragraphs; i++)
        {
            paragraphs.push_back(ScriptParagraph(c.script, c.units, (unsigned)i));
            plain += (i ? L"\r\n" : L"") + std::wstring(paragraphs.back().begin(), paragraphs.back().end());
        }
        const std::string rtf = ScriptRtf(c.script, paragraphs);
        control.edit.SetWindowText("");
        // The best of two loads of the smaller shape: the first may also pay for the script's
        // fonts, which the larger shape then finds ready.
        double best = 1e9;
        for (int run = 0; run < (c.units < 900 ? 2 : 1); run++)
        {
            control.edit.SetWindowText("");
            const double start = ThreadSeconds();
            if (c.rtf)
                ASSERT_TRUE(control.Load(rtf));
            else
            {
                SETTEXTEX options = {ST_DEFAULT, 1200};
                control.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)plain.c_str());
            }
            best = std::min(best, ThreadSeconds() - start);
        }
        const std::u16string text = control.TextWithoutEnd();
        EXPECT_EQ((size_t)c.paragraphs - 1, Count(text, u'\r', u'\r')) << "paragraph marks";
        std::u16string joined;
        for (const std::u16string& paragraph : paragraphs)
            joined += (joined.empty() ? u"" : u"\r") + paragraph;
        EXPECT_TRUE(joined == text);
        // Arabic, the dearest script, costs four to five times what Latin does on a quiet
        // machine, and up to 6.5 times beside a busy build; a layout whose cost grew with the
        // paragraph's length squared would cost tens of times more.
        if (c.script == Script::LATIN)
            latin = best;
        else
            EXPECT_LT(best, 9 * latin + 0.05) << best << " s against " << latin << " s for Latin";
        printf("%s: %.2f s\n", name.c_str(), best);
    }
}

