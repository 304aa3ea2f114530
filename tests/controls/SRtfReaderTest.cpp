#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "RtfTestSupport.h"
#include "SRtfReader.h"

using namespace rtftest;

namespace
{
SRtfDocument Read(const std::string& text)
{
    SRtfDocument document;
    EXPECT_TRUE(SRtfReader::Read((const uint8_t*)text.data(), text.size(), &document)) << text.substr(0, 200);
    return document;
}

std::string OutlineOf(const std::string& text)
{
    return Outline(Read(text));
}

// Every row holds as many cell definitions as cells, rising from its left edge.
void ExpectPlainTables(const SRtfDocument& document, const std::string& name)
{
    for (size_t i = 0; i < document.paragraphs.size();)
    {
        int row = document.paragraphs[i].row;
        if (row < 0)
        {
            i++;
            continue;
        }
        ASSERT_LT(row, (int)document.rows.size()) << name;
        size_t cells = 0;
        for (; i < document.paragraphs.size() && document.paragraphs[i].row == row; i++)
            cells += document.paragraphs[i].cellEnd;
        EXPECT_TRUE(document.paragraphs[i - 1].cellEnd) << name;
        EXPECT_EQ(cells, document.rows[row].rights.size()) << name;
        EXPECT_LE(cells, (size_t)SRtfDocument::kMaxCells) << name;
    }
}
}

TEST(SRtfReader, OnlyDataStartingAsRtfIsRead)
{
    struct Case { std::string text; bool rtf; };
    const Case cases[] = {
        {"{\\rtf1 x}", true}, {"{\\rtf", true}, {" {\\rtf1 x}", false}, {"{\\rt", false}, {"plain text", false},
        {"", false}, {"\xef\xbb\xbf{\\rtf1 x}", false},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document;
        document.paragraphs.emplace_back();
        EXPECT_EQ(c.rtf, SRtfReader::Read((const uint8_t*)c.text.data(), c.text.size(), &document)) << c.text;
        EXPECT_EQ(c.rtf, SRtfReader::IsRtf((const uint8_t*)c.text.data(), c.text.size())) << c.text;
        if (!c.rtf)
        {
            EXPECT_TRUE(document.paragraphs.empty()) << c.text;
        }
    }
    SRtfDocument document;
    EXPECT_FALSE(SRtfReader::Read(nullptr, 0, &document));
}

TEST(SRtfReader, ReadsCharacterFormatting)
{
    SRtfDocument document = Read(Document(
        "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
        "\\f1\\fs30 A{\\b B}{\\i C}{\\ul D}{\\strike E}{\\cf2 F}{\\super G}{\\sub H}{\\b\\b0 I}{\\ulnone J}\\plain K"));
    ASSERT_EQ(2u, document.fonts.size());
    EXPECT_EQ("Times New Roman", document.fonts[1].name);
    ASSERT_EQ(3u, document.colors.size());
    EXPECT_TRUE(document.colors[0].automatic);
    EXPECT_FALSE(document.colors[2].automatic);
    EXPECT_EQ(255, document.colors[2].blue);
    ASSERT_EQ(1u, document.paragraphs.size());
    const std::vector<SRtfRun>& runs = document.paragraphs[0].runs;
    ASSERT_EQ(10u, runs.size());
    SRtfCharFormat base;
    base.font = 1;
    base.halfPoints = 30;
    struct Case { const char* text; SRtfCharFormat format; };
    std::vector<Case> cases(10, {"", base});
    const char* texts[] = {"A", "B", "C", "D", "E", "F", "G", "H", "IJ", "K"};
    for (int i = 0; i < 10; i++)
        cases[i].text = texts[i];
    cases[1].format.bold = true;
    cases[2].format.italic = true;
    cases[3].format.underline = true;
    cases[4].format.strike = true;
    cases[5].format.color = 2;
    cases[6].format.script = SRtfCharFormat::SCRIPT_SUPER;
    cases[7].format.script = SRtfCharFormat::SCRIPT_SUB;
    cases[9].format = SRtfCharFormat();
    // "I" and "J" have the same format and make one run.
    cases.erase(cases.begin() + 9);
    cases.push_back({"K", SRtfCharFormat()});
    for (size_t i = 0; i < runs.size() && i < cases.size(); i++)
    {
        EXPECT_EQ(cases[i].text, Utf8(runs[i].text)) << i;
        EXPECT_TRUE(cases[i].format == runs[i].format) << i;
    }
}

TEST(SRtfReader, ReadsParagraphFormatting)
{
    SRtfDocument document = Read(Document(
        "\\pard\\qc\\li720\\ri360\\fi-360\\sb120\\sa240\\tqr\\tx8640\\tx1440\\tqc\\tx4320 a\\tab b\\par"
        "\\pard\\qj c\\par\\pard\\li99999999999\\fi-99999 d"));
    ASSERT_EQ(3u, document.paragraphs.size());
    const SRtfParaFormat& first = document.FormatOf(document.paragraphs[0]);
    EXPECT_EQ(SRtfParaFormat::ALIGN_CENTER, first.align);
    EXPECT_EQ(720, first.left);
    EXPECT_EQ(360, first.right);
    EXPECT_EQ(-360, first.first);
    EXPECT_EQ(120, first.before);
    EXPECT_EQ(240, first.after);
    ASSERT_EQ(3, first.tabCount);
    EXPECT_EQ(1440, first.tabs[0].position);
    EXPECT_EQ(SRtfTab::TAB_LEFT, first.tabs[0].kind);
    EXPECT_EQ(4320, first.tabs[1].position);
    EXPECT_EQ(SRtfTab::TAB_CENTER, first.tabs[1].kind);
    EXPECT_EQ(SRtfTab::TAB_RIGHT, first.tabs[2].kind);
    EXPECT_EQ(u"a\tb", document.paragraphs[0].runs[0].text);
    EXPECT_EQ(SRtfParaFormat::ALIGN_JUSTIFY, document.FormatOf(document.paragraphs[1]).align);
    EXPECT_EQ(SRtfDocument::kMaxTwips, document.FormatOf(document.paragraphs[2]).left);
    EXPECT_EQ(-SRtfDocument::kMaxTwips, document.FormatOf(document.paragraphs[2]).first);
}

TEST(SRtfReader, DecodesCharacters)
{
    struct Case { const char* name; std::string body; const char* text; };
    const Case cases[] = {
        {"unicode with one fallback", "\\uc1 A\\u233?B\\u-3913?C", "A\xc3\xa9" "B\xef\x82\xb7" "C"},
        {"unicode with two", "\\uc2\\u8364\\'80\\'80x", "\xe2\x82\xac" "x"},
        {"unicode without", "\\uc0\\u8364 x", "\xe2\x82\xac" "x"},
        {"the skip ends with the group", "{\\uc3\\u8364 a}bc", "\xe2\x82\xac" "bc"},
        {"hex in the document code page", "\\ansicpg1251 \\'e0\\'e1", "\xd0\xb0\xd0\xb1"},
        {"hex in the font's character set", "{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}\\f1\\'e0\\f0\\'e0",
         "\xd0\xb0\xc3\xa0"},
        {"special characters", "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
         "\xe2\x80\x94\xe2\x80\x93\xe2\x80\xa2\xe2\x80\x98\xe2\x80\x99\xe2\x80\x9c\xe2\x80\x9d"},
        {"control symbols", "a\\~b\\-c\\_d\\\\e\\{f\\}", "a\xc2\xa0" "b\xc2\xad" "c\xe2\x80\x91" "d\\e{f}"},
        {"breaks", "a\\line b\\page c\\tab d", "a\nb\fc\td"},
        {"line ends in the source are no text", "a\r\nb\nc", "abc"},
        {"hex without digits", "a\\'zb\\'", "azb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.text) + "|", OutlineOf(Document(c.body))) << c.name;
}

TEST(SRtfReader, DropsWhatTheDocumentDoesNotCarry)
{
    struct Case { const char* name; std::string body; const char* outline; };
    const Case cases[] = {
        {"the smallest real writer's style sheet", "{\\stylesheet{\\s15\\tqc\\tx4320\\tqr\\tx8640 header;}}x", "x|"},
        {"style sheet words that look like tables",
         "{\\stylesheet{\\s1\\itap0\\intbl\\cell\\row\\super\\v\\margtsxn a;}}x", "x|"},
        {"information", "{\\info{\\title T}{\\author A}}x", "x|"},
        {"headers and footers", "{\\header h}{\\footerl f}x", "x|"},
        {"footnotes", "a{\\footnote{\\super 1} note}b", "ab|"},
        {"annotations", "a{\\*\\atnid X}{\\*\\atnauthor Y}{\\*\\annotation z}b", "ab|"},
        {"a field's instruction", "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} x", "link x|"},
        {"a starred field result", "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\*\\fldrslt{\\*\\listtag0}link}} x", "link x|"},
        {"an object's data, its result kept", "{\\object\\objemb{\\*\\objclass P}{\\*\\objdata 0105}{\\result y}}",
         "y|"},
        {"unknown starred destinations", "a{\\*\\unknown b{c}}{\\*\\generator G;}{\\*\\pgdsctbl x}d", "ad|"},
        {"hidden text", "a{\\v hidden}b\\v c\\v0 d", "abd|"},
        {"list tables and old numbering, the number text kept",
         "{\\*\\listtable{\\list x}}{\\*\\listoverridetable y}{\\listtext 1.\\tab}a\\par"
         "{\\pntext\\bullet\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb B}}b",
         "1.\ta|\xe2\x80\xa2\tb|"},
        {"metafile pictures", "a{\\pict\\wmetafile8\\picw10\\pich10 0100090000}{\\pict\\emfblip 01}b", "ab|"},
        {"a shape's picture kept once", "{\\*\\shppict{\\pict\\pngblip " + Hex(Png()) + "}}{\\nonshppict{\\pict\\wmetafile8 01}}",
         "<png>|"},
        {"theme, data store, latent styles",
         "{\\*\\themedata 504b}{\\*\\datastore 01}{\\*\\latentstyles\\lsdstimax376{\\lsdlockedexcept x}}a", "a|"},
        {"a unicode pair for a destination", "{\\upr{ansi}{\\*\\ud{uni}}}", "ansi|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.outline, OutlineOf(Document(c.body))) << c.name;
}

TEST(SRtfReader, TablesOfAnyShapeBecomePlainRows)
{
    const std::string nested = "\\pard\\intbl\\itap2 inner1\\nestcell inner2\\nestcell"
                               "{\\*\\nesttableprops\\trowd\\cellx500\\cellx900\\nestrow}{\\nonesttables\\par}";
    struct Case { const char* name; std::string body; const char* outline; };
    const Case cases[] = {
        {"two rows and a paragraph",
         "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\trowd\\cellx1000\\cellx2000\\intbl c\\cell d\\cell"
         "\\row\\pard after",
         "[a|b|][c|d|]after|"},
        {"paragraphs inside a cell", "\\trowd\\cellx1000\\intbl a\\par b\\cell\\row", "[a/b|]"},
        {"a cell without a row definition", "\\intbl a\\cell\\row", "[a|]"},
        {"a cell mark without \\intbl or \\trowd", "a\\cell b\\cell\\row c", "[a|b|]c|"},
        {"a row mark without cells", "\\trowd\\cellx1000\\row a", "a|"},
        {"more cells than definitions", "\\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row", "[a|b|c|]"},
        {"fewer cells than definitions", "\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell\\row", "[a|]"},
        {"text after the last cell", "\\trowd\\cellx1000\\intbl a\\cell b\\row", "[a|b|]"},
        {"a row open at the end", "\\trowd\\cellx1000\\intbl a\\cell b\\cell", "[a|b|]"},
        {"a row left without \\row", "\\trowd\\cellx1000\\intbl a\\cell\\pard b", "[a|]b|"},
        {"an unended cell at the end", "\\trowd\\cellx1000\\intbl a", "[a|]"},
        {"a nested table laid out flat",
         "\\trowd\\cellx2000\\cellx4000\\pard\\intbl outer\\cell" + nested + "\\pard\\intbl\\cell\\row\\pard end",
         "[outer|inner1/inner2|]end|"},
        {"a row around a nested table left without its row mark",
         "\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\par\\itap2 n\\nestcell{\\*\\nesttableprops\\trowd\\cellx500"
         "\\nestrow}\\pard\\intbl c\\cell\\trowd\\cellx1000\\cellx2000\\intbl d\\cell\\cell\\row",
         "[a|b/n/c|][d||]"},
        {"a nested row mark without nesting", "a\\nestrow b", "a|b|"},
        {"a row and a paragraph end", "\\trowd\\cellx1000\\intbl a\\cell\\row\\par b", "[a|]|[b|]"},
        {"a table level of 5,000", "\\intbl\\itap5000 x\\nestcell y", "[x/y|]"},
        {"the row definition inside the row's group",
         "\\pard\\intbl a\\cell b\\cell{\\trowd\\cellx100\\cellx200\\row}\\pard c", "[a|b|]c|"},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document = Read(Document(c.body));
        EXPECT_EQ(c.outline, Outline(document)) << c.name;
        ExpectPlainTables(document, c.name);
    }
    SRtfDocument wide = Read(Document("\\trowd" + Times("\\cellx100", 70) + "\\intbl " + Times("c\\cell ", 70) + "\\row"));
    ExpectPlainTables(wide, "70 cells");
    const std::u16string wideText = wide.PlainText();
    EXPECT_EQ(70, std::count(wideText.begin(), wideText.end(), u'c'));
    SRtfDocument edges = Read(Document("\\trowd\\trgaph-5\\trleft-99999999\\cellx99999999999\\intbl a\\cell\\row"));
    ASSERT_EQ(1u, edges.rows.size());
    EXPECT_EQ(0, edges.rows[0].gap);
    EXPECT_EQ(-SRtfDocument::kMaxTwips, edges.rows[0].left);
    EXPECT_EQ(SRtfDocument::kMaxTwips, edges.rows[0].rights[0]);
}

TEST(SRtfReader, KeepsSoundPicturesOnly)
{
    const std::vector<uint8_t> png = Png();
    std::vector<uint8_t> wide = png;
    wide[18] = 0x80; // the header's width becomes 32,769
    std::vector<uint8_t> tall = Png();
    tall[22] = 0x80;
    struct Case { const char* name; std::string body; const char* outline; };
    const Case cases[] = {
        {"a PNG", "a{\\pict\\pngblip\\picw1\\pich1 " + Hex(Png()) + "}b", "a<png>b|"},
        {"a JPEG", "{\\pict\\jpegblip\\picw2\\pich2\\picwgoal300\\pichgoal300 " + Hex(Jpeg()) + "}", "<jpeg>|"},
        {"a bitmap", "{\\pict\\dibitmap0\\picw2\\pich2 " + Hex(Dib()) + "}", "<dib>|"},
        {"data in \\bin", "{\\pict\\pngblip\\bin" + std::to_string(png.size()) + " " +
                               std::string(png.begin(), png.end()) + "}x", "<png>x|"},
        {"a size of 100,000 and four bytes", "a{\\pict\\pngblip\\picw100000\\pich100000 89504e47}b", "ab|"},
        {"a PNG 33,000 wide", "a{\\pict\\pngblip " + Hex(wide) + "}b", "ab|"},
        {"a PNG 33,000 tall", "a{\\pict\\pngblip " + Hex(tall) + "}b", "ab|"},
        {"truncated hex", "a{\\pict\\pngblip " + Hex(Png()).substr(0, 40) + "}b", "ab|"},
        {"a bitmap short of its pixels", "a{\\pict\\dibitmap0 " + Hex(Dib(2000, 2000, 16)) + "}b", "ab|"},
        {"a PNG named a JPEG", "a{\\pict\\jpegblip " + Hex(Png()) + "}b", "ab|"},
        {"no kind", "a{\\pict " + Hex(Png()) + "}b", "ab|"},
        {"\\bin of a huge length", "a{\\pict\\pngblip\\bin99999999999 xyz}", "a|"},
        {"a picture left open", "a{\\pict\\pngblip " + Hex(Png()) + "{", "a|"},
        {"a picture inside a picture", "{\\pict\\pngblip{\\pict\\jpegblip 00}" + Hex(Png()) + "}", "<png>|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.outline, OutlineOf(Document(c.body))) << c.name;
    SRtfDocument document = Read(Document("{\\pict\\pngblip\\picw50\\pich60 " + Hex(Png()) + "}"));
    ASSERT_EQ(1u, document.pictures.size());
    const SRtfPicture& picture = document.pictures[0];
    EXPECT_EQ(Png(), picture.data);
    // The sides come from the picture's own header; the size shown from its pixels.
    EXPECT_EQ(1, picture.width);
    EXPECT_EQ(1, picture.height);
    EXPECT_EQ(15, picture.goalWidth);
}

// Input built to break readers reads in bounded time and space, and keeps its readable text.
TEST(SRtfReader, HostileDocumentsKeepTheirText)
{
    struct Case { const char* name; std::string text; const char* shown; };
    const Case cases[] = {
        {"a font name of 1,100 letters", Document("{\\fonttbl{\\f0 " + std::string(1100, 'A') + ";}}\\f0 x"), "x"},
        {"a style name of 70,000 letters", Document("{\\stylesheet{\\s1 " + std::string(70000, 'A') + ";}}x"), "x"},
        {"an unbraced font table the document closes", "{\\rtf1\\fonttbl{\\f0 Arial;}}\\f0 after", ""},
        {"an unbraced font table, 60 groups after it",
         "{\\rtf1\\fonttbl{\\f0 Arial;}" + Times("{", 60) + "x" + Times("}", 60) + "}", "x"},
        {"an unbraced font table, 10,000 groups after it",
         "{\\rtf1\\fonttbl{\\f0 Arial;}" + Times("{", 10000) + "x" + Times("}", 10000) + "}", "x"},
        {"an unbraced font table, text in the root", "{\\rtf1\\fonttbl{\\f0 Arial;}\\f0\\fs-99999 Liner\\par Quoted}",
         "Liner\rQuoted"},
        {"100,000 nested groups", "{\\rtf1 " + Times("{", 100000) + "deep" + Times("}", 100000) + "}", "deep"},
        {"100,000 unclosed groups", "{\\rtf1 " + Times("{a", 100000), nullptr},
        {"100,000 starred marks", Document(Times("\\*", 100000) + "x"), "x"},
        {"a control word of 5,000 letters", Document("a\\" + std::string(5000, 'q') + " b"), "ab"},
        {"a parameter of 5,000 digits", Document("\\fs" + std::string(5000, '9') + " b"), "b"},
        {"a huge \\uc", Document("\\uc2000000000\\u233 abc{x}"), "\xc3\xa9" "x"},
        {"a negative \\uc", Document("\\uc-5\\u233 abc"), "\xc3\xa9" "abc"},
        {"a truncated document", "{\\rtf1{\\fonttbl{\\f0 Ar", ""},
        {"a truncated word", "{\\rtf1 ab\\pa", "ab"},
        {"closing braces past the root", "{\\rtf1 a}}}}b", "a"},
        {"a huge \\bin outside pictures", Document("a\\bin4000000000 xyz"), "a"},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document = Read(c.text);
        if (c.shown)
        {
            EXPECT_EQ(c.shown, Utf8(document.PlainText())) << c.name;
        }
        ExpectPlainTables(document, c.name);
        for (const SRtfFont& font : document.fonts)
            EXPECT_LE(font.name.size(), SRtfDocument::kMaxFontName) << c.name;
        for (const SRtfParagraph& paragraph : document.paragraphs)
            for (const SRtfRun& run : paragraph.runs)
                EXPECT_TRUE(run.format.halfPoints >= SRtfDocument::kMinHalfPoints &&
                            run.format.halfPoints <= SRtfDocument::kMaxHalfPoints)
                    << c.name;
    }
    SRtfDocument unclosed = Read("{\\rtf1 " + Times("{a", 100000));
    EXPECT_EQ(std::u16string(100000, u'a'), unclosed.PlainText());
}

TEST(SRtfReader, SizesAndNumbersAreClamped)
{
    struct Case { std::string body; int halfPoints; };
    const Case cases[] = {
        {"\\fs-99999 x", 24}, {"\\fs99999999999 x", SRtfDocument::kMaxHalfPoints}, {"\\fs0 x", 24},
        {"\\fs1 x", SRtfDocument::kMinHalfPoints}, {"\\fs3276 x", 3276}, {"\\fs-2147483649 x", 24},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document = Read(Document(c.body));
        ASSERT_EQ(1u, document.paragraphs.size()) << c.body;
        EXPECT_EQ(c.halfPoints, document.paragraphs[0].runs[0].format.halfPoints) << c.body;
    }
}

TEST(SRtfReader, ParagraphsPastTheLimitGoOnAsLines)
{
    const size_t count = SRtfDocument::kMaxParagraphs + 10;
    SRtfDocument document = Read(Document(Times("p\\par ", (int)count) + "\\intbl c\\cell\\row end"));
    EXPECT_LE(document.paragraphs.size(), SRtfDocument::kMaxParagraphs + 2);
    std::u16string text = document.PlainText();
    EXPECT_EQ(count, (size_t)std::count(text.begin(), text.end(), u'p'));
    EXPECT_NE(std::u16string::npos, text.find(u"c\tend"));
    ExpectPlainTables(document, "past the limit");
}

// Text comes out in the code page its writer meant: ANSI_CHARSET is 1252 whatever the
// document's code page, a font without a character set takes the document's, double-byte
// text Word marks with \dbch takes the font named there, and "{\urtf" is UTF-8.
TEST(SRtfReader, DecodesTextInTheCodePageItsWriterMeant)
{
    const std::string japanese = "\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 M;}{\\f1\\fnil\\fcharset0 Calibri;}"
                                 "{\\f2\\fnil\\fcharset1 D;}{\\f3 N;}}";
    struct Case { const char* name; std::string text; const char* shown; };
    const Case cases[] = {
        {"ANSI_CHARSET in a Japanese document", Document(japanese + "\\f1 caf\\'e9 na\\'efve"), "caf\xc3\xa9 na\xc3\xafve"},
        {"ANSI_CHARSET in a Russian document",
         Document("\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 C;}{\\f1\\fcharset0 C;}}\\f0\\'cf\\'f0\\f1 caf\\'e9"),
         "\xd0\x9f\xd1\x80" "caf\xc3\xa9"},
        {"the double-byte font of the document", Document(japanese + "\\f0\\'93\\'fa\\'96\\'7b"), "\xe6\x97\xa5\xe6\x9c\xac"},
        {"DEFAULT_CHARSET and no character set take the document's",
         Document(japanese + "\\f2\\'82\\'a0\\f3\\'82\\'a0"), "\xe3\x81\x82\xe3\x81\x82"},
        {"Word's double-byte run", Document(japanese + "\\loch\\f1 \\hich\\af1 \\dbch\\af0 \\'82\\'a0\\loch\\f1 \\'e9"),
         "\xe3\x81\x82\xc3\xa9"},
        {"Word's double-byte run in a Western document",
         Document("\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 T;}{\\f1\\fcharset128 M;}}\\loch\\f0 \\hich\\af0 \\dbch\\af1 "
                  "\\'82\\'a0"),
         "\xe3\x81\x82"},
        {"trail bytes written as escaped symbols", Document(japanese + "\\f0\\'95\\\\\\'83\\\\\\'96\\{\\'83\\}\\'83|x"),
         "\xe8\xa1\xa8\xe3\x82\xbd\xe6\x9c\xac\xe3\x83\x9e\xe3\x83\x9dx"},
        {"UTF-8 RTF", "{\\urtf1\\ansicpg1251 caf\xc3\xa9 \xe6\x97\xa5}", "caf\xc3\xa9 \xe6\x97\xa5"},
        {"a document without \\deff takes font 0",
         Document("{\\fonttbl{\\f0\\fcharset204 C;}{\\f1\\fcharset0 L;}}\\'e0{\\f1\\'e0}"), "\xd0\xb0\xc3\xa0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, Utf8(Read(c.text).PlainText())) << c.name;
    EXPECT_TRUE(SRtfReader::IsRtf((const uint8_t*)"{\\urtf1 x}", 9));
}

TEST(SRtfReader, KeepsFontNamesInTheirCodePage)
{
    struct Case { const char* name; std::string table; std::string font; };
    const Case cases[] = {
        {"a Japanese name", "\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72 \\'96\\'be\\'92\\'a9;}}",
         "\x82\x6c\x82\x72 \x96\xbe\x92\xa9"},
        {"trail bytes that RTF escapes", "{\\fonttbl{\\f0\\fcharset128 \\'95\\\\\\'96\\{x;}}", "\x95\\\x96{x"},
        {"cut between characters", "{\\fonttbl{\\f0\\fcharset128 a" + Times("\\'82\\'a0", 20) + ";}}",
         "a" + Times("\x82\xa0", 15)},
        {"a Western name past ASCII", "{\\fonttbl{\\f0\\fcharset0 Caf\\'e9;}}", "Caf\xe9"},
        {"control characters and a lone lead byte", "{\\fonttbl{\\f0\\fcharset128 a\\'01\\'82;}}", "a"},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document = Read(Document(c.table + "x"));
        ASSERT_EQ(1u, document.fonts.size()) << c.name;
        EXPECT_EQ(c.font, document.fonts[0].name) << c.name;
        EXPECT_LE(document.fonts[0].name.size(), SRtfDocument::kMaxFontName) << c.name;
    }
}

// Formatting is the document's: the default font as \deff names it, and a group's
// changes end with the group however deep it is.
TEST(SRtfReader, FormatsEndWithTheirGroups)
{
    SRtfDocument deff = Read(Document("\\deff1{\\fonttbl{\\f0\\fcharset2 Symbol;}{\\f1 Arial;}}a{\\f0 b}\\plain c"));
    EXPECT_EQ(1, deff.defaultFont);
    ASSERT_EQ(3u, deff.paragraphs[0].runs.size());
    EXPECT_EQ(-1, deff.paragraphs[0].runs[0].format.font);
    EXPECT_EQ(0, deff.paragraphs[0].runs[1].format.font);
    EXPECT_EQ(-1, deff.paragraphs[0].runs[2].format.font);
    for (int depth : {10, 63, 64, 65, 200})
    {
        SCOPED_TRACE(depth);
        SRtfDocument document = Read(Document(Times("{", depth) + "\\b a{\\*\\dropped x}{\\i b}c" + Times("}", depth) +
                                              "d{\\*\\gone y}e"));
        EXPECT_EQ("abcde|", Outline(document));
        const SRtfRun& last = document.paragraphs[0].runs.back();
        ASSERT_GE(last.text.size(), 2u);
        EXPECT_EQ(u"de", last.text.substr(last.text.size() - 2));
        EXPECT_FALSE(last.format.bold);
        EXPECT_FALSE(last.format.italic);
    }
}

TEST(SRtfReader, TakesBinaryDataInEveryDestination)
{
    struct Case { const char* name; std::string body; const char* outline; };
    const Case cases[] = {
        {"a brace in an object's data", "Alpha{\\*\\objdata\\bin1 {}Bravo\\par Charlie", "AlphaBravo|Charlie|"},
        {"the rest of the document in an object's data", "Alpha{\\*\\objdata\\bin7 }junk}}", "Alpha|"},
        {"in a dropped group", "a{\\info\\bin3 }}}b}c", "ac|"},
        {"as the starred word", "a{\\*\\bin2 }}b}c", "ac|"},
        {"in the font table", "{\\fonttbl{\\f0\\bin2 ;}Arial;}}a", "a|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.outline, OutlineOf(Document(c.body))) << c.name;
}

// A list item's number is part of the paragraph after it: in a table cell it neither ends
// nor splits the row, in Word's layout (before the cell's marks) or LibreOffice's (after).
TEST(SRtfReader, ListNumbersBelongToTheirParagraphs)
{
    const std::string row = "\\trowd\\cellx1000\\cellx2000\\cellx3000";
    struct Case { const char* name; std::string body; const char* outline; };
    const Case cases[] = {
        {"Word's layout",
         row + "{\\listtext\\pard\\plain\\f3 \\'b7\\tab}\\pard\\plain\\intbl a\\cell{\\listtext\\pard\\plain 2.\\tab}"
               "\\pard\\intbl b\\cell c\\cell\\row\\pard after",
         "[\xc2\xb7\ta|2.\tb|c|]after|"},
        {"LibreOffice's layout",
         row + "\\pard\\plain\\intbl{\\listtext\\pard\\plain \\u8226\\'95\\tab}a\\cell\\pard\\plain\\intbl"
               "{\\listtext\\pard\\plain 2.\\tab}b\\cell\\pard\\intbl c\\cell\\row",
         "[\xe2\x80\xa2\ta|2.\tb|c|]"},
        {"old numbering", row + "{\\pntext\\pard 1.\\tab}\\pard\\intbl a\\cell b\\cell c\\cell\\row", "[1.\ta|b|c|]"},
        {"a number before a cell mark", row + "\\intbl{\\listtext\\pard x}\\cell b\\cell c\\cell\\row", "[x|b|c|]"},
        {"outside tables", "{\\listtext\\pard 1.\\tab}a\\par{\\listtext 2.}\\par", "1.\ta|2.|"},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document = Read(Document(c.body));
        EXPECT_EQ(c.outline, Outline(document)) << c.name;
        ExpectPlainTables(document, c.name);
    }
}

// Word's floating picture is shown where its shape is anchored, once; the shape's result
// stands in only when the shape has no picture to show.
TEST(SRtfReader, ShowsTheRasterPictureOfAShape)
{
    const std::string png = "{\\pict\\pngblip\\picw1\\pich1 " + Hex(Png()) + "}";
    const std::string metafile = "{\\pict\\wmetafile8\\picw10\\pich10 0100090000}";
    struct Case { const char* name; std::string body; const char* outline; };
    const Case cases[] = {
        {"a picture shape",
         "a{\\shp{\\*\\shpinst\\shpleft0\\shptop0{\\sp{\\sn shapeType}{\\sv 75}}{\\sp{\\sn pib}{\\sv " + png +
             "}}}{\\shprslt\\par\\pard " + metafile + "}}b",
         "a<png>b|"},
        {"a shape without a picture keeps its result",
         "a{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv 255}}}{\\shprslt{\\*\\shppict" + png + "}}}b", "a<png>b|"},
        {"a shape's fill picture is no picture of the text",
         "a{\\shp{\\*\\shpinst{\\sp{\\sn fillBlip}{\\sv " + png + "}}{\\shptxt boxed}}}b", "ab|"},
        {"a shape whose picture does not decode", "a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip 0102}}}}"
                                                  "{\\shprslt x}}b",
         "axb|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.outline, OutlineOf(Document(c.body))) << c.name;
}

// Row definitions repeated inside an open row cost what the document's length costs: the
// cells are counted as they end, not again at every definition.
TEST(SRtfReader, RepeatedRowDefinitionsReadInLinearTime)
{
    auto timeOf = [](const std::string& text) {
        double best = 1e9;
        for (int i = 0; i < 3; i++)
        {
            LARGE_INTEGER start, end, frequency;
            QueryPerformanceFrequency(&frequency);
            QueryPerformanceCounter(&start);
            SRtfDocument document;
            SRtfReader::Read((const uint8_t*)text.data(), text.size(), &document);
            QueryPerformanceCounter(&end);
            best = std::min(best, (double)(end.QuadPart - start.QuadPart) / frequency.QuadPart);
        }
        return best;
    };
    const int count = 60000;
    const std::string plain = Document("\\trowd\\cellx1\\intbl " + Times("p\\par ", count) + "\\cell\\row");
    const std::string repeated = Document("\\trowd\\cellx1\\intbl " + Times("p\\par\\trowd\\cellx1 ", count) + "\\cell\\row");
    SRtfDocument document = Read(repeated);
    EXPECT_EQ((size_t)count + 1, document.paragraphs.size());
    ExpectPlainTables(document, "repeated definitions");
    // Quadratic counting took thirty times as long as the plain document; linear, about as long.
    EXPECT_LT(timeOf(repeated), 6 * timeOf(plain) + 0.05);
}

// "\*" drops a group only when the reader does not know its word; a list number the data
// leaves open is text; groups past the deepest kept state end what they set.
TEST(SRtfReader, ReadsWhatEveryOpenGroupHolds)
{
    struct Case { const char* name; std::string text; const char* outline; };
    const Case cases[] = {
        {"a highlighter's character styles", Document("{\\*\\cs2\\cf2{int}}{\\*\\cs3 { x};}"), "int x;|"},
        {"a style sheet's character style", Document("{\\stylesheet{\\*\\cs2\\additive Body;}}x"), "x|"},
        {"an unbraced style sheet's", "{\\rtf1\\stylesheet{\\*\\cs2 Body;}}", ""},
        {"known and unknown starred words", Document("{\\*\\b a}{\\*\\mystery b}{\\*\\listtext 1.}c"), "a1.c|"},
        {"a document ending in \\listtext", "{\\rtf1 a\\par{\\listtext 1.\\tab b", "a|1.\tb|"},
        {"a document ending in \\pntext", "{\\rtf1 a\\par{\\pntext\\pard 2.\\tab}{\\pntext 3.", "a|2.\t3.|"},
        {"deep groups, a field's instruction",
         Document(Times("{", 100) + "a{\\field{\\*\\fldinst {x} y}{\\fldrslt b}}c" + Times("}", 100)), "abc|"},
        {"10,000 deep groups each setting bold", Document(Times("{\\b0 x", 10000) + Times("}", 10000) + "{\\*\\a y}z"),
         nullptr},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document = Read(c.text);
        if (c.outline)
        {
            EXPECT_EQ(c.outline, Outline(document)) << c.name;
        }
        else
        {
            const std::string outline = Outline(document);
            EXPECT_EQ("xz|", outline.substr(0, 1) + outline.substr(outline.size() - 2)) << c.name;
        }
    }
    // Bold set past the deepest kept state outlives the groups inside it, and no more.
    SRtfDocument deep = Read(Document(Times("{", 100) + "\\b a{b}c" + Times("}", 100) + "d"));
    ASSERT_EQ("abcd|", Outline(deep));
    const std::vector<SRtfRun>& runs = deep.paragraphs[0].runs;
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(u"abc", runs[0].text);
    EXPECT_TRUE(runs[0].format.bold);
    EXPECT_FALSE(runs[1].format.bold);
}

// RTF given as UTF-16 (its characters past ASCII as UTF-8) reads each of them as itself,
// whatever \ucN says, in text and in font names; \'hh bytes stay in their code page.
TEST(SRtfReader, ReadsUnicodeTextWhateverUcSays)
{
    struct Case { const char* name; std::string body; const char* outline; const char* font; };
    const Case cases[] = {
        {"\\uc0", "\\uc0 \xd0\x9f\xd1\x80\xd0\xb8 caf\xc3\xa9", "\xd0\x9f\xd1\x80\xd0\xb8 caf\xc3\xa9|", nullptr},
        {"\\uc2", "\\uc2 \xe6\x97\xa5x\xe6\x9c\xacy z", "\xe6\x97\xa5x\xe6\x9c\xacy z|", nullptr},
        {"a writer's escapes", "\\uc2\\u8364\\'80\\'80\\ansicpg1251\\'e0\xe2\x9c\x93",
         "\xe2\x82\xac\xd0\xb0\xe2\x9c\x93|", nullptr},
        {"a cut sequence", "a\xe6\x97 b\x80" "c", "a bc|", nullptr},
        {"a font name", "{\\fonttbl{\\f0\\fcharset204 \xd0\xa8\xd1\x80;}}\\f0 x", "x|", "\xd8\xf0"},
        {"a font name in escapes", "{\\fonttbl{\\f0\\fcharset128 \\uc2\\u26085\\'93\\'fa A;}}\\f0 x", "x|", "\x93\xfa A"},
        {"a character its code page lacks", "{\\fonttbl{\\f0\\fcharset0 A\xe6\x97\xa5;}}\\f0 x", "x|", "A"},
    };
    for (const Case& c : cases)
    {
        const std::string text = Document(c.body);
        SRtfDocument document;
        ASSERT_TRUE(SRtfReader::Read((const uint8_t*)text.data(), text.size(), &document, true)) << c.name;
        EXPECT_EQ(c.outline, Outline(document)) << c.name;
        if (c.font)
        {
            ASSERT_EQ(1u, document.fonts.size()) << c.name;
            EXPECT_EQ(c.font, document.fonts[0].name) << c.name;
        }
    }
}
