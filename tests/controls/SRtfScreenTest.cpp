#include <gtest/gtest.h>

#include <string>

#include "SRtfScreen.h"

namespace
{

bool Sound(const std::string& text)
{
    return SRtfScreen::IsSound((const uint8_t*)text.data(), text.size());
}

std::string Repeat(const std::string& piece, int count)
{
    std::string out;
    for (int i = 0; i < count; i++)
        out += piece;
    return out;
}

std::string Document(const std::string& body)
{
    return "{\\rtf1\\ansi " + body + "}";
}

// A row of the given cell definitions and cells, each cell holding its number.
std::string Row(int definitions, int cells)
{
    std::string row = "\\trowd";
    for (int i = 1; i <= definitions; i++)
        row += "\\cellx" + std::to_string(i * 500);
    row += "\\intbl ";
    for (int i = 0; i < cells; i++)
        row += std::to_string(i) + "\\cell ";
    return row + "\\row ";
}

struct Case
{
    const char* name;
    std::string text;
    bool sound;
};

void Check(const Case* cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
        EXPECT_EQ(cases[i].sound, Sound(cases[i].text)) << cases[i].name;
}

} // namespace

TEST(SRtfScreen, ControlWordsAndParametersWithinTheFormatsLimits)
{
    const Case cases[] = {
        {"32 letters", Document("a\\" + std::string(32, 'q') + " b"), true},
        {"33 letters", Document("a\\" + std::string(33, 'q') + " b"), false},
        {"a word past the reader's buffer", Document("a\\" + std::string(5000, 'q') + " b"), false},
        {"ten digits", Document("\\fs1234567890 b"), true},
        {"eleven digits", Document("\\fs12345678901 b"), false},
        {"a negative parameter past the buffer", Document("\\fs-" + std::string(3000, '7') + " b"), false},
        {"a word cut by the end", "{\\rtf1\\ansi \\" + std::string(40, 'q'), false},
        {"long text is no word", Document(std::string(100000, 'q')), true},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(SRtfScreen, GroupsNestNoDeeperThanTheReadersStack)
{
    const Case cases[] = {
        {"32 groups", "{\\rtf1 " + Repeat("{", 31) + "x" + Repeat("}", 31) + "}", true},
        {"33 groups", "{\\rtf1 " + Repeat("{", 32) + "x" + Repeat("}", 32) + "}", false},
        {"thousands of groups", "{\\rtf1 " + Repeat("{", 5000) + "x" + Repeat("}", 5000) + "}", false},
        {"groups closed again", "{\\rtf1 " + Repeat("{a}", 5000) + "}", true},
        // A group the reader puts back after "\u" is counted twice when read again.
        {"16 groups after unicode characters", "{\\rtf1\\uc1 " + Repeat("\\u65{", 16) + Repeat("}", 16) + "}", false},
        {"15 groups after unicode characters", "{\\rtf1\\uc1 " + Repeat("\\u65{", 15) + Repeat("}", 15) + "}", true},
        {"unicode characters with their stand-ins", "{\\rtf1\\uc1 " + Repeat("\\u65?{", 20) + Repeat("}", 20) + "}", true},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(SRtfScreen, OptionalMarksInARowAreBounded)
{
    const Case cases[] = {
        {"one mark", Document("{\\*\\generator x;}a"), true},
        {"16 marks", Document(Repeat("\\*", 16) + "x"), true},
        {"17 marks", Document(Repeat("\\*", 17) + "x"), false},
        {"100,000 marks", Document(Repeat("\\*", 100000) + "x"), false},
        {"marks apart", Document(Repeat("{\\*\\generator x;}", 1000)), true},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(SRtfScreen, TableNestingIsBounded)
{
    // Every level a cell of the one around it, each closed by its cell and row marks.
    const std::string nested64 = "\\trowd\\cellx2000\\intbl\\itap64 x" +
                                 Repeat("\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}", 63) + "\\cell\\row";
    const Case cases[] = {
        {"64 levels", Document(nested64), true},
        {"65 levels", Document("\\intbl\\itap65 x"), false},
        {"a million levels", Document("\\intbl\\itap1000000 x"), false},
        {"a level past 32 bits", Document("\\intbl\\itap9999999999 x"), false},
        {"a negative level", Document("\\trowd\\cellx500\\intbl\\itap-5 x\\cell\\row"), true},
        {"no level", Document("\\trowd\\cellx500\\intbl\\itap x\\cell\\row"), true},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));
}

// The reader deletes what lies past a row's defined cells at its end, completes rows again
// at the end of the data and starts rows of its own for marks outside one: only the shape
// writers give tables passes.
TEST(SRtfScreen, TablesKeepTheShapeWritersGiveThem)
{
    const std::string nested = "\\itap2 in\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}";
    const Case cases[] = {
        {"as many cells as definitions", Document(Row(3, 3)), true},
        {"fewer cells", Document(Row(3, 1)), true},
        {"one cell more", Document(Row(1, 2)), false},
        {"no definitions", Document(Row(0, 2)), false},
        {"63 definitions and cells", Document(Row(63, 63)), true},
        {"64 definitions and cells: the reader keeps 63", Document(Row(64, 64)), false},
        {"definitions kept for the next row", Document(Row(1, 1) + "\\intbl a\\cell\\row"), true},
        {"three cells in a kept definition of one", Document(Row(1, 1) + "\\intbl a\\cell b\\cell c\\cell\\row"), false},
        {"a nested table in a cell", Document("\\trowd\\cellx2000\\cellx4000\\intbl a\\cell " + nested + "\\cell\\row"), true},
        {"a nested table in a cell past the definitions",
         Document("\\trowd\\cellx2000\\intbl a\\cell " + nested + "\\cell\\row"), false},
        {"a nested table after the last cell", Document("\\trowd\\cellx2000\\intbl a\\cell " + nested + "\\row"), false},
        {"a nested row of three cells and one definition",
         Document("\\trowd\\cellx2000\\intbl\\itap2 a\\nestcell b\\nestcell c\\nestcell"
                  "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}\\cell\\row"),
         false},
        {"a level's own marks: a cell mark in a nested row", Document("\\trowd\\cellx2000\\intbl\\itap2 a\\cell"), false},
        {"and a nested cell mark in a row", Document("\\trowd\\cellx2000\\intbl a\\nestcell\\row"), false},
        {"marks outside any row, which the reader passes over", Document("\\trowd\\cellx500 a\\cell b\\row c"), true},
        {"a cell mark right after a row", Document(Row(1, 1) + "a\\cell"), false},
        {"a row mark right after a row", Document(Row(1, 1) + "\\row"), false},
        {"cells of a skipped destination do not count", Document("\\trowd\\cellx2000\\intbl a\\cell{\\header b\\cell c\\cell}\\row"),
         true},
        {"the reader reads a cell mark twice after \\*", Document("\\trowd\\cellx2000\\intbl a\\cell\\*\\cell\\row"), false},
        {"and after a unicode character", Document("\\trowd\\cellx2000\\intbl a\\cell\\u66\\cell\\row"), false},
        {"a word whose number is a cell mark's, after \\*", Document("\\trowd\\cellx2000\\intbl a\\*\\super b\\cell\\row"), false},
        {"a row open at the end of the data", Document("\\trowd\\cellx2000\\intbl a\\cell"), false},
        {"text after a row, in the table", Document(Row(1, 1) + "after\\par"), false},
        {"a paragraph end after a row", Document(Row(1, 1) + "\\par"), false},
        {"a nesting level after a row", Document(Row(1, 1) + "\\itap2 x"), false},
        {"text after the table is left", Document(Row(1, 1) + "\\pard after\\par"), true},
        {"rows one after the other", Document(Row(2, 2) + "\\trowd\\cellx500\\pard\\intbl b\\cell\\row\\pard x"), true},
        {"the data ending with a row", Document(Row(2, 2)), true},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));
}

namespace
{
// The hex digits of a bitmap info header and the given pixel bytes.
std::string BitmapHex(int width, int height, int depth, int pixelBytes)
{
    const uint32_t fields[] = {40, (uint32_t)width, (uint32_t)height};
    std::string bytes;
    for (uint32_t field : fields)
        for (int i = 0; i < 4; i++)
            bytes += (char)(field >> (8 * i));
    bytes += std::string("\x01\x00", 2) + (char)depth + '\0';
    bytes += std::string(24, '\0') + std::string((size_t)pixelBytes, '\x7f');
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes)
        hex += std::string(1, digits[c >> 4]) + digits[c & 15];
    return hex;
}
} // namespace

// GDI plays a picture's metafile records trusting their object numbers, counts and sizes,
// and reads as many pixels as a bitmap's header declares.
TEST(SRtfScreen, PicturesHoldWhatTheySayOrAreNoMetafiles)
{
    const std::string metafile = "0100090000031000000000000a0000000000040000002d01ffff030000000000";
    const Case cases[] = {
        {"a bitmap with its pixels", Document("{\\pict\\dibitmap0\\picw2\\pich2 " + BitmapHex(2, 2, 24, 16) + "}"), true},
        {"a bitmap short of its pixels", Document("{\\pict\\dibitmap0 " + BitmapHex(2000, 2000, 32, 16) + "}"), false},
        {"a bitmap cut in its header", Document("{\\pict\\dibitmap0 " + BitmapHex(2, 2, 24, 16).substr(0, 40) + "}"), false},
        {"a bitmap of no depth", Document("{\\pict\\dibitmap0 " + BitmapHex(2, 2, 0, 16) + "}"), false},
        {"a Windows metafile", Document("{\\pict\\wmetafile8\\picw100\\pich100 " + metafile + "}"), false},
        {"an enhanced metafile", Document("{\\pict\\emfblip " + metafile + "}"), false},
        {"a metafile in a picture of shapes", Document("{\\*\\shppict{\\pict\\wmetafile8 " + metafile + "}}"), false},
        {"a metafile the reader skips", Document("{\\nonshppict{\\pict\\wmetafile8 " + metafile + "}}"), true},
        {"a metafile without data", Document("{\\pict\\wmetafile8}x"), true},
        {"a PNG, which the reader leaves alone", Document("{\\pict\\pngblip 89504e470d0a1a0a}"), true},
        // The reader routes the control words of a picture: their tables count.
        {"table words in a picture", Document("\\trowd\\cellx500\\intbl{\\pict a\\cell b\\cell c\\cell}\\row"), false},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));
}

TEST(SRtfScreen, OrdinaryDocumentsAndOtherDataPass)
{
    const Case cases[] = {
        {"text", Document("Hello {\\b bold} {\\i italic}\\par end"), true},
        {"tables of fonts, colours and styles",
         Document("{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
                  "{\\stylesheet{\\s0 Normal;}{\\s1\\b Heading;}}\\f1\\cf1 x\\par"),
         true},
        {"a table of two rows", Document(Row(2, 2) + Row(2, 2) + "\\pard after\\par"), true},
        {"a table as the system's own writer writes it, without \\intbl",
         Document("\\trowd\\trgaph10\\cellx500\\cellx1000 0\\cell 1\\cell \\row\n\\pard\\sl-240\\slmult1 \\par"), true},
        {"a nested table", Document("\\trowd\\cellx2000\\cellx4000\\pard\\intbl outer\\cell\\pard\\intbl\\itap2 inner"
                                    "\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000\\nestrow}\\cell\\row\\pard end"),
         true},
        {"a picture", Document("{\\pict\\pngblip\\picw1\\pich1 89504e470d0a1a0a}x"), true},
        {"a field", Document("{\\field{\\*\\fldinst{HYPERLINK \"http://example.com\"}}{\\fldrslt{\\ul link}}} x"), true},
        {"an object", Document("{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0105}{\\result{\\pict 00}}}"), true},
        {"unicode", Document("\\uc1 A\\u8364?B\\uc2\\u20320??\\uc0\\u1234 D"), true},
        {"not RTF", std::string("plain text {\\itap1000000"), true},
        {"empty", std::string(), true},
    };
    Check(cases, sizeof(cases) / sizeof(cases[0]));
    EXPECT_TRUE(SRtfScreen::IsSound(nullptr, 0));
}
