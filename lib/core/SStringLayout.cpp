#include "SString.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Adds the laid-out lines at the end of a string. The buffer grows by doubling,
// so a long text is copied a few times in all, not once per line.
class LayoutWriter
{
public:
    explicit LayoutWriter(SString& target) : m_target(target) {}
    // Room for count more characters at the end of the text; null, and the text
    // unchanged, when it cannot grow that far.
    char* Extend(int count);

private:
    SString& m_target;
};

char* LayoutWriter::Extend(int count)
{
    int length = m_target.GetLength();
    long long total = (long long)length + count;
    if (total > INT_MAX)
        return nullptr;
    long long doubled = 2LL * m_target.GetCapacity();
    // A doubling that fails leaves the text as it was; the exact size may still fit.
    if (total >= m_target.GetCapacity() && doubled > total && doubled <= INT_MAX)
        m_target.Resize(int(doubled), true);
    if (!m_target.Resize(int(total), true))
        return nullptr;
    return m_target.GetBuffer() + length;
}

// One trimmed source line as the layout sees it, read forwards: every tab
// stands for four spaces and a 0 byte for nothing.
class ExpandedReader
{
public:
    ExpandedReader(const char* text, int start, int end) : m_text(text), m_at(start), m_end(end) {}
    // The next character into ch; false at the end of the line.
    bool Next(char& ch);

private:
    const char* m_text;
    int m_at;
    int m_end;
    int m_pendingSpaces = 0;
};

bool ExpandedReader::Next(char& ch)
{
    if (m_pendingSpaces > 0)
    {
        --m_pendingSpaces;
        ch = ' ';
        return true;
    }
    while (m_at < m_end)
    {
        char read = m_text[m_at++];
        if (read == '\t')
        {
            m_pendingSpaces = 3;
            ch = ' ';
            return true;
        }
        if (read != 0)
        {
            ch = read;
            return true;
        }
    }
    return false;
}

// Source index of the expanded character at index from start: a tab stands for
// four characters, any other byte for one.
int SourceIndex(const char* text, int start, int index)
{
    int at = start;
    for (int counted = 0;; ++at)
    {
        counted += text[at] == '\t' ? 4 : 1;
        if (counted > index)
            return at;
    }
}

// Writes part into line (length + spaces wide) with the spaces added one at a
// time, each to the shortest run of spaces between words (the first of equally
// short ones), or at the end when there is no such run. The runs are levelled
// at once: those shorter than some level are raised to it and the first few at
// the level get one more, which is where the one-at-a-time rule puts them.
void WriteJustified(const char* part, int length, int spaces, char* line, std::vector<int>& runs,
                    std::vector<int>& sorted)
{
    runs.clear();
    int i = 0;
    while (i < length && part[i] == ' ')
        ++i;
    while (i < length)
    {
        if (part[i] != ' ')
        {
            ++i;
            continue;
        }
        int runStart = i;
        while (i < length && part[i] == ' ')
            ++i;
        if (i < length)
            runs.push_back(i - runStart);
    }
    memcpy(line, part, size_t(length));
    if (runs.empty())
    {
        memset(line + length, ' ', size_t(spaces));
        return;
    }

    sorted.assign(runs.begin(), runs.end());
    std::sort(sorted.begin(), sorted.end());
    long long level = sorted[0], left = spaces;
    size_t atLevel = 0;
    for (;;)
    {
        while (atLevel < sorted.size() && sorted[atLevel] <= level)
            ++atLevel;
        long long raise = atLevel < sorted.size() ? (long long)atLevel * (sorted[atLevel] - level) : LLONG_MAX;
        if (raise > left)
            break;
        left -= raise;
        level = sorted[atLevel];
    }
    level += left / (long long)atLevel;
    long long extra = left % (long long)atLevel;

    int written = 0;
    int read = 0;
    while (read < length && part[read] == ' ')
        line[written++] = part[read++];
    size_t run = 0;
    while (read < length)
    {
        if (part[read] != ' ')
        {
            line[written++] = part[read++];
            continue;
        }
        int runStart = read;
        while (read < length && part[read] == ' ')
            ++read;
        int count = read - runStart;
        if (read < length)
        {
            int original = runs[run++];
            if (original <= level)
            {
                count = int(level);
                if (extra > 0)
                {
                    ++count;
                    --extra;
                }
            }
        }
        memset(line + written, ' ', size_t(count));
        written += count;
    }
}
}

void SString::AlignText(int align, int width, bool wrap)
{
    if (width < 1)
        width = GetMaxLineLength();
    if (width < 1)
        return;
    // Every line and piece is read from the old text in place, and each output
    // line is written once at the end of the new one: a long line costs its length.
    SString source;
    SwapText(source);
    Resize(0, false);
    const char* text = source.GetBuffer();
    const int textLength = source.GetLength();

    LayoutWriter writer(*this);
    std::string piece;
    std::vector<int> runs, sorted;
    bool first = true;
    int lineStart = 0;
    for (;;)
    {
        int lineEnd = lineStart;
        while (lineEnd < textLength && text[lineEnd] != '\r' && text[lineEnd] != '\n')
            ++lineEnd;
        int trail = lineEnd;
        while (trail > lineStart && text[trail - 1] == ' ')
            --trail;

        // Each piece is the rest of the line from start, spaces trimmed at both
        // ends and tabs expanded; only what decides its cut is read.
        int start = lineStart;
        for (;;)
        {
            while (start < lineEnd && text[start] == ' ')
                ++start;
            ExpandedReader reader(text, start, start < lineEnd ? trail : start);
            piece.clear();
            char ch = 0;
            while (piece.size() <= size_t(width) && reader.Next(ch))
                piece.push_back(ch);
            // piece holds the whole expanded line, or its first width + 1 characters.
            const int read = int(piece.size());

            int cut = 0;
            for (int k = 0; k < read && k < width; ++k)
                if (piece[size_t(k)] != ' ' && (k + 1 == read || piece[size_t(k) + 1] == ' '))
                    cut = k + 1;
            if (cut == 0)
                cut = read > width ? width : read;

            int resume = -1;
            if (wrap && read > 0 && cut < read)
            {
                int rest = cut;
                while (rest < read && piece[size_t(rest)] == ' ')
                    ++rest;
                bool found = rest < read;
                while (!found && reader.Next(ch))
                {
                    if (ch != ' ')
                        found = true;
                    else
                        ++rest;
                }
                if (found)
                    resume = SourceIndex(text, start, rest);
            }

            if (!first)
            {
                char* separator = writer.Extend(2);
                if (separator)
                    memcpy(separator, "\r\n", 2);
            }
            first = false;
            char* line = writer.Extend(width);
            if (line)
            {
                int spaces = width - cut;
                // Only a line that was cut and wrapped is justified; any other stays left-aligned.
                if (align == 3 && resume >= 0)
                {
                    WriteJustified(piece.data(), cut, spaces, line, runs, sorted);
                }
                else
                {
                    int before = align == 1 ? spaces / 2 : (align == 2 ? spaces : 0);
                    memset(line, ' ', size_t(before));
                    memcpy(line + before, piece.data(), size_t(cut));
                    memset(line + before + cut, ' ', size_t(spaces - before));
                }
            }

            if (resume < 0)
                break;
            start = resume;
        }

        if (lineEnd >= textLength)
            break;
        lineStart = lineEnd + ((text[lineEnd] == '\r' && lineEnd + 1 < textLength && text[lineEnd + 1] == '\n') ? 2 : 1);
    }
}
