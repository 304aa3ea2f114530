#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SString.h"

namespace
{
std::string Text(const SString& s)
{
    return std::string(s.GetBuffer() ? s.GetBuffer() : "", size_t(s.GetLength()));
}

// The first lineCount lines of an aligned text (its lines are joined with CR LF and hold
// no CR or LF of their own), each cut to columns characters, joined with CR LF.
std::string FirstColumns(const std::string& aligned, int lineCount, int columns)
{
    std::string out;
    size_t start = 0;
    for (int line = 0; line < lineCount; ++line)
    {
        size_t end = aligned.find("\r\n", start);
        if (line > 0)
            out += "\r\n";
        std::string whole = aligned.substr(start, end == std::string::npos ? std::string::npos : end - start);
        out += whole.substr(0, size_t(columns));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return out;
}

// AlignText written plainly, as a model: each piece expanded whole, the spaces of a justified
// line added one at a time. A zero byte stands for nothing: the model lays out the text
// without them.
std::string ModelAlign(const std::string& source, int align, int width, bool wrap)
{
    std::string text;
    for (char c : source)
        if (c != 0)
            text += c;
    std::string out;
    size_t lineStart = 0;
    for (;;)
    {
        size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        size_t trail = lineEnd;
        while (trail > lineStart && text[trail - 1] == ' ')
            --trail;
        size_t start = lineStart;
        for (;;)
        {
            while (start < lineEnd && text[start] == ' ')
                ++start;
            std::string expanded;
            for (size_t i = start; i < trail; ++i)
                expanded += text[i] == '\t' ? std::string("    ") : std::string(1, text[i]);
            const int size = int(expanded.size());
            int cut = 0;
            for (int k = 0; k < size && k < width; ++k)
                if (expanded[size_t(k)] != ' ' && (k + 1 == size || expanded[size_t(k) + 1] == ' '))
                    cut = k + 1;
            if (cut == 0)
                cut = std::min(size, width);
            size_t resume = std::string::npos;
            if (wrap && cut < size)
            {
                size_t rest = expanded.find_first_not_of(' ', size_t(cut));
                if (rest != std::string::npos)
                {
                    size_t counted = 0;
                    for (resume = start;; ++resume)
                    {
                        counted += text[resume] == '\t' ? 4 : 1;
                        if (counted > rest)
                            break;
                    }
                }
            }
            std::string piece = expanded.substr(0, size_t(cut)), line;
            int spaces = width - cut;
            if (align == 3 && resume != std::string::npos)
            {
                // Runs of spaces between words, as start and length in the piece.
                std::vector<std::pair<size_t, int>> runs;
                size_t i = piece.find_first_not_of(' ');
                while (i != std::string::npos && i < piece.size())
                {
                    size_t runStart = piece.find(' ', i);
                    if (runStart == std::string::npos)
                        break;
                    size_t after = piece.find_first_not_of(' ', runStart);
                    if (after == std::string::npos)
                        break;
                    runs.push_back({runStart, int(after - runStart)});
                    i = after;
                }
                std::vector<int> added(runs.size(), 0);
                int atEnd = 0;
                for (int space = 0; space < spaces; ++space)
                {
                    if (runs.empty())
                    {
                        ++atEnd;
                        continue;
                    }
                    size_t shortest = 0;
                    for (size_t r = 1; r < runs.size(); ++r)
                        if (runs[r].second + added[r] < runs[shortest].second + added[shortest])
                            shortest = r;
                    ++added[shortest];
                }
                size_t from = 0;
                for (size_t r = 0; r < runs.size(); ++r)
                {
                    line += piece.substr(from, runs[r].first - from) + std::string(size_t(added[r]), ' ');
                    from = runs[r].first;
                }
                line += piece.substr(from) + std::string(size_t(atEnd), ' ');
            }
            else
            {
                int before = align == 1 ? spaces / 2 : (align == 2 ? spaces : 0);
                line = std::string(size_t(before), ' ') + piece + std::string(size_t(spaces - before), ' ');
            }
            out += line;
            if (resume == std::string::npos)
                break;
            out += "\r\n";
            start = resume;
        }
        if (lineEnd >= text.size())
            break;
        out += "\r\n";
        lineStart = lineEnd + (text[lineEnd] == '\r' && lineEnd + 1 < text.size() && text[lineEnd + 1] == '\n' ? 2 : 1);
    }
    return out;
}

std::string Aligned(const std::string& text, int align, int width, bool wrap)
{
    SString s(text.data(), int(text.size()));
    s.AlignText(align, width, wrap);
    return Text(s);
}

// Words of letters with single blanks, count characters in all.
std::string Words(size_t count)
{
    std::string text;
    text.reserve(count);
    for (size_t i = 0; text.size() < count; ++i)
        text += i % 9 == 8 ? ' ' : char('a' + i % 26);
    return text;
}
}

TEST(SString, AlignColumnsAreTheAlignedTextCut)
{
    // AlignText and the columns both follow the plain model of the layout.
    // Words, blanks, tabs, long runs of either, zero bytes and every kind of break.
    const std::string pieces[] = {"a", "bc", "defgh", "ijklmnopqrstu", " ", "  ", "\t", " \t ", "        ",
                                  "\t\t\t", std::string(1, '\0'), "\r\n", "\n", "\r"};
    const int widths[] = {1, 2, 3, 5, 8, 13, 40};
    unsigned seed = 7;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    int checked = 0;
    for (int round = 0; round < 6000; ++round)
    {
        std::string text;
        int count = int(next(50));
        for (int i = 0; i < count; ++i)
        {
            unsigned piece = next(14);
            // Breaks are rarer than the rest.
            if (piece >= 11 && next(3) != 0)
                piece = next(11);
            text += pieces[piece];
        }
        int width = widths[next(7)];
        int align = int(next(4));
        bool wrap = next(4) != 0;
        int lineCount = 1 + int(next(6));
        int columns = int(next(unsigned(width) + 3));
        std::string model = ModelAlign(text, align, width, wrap);
        ASSERT_EQ(model, Aligned(text, align, width, wrap))
            << "align " << align << " width " << width << " wrap " << wrap << " text [" << text << "]";
        std::string expected = FirstColumns(model, lineCount, columns);
        SString source(text.data(), int(text.size()));
        SString got = source.AlignColumns(align, width, wrap, lineCount, columns);
        ASSERT_EQ(expected, Text(got)) << "align " << align << " width " << width << " wrap " << wrap << " lines "
                                       << lineCount << " columns " << columns << " text [" << text << "]";
        // The text itself is left as it was.
        ASSERT_EQ(text, Text(source));
        ++checked;
    }
    EXPECT_EQ(6000, checked);
}

TEST(SString, AlignTextTakesZeroBytesAsNothing)
{
    // Each character comes out once, wherever zero bytes stand: at a wrap, before the
    // blank a line wraps at, at the start or end of a line.
    using namespace std::string_literals;
    struct Case
    {
        std::string text;
        int align;
        int width;
        std::string expected;
    };
    const Case cases[] = {
        {"ab\0cd ef"s, 0, 3, "abc\r\nd  \r\nef "},
        {"\0\0abcdefgh"s, 0, 2, "ab\r\ncd\r\nef\r\ngh"},
        {"three\0\0 four"s, 0, 5, "three\r\nfour "},
        {"three\0\0 four"s, 2, 5, "three\r\n four"},
        {"\0 ab\0 \0"s, 1, 4, " ab "},
        {"a\0\0\0b c"s, 3, 2, "ab\r\nc "},
        {"\0\0\0"s, 0, 2, "  "},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, Aligned(c.text, c.align, c.width, true)) << c.align << " " << c.width;
        SString source(c.text.data(), int(c.text.size()));
        EXPECT_EQ(c.expected, Text(source.AlignColumns(c.align, c.width, true, 10, c.width)));
    }
}

TEST(SString, AlignColumnsOfAWideLineTakeTheColumnsAskedFor)
{
    // Lines 10,000,000 characters wide: one that wraps into a piece of almost the whole width
    // and a short rest, then short lines. The aligned text is 10 MB a line; the columns asked
    // for are the same few characters AlignText puts at the start of each line.
    const int width = 10000000;
    std::string text = "ab cd\r\n" + Words(size_t(width) + 25) + "\nx y\r\rlast words";
    for (int align = 0; align <= 3; ++align)
    {
        std::string expected = FirstColumns(Aligned(text, align, width, true), 8, 30);
        SString source(text.data(), int(text.size()));
        SString got = source.AlignColumns(align, width, true, 8, 30);
        EXPECT_EQ(expected, Text(got)) << align;
        EXPECT_LE(got.GetLength(), 8 * 32) << align;
        // A centred or right-aligned almost full piece shows its text in the first columns.
        if (align != 0)
        {
            EXPECT_NE(std::string::npos, Text(got).find("abcdefgh", 7)) << align;
        }
    }
    // Lines and columns of none, and widths below one, give nothing.
    SString source("abc");
    EXPECT_EQ("", Text(source.AlignColumns(1, 10, true, 0, 5)));
    EXPECT_EQ("", Text(source.AlignColumns(1, 0, true, 2, 5)));
    EXPECT_EQ("", Text(source.AlignColumns(2, 10, true, 1, 0)));
    EXPECT_EQ("\r\n", Text(SString("a\nb").AlignColumns(2, 10, true, 3, 0)));
}
