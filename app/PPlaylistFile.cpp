#include "PPlaylistFile.h"

#include <string.h>

#include "PSideText.h"
#include "SCodePage.h"
#include "STextEncoding.h"

bool PPlaylistFile::IsValidName(const char* name)
{
    if (!name || !*name)
        return false;
    // By characters: in a double-byte code page the second byte of ポ (0x7C) or of 表
    // (0x5C) is part of the character, neither '|' nor '\\'.
    const SCodePage& codePage = SCodePage::System();
    const int length = (int)strlen(name);
    for (int i = 0, step = 1; i < length; i += step)
    {
        step = codePage.CharLength(name + i, length - i);
        const unsigned char c = (unsigned char)name[i];
        if (step == 1 && (c < 32 || strchr("\\/:*?\"<>|", c)))
            return false;
    }
    // Windows drops trailing dots and blanks, so the file would get another name.
    if (codePage.EndsWith(name, length, '.') || codePage.EndsWith(name, length, ' '))
        return false;
    // Device names stay devices with any extension ("nul.txt").
    SString base(name);
    int dot = base.FindChar('.');
    if (dot >= 0)
        base = base.Left(dot);
    base.Trim(-1, -1, true);
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : devices)
        if (base.CompareNoCase(device) == 0)
            return false;
    if (base.GetLength() == 4 && base[3] >= '1' && base[3] <= '9' &&
        (base.Left(3).CompareNoCase("COM") == 0 || base.Left(3).CompareNoCase("LPT") == 0))
        return false;
    return true;
}

namespace
{
// The entries of a playlist's text (see PSideText::Read) and, in lines (may be null), the
// index of the line of the file that each stands on.
void EntriesOf(SFileMem* text, SStringArray* entries, std::vector<int>* lines)
{
    for (int line = 0; !text->IsEof(); line++)
    {
        const SString entry = STextEncoding::ReadLine(text, false);
        if (entry.IsEmpty())
            continue;
        entries->Add(entry);
        if (lines)
            lines->push_back(line);
    }
}
} // namespace

bool PPlaylistFile::Read(const char* path, SStringArray* entries, SString* bytes)
{
    // A leading byte order mark is no part of the first entry, the text after it is read in
    // the system code page, and each line ends with CR LF there (see PSideText).
    SFileMem text;
    SString read;
    if (!entries || !PSideText::Read(path, &text, nullptr, &read))
        return false;
    EntriesOf(&text, entries, nullptr);
    if (bytes)
        *bytes = read;
    return true;
}

bool PPlaylistFile::Write(const char* path, const SStringArray& entries, const std::vector<int>* origins,
                          SString* read)
{
    // The origins are entries of the bytes read, not of whatever the file holds by now.
    SString previous;
    if (read)
        previous = *read;
    else if (!PSideText::Present(path, &previous))
        return false;
    std::vector<int> lines((size_t)entries.GetCount(), -1);
    SFileMem text;
    SStringArray before;
    std::vector<int> beforeLines;
    if (origins && PSideText::ToText(previous, &text))
    {
        EntriesOf(&text, &before, &beforeLines);
        for (size_t i = 0; i < lines.size() && i < origins->size(); i++)
        {
            const int origin = (*origins)[i];
            if (origin >= 0 && (size_t)origin < beforeLines.size())
                lines[i] = beforeLines[(size_t)origin];
        }
    }
    SString bytes;
    if (!PSideText::EncodeLines(entries, lines, previous, PSideText::Lines, &bytes) || !PSideText::Replace(path, bytes))
        return false;
    if (read)
        *read = bytes;
    return true;
}

SString PPlaylistFile::EntryOf(const SPath& root, const char* fullPath)
{
    SPath path(fullPath);
    return path.JoinComponents(root.GetComponentCount() - 1, -1, false, '\\');
}
