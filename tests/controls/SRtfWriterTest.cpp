#include <gtest/gtest.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "RtfTestSupport.h"
#include "SRtfReader.h"
#include "SRtfWriter.h"

using namespace rtftest;

namespace
{
SRtfDocument ReadBack(const std::string& text)
{
    SRtfDocument document;
    EXPECT_TRUE(SRtfReader::Read((const uint8_t*)text.data(), text.size(), &document));
    return document;
}

SRtfParagraph Paragraph(const std::u16string& text, SRtfCharFormat format = SRtfCharFormat())
{
    SRtfParagraph paragraph;
    SRtfDocument::AppendText(&paragraph, format, text.data(), text.size());
    return paragraph;
}

SRtfParagraph PictureParagraph(int picture)
{
    SRtfParagraph paragraph;
    paragraph.runs.emplace_back();
    paragraph.runs.back().picture = picture;
    return paragraph;
}

SRtfPicture Picture(SRtfPicture::Kind kind, std::vector<uint8_t> data, int width, int height)
{
    SRtfPicture picture;
    picture.kind = kind;
    picture.data = std::move(data);
    picture.width = width;
    picture.height = height;
    picture.goalWidth = width * 15;
    picture.goalHeight = height * 15;
    return picture;
}

// A document with every kind of content the model carries.
SRtfDocument Sample()
{
    SRtfDocument document;
    document.fonts = {{"Arial", 0}, {"Times New Roman", 0}, {"Symbol", 2}};
    document.defaultFont = 0;
    SRtfColor red;
    red.automatic = false;
    red.red = 255;
    document.colors = {SRtfColor(), red};
    SRtfCharFormat bold;
    bold.bold = true;
    bold.font = 1;
    bold.halfPoints = 32;
    SRtfCharFormat styled;
    styled.italic = styled.underline = styled.strike = true;
    styled.color = 1;
    styled.script = SRtfCharFormat::SCRIPT_SUPER;
    SRtfParagraph first = Paragraph(u"Plain ");
    SRtfDocument::AppendText(&first, bold, u"bold", 4);
    const std::u16string special = u" {\\} \u00e9\u20ac\U0001F600 \t\n\f\u00a0\u00ad\u2011";
    SRtfDocument::AppendText(&first, styled, special.data(), special.size());
    SRtfParaFormat format;
    format.align = SRtfParaFormat::ALIGN_CENTER;
    format.left = 720;
    format.right = -360;
    format.first = -200;
    format.before = 100;
    format.after = 200;
    format.AddTab(1440, SRtfTab::TAB_RIGHT);
    format.AddTab(720, SRtfTab::TAB_DECIMAL);
    first.format = document.AddFormat(format);
    document.paragraphs.push_back(first);
    document.rows.push_back({100, 54, {1000, 2500}});
    document.rows.push_back({0, 108, {3000}});
    const char16_t* cells[] = {u"a1", u"a2", u"b1"};
    const int rows[] = {0, 0, 1};
    for (int i = 0; i < 3; i++)
    {
        SRtfParagraph cell = Paragraph(cells[i]);
        cell.row = rows[i];
        cell.cellEnd = true;
        document.paragraphs.push_back(cell);
    }
    // A second paragraph in the last cell.
    document.paragraphs.back().cellEnd = false;
    SRtfParagraph more = Paragraph(u"b2");
    more.row = 1;
    more.cellEnd = true;
    document.paragraphs.push_back(more);
    document.pictures.push_back(Picture(SRtfPicture::PICTURE_PNG, Png(), 1, 1));
    document.pictures.push_back(Picture(SRtfPicture::PICTURE_JPEG, Jpeg(), 2, 2));
    document.pictures.push_back(Picture(SRtfPicture::PICTURE_DIB, Dib(), 2, 2));
    for (int i = 0; i < 3; i++)
        document.paragraphs.push_back(PictureParagraph(i));
    document.paragraphs.push_back(Paragraph(u"end"));
    return document;
}

int MaxDepth(const std::string& text)
{
    int depth = 0, deepest = 0;
    for (size_t i = 0; i < text.size(); i++)
        if (text[i] == '\\')
            i++;
        else if (text[i] == '{')
            deepest = std::max(deepest, ++depth);
        else if (text[i] == '}')
            depth--;
    return deepest;
}

size_t Count(const std::string& text, const std::string& piece)
{
    size_t count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        count++;
    return count;
}
}

TEST(SRtfWriter, ADocumentSurvivesWritingAndReading)
{
    const SRtfDocument document = Sample();
    const std::string text = SRtfWriter::Write(document);
    const SRtfDocument back = ReadBack(text);
    EXPECT_EQ(Outline(document), Outline(back)) << text;
    ASSERT_EQ(document.paragraphs.size(), back.paragraphs.size());
    for (size_t i = 0; i < document.paragraphs.size(); i++)
    {
        const SRtfParagraph& want = document.paragraphs[i];
        const SRtfParagraph& got = back.paragraphs[i];
        EXPECT_TRUE(document.FormatOf(want) == back.FormatOf(got)) << i;
        EXPECT_EQ(want.row, got.row) << i;
        EXPECT_EQ(want.cellEnd, got.cellEnd) << i;
        ASSERT_EQ(want.runs.size(), got.runs.size()) << i;
        for (size_t j = 0; j < want.runs.size(); j++)
        {
            EXPECT_TRUE(want.runs[j].format == got.runs[j].format) << i << " " << j;
            EXPECT_TRUE(want.runs[j].text == got.runs[j].text) << i << " " << j;
            EXPECT_EQ(want.runs[j].picture, got.runs[j].picture) << i << " " << j;
        }
    }
    ASSERT_EQ(document.fonts.size(), back.fonts.size());
    for (size_t i = 0; i < document.fonts.size(); i++)
    {
        EXPECT_EQ(document.fonts[i].name, back.fonts[i].name);
        EXPECT_EQ(document.fonts[i].charset, back.fonts[i].charset);
    }
    ASSERT_EQ(document.colors.size(), back.colors.size());
    EXPECT_TRUE(back.colors[0].automatic);
    EXPECT_EQ(255, back.colors[1].red);
    ASSERT_EQ(document.rows.size(), back.rows.size());
    for (size_t i = 0; i < document.rows.size(); i++)
    {
        EXPECT_EQ(document.rows[i].left, back.rows[i].left);
        EXPECT_EQ(document.rows[i].gap, back.rows[i].gap);
        EXPECT_EQ(document.rows[i].rights, back.rows[i].rights);
    }
    ASSERT_EQ(document.pictures.size(), back.pictures.size());
    for (size_t i = 0; i < document.pictures.size(); i++)
    {
        EXPECT_EQ(document.pictures[i].kind, back.pictures[i].kind);
        EXPECT_EQ(document.pictures[i].data, back.pictures[i].data);
        EXPECT_EQ(document.pictures[i].width, back.pictures[i].width);
        EXPECT_EQ(document.pictures[i].goalHeight, back.pictures[i].goalHeight);
    }
    // Written again, the document reads the same.
    EXPECT_EQ(text, SRtfWriter::Write(back));
}

// A paragraph mark that ends the data's last paragraph is handed on; none is added where the
// data ends without one, after a table, or where its last paragraph ends in a table.
TEST(SRtfWriter, KeepsTheParagraphMarkTheDataEndsWith)
{
    struct Case { const char* rtf; bool ended; };
    const Case cases[] = {
        {"{\\rtf1 ab\\par}", true},
        {"{\\rtf1 ab\\par\\pard\\plain\\fs20 }", true},
        {"{\\rtf1 {ab\\par}}", true},
        {"{\\rtf1 ab\\par\\par}", true},
        {"{\\rtf1 ab\\par cd}", false},
        {"{\\rtf1 ab}", false},
        {"{\\rtf1 \\trowd\\cellx900 \\intbl a\\par b\\cell\\row}", false},
        {"{\\rtf1 \\trowd\\cellx900 \\intbl a\\par}", false},
    };
    for (const Case& c : cases)
    {
        const SRtfDocument document = ReadBack(c.rtf);
        EXPECT_EQ(c.ended, document.lastParagraphEnded) << c.rtf;
        std::string rewritten;
        ASSERT_TRUE(SRtfWriter::Rewrite((const uint8_t*)c.rtf, strlen(c.rtf), &rewritten)) << c.rtf;
        const std::string end = "\\par\n}\n";
        const bool endsWithMark = rewritten.size() >= end.size() && rewritten.compare(rewritten.size() - end.size(), end.size(), end) == 0;
        EXPECT_EQ(c.ended, endsWithMark) << c.rtf << "\n" << rewritten;
        EXPECT_EQ(c.ended, ReadBack(rewritten).lastParagraphEnded) << c.rtf;
    }
}

TEST(SRtfWriter, WritesOnePlainForm)
{
    const std::string text = SRtfWriter::Write(Sample());
    EXPECT_EQ(0u, text.find("{\\rtf1\\ansi"));
    EXPECT_LE(MaxDepth(text), 3);
    for (unsigned char c : text)
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << (int)c;
    EXPECT_NE(std::string::npos, text.find("\\u-10179?\\u-8704?")); // the pair of U+1F600
    EXPECT_EQ(2u, Count(text, "\\trowd"));
    EXPECT_EQ(3u, Count(text, "\\cellx"));
    EXPECT_EQ(3u, Count(text, "\\cell\n"));
    EXPECT_EQ(2u, Count(text, "\\row"));
    EXPECT_NE(std::string::npos, text.find("\\row\n\\pard"));
    EXPECT_NE(std::string::npos, text.find("{\\pict\\pngblip\\picw1 \\pich1 \\picwgoal15 \\pichgoal15 \n89504e47"));
    EXPECT_NE(std::string::npos, text.find("{\\pict\\jpegblip"));
    EXPECT_NE(std::string::npos, text.find("{\\pict\\dibitmap0"));
}

// A model made by hand with any values still writes what the system's reader takes.
TEST(SRtfWriter, BoundsWhatTheModelHolds)
{
    SRtfDocument document;
    document.fonts = {{std::string(200, 'N') + "{;}\\", 900}, {"", 0}};
    SRtfCharFormat wild;
    wild.font = 7;
    wild.halfPoints = 99999999;
    wild.color = 5;
    SRtfParagraph paragraph = Paragraph(u"text", wild);
    SRtfParaFormat format;
    format.left = 99999999;
    format.first = -99999999;
    format.before = -5;
    format.tabCount = 1;
    format.tabs[0].position = -50;
    paragraph.format = document.AddFormat(format);
    document.paragraphs.push_back(paragraph);
    // 70 cells whose edges fall, in a row far to the right.
    document.rows.push_back({99999999, -3, {}});
    for (int i = 0; i < 70; i++)
    {
        document.rows[0].rights.push_back(5000 - i);
        SRtfParagraph cell = Paragraph(u"c");
        cell.row = 0;
        cell.cellEnd = true;
        document.paragraphs.push_back(cell);
    }
    // A row index past the rows, and pictures that are not what they say.
    SRtfParagraph stray = Paragraph(u"stray");
    stray.row = 9;
    document.paragraphs.push_back(stray);
    document.pictures.push_back(Picture(SRtfPicture::PICTURE_PNG, {1, 2, 3, 4}, 100000, 100000));
    document.pictures.push_back(Picture(SRtfPicture::PICTURE_DIB, Dib(2000, 2000, 16), 2000, 2000));
    document.paragraphs.push_back(PictureParagraph(0));
    document.paragraphs.push_back(PictureParagraph(1));
    document.paragraphs.push_back(PictureParagraph(5));

    const std::string text = SRtfWriter::Write(document);
    EXPECT_EQ(std::string::npos, text.find("\\pict"));
    const SRtfDocument back = ReadBack(text);
    // The model names no default font: one is added, which the run of no font takes.
    ASSERT_EQ(3u, back.fonts.size());
    EXPECT_EQ(std::string(SRtfDocument::kMaxFontName, 'N'), back.fonts[0].name);
    EXPECT_EQ(255, back.fonts[0].charset);
    EXPECT_EQ("Arial", back.fonts[1].name);
    EXPECT_EQ(2, back.defaultFont);
    const SRtfRun& run = back.paragraphs[0].runs[0];
    EXPECT_EQ(-1, run.format.font);
    EXPECT_EQ(0, run.format.color);
    EXPECT_EQ(SRtfDocument::kMaxHalfPoints, run.format.halfPoints);
    const SRtfParaFormat& read = back.FormatOf(back.paragraphs[0]);
    EXPECT_EQ(SRtfDocument::kMaxTwips, read.left);
    EXPECT_EQ(-SRtfDocument::kMaxTwips, read.first);
    EXPECT_EQ(0, read.before);
    EXPECT_EQ(0, read.tabs[0].position);
    ASSERT_EQ(1u, back.rows.size());
    const SRtfRow& row = back.rows[0];
    ASSERT_EQ((size_t)SRtfDocument::kMaxCells, row.rights.size());
    EXPECT_EQ(0, row.gap);
    int previous = row.left;
    for (int right : row.rights)
    {
        EXPECT_GE(right - previous, SRtfDocument::kMinCellWidth);
        EXPECT_LE(right, SRtfDocument::kMaxTwips);
        previous = right;
    }
    const std::u16string all = back.PlainText();
    EXPECT_EQ(70, std::count(all.begin(), all.end(), u'c'));
    EXPECT_NE(std::u16string::npos, all.find(u"stray"));
}

TEST(SRtfWriter, RewritesOnlyRtf)
{
    std::string out = "old";
    const std::string plain = "plain text";
    EXPECT_FALSE(SRtfWriter::Rewrite((const uint8_t*)plain.data(), plain.size(), &out));
    EXPECT_TRUE(out.empty());
    const std::string rtf = "{\\rtf1{\\stylesheet{\\s15\\tqc\\tx4320\\tqr\\tx8640 header;}}x}";
    ASSERT_TRUE(SRtfWriter::Rewrite((const uint8_t*)rtf.data(), rtf.size(), &out));
    EXPECT_EQ("x|", Outline(ReadBack(out)));
    EXPECT_EQ(std::string::npos, out.find("stylesheet"));
}

// Long pieces of text are broken only when the document's layout would cost more than the
// budget, after a space where one is near, and no character is lost.
TEST(SRtfWriter, BreaksPiecesOnlyPastTheLayoutBudget)
{
    struct Case
    {
        const char* name;
        std::u16string unit; // repeated to make each paragraph
        size_t length;       // of each paragraph
        int paragraphs;
        bool broken;
        int cellTwips = 0;   // the paragraphs are cells this wide in a row of their own
        int halfPoints = 24;
    };
    const Case cases[] = {
        {"twenty long paragraphs within the budget", u"word ", 2000, 20, false},
        {"a book of 400 paragraphs of 1,000 characters", u"words ", 1000, 400, false},
        {"one paragraph of 15,000 characters", u"word ", 15000, 1, false},
        {"a cell of 2,000 characters", u"word ", 2000, 1, false, 2880},
        {"one paragraph of 100,000 characters", u"word ", 100000, 1, true},
        {"one word of 100,000 letters", u"x", 100000, 1, true},
        {"two million characters", u"word ", 2000000, 1, true},
        {"three hundred paragraphs of 3,000 characters", u"wordy words ", 3000, 300, true},
        {"a cell of 5,000 characters a letter wide", u"word ", 5000, 1, true, 200},
        {"5,000 characters of the largest size", u"word ", 5000, 1, true, 0, 99999},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SRtfDocument document;
        std::u16string paragraphText;
        while (paragraphText.size() < c.length)
            paragraphText += c.unit;
        paragraphText.resize(c.length);
        SRtfCharFormat format;
        format.halfPoints = c.halfPoints;
        for (int i = 0; i < c.paragraphs; i++)
        {
            document.paragraphs.push_back(Paragraph(paragraphText, format));
            if (c.cellTwips)
            {
                document.rows.push_back({0, 108, {c.cellTwips}});
                document.paragraphs.back().row = (int)document.rows.size() - 1;
                document.paragraphs.back().cellEnd = true;
            }
        }
        // A short piece in another format is never broken, even when the rest is.
        SRtfCharFormat bold;
        bold.bold = true;
        const std::u16string shortPiece(400, u'b');
        document.paragraphs.push_back(Paragraph(shortPiece, bold));

        const size_t lines = SRtfWriter::LineLimit(document, SRtfWriter::kLayoutBudget);
        const std::string text = SRtfWriter::Write(document);
        const SRtfDocument back = ReadBack(text);
        std::vector<SRtfWriter::Piece> pieces;
        SRtfWriter::Pieces(back, &pieces);
        EXPECT_EQ(c.broken, back.paragraphs.size() > document.paragraphs.size());
        EXPECT_EQ(c.broken, lines != SIZE_MAX);
        if (c.broken)
        {
            EXPECT_GE(lines, SRtfWriter::kMinPieceLines);
            for (const SRtfWriter::Piece& piece : pieces)
                ASSERT_LE(piece.lines, lines);
            // Past the smallest limit the cost is the budget's, or the least it can be.
            EXPECT_TRUE(SRtfWriter::LayoutCost(pieces, SIZE_MAX) <= SRtfWriter::kLayoutBudget ||
                        lines == SRtfWriter::kMinPieceLines);
        }
        // Each paragraph comes back whole or in parts of its format, broken after spaces
        // where it has any.
        const bool spaced = c.unit.find(u' ') != std::u16string::npos;
        size_t next = 0;
        for (size_t i = 0; i < document.paragraphs.size(); i++)
        {
            const std::u16string& wanted = document.paragraphs[i].runs[0].text;
            std::u16string read;
            while (read.size() < wanted.size() && next < back.paragraphs.size())
            {
                const SRtfParagraph& part = back.paragraphs[next++];
                ASSERT_EQ(document.paragraphs[i].row >= 0, part.row >= 0) << "paragraph " << i;
                for (const SRtfRun& run : part.runs)
                    read += run.text;
                if (spaced && read.size() < wanted.size())
                {
                    ASSERT_EQ(u' ', read.back()) << "a break at " << read.size();
                }
            }
            ASSERT_EQ(wanted, read) << "paragraph " << i;
        }
        EXPECT_EQ(back.paragraphs.size(), next);
    }
}

// The system's reader keeps the face and the script across \plain: every run names its
// font (the document's default as \deff names it) and its script.
TEST(SRtfWriter, WritesEachRunsFontAndScriptInFull)
{
    SRtfDocument document;
    document.fonts = {{"Symbol", 2}, {"Arial", 0}, {"\x82\x6c\x82\x72 \x96\xbe\x92\xa9", 128}};
    document.defaultFont = 1;
    SRtfCharFormat symbol, raised, lowered, japanese;
    symbol.font = 0;
    raised.script = SRtfCharFormat::SCRIPT_SUPER;
    lowered.script = SRtfCharFormat::SCRIPT_SUB;
    japanese.font = 2;
    SRtfParagraph paragraph = Paragraph(u"\u00b7", symbol);
    const SRtfCharFormat formats[] = {SRtfCharFormat(), raised, SRtfCharFormat(), lowered, SRtfCharFormat(), japanese};
    const char16_t* texts[] = {u"after", u"2", u"normal", u"2", u"O", u"\u3042"};
    for (int i = 0; i < 6; i++)
        SRtfDocument::AppendText(&paragraph, formats[i], texts[i], std::char_traits<char16_t>::length(texts[i]));
    document.paragraphs.push_back(paragraph);
    const std::string text = SRtfWriter::Write(document);
    EXPECT_NE(std::string::npos, text.find("\\deff1 ")) << text;
    EXPECT_NE(std::string::npos, text.find("\\plain \\f1 \\fs24 \\nosupersub after")) << text;
    EXPECT_NE(std::string::npos, text.find("\\plain \\f1 \\fs24 \\nosupersub normal")) << text;
    EXPECT_NE(std::string::npos, text.find("\\f2 \\fcharset128 \\'82l\\'82r \\'96\\'be\\'92\\'a9;")) << text;
    const SRtfDocument back = ReadBack(text);
    ASSERT_EQ(1u, back.paragraphs.size());
    ASSERT_EQ(7u, back.paragraphs[0].runs.size());
    for (size_t i = 0; i < 7; i++)
        EXPECT_TRUE(paragraph.runs[i].format == back.paragraphs[0].runs[i].format) << i;
    EXPECT_EQ(document.fonts[2].name, back.fonts[2].name);
    EXPECT_EQ(1, back.defaultFont);
}

// A paragraph broken for the layout budget is broken between whole characters as a reader
// sees them: never inside a surrogate pair, nor between a letter and its combining marks or
// vowel signs, an emoji and its skin tone, emoji joined by ZWJ, a flag's two regional
// indicators, or consonants a virama joins. A few letters before the units move the breaks
// across each place inside a unit.
TEST(SRtfWriter, BreaksOnlyBetweenWholeCharacters)
{
    struct Case { const char* name; std::u16string unit; size_t count; };
    const Case cases[] = {
        {"emoji", u"\U0001F600", 30000},
        {"letters with an accent", u"e\u0301", 40000},
        {"letters with two marks", u"a\u0301\u0323", 30000},
        {"Devanagari with its vowel signs", u"\u0915\u093f\u0902", 30000},
        {"emoji with a variation selector", u"\u2764\uFE0F", 40000},
        {"emoji with a skin tone", u"\U0001F44D\U0001F3FD", 20000},
        {"a family joined by ZWJ", u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 8000},
        {"flags", u"\U0001F1E9\U0001F1EA", 20000},
        {"a Devanagari conjunct across a virama", u"\u0915\u094D\u0937", 30000},
        {"Devanagari vowel signs that take room", u"\u0915\u093F", 40000},
        {"Hangul jamo", u"\u1100\u1161\u11A8", 30000},
    };
    const std::u16string leads[] = {u"", u"x", u"xy", u"xyz"};
    for (const Case& c : cases)
        for (const std::u16string& lead : leads)
        {
            SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(lead.size()) + " letters");
            std::u16string whole = lead;
            for (size_t i = 0; i < c.count; i++)
                whole += c.unit;
            SRtfDocument document;
            document.paragraphs.push_back(Paragraph(whole));
            const SRtfDocument back = ReadBack(SRtfWriter::Write(document));
            ASSERT_GT(back.paragraphs.size(), 1u);
            std::u16string read;
            for (const SRtfParagraph& paragraph : back.paragraphs)
            {
                ASSERT_FALSE(paragraph.runs.empty());
                // Each part after the first starts where a whole unit starts.
                if (!read.empty())
                {
                    EXPECT_EQ(0u, (read.size() - lead.size()) % c.unit.size()) << "a break at " << read.size();
                }
                for (const SRtfRun& run : paragraph.runs)
                    read += run.text;
            }
            EXPECT_TRUE(whole == read);
        }
    // Marks piled past any script's use are dropped, so that a document of nothing but marks
    // keeps its layout bounded.
    SRtfDocument marks;
    std::u16string piled(200001, u'\u0301');
    piled[0] = u'a';
    marks.paragraphs.push_back(Paragraph(piled));
    const SRtfDocument back = ReadBack(SRtfWriter::Write(marks));
    ASSERT_EQ(1u, back.paragraphs.size());
    std::u16string read;
    for (const SRtfRun& run : back.paragraphs[0].runs)
        read += run.text;
    std::u16string kept(1 + SRtfWriter::kMaxSameMarks, u'\u0301');
    kept[0] = u'a';
    EXPECT_TRUE(kept == read);
}

namespace
{
std::u16string Repeated(const std::u16string& unit, size_t count)
{
    std::u16string text;
    text.reserve(unit.size() * count);
    for (size_t i = 0; i < count; i++)
        text += unit;
    return text;
}

// Plain text's paragraphs as the control reads them: each ends at CR, LF or CR LF, and
// CR CR LF is a space.
std::vector<std::u16string> PlainParagraphs(const std::u16string& text)
{
    std::vector<std::u16string> paragraphs(1);
    for (size_t i = 0; i < text.size(); i++)
    {
        const bool crlf = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        const bool crcrlf = text[i] == u'\r' && text.compare(i, 3, u"\r\r\n") == 0;
        if (crcrlf)
        {
            paragraphs.back() += u' ';
            i += 2;
        }
        else if (text[i] != u'\r' && text[i] != u'\n')
            paragraphs.back() += text[i];
        else
        {
            i += crlf ? 1 : 0;
            paragraphs.emplace_back();
        }
    }
    return paragraphs;
}

std::u16string WithoutParagraphEnds(std::u16string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; }),
               text.end());
    return text;
}

// The paragraphs a document of the given paragraphs, in the default format, has once
// written and read back.
std::vector<std::u16string> WrittenParagraphs(const std::vector<std::u16string>& paragraphs)
{
    SRtfDocument document;
    for (const std::u16string& text : paragraphs)
        document.paragraphs.push_back(Paragraph(text));
    std::vector<std::u16string> written;
    for (const SRtfParagraph& paragraph : ReadBack(SRtfWriter::Write(document)).paragraphs)
    {
        written.emplace_back();
        for (const SRtfRun& run : paragraph.runs)
            written.back() += run.text;
    }
    return written;
}
}

// Plain text reaches the control as it is, and one enormous line of it took the control
// minutes and more memory than a 32-bit process has: it gets the paragraph breaks a
// document's text would get, and only when its layout would pass the budget.
TEST(SRtfWriter, BreaksPlainTextWhereItBreaksADocument)
{
    const size_t perLine = SRtfWriter::CharactersPerLine(SRtfParaFormat(), SRtfWriter::kReferenceWidth, SRtfCharFormat());
    struct Case
    {
        const char* name;
        std::u16string unit; // repeated to make each paragraph
        size_t count;        // units in a paragraph
        int paragraphs;
        const char16_t* end; // between paragraphs
        bool broken;
    };
    const Case cases[] = {
        {"a book of 400 paragraphs of 1,000 characters", u" words", 1000 / 6, 400, u"\r\n", false},
        {"2,600 paragraphs that fill the fewest lines a break leaves", u"x", perLine * SRtfWriter::kMinPieceLines - 1,
         2600, u"\n", false},
        {"one paragraph of 15,000 characters", u" word", 3000, 1, u"\r", false},
        {"one line of 200,000 braces", u"{", 200000, 1, u"\r\n", true},
        {"one line of 100,000 letters", u"x", 100000, 1, u"\r\n", true},
        {"three lines of 60,000 words", u" word", 12000, 3, u"\n", true},
        {"emoji", u"\U0001F600", 30000, 1, u"\r", true},
        {"letters with an accent", u"e\u0301", 40000, 1, u"\r\n", true},
        {"Devanagari with its vowel signs", u"\u0915\u093f\u0902", 30000, 2, u"\r\n", true},
        {"Arabic letters with their vowels", u"\u0628\u064E", 40000, 1, u"\r\n", true},
        {"emoji with a skin tone", u"\U0001F44D\U0001F3FD", 20000, 1, u"\r\n", true},
        {"families joined by ZWJ", u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466", 8000, 1, u"\n", true},
        {"flags", u"\U0001F1E9\U0001F1EA", 20000, 2, u"\r\n", true},
        {"Devanagari conjuncts across a virama", u"\u0915\u094D\u0937", 30000, 1, u"\r", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::u16string paragraph = Repeated(c.unit, c.count);
        std::vector<std::u16string> paragraphs(c.paragraphs, paragraph);
        // Short paragraphs between the long ones are never broken.
        std::u16string text;
        for (int i = 0; i < c.paragraphs; i++)
        {
            if (i)
            {
                text += c.end;
                text += u"short one";
                text += c.end;
            }
            text += paragraph;
        }
        std::u16string broken = text;
        ASSERT_EQ(c.broken, SRtfWriter::BreakPlainText(&broken));
        if (!c.broken)
        {
            EXPECT_TRUE(text == broken);
            EXPECT_TRUE(PlainParagraphs(text) == WrittenParagraphs(PlainParagraphs(text)));
            continue;
        }
        // Every character is kept, in order; the breaks fall where the writer puts them in
        // a document of the same paragraphs.
        ASSERT_TRUE(WithoutParagraphEnds(text) == WithoutParagraphEnds(broken));
        const std::vector<std::u16string> parts = PlainParagraphs(broken);
        ASSERT_TRUE(parts == WrittenParagraphs(PlainParagraphs(text)));
        EXPECT_GT(parts.size(), PlainParagraphs(text).size());
        // Each part of a long paragraph ends after a space where the unit has one, and else
        // starts a whole unit.
        const bool spaced = c.unit.find(u' ') != std::u16string::npos;
        std::u16string read;
        for (const std::u16string& part : parts)
        {
            ASSERT_FALSE(part.empty());
            if (part == u"short one")
                continue;
            if (!c.unit.empty() && !spaced)
            {
                EXPECT_EQ(0u, read.size() % c.unit.size()) << "a break at " << read.size();
            }
            read += part;
            if (read.size() == paragraph.size())
                read.clear();
            else if (spaced)
            {
                EXPECT_EQ(u' ', part.back()) << "a break at " << read.size();
            }
        }
        // What comes out is within the budget.
        std::u16string again = broken;
        EXPECT_FALSE(SRtfWriter::BreakPlainText(&again));
    }
    // Paragraphs that fill no more lines than a break would leave cost more than the budget
    // together, and need no break: breaking them would not make them cost less.
    SRtfDocument filled;
    for (int i = 0; i < 2600; i++)
        filled.paragraphs.push_back(Paragraph(Repeated(u"x", perLine * SRtfWriter::kMinPieceLines - 1)));
    EXPECT_EQ(SIZE_MAX, SRtfWriter::LineLimit(filled, SRtfWriter::kLayoutBudget));
}

// Paragraphs end at CR, LF or CR LF, as the control reads plain text: a long paragraph is
// broken alike whatever ends it, and the ends stay as they were.
TEST(SRtfWriter, PlainTextParagraphsEndAtCrLfOrBoth)
{
    const std::u16string line = Repeated(u"x", 100000), before = u"short", after = u"end";
    std::u16string alone = before + u"\r\n" + line + u"\r\n" + after;
    ASSERT_TRUE(SRtfWriter::BreakPlainText(&alone));
    const std::u16string broken = alone.substr(before.size() + 2, alone.size() - before.size() - after.size() - 4);
    ASSERT_GT(PlainParagraphs(broken).size(), 1u);
    ASSERT_TRUE(WithoutParagraphEnds(broken) == line);
    const char16_t* ends[] = {u"\r", u"\n", u"\r\n", u"\n\r"};
    for (const char16_t* end : ends)
    {
        std::u16string text = before + end + line + end + after;
        ASSERT_TRUE(SRtfWriter::BreakPlainText(&text)) << (int)end[0];
        EXPECT_TRUE(before + end + broken + end + after == text) << (int)end[0];
    }
    // The control reads CR CR LF as a space: lines it joins make one paragraph, broken as
    // if a space joined them, and never inside the mark.
    std::u16string joined = Repeated(u"word\r\r\n", 30000), spaced = Repeated(u"word ", 30000);
    ASSERT_TRUE(SRtfWriter::BreakPlainText(&joined));
    ASSERT_TRUE(SRtfWriter::BreakPlainText(&spaced));
    EXPECT_EQ(1u, PlainParagraphs(Repeated(u"word\r\r\n", 30000)).size());
    std::u16string read;
    for (const std::u16string& part : PlainParagraphs(joined))
        read += (read.empty() ? u"" : u"\r\n") + part;
    EXPECT_TRUE(spaced == read);
}

// A paragraph that ends in spaces keeps them: a break among them, or after the last, would
// leave a paragraph of nothing but spaces, or an empty one, which the control shows as a
// blank line the text does not have. This holds for plain text and for a document alike.
TEST(SRtfWriter, BreaksLeaveNoBlankParagraph)
{
    struct Case
    {
        const char* name;
        std::u16string unit; // repeated to make the paragraph
        size_t count;
        std::u16string end;  // the paragraph's last characters
    };
    const Case cases[] = {
        {"words, the last with its space", u"word ", 20000, u""},
        {"words and three spaces", u"word ", 20000, u"   "},
        {"a long word and a space", u"x", 100000, u" "},
        {"words and a line's worth of spaces", u"word ", 20000, std::u16string(3000, u' ')},
        {"a long word and a line's worth of spaces", u"x", 100000, std::u16string(3000, u' ')},
        {"words and pages of spaces", u"word ", 20000, std::u16string(4000, u' ')},
    };
    auto blank = [](const std::u16string& paragraph) {
        return paragraph.find_first_not_of(u' ') == std::u16string::npos;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::u16string paragraph = Repeated(c.unit, c.count) + c.end;
        std::u16string text = paragraph + u"\r\nnext\r\n" + paragraph;
        ASSERT_TRUE(SRtfWriter::BreakPlainText(&text));
        const std::vector<std::u16string> parts = PlainParagraphs(text);
        EXPECT_GT(parts.size(), 3u);
        for (size_t i = 0; i < parts.size(); i++)
            EXPECT_FALSE(blank(parts[i])) << "plain text, paragraph " << i << " of " << parts.size();
        ASSERT_TRUE(WithoutParagraphEnds(text) == paragraph + u"next" + paragraph);

        SRtfDocument document;
        document.paragraphs = {Paragraph(paragraph), Paragraph(u"next"), Paragraph(paragraph)};
        const SRtfDocument back = ReadBack(SRtfWriter::Write(document));
        EXPECT_GT(back.paragraphs.size(), 3u);
        for (size_t i = 0; i < back.paragraphs.size(); i++)
        {
            std::u16string read;
            for (const SRtfRun& run : back.paragraphs[i].runs)
                read += run.text;
            EXPECT_FALSE(blank(read)) << "document, paragraph " << i << " of " << back.paragraphs.size();
        }
    }
}

// A run of spaces longer than pages of them is broken all the same, every space kept: the
// control takes as long over a paragraph of them as over one of letters.
TEST(SRtfWriter, BreaksCutTensOfThousandsOfSpaces)
{
    const std::u16string paragraph = u"`" + std::u16string(44000, u' ');
    std::u16string text = Repeated(u"word ", 20000) + u"\r\n" + paragraph + u"\r\n!";
    ASSERT_TRUE(SRtfWriter::BreakPlainText(&text));
    const std::vector<std::u16string> parts = PlainParagraphs(text);
    size_t longest = 0;
    for (const std::u16string& part : parts)
        longest = std::max(longest, part.size());
    EXPECT_LT(longest, 22000u) << parts.size() << " parts";
    EXPECT_TRUE(WithoutParagraphEnds(text) == Repeated(u"word ", 20000) + paragraph + u"!");
}

// Finding the characters a reader sees costs each code point the same, however long the
// cluster or the run it stands in: text of enormous clusters (a ZWJ chain, piled marks,
// a row of regional indicators, conjuncts) four times as long takes about four times as long.
TEST(SRtfWriter, BreaksClustersInTimeInProportionToTheText)
{
    auto text = [](size_t count) {
        return u"\U0001F468" + Repeated(u"\u200D\U0001F469", count) + u"a" + Repeated(u"\u0301", count) +
               Repeated(u"\U0001F1E9", count) + Repeated(u"\u0915\u094D", count);
    };
    auto timeOf = [](const std::u16string& whole) {
        double best = 1e9;
        for (int i = 0; i < 3; i++)
        {
            std::u16string broken = whole;
            LARGE_INTEGER start, end, frequency;
            QueryPerformanceFrequency(&frequency);
            QueryPerformanceCounter(&start);
            EXPECT_TRUE(SRtfWriter::BreakPlainText(&broken));
            QueryPerformanceCounter(&end);
            best = std::min(best, (double)(end.QuadPart - start.QuadPart) / frequency.QuadPart);
        }
        return best;
    };
    const std::u16string small = text(20000), large = text(80000);
    // Quadratic work would take sixteen times as long.
    EXPECT_LT(timeOf(large), 8 * timeOf(small) + 0.02);
}

// Wine's control lays a paragraph out in runs of one kind of text, and spends on a long run
// of emoji several times what it spends on one of letters, on Arabic words over ten times,
// on Hebrew words about three times, and on the other scripts about what letters cost: runs
// of those costly kinds are broken at lengths where letters, and text of the other scripts,
// are left whole, while text whose runs are short (emoji among words, words among commas)
// is left whole at any length. The RTF writer breaks a document's paragraph as the plain
// text is broken.
TEST(SRtfWriter, CostlyTextIsBrokenSoonerThanLetters)
{
    struct Case
    {
        const char* name;
        std::u16string unit; // repeated to the length
        size_t length;       // UTF-16 units
        bool broken;
    };
    const Case cases[] = {
        {"letters", u"x", 20000, false},
        {"words", u"some words ", 20000, false},
        {"Cyrillic words", u"\u0441\u043B\u043E\u0432\u043E ", 20000, false},
        {"Greek words", u"\u03BB\u03CC\u03B3\u03BF\u03C2 ", 20000, false},
        {"CJK", u"\u4E00\u4E8C\u4E09\u56DB", 20000, false},
        {"Devanagari", u"\u0915\u094D\u0937\u093F ", 20000, false},
        {"accented letters of combining marks", u"e\u0301", 20000, false},
        {"emoji", u"\U0001F600", 16000, true},
        {"emoji with skin tones", u"\U0001F44D\U0001F3FD ", 16000, true},
        {"Arabic words", u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629 ", 8000, true},
        {"Hebrew words", u"\u05E9\u05DC\u05D5\u05DD ", 14000, true},
        {"emoji among words", u"\U0001F3B6\U0001F3B8 ok ", 32000, false},
        {"Arabic words and commas", u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629\u060C ", 32000, false},
        {"sentences", u"Some words. ", 60000, false},
        {"Hebrew words and numbers", u"\u05E9\u05DC\u05D5\u05DD 12 ", 32000, false},
        {"Japanese, kanji and kana", u"\u65E5\u672C\u3067\u3059", 32000, false},
        // The control lays these out as one run of letters: they are broken as letters are.
        {"words, curly quotes and dashes", u"word\u2019s \u2014 ", 40000, true},
        {"letters and symbols", u"ab\u2600 ", 40000, true},
        {"numbers and full stops", u"1.5,", 40000, true},
        {"Greek words", u"\u03BB\u03CC\u03B3\u03BF\u03C2 ", 40000, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::u16string paragraph;
        while (paragraph.size() + c.unit.size() <= c.length)
            paragraph += c.unit;
        std::u16string text = paragraph;
        EXPECT_EQ(c.broken, SRtfWriter::BreakPlainText(&text));
        EXPECT_TRUE(WithoutParagraphEnds(text) == paragraph);
        SRtfDocument document;
        document.paragraphs.push_back(Paragraph(paragraph));
        const SRtfDocument back = ReadBack(SRtfWriter::Write(document));
        EXPECT_EQ(c.broken ? PlainParagraphs(text).size() : 1u, back.paragraphs.size());
    }
}

// Documents of ordinary paragraphs are never broken, in any script and however many
// paragraphs they hold: a paragraph of a few hundred letters costs the control about what
// one of Latin letters does, and breaking it would not make it cost less.
TEST(SRtfWriter, OrdinaryParagraphsStayWholeInEveryScript)
{
    struct Shape { int paragraphs; size_t units; };
    const Shape shapes[] = {{100, 650}, {60, 720}, {300, 900}, {150, 1100}};
    const Script scripts[] = {Script::LATIN, Script::ARABIC, Script::HEBREW, Script::CYRILLIC,
                              Script::CJK, Script::DEVANAGARI, Script::THAI, Script::LATIN_WITH_EMOJI};
    for (const Shape& shape : shapes)
        for (Script script : scripts)
        {
            SCOPED_TRACE(std::string(ScriptName(script)) + ", " + std::to_string(shape.paragraphs) + " x " +
                         std::to_string(shape.units));
            std::vector<std::u16string> paragraphs;
            std::u16string plain;
            for (int i = 0; i < shape.paragraphs; i++)
            {
                paragraphs.push_back(ScriptParagraph(script, shape.units, (unsigned)i));
                plain += (i ? u"\r\n" : u"") + paragraphs.back();
            }
            std::u16string broken = plain;
            EXPECT_FALSE(SRtfWriter::BreakPlainText(&broken));
            const SRtfDocument read = ReadBack(ScriptRtf(script, paragraphs));
            EXPECT_EQ(SIZE_MAX, SRtfWriter::LineLimit(read, SRtfWriter::kLayoutBudget));
            const SRtfDocument back = ReadBack(SRtfWriter::Write(read));
            EXPECT_EQ(read.paragraphs.size(), back.paragraphs.size());
        }
}

namespace
{
using rtftest::MarkedArabicWord;

bool IsRightToLeftUnit(char16_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

// The furthest, in units, a right-to-left character lies into its word (text between spaces
// and line ends): what follows a right-to-left part the control may cut without harm.
size_t LongestRightToLeftWord(const std::u16string& text)
{
    size_t longest = 0, word = 0;
    for (char16_t c : text)
    {
        const bool blank = c == u' ' || c == u'\r' || c == u'\n';
        word = blank ? 0 : word + 1;
        if (IsRightToLeftUnit(c))
            longest = std::max(longest, word);
    }
    return longest;
}
}

// Wine's shaping read past its arrays on an Arabic word of about 250 units with marks on its
// ligatures: a word holding a right-to-left character gets a paragraph break before the cluster
// that would take it past kMaxRightToLeftWord, in plain text and in a document alike, whatever
// joins its letters but a space; every character is kept in order, a mark stays after its
// letter, and a word of the limit's length, or a long one of no right-to-left script, is left
// whole.
TEST(SRtfWriter, LongRightToLeftWordsAreBroken)
{
    const size_t limit = SRtfWriter::kMaxRightToLeftWord;
    struct Case
    {
        const char* name;
        std::u16string text;
        size_t breaks;
    };
    const Case cases[] = {
        {"a word of the limit's length", MarkedArabicWord(limit / 2), 0},
        {"words of the limit's length between spaces",
         MarkedArabicWord(limit / 2) + u" " + MarkedArabicWord(limit / 2) + u"\r\n" + MarkedArabicWord(limit / 2), 0},
        {"one unit past the limit", MarkedArabicWord(limit / 2) + u"\u0628", 1},
        {"a letter and its mark across the limit",
         MarkedArabicWord(limit / 2 - 1) + u"\u0628" + u"\u0628\u064e" + u"\u0628", 1},
        {"650 marked letters", MarkedArabicWord(325), (650 + limit - 1) / limit - 1},
        {"marked letters joined by a tab, a digit, a comma and a joiner",
         MarkedArabicWord(limit / 4) + u"\t" + MarkedArabicWord(limit / 4) + u"1\u060c" + MarkedArabicWord(limit / 4) +
             u"\u200c" + MarkedArabicWord(limit / 4),
         2},
        {"Latin letters past the limit, then marked Arabic",
         std::u16string(600, u'x') + MarkedArabicWord(limit / 2), 1},
        // Each as wide as kWideWordUnits units, which ten of them pass.
        {"CJK letters, then marked Arabic", std::u16string(10, u'\u65e5') + MarkedArabicWord(limit / 2), 1},
        // A sentence that quotes a word is cut by the control, if at all, in its CJK; only a
        // right-to-left part that would start past the limit is broken off, and what follows
        // it never is.
        {"a Japanese sentence quoting a vowelled Arabic word",
         u"\u30a2\u30e9\u30d3\u30a2\u8a9e\u306e\u300c\u0643\u0650\u062a\u064e\u0627\u0628\u300d\u306f\u672c"
         u"\u3092\u610f\u5473\u3059\u308b\u3002", 0},
        {"a Japanese sentence quoting a pointed Hebrew word",
         u"\u30d8\u30d6\u30e9\u30a4\u8a9e\u306e\u300c\u05d1\u05bc\u05b0\u05e8\u05b5\u05d0\u05e9\u05c1\u05b4\u05d9"
         u"\u05ea\u300d\u306f\u300c\u521d\u3081\u306b\u300d\u3068\u3044\u3046\u610f\u5473\u3067\u3059\u3002", 0},
        {"a Chinese sentence quoting a vowelled Arabic word",
         u"\u963f\u62c9\u4f2f\u8bed\u7684\u300c\u0633\u064e\u0644\u064e\u0627\u0645\u064c\u300d\u610f\u601d\u662f"
         u"\u548c\u5e73\u3002", 0},
        {"a vowelled word after ten CJK letters, and thirty after it",
         std::u16string(10, u'\u65e5') + MarkedArabicWord(4) + std::u16string(30, u'\u672c'), 1},
        {"a Hebrew word with points", Repeated(u"\u05d1\u05b0", limit), 1},
        {"Latin letters alone", std::u16string(600, u'x'), 0},
        {"ordinary Arabic words", Repeated(MarkedArabicWord(5) + u" ", 300), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::u16string broken = c.text;
        EXPECT_EQ(c.breaks > 0, SRtfWriter::BreakPlainText(&broken));
        EXPECT_TRUE(WithoutParagraphEnds(c.text) == WithoutParagraphEnds(broken));
        EXPECT_EQ(PlainParagraphs(c.text).size() + c.breaks, PlainParagraphs(broken).size());
        // A part may end in the mark of a letter that starts at the limit.
        EXPECT_LE(LongestRightToLeftWord(broken), limit + 1);
        for (const std::u16string& part : PlainParagraphs(broken))
            EXPECT_FALSE(!part.empty() && part[0] >= 0x064B && part[0] <= 0x0652) << "a part starts with a mark";
        // A document breaks the same words in the same places.
        std::vector<std::u16string> paragraphs = PlainParagraphs(c.text);
        EXPECT_TRUE(WrittenParagraphs(paragraphs) == PlainParagraphs(broken));
    }
}

// On Windows the system's control shows every text the library changes for Wine's faults:
// there plain text goes to it as it is, and a document is written with its own text, its
// paragraphs and a mark in its own run and format; under Wine, where the tests run, the same
// texts are changed, and ordinary text in every script is not, there or here.
TEST(SRtfWriter, OutsideWineTextIsWrittenAsItIs)
{
    std::vector<WineChangedText> changed = WineChangedTexts();
    changed.push_back({"a paragraph of 60,000 Latin letters in words", ScriptParagraph(Script::LATIN, 60000, 1)});
    changed.push_back({"a paragraph of 10,000 Arabic letters in words", ScriptParagraph(Script::ARABIC, 10000, 2)});
    std::vector<WineChangedText> ordinary;
    const Script scripts[] = {Script::LATIN, Script::ARABIC, Script::HEBREW, Script::CYRILLIC,
                              Script::CJK, Script::DEVANAGARI, Script::THAI, Script::LATIN_WITH_EMOJI};
    for (Script script : scripts)
        ordinary.push_back({ScriptName(script), ScriptParagraph(script, 900, 3)});
    auto check = [](const WineChangedText& c, bool changedHere) {
        SCOPED_TRACE(c.name);
        std::u16string text = c.text, unbroken = u"x";
        EXPECT_EQ(changedHere, SRtfWriter::BreakPlainText(&text, &unbroken));
        EXPECT_EQ(changedHere, text != c.text);
        const std::vector<std::u16string> paragraphs = {c.text, u"end"};
        EXPECT_EQ(changedHere, WrittenParagraphs(paragraphs) != paragraphs);
        if (!changedHere)
        {
            EXPECT_TRUE(unbroken.empty());
        }
    };
    {
        WineAnswerScope windows(SSystem::WineAnswer::WINDOWS);
        for (const WineChangedText& c : changed)
            check(c, false);
        for (const WineChangedText& c : ordinary)
            check(c, false);
    }
    for (const WineChangedText& c : changed)
        check(c, true);
    for (const WineChangedText& c : ordinary)
        check(c, false);

    // A vowel formatted apart from its letter keeps its own run and format on Windows; under
    // Wine it takes its letter's, since a run that starts with a mark ended the program.
    SRtfDocument document;
    SRtfCharFormat bold, plain;
    bold.bold = true;
    document.paragraphs.push_back(Paragraph(u"\u0643\u062a\u0628", bold));
    SRtfDocument::AppendText(&document.paragraphs[0], plain, u"\u064e x", 3);
    for (bool wine : {false, true})
    {
        SCOPED_TRACE(wine ? "under Wine" : "on Windows");
        WineAnswerScope answer(wine ? SSystem::WineAnswer::WINE : SSystem::WineAnswer::WINDOWS);
        const SRtfDocument back = ReadBack(SRtfWriter::Write(document));
        ASSERT_EQ(1u, back.paragraphs.size());
        ASSERT_EQ(2u, back.paragraphs[0].runs.size());
        EXPECT_TRUE(back.paragraphs[0].runs[0].text == (wine ? u"\u0643\u062a\u0628\u064e" : u"\u0643\u062a\u0628"));
        EXPECT_TRUE(back.paragraphs[0].runs[1].text == (wine ? u" x" : u"\u064e x"));
        EXPECT_FALSE(back.paragraphs[0].runs[1].format.bold);
    }
}

// A clipboard's RTF whose writer put the nearest character its code page holds for one it
// cannot hold is rewritten with the exact characters of the text beside it, each in the format
// of the one it replaces; where the texts differ otherwise the RTF's own text stays.
TEST(SRtfWriter, RewriteTakesTheExactCharactersOfTheTextBesideTheRtf)
{
    const std::string head = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}";
    struct Case { const char* name; std::string rtf; std::u16string exact, text; };
    const Case cases[] = {
        {"an accent as its nearest", head + "caf{\\b e\\'b4} x}", u"cafe\u0301 x", u"cafe\u0301 x"},
        {"no exact text", head + "caf{\\b e\\'b4} x}", u"", u"cafe\u00b4 x"},
        {"letters as their bases", head + "a e l}", u"\u0101 \u0113 \u0142", u"\u0101 \u0113 \u0142"},
        {"a surrogate pair as two question marks", head + "a??b}", u"a\U0001F600b", u"a\U0001F600b"},
        {"paragraph ends as CR LF, the last kept", head + "a\\'b4\\par\\par b\\'b4\\par}", u"a\u0301\r\n\r\nb\u0300\r\n",
         u"a\u0301\r\rb\u0300"},
        {"paragraph ends as CR, the last left out", head + "a\\'b4\\par b\\'b4\\par}", u"a\u0301\rb\u0300",
         u"a\u0301\rb\u0300"},
        {"a line break as VT", head + "x\\'b4\\line y}", u"x\u0301\vy", u"x\u0301\ny"},
        {"a line break as CR LF", head + "x\\'b4\\line y}", u"x\u0301\r\ny", u"x\u0301\ny"},
        {"a character more", head + "cafe\\'b4}", u"cafe\u0301!", u"cafe\u00b4"},
        {"a character less", head + "cafe\\'b4}", u"caf\u0301", u"cafe\u00b4"},
        {"an ASCII character for another", head + "cafe\\'b4 x}", u"cafe\u0301 y", u"cafe\u00b4 x"},
        {"a paragraph end elsewhere", head + "ab\\'b4\\par c}", u"a\r\nb\u0301c", u"ab\u00b4\rc"},
        {"a tab for a letter", head + "a\\tab b}", u"a\u00e9b", u"a\tb"},
        {"a letter for a line end", head + "a\\'b4b}", u"a\r\nb", u"a\u00b4b"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string out;
        ASSERT_TRUE(SRtfWriter::Rewrite((const uint8_t*)c.rtf.data(), c.rtf.size(), &out, false, c.exact));
        const SRtfDocument back = ReadBack(out);
        EXPECT_TRUE(back.PlainText() == c.text) << Outline(back);
    }
    // The replaced characters keep their formats.
    const std::string rtf = cases[0].rtf;
    std::string out;
    ASSERT_TRUE(SRtfWriter::Rewrite((const uint8_t*)rtf.data(), rtf.size(), &out, false, cases[0].exact));
    const SRtfDocument back = ReadBack(out);
    ASSERT_EQ(1u, back.paragraphs.size());
    ASSERT_EQ(3u, back.paragraphs[0].runs.size()) << Outline(back);
    EXPECT_TRUE(back.paragraphs[0].runs[1].text == u"e\u0301");
    EXPECT_TRUE(back.paragraphs[0].runs[1].format.bold);
    EXPECT_FALSE(back.paragraphs[0].runs[2].format.bold);
}
