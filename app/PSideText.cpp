#include "PSideText.h"

#include <windows.h>
#include <string.h>


#include "SCodePage.h"
#include "SFilePath.h"
#include "STextEncoding.h"

namespace
{
const char kMark[] = "\xEF\xBB\xBF";
const int kMarkSize = 3;

} // namespace

bool PSideText::HasUtf8Mark(const void* data, int size)
{
    return data && size >= kMarkSize && memcmp(data, kMark, kMarkSize) == 0;
}

SString PSideText::Decode(const void* data, int size, bool* utf8)
{
    STextEncoding::Encoding found = STextEncoding::SystemCodePage;
    SString text = STextEncoding::Decode(data, size, &found);
    if (utf8)
        *utf8 = found == STextEncoding::Utf8;
    return text;
}

SString PSideText::Encode(const char* text, int length, bool utf8)
{
    if (length < 0)
        length = text ? (int)strlen(text) : 0;
    if (!utf8)
        return SString(text ? text : "", length);
    return SString(kMark) + SCodePage::Convert(text, length, CP_ACP, CP_UTF8);
}

bool PSideText::Write(SFile* file, const SFileMem& text, bool utf8)
{
    if (!file)
        return false;
    const SString bytes = Encode((const char*)text.GetBuffer(), text.GetSize(), utf8);
    return bytes.GetLength() == 0 || file->Write(bytes.GetBuffer(), bytes.GetLength()) == bytes.GetLength();
}

bool PSideText::Read(const char* path, SFileMem* text, bool* utf8)
{
    if (utf8)
        *utf8 = false;
    SFilePath file;
    SFileMem bytes;
    if (!text || !file.Open(path, false, false, true, true) || !bytes.Allocate(0))
        return false;
    bytes.CopyFrom(&file);
    if (file.HasFailed() || bytes.HasFailed())
        return false;
    const SString decoded = Decode(bytes.GetBuffer(), bytes.GetSize(), utf8);
    if (!text->Allocate(0))
        return false;
    if (decoded.GetLength() > 0 && text->Write(decoded.GetBuffer(), decoded.GetLength()) != decoded.GetLength())
        return false;
    text->Rewind();
    return true;
}

bool PSideText::FileHasUtf8Mark(const char* path)
{
    SFilePath file;
    char start[kMarkSize];
    return file.Open(path, false, false, true, true) && file.Read(start, kMarkSize) == kMarkSize &&
           HasUtf8Mark(start, kMarkSize);
}
