#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "SRtfReader.h"
#include "SRtfWriter.h"

namespace
{
// Words of five letters and a space, cut to the length.
std::u16string Words(size_t length)
{
    std::u16string text;
    while (text.size() < length)
        text += u"words ";
    text.resize(length);
    return text;
}

SRtfParagraph Paragraph(const std::u16string& text)
{
    SRtfParagraph paragraph;
    SRtfDocument::AppendText(&paragraph, SRtfCharFormat(), text.data(), text.size());
    return paragraph;
}

// The paragraphs' texts, each as the parts it comes back in once written and read back.
std::vector<std::vector<std::u16string>> WrittenParts(const std::vector<std::u16string>& paragraphs)
{
    SRtfDocument document;
    for (const std::u16string& text : paragraphs)
        document.paragraphs.push_back(Paragraph(text));
    const std::string written = SRtfWriter::Write(document);
    SRtfDocument back;
    EXPECT_TRUE(SRtfReader::Read((const uint8_t*)written.data(), written.size(), &back));
    std::vector<std::vector<std::u16string>> parts(paragraphs.size());
    size_t next = 0;
    for (size_t i = 0; i < paragraphs.size(); i++)
    {
        size_t read = 0;
        while (read < paragraphs[i].size() && next < back.paragraphs.size())
        {
            std::u16string part;
            for (const SRtfRun& run : back.paragraphs[next++].runs)
                part += run.text;
            read += part.size();
            parts[i].push_back(part);
        }
    }
    EXPECT_EQ(back.paragraphs.size(), next);
    return parts;
}

// The same for the paragraphs as plain text, one to a line.
std::vector<std::vector<std::u16string>> PlainParts(const std::vector<std::u16string>& paragraphs)
{
    std::u16string text;
    for (const std::u16string& paragraph : paragraphs)
        text += (text.empty() ? u"" : u"\r\n") + paragraph;
    SRtfWriter::BreakPlainText(&text);
    std::vector<std::vector<std::u16string>> parts(paragraphs.size());
    size_t at = 0;
    for (size_t i = 0; i < paragraphs.size(); i++)
    {
        size_t read = 0;
        while (read < paragraphs[i].size() && at <= text.size())
        {
            size_t end = text.find(u"\r\n", at);
            if (end == std::u16string::npos)
                end = text.size();
            parts[i].push_back(text.substr(at, end - at));
            read += end - at;
            at = end + 2;
        }
    }
    return parts;
}
}

// The line limit has a floor: however much a document's long runs cost, a run that fills no
// more lines than that is never broken. Beside four runs of 100,000 letters, which cost past
// the budget at any limit, the runs of ordinary paragraphs (and a paragraph of two such runs)
// stay whole, while runs past the floor are broken into parts within it, after a space, and
// the long runs too: the same by the document route and the plain-text route.
TEST(SRtfWriterFloor, RunsWithinTheFloorStayWholeBesideRunsPastTheBudget)
{
    const size_t perLine = SRtfWriter::CharactersPerLine(SRtfParaFormat(), SRtfWriter::kReferenceWidth, SRtfCharFormat());
    const size_t floorLines = SRtfWriter::kMinPieceLines;
    // A run of this many characters fills the floor's lines; one more starts a line past it.
    const size_t fill = perLine * floorLines - 1;
    struct Case
    {
        const char* name;
        std::u16string paragraph; // 100 of them
        bool longRunsBeside;
        bool broken;
    };
    const Case cases[] = {
        {"just past 21 lines", Words(perLine * 21 + 20), true, false},
        {"22 lines", Words(perLine * 22 - 10), true, false},
        {"23 lines", Words(perLine * 23 - 10), true, false},
        {"the floor's lines, to the letter", Words(fill), true, false},
        {"two runs of 23 lines parted by a number",
         Words(perLine * 23 - 10) + u" 1995 " + Words(perLine * 23 - 10), true, false},
        {"the floor's lines and a letter", Words(fill + 1), true, true},
        {"a line past the floor", Words(perLine * (floorLines + 1)), true, true},
        {"30 lines", Words(perLine * 30), true, true},
        {"30 lines, with no long runs beside", Words(perLine * 30), false, false},
    };
    const std::u16string longRun = Words(120000); // 100,000 letters
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::u16string> paragraphs(100, c.paragraph);
        if (c.longRunsBeside)
            paragraphs.insert(paragraphs.begin() + 50, 4, longRun);
        SRtfDocument document;
        for (const std::u16string& text : paragraphs)
            document.paragraphs.push_back(Paragraph(text));
        ASSERT_EQ(c.longRunsBeside ? floorLines : SIZE_MAX, SRtfWriter::LineLimit(document, SRtfWriter::kLayoutBudget));

        const std::vector<std::vector<std::u16string>> written = WrittenParts(paragraphs);
        EXPECT_TRUE(written == PlainParts(paragraphs)) << "plain text is broken where the document is";
        size_t brokenParagraphs = 0, breaks = 0;
        for (size_t i = 0; i < paragraphs.size(); i++)
        {
            const std::vector<std::u16string>& parts = written[i];
            std::u16string read;
            for (const std::u16string& part : parts)
                read += part;
            ASSERT_TRUE(read == paragraphs[i]) << "paragraph " << i;
            if (paragraphs[i] == longRun)
            {
                // Long runs stay bounded: parts of the floor's lines at most.
                for (const std::u16string& part : parts)
                    ASSERT_LE(part.size(), fill) << "paragraph " << i;
                continue;
            }
            brokenParagraphs += parts.size() > 1 ? 1 : 0;
            breaks += parts.size() - 1;
            for (size_t p = 0; p < parts.size(); p++)
            {
                if (c.broken)
                {
                    ASSERT_LE(parts[p].size(), fill) << "paragraph " << i << ", part " << p;
                }
                if (p + 1 < parts.size())
                {
                    ASSERT_EQ(u' ', parts[p].back()) << "paragraph " << i << ", part " << p;
                }
            }
        }
        EXPECT_EQ(c.broken ? 100u : 0u, brokenParagraphs) << breaks << " breaks in the 100 paragraphs";
    }
}
