#include "SString.h"
#include "SCodePage.h"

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
    // Appends the next count characters (fewer at the end of the line) to piece, as that many
    // calls of Next would, a run of plain bytes at a time.
    void Append(std::string& piece, size_t count);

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

void ExpandedReader::Append(std::string& piece, size_t count)
{
    const size_t target = piece.size() + count;
    while (piece.size() < target)
    {
        if (m_pendingSpaces > 0)
        {
            size_t spaces = std::min(size_t(m_pendingSpaces), target - piece.size());
            piece.append(spaces, ' ');
            m_pendingSpaces -= int(spaces);
            continue;
        }
        if (m_at >= m_end)
            return;
        char read = m_text[m_at];
        if (read == '\t' || read == 0)
        {
            ++m_at;
            m_pendingSpaces = read == '\t' ? 4 : 0;
            continue;
        }
        int runEnd = m_at;
        const int room = int(std::min(target - piece.size(), size_t(m_end - m_at)));
        while (runEnd - m_at < room && m_text[runEnd] != '\t' && m_text[runEnd] != 0)
            ++runEnd;
        piece.append(m_text + m_at, size_t(runEnd - m_at));
        m_at = runEnd;
    }
}

// Source index of the expanded character at index from start: a tab stands for
// four characters, a 0 byte for none and any other byte for one.
int SourceIndex(const char* text, int start, int index)
{
    int at = start;
    for (int counted = 0;; ++at)
    {
        counted += text[at] == '\t' ? 4 : (text[at] != 0 ? 1 : 0);
        if (counted > index)
            return at;
    }
}

// The first limit characters of an output line, written in order: whatever falls
// beyond them is dropped, so a line of any width costs only the part that is kept.
class ClippedLine
{
public:
    ClippedLine(char* line, int limit) : m_line(line), m_limit(limit) {}
    // Appends count characters of from.
    void Put(const char* from, int count)
    {
        int kept = Room(count);
        memcpy(m_line + m_written, from, size_t(kept));
        m_written += kept;
    }
    // Appends count spaces.
    void Fill(long long count)
    {
        int kept = Room(count);
        memset(m_line + m_written, ' ', size_t(kept));
        m_written += kept;
    }
    bool Full() const { return m_written >= m_limit; }

private:
    int Room(long long count) const
    {
        long long room = m_limit - m_written;
        return int(count < 0 ? 0 : (count < room ? count : room));
    }

    char* m_line;
    int m_limit;
    int m_written = 0;
};

// Writes part into line (length + spaces wide) with the spaces added one at a
// time, each to the shortest run of spaces between words (the first of equally
// short ones), or at the end when there is no such run. The runs are levelled
// at once: those shorter than some level are raised to it and the first few at
// the level get one more, which is where the one-at-a-time rule puts them.
void WriteJustified(const char* part, int length, int spaces, ClippedLine& line, std::vector<int>& runs,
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
    if (runs.empty())
    {
        line.Put(part, length);
        line.Fill(spaces);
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

    int read = 0;
    while (read < length && part[read] == ' ')
        ++read;
    line.Put(part, read);
    size_t run = 0;
    while (read < length && !line.Full())
    {
        int wordStart = read;
        while (read < length && part[read] != ' ')
            ++read;
        line.Put(part + wordStart, read - wordStart);
        int runStart = read;
        while (read < length && part[read] == ' ')
            ++read;
        long long count = read - runStart;
        if (read < length)
        {
            int original = runs[run++];
            if (original <= level)
            {
                count = level;
                if (extra > 0)
                {
                    ++count;
                    --extra;
                }
            }
        }
        line.Fill(count);
    }
}

// Writes the first limit characters of an output line: the first cut characters of piece,
// widened by spaces blanks as the alignment places them. Only a line that was cut and wrapped
// is justified; any other stays left-aligned.
void WriteAligned(int align, const char* piece, int cut, int spaces, bool wrapped, char* line, int limit,
                  std::vector<int>& runs, std::vector<int>& sorted)
{
    ClippedLine out(line, limit);
    if (align == 3 && wrapped)
    {
        WriteJustified(piece, cut, spaces, out, runs, sorted);
        return;
    }
    int before = align == 1 ? spaces / 2 : (align == 2 ? spaces : 0);
    out.Fill(before);
    out.Put(piece, cut);
    out.Fill(spaces - before);
}

// Lays a text out in lines of width characters as AlignText does and hands each output line
// to emit in turn, as emit(piece, cut, spaces, wrapped): its first cut characters of piece, the
// spaces it is widened by, and whether the source line goes on in a further piece. Stops when
// emit returns false. Every line and piece is read from the text in place, and only as far as
// its cut needs.
template <typename Emit>
void LayOut(const char* text, int textLength, int width, bool wrap, Emit emit)
{
    std::string piece;
    int lineStart = 0;
    for (;;)
    {
        int lineEnd = lineStart;
        while (lineEnd < textLength && text[lineEnd] != '\r' && text[lineEnd] != '\n')
            ++lineEnd;
        // A 0 byte stands for nothing, so it neither ends nor keeps a run of spaces.
        int trail = lineEnd;
        while (trail > lineStart && (text[trail - 1] == ' ' || text[trail - 1] == 0))
            --trail;

        // Each piece is the rest of the line from start, spaces trimmed at both
        // ends and tabs expanded; only what decides its cut is read.
        int start = lineStart;
        for (;;)
        {
            while (start < lineEnd && (text[start] == ' ' || text[start] == 0))
                ++start;
            ExpandedReader reader(text, start, start < lineEnd ? trail : start);
            piece.clear();
            reader.Append(piece, size_t(width) + 1);
            // piece holds the whole expanded line, or its first width + 1 characters.
            const int read = int(piece.size());

            // The cut follows the last word that ends within the width.
            int cut = 0;
            for (int k = std::min(read, width) - 1; k >= 0 && cut == 0; --k)
                if (piece[size_t(k)] != ' ' && (k + 1 == read || piece[size_t(k) + 1] == ' '))
                    cut = k + 1;
            if (cut == 0)
                cut = read > width ? width : read;
            // A word longer than the line is cut between characters: in a double-byte code
            // page the line then ends a byte short rather than on half a character.
            if (cut < read)
            {
                const SCodePage& codePage = SCodePage::System();
                int whole = 0;
                for (int step; whole < cut && (step = codePage.CharLength(piece.data() + whole, read - whole)) > 0 &&
                               whole + step <= cut;)
                    whole += step;
                if (whole > 0)
                    cut = whole;
            }

            int resume = -1;
            if (wrap && read > 0 && cut < read)
            {
                int rest = cut;
                while (rest < read && piece[size_t(rest)] == ' ')
                    ++rest;
                bool found = rest < read;
                char ch = 0;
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

            if (!emit(piece.data(), cut, width - cut, resume >= 0))
                return;
            if (resume < 0)
                break;
            start = resume;
        }

        if (lineEnd >= textLength)
            break;
        lineStart = lineEnd + 1;
        if (text[lineEnd] == '\r')
        {
            int after = lineStart;
            while (after < textLength && text[after] == 0)
                ++after;
            if (after < textLength && text[after] == '\n')
                lineStart = after + 1;
        }
    }
}

// Appends the first lineCount lines of a text laid out as AlignText does to the writer's text,
// each cut to its first kept characters, joined with CR LF.
void WriteLayout(LayoutWriter& writer, const char* text, int textLength, int align, int width, bool wrap,
                 int lineCount, int kept)
{
    std::vector<int> runs, sorted;
    int made = 0;
    LayOut(text, textLength, width, wrap, [&](const char* piece, int cut, int spaces, bool wrapped) {
        if (made > 0)
        {
            char* separator = writer.Extend(2);
            if (separator)
                memcpy(separator, "\r\n", 2);
        }
        char* line = writer.Extend(kept);
        if (line)
            WriteAligned(align, piece, cut, spaces, wrapped, line, kept, runs, sorted);
        return ++made < lineCount;
    });
}
}

void SString::AlignText(int align, int width, bool wrap)
{
    if (width < 1)
        width = GetMaxLineLength();
    if (width < 1)
        return;
    // Each output line is written once at the end of the new text: a long line costs its length.
    SString source;
    SwapText(source);
    Resize(0, false);
    LayoutWriter writer(*this);
    WriteLayout(writer, source.GetBuffer(), source.GetLength(), align, width, wrap, INT_MAX, width);
}

SString SString::AlignColumns(int align, int width, bool wrap, int lineCount, int columns) const
{
    SString out;
    if (width < 1 || lineCount < 1)
        return out;
    LayoutWriter writer(out);
    WriteLayout(writer, GetBuffer(), GetLength(), align, width, wrap, lineCount,
                columns < 0 ? 0 : (columns < width ? columns : width));
    return out;
}
