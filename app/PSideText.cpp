#include "PSideText.h"

#include <windows.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "SCodePage.h"
#include "SDisk.h"
#include "SFileAtomic.h"
#include "SFilePath.h"

namespace
{
const char kCrLf[] = "\r\n";
// Beyond this many pairs of lines the kept lines are found by their text alone: a longer
// table would take more memory than a side file is worth.
const size_t kMostPairs = (size_t)1 << 21;

// The whole file's bytes; false when it cannot be read.
bool LoadBytes(const char* path, SFileMem* bytes)
{
    SFilePath file;
    if (!file.Open(path, false, false, true, true) || !bytes->Allocate(0))
        return false;
    bytes->CopyFrom(&file);
    return !file.HasFailed() && !bytes->HasFailed();
}

// Text of the system code page as UTF-16 units, as it is (a leading mark's bytes too).
std::wstring Widen(const std::string& text)
{
    const int length = (int)text.size();
    const int units = length > 0 ? MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0) : 0;
    if (units <= 0)
        return std::wstring();
    std::wstring wide((size_t)units, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, &wide[0], units);
    return wide;
}

std::string Narrow(const std::wstring& wide)
{
    const int bytes = wide.empty() ? 0 : SCodePage::FromWide(wide.data(), (int)wide.size(), CP_ACP, nullptr, 0);
    if (bytes <= 0)
        return std::string();
    std::string text((size_t)bytes, '\0');
    if (SCodePage::FromWide(wide.data(), (int)wide.size(), CP_ACP, &text[0], bytes) != bytes)
        return std::string();
    return text;
}

template <typename Char>
bool IsEdge(Char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0;
}

// A line's text as the line readers take it: blanks, tabs and zeros at both ends left out.
// [first, last) of line.
template <typename Text>
void Core(const Text& line, size_t* first, size_t* last)
{
    *first = 0;
    *last = line.size();
    while (*first < *last && IsEdge(line[*first]))
        (*first)++;
    while (*last > *first && IsEdge(line[*last - 1]))
        (*last)--;
}

template <typename Text>
Text CoreOf(const Text& line)
{
    size_t first = 0, last = 0;
    Core(line, &first, &last);
    return line.substr(first, last - first);
}

// A line of a text: what it holds, and what ends it (CR LF, LF or CR; nothing for a last
// line without an end).
template <typename Text>
struct Line
{
    Text text;
    Text end;
};

// The lines of text: CR LF, LF and CR each end one. In a double-byte code page neither CR
// nor LF is ever the second byte of a character.
template <typename Text>
std::vector<Line<Text>> SplitLines(const Text& text)
{
    using Char = typename Text::value_type;
    const Char ends[] = {'\r', '\n', 0};
    std::vector<Line<Text>> lines;
    size_t start = 0;
    while (start < text.size())
    {
        const size_t at = text.find_first_of(ends, start);
        if (at == Text::npos)
        {
            lines.push_back({text.substr(start), Text()});
            break;
        }
        const size_t size = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
        lines.push_back({text.substr(start, at - start), text.substr(at, size)});
        start = at + size;
    }
    return lines;
}

// The lines of the program's text, which only CR LF ends: a lone CR or LF in it is part of
// its line.
std::vector<std::string> ProgramLines(const std::string& text, bool* lastEnds)
{
    std::vector<std::string> lines;
    size_t start = 0;
    *lastEnds = false;
    while (start < text.size())
    {
        const size_t at = text.find(kCrLf, start);
        if (at == std::string::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, at - start));
        start = at + 2;
        *lastEnds = start == text.size();
    }
    return lines;
}

// A side file as it stands: its encoding, each line as the program reads it (system code
// page), in a marked file also as its UTF-16 units, with its end; and the end that a line
// added or edited takes: the one most of its lines have (of ends as many, the one that comes
// first), CR LF in a file of no line end.
class SideFile
{
public:
    struct Line
    {
        std::string text;
        std::wstring wide;
        std::string end;
    };

    explicit SideFile(const SString& bytes)
    {
        const char* data = bytes.GetLength() > 0 ? bytes.GetBuffer() : nullptr;
        const int size = data ? bytes.GetLength() : 0;
        m_encoding = STextEncoding::Detect(data, size);
        if (m_encoding == STextEncoding::SystemCodePage)
        {
            for (const auto& line : SplitLines(std::string(data ? data : "", (size_t)size)))
                m_lines.push_back({line.text, std::wstring(), line.end});
        }
        else
        {
            for (const auto& line : SplitLines(STextEncoding::DecodeWide(data, size)))
                m_lines.push_back({Narrow(line.text), line.text, std::string(line.end.begin(), line.end.end())});
        }
        std::map<std::string, int> counts;
        int most = 0;
        for (const Line& line : m_lines)
            if (!line.end.empty())
                most = std::max(most, ++counts[line.end]);
        m_end = kCrLf;
        for (const Line& line : m_lines)
            if (!line.end.empty() && counts[line.end] == most)
            {
                m_end = line.end;
                break;
            }
    }

    STextEncoding::Encoding Encoding() const { return m_encoding; }
    const std::vector<Line>& Lines() const { return m_lines; }
    const std::string& End() const { return m_end; }
    // A line's UTF-16 units.
    std::wstring Wide(const Line& line) const
    {
        return m_encoding == STextEncoding::SystemCodePage ? Widen(line.text) : line.wide;
    }
    // The text as the program reads it: the lines, each end a CR LF.
    std::string Text() const
    {
        std::string text;
        for (const Line& line : m_lines)
            text += line.text + (line.end.empty() ? "" : kCrLf);
        return text;
    }

private:
    STextEncoding::Encoding m_encoding;
    std::vector<Line> m_lines;
    std::string m_end;
};

// For each line of the program's text, the line of the file that it stands for (-1 for
// none): the lines in the same order in both, the most of them, first; then a line moved
// elsewhere, by its text without the blanks at its ends, each line of the file taken once
// and in its order.
std::vector<int> Match(const std::vector<std::string>& now, const SideFile& file)
{
    const auto& before = file.Lines();
    std::vector<int> origins(now.size(), -1);
    std::vector<bool> taken(before.size(), false);
    auto take = [&](size_t line, size_t old) {
        origins[line] = (int)old;
        taken[old] = true;
    };
    size_t head = 0;
    while (head < now.size() && head < before.size() && now[head] == before[head].text)
        take(head, head), head++;
    size_t tail = 0;
    while (tail < now.size() - head && tail < before.size() - head &&
           now[now.size() - 1 - tail] == before[before.size() - 1 - tail].text)
        take(now.size() - 1 - tail, before.size() - 1 - tail), tail++;
    const size_t rows = now.size() - head - tail, columns = before.size() - head - tail;
    if (rows > 0 && columns > 0 && rows * columns <= kMostPairs)
    {
        // kept[i][j]: the most lines kept in order from line head + i and old line head + j on.
        std::vector<int> kept((rows + 1) * (columns + 1), 0);
        auto at = [&](size_t i, size_t j) -> int& { return kept[i * (columns + 1) + j]; };
        for (size_t i = rows; i-- > 0;)
            for (size_t j = columns; j-- > 0;)
                at(i, j) = now[head + i] == before[head + j].text ? at(i + 1, j + 1) + 1
                                                                  : std::max(at(i + 1, j), at(i, j + 1));
        for (size_t i = 0, j = 0; i < rows && j < columns;)
        {
            if (now[head + i] == before[head + j].text)
                take(head + i, head + j), i++, j++;
            else if (at(i + 1, j) >= at(i, j + 1))
                i++;
            else
                j++;
        }
    }
    std::map<std::string, std::vector<size_t>> left;
    for (size_t old = before.size(); old-- > 0;)
    {
        const std::string core = CoreOf(before[old].text);
        if (!taken[old] && !core.empty())
            left[core].push_back(old);
    }
    for (size_t line = 0; line < now.size(); line++)
    {
        auto found = origins[line] < 0 ? left.find(CoreOf(now[line])) : left.end();
        if (found != left.end() && !found->second.empty())
        {
            take(line, found->second.back());
            found->second.pop_back();
        }
    }
    return origins;
}

// The bytes of a file of lines (system code page) that replaces file, as EncodeLines tells.
// lastEnds: the last line has an end too.
bool Compose(const SideFile& file, const std::vector<std::string>& lines, const std::vector<int>& origins,
             bool lastEnds, PSideText::Form form, SString* bytes)
{
    const auto& before = file.Lines();
    std::vector<bool> taken(before.size(), false);
    // Each line's end, and the line of the file whose characters it keeps (-1 for none).
    std::vector<std::string> ends(lines.size());
    std::vector<int> kept(lines.size(), -1);
    for (size_t i = 0; i < lines.size(); i++)
    {
        const int old = i < origins.size() ? origins[i] : -1;
        if (old >= 0 && (size_t)old < before.size() && !taken[(size_t)old] &&
            CoreOf(before[(size_t)old].text) == CoreOf(lines[i]))
        {
            taken[(size_t)old] = true;
            kept[i] = old;
        }
        if (i + 1 < lines.size() || lastEnds)
            ends[i] = kept[i] >= 0 && !before[(size_t)kept[i]].end.empty() ? before[(size_t)kept[i]].end : file.End();
    }
    // A CR end right before an empty line ended by LF would read as one CR LF: that line
    // ends as the line before it does.
    for (size_t i = 1; i < lines.size(); i++)
        if (ends[i - 1] == "\r" && lines[i].empty() && ends[i] == "\n")
            ends[i] = "\r";
    STextEncoding::Encoding encoding = file.Encoding();
    if (encoding == STextEncoding::SystemCodePage)
    {
        std::string text;
        for (size_t i = 0; i < lines.size(); i++)
            text += lines[i] + ends[i];
        if (STextEncoding::Detect(text.data(), (int)text.size()) == STextEncoding::SystemCodePage)
        {
            *bytes = SString(text.data(), (int)text.size());
            return true;
        }
        if (form == PSideText::Lines)
        {
            text = file.End() + text;
            *bytes = SString(text.data(), (int)text.size());
            return true;
        }
        encoding = STextEncoding::Utf8;
    }
    std::wstring wide;
    for (size_t i = 0; i < lines.size(); i++)
    {
        const std::string& line = lines[i];
        if (kept[i] >= 0 && file.Encoding() != STextEncoding::SystemCodePage)
        {
            // The line's own blanks around the characters of the file's line.
            size_t first = 0, last = 0;
            Core(line, &first, &last);
            wide += Widen(line.substr(0, first)) + CoreOf(file.Wide(before[(size_t)kept[i]])) + Widen(line.substr(last));
        }
        else
            wide += Widen(line);
        wide += Widen(ends[i]);
    }
    return STextEncoding::EncodeWide(wide, encoding, bytes);
}

std::string TextOf(const char* text, int length)
{
    if (!text)
        return std::string();
    return std::string(text, (size_t)(length < 0 ? (int)strlen(text) : length));
}
} // namespace

SString PSideText::Decode(const void* data, int size, STextEncoding::Encoding* found)
{
    return STextEncoding::Decode(data, size, found);
}

bool PSideText::Read(const char* path, SFileMem* text, STextEncoding::Encoding* found, SString* bytes)
{
    if (found)
        *found = STextEncoding::SystemCodePage;
    SFileMem file;
    if (!text || !LoadBytes(path, &file))
        return false;
    const SString read((const char*)file.GetBuffer(), file.GetSize());
    if (bytes)
        *bytes = read;
    return ToText(read, text, found);
}

bool PSideText::ToText(const SString& bytes, SFileMem* text, STextEncoding::Encoding* found)
{
    if (found)
        *found = STextEncoding::SystemCodePage;
    if (!text)
        return false;
    const SideFile file(bytes);
    if (found)
        *found = file.Encoding();
    const std::string decoded = file.Text();
    if (!text->Allocate(0))
        return false;
    if (!decoded.empty() && text->Write(decoded.data(), (int)decoded.size()) != (int)decoded.size())
        return false;
    text->Rewind();
    return true;
}

bool PSideText::Encode(const char* text, int length, const SString& previous, Form form, SString* bytes)
{
    if (!bytes)
        return false;
    const SideFile file(previous);
    bool lastEnds = false;
    const std::vector<std::string> lines = ProgramLines(TextOf(text, length), &lastEnds);
    return Compose(file, lines, Match(lines, file), lastEnds, form, bytes);
}

bool PSideText::EncodeLines(const SStringArray& lines, const std::vector<int>& origins, const SString& previous,
                            Form form, SString* bytes)
{
    if (!bytes)
        return false;
    std::vector<std::string> texts;
    for (int i = 0; i < lines.GetCount(); i++)
    {
        const SString line = lines.GetAt(i);
        texts.push_back(TextOf(line.GetBuffer(), line.GetLength()));
    }
    return Compose(SideFile(previous), texts, origins, true, form, bytes);
}

bool PSideText::Present(const char* path, SString* bytes)
{
    SDisk disk;
    SFileMem present;
    if (!bytes || (disk.IsFile(path) && !LoadBytes(path, &present)))
        return false;
    *bytes = SString((const char*)present.GetBuffer(), present.GetSize());
    return true;
}

bool PSideText::Replace(const char* path, const SString& bytes)
{
    SFileAtomic file;
    return file.Open(path) &&
           (bytes.GetLength() == 0 || file.GetFile()->Write(bytes.GetBuffer(), bytes.GetLength()) == bytes.GetLength()) &&
           file.Commit();
}

bool PSideText::Save(const char* path, const char* text, int length, Form form)
{
    SString previous, bytes;
    return Present(path, &previous) && Encode(text, length, previous, form, &bytes) && Replace(path, bytes);
}

bool PSideText::ReadBytes(const char* path, SString* bytes, SString* text)
{
    if (!bytes || !text || !Present(path, bytes))
        return false;
    const std::string decoded = SideFile(*bytes).Text();
    *text = SString(decoded.data(), (int)decoded.size());
    return true;
}

std::vector<SString> PSideText::SplitText(const char* text, int length, bool* lastEnds)
{
    bool ends = false;
    std::vector<SString> lines;
    for (const std::string& line : ProgramLines(TextOf(text, length), &ends))
        lines.push_back(SString(line.data(), (int)line.size()));
    if (lastEnds)
        *lastEnds = ends;
    return lines;
}

bool PSideText::SaveText(const char* path, const char* text, int length, const std::vector<int>& origins,
                         const SString& previous, Form form)
{
    bool lastEnds = false;
    const std::vector<std::string> lines = ProgramLines(TextOf(text, length), &lastEnds);
    SString bytes;
    if (!Compose(SideFile(previous), lines, origins, lastEnds, form, &bytes))
        return false;
    const int size = bytes.GetLength();
    const bool same =
        size == previous.GetLength() && (size == 0 || memcmp(bytes.GetBuffer(), previous.GetBuffer(), (size_t)size) == 0);
    if (same && SDisk().IsFile(path))
        return true;
    return Replace(path, bytes);
}
