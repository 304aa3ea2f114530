// Documents in the layouts other writers use, loaded into a real rich edit control: the
// control shows what each writer meant, every word in its own face and script.
#include <gtest/gtest.h>
#include <richedit.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "InactiveParent.h"
#include "RichEditTestSupport.h"
#include "RtfTestSupport.h"
#include "SFileMem.h"
#include "SRichEditCtrl.h"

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
    // The character format over the first occurrence of a phrase; false when absent.
    bool FormatOf(const std::u16string& phrase, CHARFORMAT2W* format)
    {
        const std::u16string text = Text();
        const size_t at = text.find(phrase);
        if (at == std::u16string::npos)
            return false;
        const CHARRANGE range = {(LONG)at, (LONG)(at + phrase.size())};
        *format = RichEditFormatOver(edit, range, CFM_FACE | CFM_SUPERSCRIPT | CFM_SUBSCRIPT | CFM_OFFSET | CFM_BOLD);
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
        std::u16string text = control.Text();
        while (!text.empty() && text.back() == u'\r')
            text.pop_back();
        EXPECT_EQ(Utf8(c.text), Utf8(text));
    }
    // UTF-8 RTF set as the control's text, and given as UTF-16, reads as UTF-8 too.
    control.edit.SendMessage(WM_SETTEXT, 0, (LPARAM) "{\\urtf1 caf\xc3\xa9 \xe6\x97\xa5}");
    EXPECT_EQ("caf\xc3\xa9 \xe6\x97\xa5", Utf8(control.Text()));
    SETTEXTEX options = {ST_DEFAULT, 1200};
    control.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)L"{\\urtf1 \x65e5\x672c caf\xe9}");
    EXPECT_EQ("\xe6\x97\xa5\xe6\x9c\xac caf\xc3\xa9", Utf8(control.Text()));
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
    const int count = 10000;
    ASSERT_TRUE(control.Load("{\\rtf1\\ansi " + Times("e\\u769?\\u-10179?\\u-8704?", count) + "}"));
    const std::u16string text = control.Text();
    std::u16string joined, whole;
    for (char16_t unit : text)
        if (unit != u'\r' && unit != u'\n')
            joined += unit;
    for (int i = 0; i < count; i++)
        whole += u"e\u0301\U0001F600";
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
