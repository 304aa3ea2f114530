#include "PSideText.h"

#include <windows.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "SCodePage.h"
#include "SDisk.h"
#include "SFileAtomic.h"
#include "SFilePath.h"

namespace
{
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
std::wstring Widen(const char* text, int length)
{
    const int units = length > 0 ? MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0) : 0;
    if (units <= 0)
        return std::wstring();
    std::wstring wide((size_t)units, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, length, &wide[0], units);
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

// A line's text as the line readers take it: its line break, and blanks, tabs and zeros at
// both ends, left out. [first, last) of line.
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

// The lines of text, each with its line break.
template <typename Text>
std::vector<Text> SplitLines(const Text& text)
{
    std::vector<Text> lines;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find((typename Text::value_type)'\n', start);
        end = end == Text::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// The lines of the old text that the code page cannot hold, by the code page text they read
// as, in their order; the next of each to give out.
class LostLines
{
public:
    explicit LostLines(const std::wstring& old)
    {
        for (const std::wstring& line : SplitLines(old))
        {
            size_t first = 0, last = 0;
            Core(line, &first, &last);
            const std::wstring core = line.substr(first, last - first);
            const std::string narrow = Narrow(core);
            if (!core.empty() && Widen(narrow.data(), (int)narrow.size()) != core)
                m_lines[narrow].push_back(core);
        }
    }
    // The old characters of a line whose text is core, each old line given once; false when
    // none is left.
    bool Take(const std::string& core, std::wstring* wide)
    {
        auto found = m_lines.find(core);
        if (found == m_lines.end() || found->second.empty())
            return false;
        *wide = found->second.front();
        found->second.erase(found->second.begin());
        return true;
    }

private:
    std::map<std::string, std::vector<std::wstring>> m_lines;
};
} // namespace

SString PSideText::Decode(const void* data, int size, STextEncoding::Encoding* found)
{
    return STextEncoding::Decode(data, size, found);
}

bool PSideText::Read(const char* path, SFileMem* text, STextEncoding::Encoding* found)
{
    if (found)
        *found = STextEncoding::SystemCodePage;
    SFileMem bytes;
    if (!text || !LoadBytes(path, &bytes))
        return false;
    const SString decoded = Decode(bytes.GetBuffer(), bytes.GetSize(), found);
    if (!text->Allocate(0))
        return false;
    if (decoded.GetLength() > 0 && text->Write(decoded.GetBuffer(), decoded.GetLength()) != decoded.GetLength())
        return false;
    text->Rewind();
    return true;
}

bool PSideText::Encode(const char* text, int length, const SString& previous, Form form, SString* bytes)
{
    if (!bytes)
        return false;
    if (!text || length < 0)
        length = text ? (int)strlen(text) : 0;
    const std::string narrow(text ? text : "", (size_t)length);
    STextEncoding::Encoding encoding = STextEncoding::SystemCodePage;
    const std::wstring old = STextEncoding::DecodeWide(previous.GetBuffer(), previous.GetLength(), &encoding);
    if (encoding == STextEncoding::SystemCodePage)
    {
        if (STextEncoding::Detect(narrow.data(), length) == STextEncoding::SystemCodePage)
        {
            *bytes = SString(narrow.data(), length);
            return true;
        }
        if (form == Lines)
        {
            const std::string kept = "\r\n" + narrow;
            *bytes = SString(kept.data(), (int)kept.size());
            return true;
        }
        encoding = STextEncoding::Utf8;
    }
    LostLines lost(old);
    std::wstring wide;
    for (const std::string& line : SplitLines(narrow))
    {
        size_t first = 0, last = 0;
        Core(line, &first, &last);
        std::wstring core;
        if (first < last && lost.Take(line.substr(first, last - first), &core))
            wide += Widen(line.data(), (int)first) + core + Widen(line.data() + last, (int)(line.size() - last));
        else
            wide += Widen(line.data(), (int)line.size());
    }
    return STextEncoding::EncodeWide(wide, encoding, bytes);
}

bool PSideText::Save(const char* path, const char* text, int length, Form form)
{
    SDisk disk;
    SFileMem present;
    if (disk.IsFile(path) && !LoadBytes(path, &present))
        return false;
    SString previous((const char*)present.GetBuffer(), present.GetSize());
    SString bytes;
    SFileAtomic file;
    return Encode(text, length, previous, form, &bytes) && file.Open(path) &&
           (bytes.GetLength() == 0 || file.GetFile()->Write(bytes.GetBuffer(), bytes.GetLength()) == bytes.GetLength()) &&
           file.Commit();
}
