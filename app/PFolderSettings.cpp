#include "PFolderSettings.h"

#include <windows.h>
#include <string.h>

#include <string>

#include "PSideText.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SIni.h"
#include "STextEncoding.h"

namespace
{
const char kKey[] = "site";

// The start of the "site=" line before any section, -1 when none; value (may be null) gets
// what follows its '='.
int LooseSiteLine(SFileMem* text, SString* value)
{
    const int keyLength = (int)strlen(kKey);
    text->Rewind();
    while (!text->IsEof())
    {
        const int start = text->Tell();
        const SString line = STextEncoding::ReadLine(text, true);
        if (line.GetLength() > 0 && line[0] == '[')
            break;
        if (line.GetLength() > keyLength && _strnicmp(line, kKey, (size_t)keyLength) == 0 && line[keyLength] == '=')
        {
            if (value)
                *value = SString((const char*)line + keyLength + 1);
            return start;
        }
    }
    return -1;
}

// The text of a memory stream as it is.
std::string Bytes(const SFileMem& text)
{
    return std::string((const char*)text.GetBuffer(), (size_t)(text.GetBuffer() ? text.GetSize() : 0));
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
    if (!memory.Allocate(0) || (!text.empty() && memory.Write(text.data(), (int)text.size()) != (int)text.size()))
        return false;
    memory.Rewind();
    return settings->OpenMemory(&memory);
}
} // namespace

SString PFolderSettings::ReadSite(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return SString();
    SFileMem text;
    SIni settings;
    if (!PSideText::Read(path, &text))
        return SString();
    std::string shielded = Bytes(text);
    Shield(&shielded);
    if (!OpenText(&settings, shielded))
        return SString();
    SString site = settings.GetValue("", kKey);
    if (site.IsEmpty())
        LooseSiteLine(&text, &site);
    return site;
}

bool PFolderSettings::WriteSite(const char* path, const char* site)
{
    const char* value = site ? site : "";
    if (strpbrk(value, "\r\n"))
        return false;
    SDisk disk;
    SFileMem text;
    if (disk.IsFile(path) ? !PSideText::Read(path, &text) : !text.Allocate(0))
        return false;
    std::string bytes = Bytes(text);
    const int loose = LooseSiteLine(&text, nullptr);
    if (loose >= 0)
    {
        // The line keeps its key as written; only what follows its '=' changes.
        size_t end = bytes.find("\r\n", (size_t)loose);
        end = end == std::string::npos ? bytes.size() : end;
        const size_t equal = bytes.find('=', (size_t)loose);
        bytes.replace(equal + 1, end - equal - 1, value);
    }
    const int shield = Shield(&bytes);
    SIni settings;
    if (!OpenText(&settings, bytes))
        return false;
    if ((loose < 0 || SIni::FindKey(settings.GetMemory(), "", kKey) >= 0) && !settings.SetValue("", kKey, value))
        return false;
    bytes = Bytes(*settings.GetMemory()).substr((size_t)shield);
    return PSideText::Save(path, bytes.data(), (int)bytes.size(), PSideText::Lines);
}
