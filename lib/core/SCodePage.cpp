#include "SCodePage.h"

#include <windows.h>

#include <string.h>

#include <vector>

SCodePage::SCodePage(unsigned int codePage) : m_doubleByte(false)
{
    memset(m_lead, 0, sizeof(m_lead));
    CPINFO info;
    if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 2)
        return;
    for (int range = 0; range + 1 < MAX_LEADBYTES && info.LeadByte[range]; range += 2)
        for (int byte = info.LeadByte[range]; byte <= info.LeadByte[range + 1] && byte < 256; byte++)
        {
            m_lead[byte] = true;
            m_doubleByte = true;
        }
}

const SCodePage& SCodePage::System()
{
    static const SCodePage system(CP_ACP);
    return system;
}

const char* SCodePage::Find(const char* text, char ch) const
{
    if (!text)
        return nullptr;
    if (!m_doubleByte)
        return strchr(text, ch);
    for (int step; (step = CharLength(text)) > 0; text += step)
        if (*text == ch)
            return text;
    return ch == 0 ? text : nullptr;
}

const char* SCodePage::FindLast(const char* text, char ch) const
{
    if (!text)
        return nullptr;
    if (!m_doubleByte)
        return strrchr(text, ch);
    const char* found = nullptr;
    for (int step; (step = CharLength(text)) > 0; text += step)
        if (*text == ch)
            found = text;
    return ch == 0 ? text : found;
}

int SCodePage::LastCharStart(const char* text, int length) const
{
    if (!text || length <= 0)
        return -1;
    if (!m_doubleByte)
        return length - 1;
    // Walking back is ambiguous (a second byte may be a lead byte's value too); the bytes of
    // lead value that stand right before the end settle it: an even run ends on a whole
    // character, which the last byte then is.
    int leads = 0;
    for (int at = length - 2; at >= 0 && IsLeadByte(text[at]); at--)
        leads++;
    return leads % 2 ? length - 2 : length - 1;
}

bool SCodePage::EndsWith(const char* text, int length, char ch) const
{
    const int last = LastCharStart(text, length);
    return last >= 0 && last == length - 1 && text[last] == ch;
}

bool SCodePage::EndsWith(const char* text, char ch) const
{
    return text && EndsWith(text, (int)strlen(text), ch);
}

bool SCodePage::EndsWithSeparator(const char* text) const
{
    return EndsWith(text, '\\') || EndsWith(text, '/');
}

namespace
{
char LowerAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
}

char UpperAscii(char ch)
{
    return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
}
}

int SCodePage::CompareNoCase(const char* left, const char* right, size_t count) const
{
    if (!left || !right)
        return left == right ? 0 : (left ? 1 : -1);
    // The texts agree up to here, so their characters start at the same bytes.
    bool second = false;
    for (size_t at = 0; at < count; at++)
    {
        const char a = second ? left[at] : LowerAscii(left[at]);
        const char b = second ? right[at] : LowerAscii(right[at]);
        if (a != b)
            return (unsigned char)a < (unsigned char)b ? -1 : 1;
        if (!a)
            return 0;
        second = !second && IsLeadByte(left[at]);
    }
    return 0;
}

void SCodePage::FoldCase(char* text, int length, bool upper) const
{
    for (int at = 0; text && at < length; at += CharLength(text + at, length - at))
        text[at] = upper ? UpperAscii(text[at]) : LowerAscii(text[at]);
}

SString SCodePage::Convert(const char* text, int length, unsigned int from, unsigned int to)
{
    if (!text || length <= 0)
        return SString("");
    const int units = MultiByteToWideChar(from, 0, text, length, nullptr, 0);
    if (units <= 0)
        return SString("");
    std::vector<wchar_t> wide((size_t)units);
    MultiByteToWideChar(from, 0, text, length, wide.data(), units);
    const int bytes = FromWide(wide.data(), units, to, nullptr, 0);
    if (bytes <= 0)
        return SString("");
    std::vector<char> out((size_t)bytes);
    if (FromWide(wide.data(), units, to, out.data(), bytes) != bytes)
        return SString("");
    return SString(out.data(), bytes);
}

int SCodePage::FromWide(const wchar_t* wide, int count, unsigned int to, char* out, int size)
{
    if (!wide || count <= 0)
        return 0;
    if (to == CP_UTF8)
        return WideCharToMultiByte(to, 0, wide, count, out, out ? size : 0, nullptr, nullptr);
    // The system turns each unit of a pair it cannot map into a '?' of its own; a pair is
    // converted alone and stands for one character. Lone surrogates are units of their own.
    int written = 0;
    int run = 0;
    for (int at = 0; at <= count;)
    {
        const bool pair = at + 1 < count && IS_HIGH_SURROGATE(wide[at]) && IS_LOW_SURROGATE(wide[at + 1]);
        if (at < count && !pair)
        {
            at++;
            continue;
        }
        if (at > run)
        {
            const int bytes = WideCharToMultiByte(to, WC_NO_BEST_FIT_CHARS, wide + run, at - run,
                                                  out ? out + written : nullptr, out ? size - written : 0, "?",
                                                  nullptr);
            if (bytes <= 0)
                return 0;
            written += bytes;
        }
        if (at == count)
            break;
        char character[8];
        BOOL lacking = FALSE;
        int bytes = WideCharToMultiByte(to, WC_NO_BEST_FIT_CHARS, wide + at, 2, character, (int)sizeof(character),
                                        "?", &lacking);
        if (bytes <= 0 || lacking)
        {
            character[0] = '?';
            bytes = 1;
        }
        if (out && written + bytes > size)
            return 0;
        if (out)
            memcpy(out + written, character, (size_t)bytes);
        written += bytes;
        at += 2;
        run = at;
    }
    return written;
}
