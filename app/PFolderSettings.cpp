#include "PFolderSettings.h"

#include <windows.h>
#include <string.h>

#include <string>
#include <vector>

#include "PSideText.h"
#include "SFileMem.h"
#include "SIni.h"
#include "STextEncoding.h"

namespace
{
const char kKey[] = "site";

// The text of a memory stream as it is.
std::string Bytes(const SFileMem& text)
{
    return std::string((const char*)text.GetBuffer(), (size_t)(text.GetBuffer() ? text.GetSize() : 0));
}

std::string Bytes(const SString& text)
{
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", (size_t)text.GetLength());
}

// A decoded text in memory, at its start.
bool Load(SFileMem* memory, const std::string& text)
{
    if (!memory->Allocate(0) || (!text.empty() && memory->Write(text.data(), (int)text.size()) != (int)text.size()))
        return false;
    memory->Rewind();
    return true;
}

// The index of the "site=" line before any section (lines as a disk file's line reader
// gives them, blanks kept), -1 when none; value (may be null) gets what follows its '='.
int LooseSiteLine(const std::string& decoded, SString* value)
{
    SFileMem text;
    if (!Load(&text, decoded))
        return -1;
    const int keyLength = (int)strlen(kKey);
    for (int index = 0; !text.IsEof(); index++)
    {
        const SString line = STextEncoding::ReadLine(&text, true);
        if (line.GetLength() > 0 && line[0] == '[')
            break;
        if (line.GetLength() > keyLength && _strnicmp(line, kKey, (size_t)keyLength) == 0 && line[keyLength] == '=')
        {
            if (value)
                *value = SString((const char*)line + keyLength + 1);
            return index;
        }
    }
    return -1;
}

// SIni takes a text that begins with the UTF-8 mark's bytes for UTF-8; the settings are
// decoded already (a UTF-16 file may begin with U+00EF U+00BB U+00BF). Such a text gets an
// empty line before it, which no lookup reads, while SIni works on it: the size of that line.
int Shield(std::string* text)
{
    if (STextEncoding::Detect(text->data(), (int)text->size()) != STextEncoding::Utf8)
        return 0;
    text->insert(0, "\r\n");
    return 2;
}

// Settings of the decoded text, in memory.
bool OpenText(SIni* settings, const std::string& text)
{
    SFileMem memory;
    return Load(&memory, text) && settings->OpenMemory(&memory);
}

std::vector<std::string> Lines(const std::string& text, bool* lastEnds)
{
    std::vector<std::string> lines;
    for (const SString& line : PSideText::SplitText(text.data(), (int)text.size(), lastEnds))
        lines.push_back(Bytes(line));
    return lines;
}

std::string Join(const std::vector<std::string>& lines, bool lastEnds)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); i++)
        text += lines[i] + (i + 1 < lines.size() || lastEnds ? "\r\n" : "");
    return text;
}

// For each line of after, the line of before that it is, -1 for a line of SIni's: SIni
// changes one run of lines (a key set, or a section and key added), and the lines before
// and after that run are before's own, in place. Found by place, never by text: another
// line may read like the one changed.
std::vector<int> Origins(const std::vector<std::string>& before, const std::vector<std::string>& after)
{
    std::vector<int> origins(after.size(), -1);
    size_t head = 0;
    while (head < after.size() && head < before.size() && after[head] == before[head])
    {
        origins[head] = (int)head;
        head++;
    }
    for (size_t tail = 1; tail <= after.size() - head && tail <= before.size() - head; tail++)
    {
        if (after[after.size() - tail] != before[before.size() - tail])
            break;
        origins[after.size() - tail] = (int)(before.size() - tail);
    }
    return origins;
}
} // namespace

SString PFolderSettings::ReadSite(const char* path)
{
    SString site;
    ReadSite(path, &site);
    return site;
}

bool PFolderSettings::ReadSite(const char* path, SString* site)
{
    SString bytes, decoded;
    *site = SString();
    if (!PSideText::ReadBytes(path, &bytes, &decoded))
        return false;
    std::string shielded = Bytes(decoded);
    Shield(&shielded);
    SIni settings;
    if (!OpenText(&settings, shielded))
        return false;
    *site = settings.GetValue("", kKey);
    if (site->IsEmpty())
        LooseSiteLine(Bytes(decoded), site);
    return true;
}

bool PFolderSettings::WriteSite(const char* path, const char* site)
{
    const char* value = site ? site : "";
    if (strpbrk(value, "\r\n"))
        return false;
    SString previous, decoded;
    if (!PSideText::ReadBytes(path, &previous, &decoded))
        return false;
    bool lastEnds = false;
    std::vector<std::string> lines = Lines(Bytes(decoded), &lastEnds);
    const int loose = LooseSiteLine(Bytes(decoded), nullptr);
    if (loose >= 0)
    {
        // The line keeps its key as written; only what follows its '=' changes.
        std::string& line = lines[(size_t)loose];
        line.replace(line.find('=') + 1, std::string::npos, value);
    }
    std::string text = Join(lines, lastEnds);
    const int shield = Shield(&text);
    SIni settings;
    if (!OpenText(&settings, text))
        return false;
    if ((loose < 0 || SIni::FindKey(settings.GetMemory(), "", kKey) >= 0) && !settings.SetValue("", kKey, value))
        return false;
    text = Bytes(*settings.GetMemory()).substr((size_t)shield);
    bool ends = false;
    const std::vector<int> origins = Origins(lines, Lines(text, &ends));
    return PSideText::SaveText(path, text.data(), (int)text.size(), origins, previous, PSideText::Lines);
}
