#include "STextEncoding.h"
#include "SCodePage.h"

#include <windows.h>
#include <string.h>

#include <vector>

namespace
{
// The marks, longest first so that no shorter one hides a longer one.
struct Mark
{
    STextEncoding::Encoding encoding;
    const char* bytes;
    int size;
};
const Mark kMarks[] = {
    {STextEncoding::Utf8, "\xEF\xBB\xBF", 3},
    {STextEncoding::Utf16Le, "\xFF\xFE", 2},
    {STextEncoding::Utf16Be, "\xFE\xFF", 2},
};
const int kLongestMark = 3;

// The mark's bytes of encoding; none for the system code page.
std::string MarkBytes(STextEncoding::Encoding encoding)
{
    for (const Mark& mark : kMarks)
        if (mark.encoding == encoding)
            return std::string(mark.bytes, (size_t)mark.size);
    return std::string();
}

// UTF-8 as UTF-16 code units. Each ill-formed part (a byte that starts no sequence, a sequence
// cut short, overlong or out of range) becomes one U+FFFD and the byte after it is read
// afresh: Wine's converter swallows the byte that follows an invalid lead byte.
void Utf8ToWide(const uint8_t* text, int size, std::vector<wchar_t>* wide)
{
    wide->reserve((size_t)size);
    int at = 0;
    while (at < size)
    {
        const unsigned lead = text[at++];
        if (lead < 0x80)
        {
            wide->push_back((wchar_t)lead);
            continue;
        }
        int need = 0;
        unsigned code = 0, low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            need = 1, code = lead & 0x1F;
        else if (lead >= 0xE0 && lead <= 0xEF)
            need = 2, code = lead & 0x0F, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        else if (lead >= 0xF0 && lead <= 0xF4)
            need = 3, code = lead & 0x07, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        int got = 0;
        for (; got < need && at < size && text[at] >= low && text[at] <= high; got++, at++)
        {
            code = code << 6 | (text[at] & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        if (need == 0 || got < need)
            wide->push_back((wchar_t)0xFFFD);
        else if (code >= 0x10000)
        {
            wide->push_back((wchar_t)(0xD800 + ((code - 0x10000) >> 10)));
            wide->push_back((wchar_t)(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
        else
            wide->push_back((wchar_t)code);
    }
}

// The text after the mark as UTF-16 code units; false when it does not convert. A last odd
// byte of UTF-16 is a cut unit: it becomes U+FFFD, as a cut UTF-8 sequence does.
bool ToWide(const uint8_t* text, int size, STextEncoding::Encoding encoding, std::vector<wchar_t>* wide)
{
    wide->clear();
    if (size <= 0)
        return true;
    if (encoding == STextEncoding::Utf8)
    {
        Utf8ToWide(text, size, wide);
        return true;
    }
    const int whole = size / 2;
    wide->resize((size_t)whole + (size % 2));
    const int high = encoding == STextEncoding::Utf16Be ? 0 : 1;
    for (int unit = 0; unit < whole; unit++)
        (*wide)[(size_t)unit] = (wchar_t)(text[2 * unit + high] << 8 | text[2 * unit + 1 - high]);
    if (size % 2)
        wide->back() = 0xFFFD;
    return true;
}

// Bytes of the units in the system code page; with out, writes them there (room for bytes).
int Narrow(const std::vector<wchar_t>& wide, char* out, int bytes)
{
    return SCodePage::FromWide(wide.data(), (int)wide.size(), CP_ACP, out, bytes);
}
} // namespace

STextEncoding::Encoding STextEncoding::Detect(const void* data, int size)
{
    for (const Mark& mark : kMarks)
        if (data && size >= mark.size && memcmp(data, mark.bytes, (size_t)mark.size) == 0)
            return mark.encoding;
    return SystemCodePage;
}

int STextEncoding::MarkSize(Encoding encoding)
{
    for (const Mark& mark : kMarks)
        if (mark.encoding == encoding)
            return mark.size;
    return 0;
}

SString STextEncoding::Decode(const void* data, int size, Encoding* found)
{
    const Encoding encoding = Detect(data, size);
    if (found)
        *found = encoding;
    if (!data || size <= 0)
        return SString("");
    if (encoding == SystemCodePage)
        return SString((const char*)data, size);
    const int mark = MarkSize(encoding);
    std::vector<wchar_t> wide;
    if (!ToWide((const uint8_t*)data + mark, size - mark, encoding, &wide))
        return SString("");
    const int bytes = Narrow(wide, nullptr, 0);
    if (bytes <= 0)
        return SString("");
    SString text(bytes);
    if (text.GetLength() != bytes || Narrow(wide, text.GetBuffer(), bytes) != bytes)
        return SString("");
    return text;
}

std::wstring STextEncoding::DecodeWide(const void* data, int size, Encoding* found)
{
    const Encoding encoding = Detect(data, size);
    if (found)
        *found = encoding;
    if (!data || size <= 0)
        return std::wstring();
    const int mark = MarkSize(encoding);
    std::vector<wchar_t> wide;
    if (encoding != SystemCodePage)
        ToWide((const uint8_t*)data + mark, size - mark, encoding, &wide);
    else
    {
        const int units = MultiByteToWideChar(CP_ACP, 0, (const char*)data, size, nullptr, 0);
        if (units <= 0)
            return std::wstring();
        wide.resize((size_t)units);
        MultiByteToWideChar(CP_ACP, 0, (const char*)data, size, wide.data(), units);
    }
    return std::wstring(wide.begin(), wide.end());
}

bool STextEncoding::EncodeWide(const std::wstring& wide, Encoding encoding, SString* out)
{
    if (!out)
        return false;
    const int count = (int)wide.size();
    std::string bytes = MarkBytes(encoding);
    const size_t mark = bytes.size();
    if (encoding == Utf16Le || encoding == Utf16Be)
    {
        const int high = encoding == Utf16Be ? 0 : 1;
        bytes.resize(mark + 2 * (size_t)count);
        for (int unit = 0; unit < count; unit++)
        {
            bytes[mark + 2 * (size_t)unit + high] = (char)(wide[(size_t)unit] >> 8);
            bytes[mark + 2 * (size_t)unit + 1 - high] = (char)(wide[(size_t)unit] & 0xFF);
        }
        *out = SString(bytes.data(), (int)bytes.size());
        return true;
    }
    if (count > 0)
    {
        // The system code page's own conversion writes '?' for what the code page lacks.
        const int size = encoding == Utf8 ? WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, nullptr, 0, nullptr, nullptr)
                                          : SCodePage::FromWide(wide.data(), count, CP_ACP, nullptr, 0);
        bytes.resize(mark + (size_t)(size > 0 ? size : 0));
        const int written =
            size <= 0 ? 0
            : encoding == Utf8
                ? WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, &bytes[mark], size, nullptr, nullptr)
                : SCodePage::FromWide(wide.data(), count, CP_ACP, &bytes[mark], size);
        if (size <= 0 || written != size)
            return false;
    }
    *out = SString(bytes.data(), (int)bytes.size());
    return true;
}

SFile* STextEncoding::DecodeStream(SFile* stream, SFileMem* text, Encoding* found)
{
    if (found)
        *found = SystemCodePage;
    if (!stream || !text)
        return nullptr;
    if (!stream->IsOpen())
        return stream;
    const int start = stream->Tell();
    char head[kLongestMark];
    const int headSize = stream->ReadBounded(head, kLongestMark);
    const Encoding encoding = Detect(head, headSize > 0 ? headSize : 0);
    if (encoding == SystemCodePage)
        return stream->Seek(start) == start ? stream : nullptr;
    if (found)
        *found = encoding;
    stream->Seek(start + MarkSize(encoding));
    // The rest is read where it lies in a memory stream, else copied once.
    std::vector<uint8_t> copy;
    const uint8_t* bytes = nullptr;
    int size = stream->GetRemaining();
    if (size > 0 && stream->IsMemory())
        bytes = stream->GetPositionPointer();
    else if (size > 0)
    {
        copy.resize((size_t)size);
        if (stream->ReadBounded(copy.data(), size) != size)
            return nullptr;
        bytes = copy.data();
    }
    if (size > 0 && !bytes)
        return nullptr;
    std::vector<wchar_t> wide;
    if (!ToWide(bytes, size > 0 ? size : 0, encoding, &wide))
        return nullptr;
    std::vector<uint8_t>().swap(copy);
    const int narrow = Narrow(wide, nullptr, 0);
    if (narrow < 0 || !text->Allocate(narrow))
        return nullptr;
    if (narrow > 0 && Narrow(wide, (char*)text->GetBuffer(), narrow) != narrow)
        return nullptr;
    text->Rewind();
    return text;
}

SString STextEncoding::ReadLine(SFile* text, bool keepSpaces)
{
    SString line = text ? text->ReadLine(true) : SString();
    // A zero byte (of a zero-filled tail, say) is no character of a line. Zero, CR and LF
    // are below 0x40, never the second byte of a double-byte character.
    const char* bytes = line;
    const int length = line.GetLength();
    int clean = 0;
    while (clean < length && bytes[clean] != 0 && bytes[clean] != '\r' && bytes[clean] != '\n')
        clean++;
    if (clean < length)
    {
        SString kept(bytes, clean);
        for (int i = clean; i < length; i++)
            if (bytes[i] != 0 && bytes[i] != '\r' && bytes[i] != '\n')
                kept.AppendChar(bytes[i]);
        line = kept;
    }
    if (!keepSpaces)
        line.Trim();
    return line;
}
