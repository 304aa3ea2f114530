#include "SIni.h"
#include "SCodePage.h"
#include "SFilePath.h"
#include "STextEncoding.h"

#include <windows.h>
#include <stdlib.h>
#include <string.h>

namespace
{
const char kUtf8Mark[] = "\xEF\xBB\xBF";
const int kUtf8MarkSize = 3;

// The last character, not the last byte: in a double-byte code page 0x5D (']') may be
// the second byte of a character such as ゾ.
bool IsSectionLine(const SString& line)
{
    int length = line.GetLength();
    return length >= 2 && line.GetAt(0) == '[' && SCodePage::System().EndsWith(line, length, ']');
}

// Moves to the text's first line: behind a UTF-8 byte order mark, which is no part of
// it. Whether there was one: the text is then UTF-8.
bool StartText(SFile* stream)
{
    stream->Rewind();
    char mark[kUtf8MarkSize];
    if (stream->Read(mark, kUtf8MarkSize) == kUtf8MarkSize && memcmp(mark, kUtf8Mark, kUtf8MarkSize) == 0)
        return true;
    stream->Rewind();
    return false;
}

// Whether the text begins with the mark; the position stays.
bool IsUtf8Text(SFile* stream)
{
    const int position = stream->Tell();
    const bool utf8 = StartText(stream);
    stream->Seek(position);
    return utf8;
}

// A line of the text as the system code page reads it.
SString ReadTextLine(SFile* stream, bool keepSpaces, bool utf8)
{
    SString line = STextEncoding::ReadLine(stream, keepSpaces);
    return utf8 ? SCodePage::Convert(line, line.GetLength(), CP_UTF8, CP_ACP) : line;
}

// FindSection, telling whether the text is UTF-8.
int FindSectionLine(SFile* stream, const char* section, bool* utf8)
{
    stream->Rewind();
    *utf8 = StartText(stream);
    while (!stream->IsEof())
    {
        int start = stream->Tell();
        SString line = ReadTextLine(stream, false, *utf8);
        if (IsSectionLine(line) &&
            line.Mid(1, line.GetLength() - 2).CompareNoCase(section ? section : "") == 0)
            return start;
    }
    return -1;
}

const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}

// A line break inside a name or value, or a '=' inside a key, would write
// lines that no later lookup finds again, or foreign sections and keys.
bool FitsOnKeyLine(const char* section, const char* key, const char* value)
{
    return strpbrk(Text(section), "\r\n") == nullptr && strpbrk(Text(key), "\r\n=") == nullptr &&
           strpbrk(Text(value), "\r\n") == nullptr;
}
}

SIni::SIni() : path("")
{
}

SIni::~SIni() = default;

bool SIni::Open(const char* filePath, bool create)
{
    if (filePath == nullptr || filePath[0] == 0)
        return false;
    if (!disk.IsFile(filePath))
    {
        if (!create)
            return false;
        SFilePath file;
        if (!file.Open(filePath, true, true, false, false))
            return false;
        file.Close();
    }
    mode = ModeDisk;
    path = filePath;
    memory.Close();
    return true;
}

bool SIni::OpenMemory(SFile* source)
{
    if (source == nullptr)
        return false;
    mode = ModeMemory;
    path = "";
    memory.Allocate(0);
    memory.CopyFrom(source);
    return true;
}

void SIni::Close()
{
    mode = ModeNone;
    path = "";
    memory.Close();
}

SFileMem* SIni::LoadText(SFileMem* loaded)
{
    if (mode == ModeMemory)
        return &memory;
    if (mode != ModeDisk || !loaded->LoadFromFile(path))
        return nullptr;
    return loaded;
}

int SIni::FindSection(SFile* stream, const char* section)
{
    if (stream == nullptr)
        return -1;
    bool utf8 = false;
    return FindSectionLine(stream, section, &utf8);
}

int SIni::FindKey(SFile* stream, const char* section, const char* key)
{
    bool utf8 = false;
    if (stream == nullptr || FindSectionLine(stream, section, &utf8) < 0)
        return -1;
    while (!stream->IsEof())
    {
        int start = stream->Tell();
        SString line = ReadTextLine(stream, true, utf8);
        if (IsSectionLine(line))
            return -1;
        int equal = line.FindChar('=', 0, -1);
        if (line.GetLength() >= 2 && equal >= 0 && line.Left(equal).CompareNoCase(Text(key)) == 0)
            return start;
    }
    return -1;
}

SString SIni::GetValue(const char* section, const char* key)
{
    SFileMem loaded;
    SFileMem* text = LoadText(&loaded);
    if (text == nullptr)
        return SString("");
    int start = FindKey(text, section, key);
    if (start < 0)
        return SString("");
    const bool utf8 = IsUtf8Text(text);
    text->Seek(start);
    return ReadTextLine(text, true, utf8).AfterChar('=');
}

bool SIni::ReadBool(const char* section, const char* key)
{
    return GetValue(section, key).IsEqual("1");
}

int SIni::ReadInt(const char* section, const char* key)
{
    SString value = GetValue(section, key);
    return atoi(Text(value.GetBuffer()));
}

bool SIni::SetValue(const char* section, const char* key, const char* value)
{
    if (!FitsOnKeyLine(section, key, value))
        return false;
    SFileMem loaded;
    SFileMem* text = LoadText(&loaded);
    if (text == nullptr)
        return false;
    SString keyLine(Text(key));
    keyLine += "=";
    keyLine += Text(value);
    // A text in UTF-8 (after its mark) gets its new lines in UTF-8 too.
    const bool utf8 = IsUtf8Text(text);
    if (utf8)
        keyLine = SCodePage::Convert(keyLine, keyLine.GetLength(), CP_ACP, CP_UTF8);

    int sectionStart = FindSection(text, section);
    int keyStart = sectionStart >= 0 ? FindKey(text, section, key) : -1;
    if (sectionStart < 0)
    {
        text->SeekEnd();
        int size = text->GetSize();
        // A text of nothing but its mark gets no blank lines before the section.
        if (size > (utf8 ? kUtf8MarkSize : 0))
        {
            text->Seek(size - 1);
            int last = text->ReadByte();
            if (last != '\n')
                text->WriteLine("");
            text->WriteLine("");
        }
        SString sectionLine("[");
        sectionLine += Text(section);
        sectionLine += "]";
        if (utf8)
            sectionLine = SCodePage::Convert(sectionLine, sectionLine.GetLength(), CP_ACP, CP_UTF8);
        text->WriteLine(sectionLine);
        text->WriteLine(keyLine);
    }
    else if (keyStart < 0)
    {
        text->Seek(sectionStart);
        bool endOfLine = false;
        text->ReadLine(true, -1, &endOfLine);
        // A section line that ends the text without a line break is ended first,
        // so the key lands on a line of its own.
        if (!endOfLine)
            text->WriteLine("");
        text->InsertGap(keyLine.GetLength() + 2, false);
        text->WriteLine(keyLine);
    }
    else
    {
        text->Seek(keyStart);
        int oldLength = text->ReadLine(true, -1, nullptr).GetLength();
        text->Seek(keyStart);
        int difference = keyLine.GetLength() - oldLength;
        if (difference > 0)
            text->InsertGap(difference, false);
        else if (difference < 0)
            text->DeleteAt(-difference);
        text->WriteText(keyLine, keyLine.GetLength());
    }
    if (text->HasFailed())
        return false;
    if (mode == ModeMemory)
        return true;
    return text->SaveToFile(path);
}
