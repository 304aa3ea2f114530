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

bool PPlaylistFile::Read(const char* path, SStringArray* entries)
{
    // A leading byte order mark is no part of the first entry, and the text after it is
    // read in the system code page (see PSideText).
    SFileMem file;
    if (!entries || !PSideText::Read(path, &file))
        return false;
    while (!file.IsEof())
    {
        const SString line = STextEncoding::ReadLine(&file, false);
        if (!line.IsEmpty())
            entries->Add(line);
    }
    return true;
}

bool PPlaylistFile::Write(const char* path, const SStringArray& entries)
{
    SString text;
    for (int i = 0; i < entries.GetCount(); i++)
    {
        text += entries.GetAt(i);
        text += "\r\n";
    }
    return PSideText::Save(path, text, text.GetLength(), PSideText::Lines);
}

SString PPlaylistFile::EntryOf(const SPath& root, const char* fullPath)
{
    SPath path(fullPath);
    return path.JoinComponents(root.GetComponentCount() - 1, -1, false, '\\');
}
