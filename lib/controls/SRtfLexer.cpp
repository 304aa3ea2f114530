#include "SRtfLexer.h"

namespace
{
bool IsLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

// Bytes that end a run of plain text.
bool IsSpecial(int c)
{
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n' || c == '\t' || c == 0;
}

SRtfToken Make(SRtfToken::Kind kind)
{
    SRtfToken token;
    token.kind = kind;
    return token;
}

SRtfToken Symbol(int c)
{
    SRtfToken token = Make(SRtfToken::SYMBOL);
    token.name[0] = (char)c;
    return token;
}
}

int SRtfLexer::HexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

size_t SRtfLexer::TakeBytes(size_t count, const uint8_t** bytes)
{
    size_t left = m_size - m_at;
    if (count > left)
        count = left;
    *bytes = m_data + m_at;
    m_at += count;
    return count;
}

SRtfToken SRtfLexer::Next()
{
    for (;;)
    {
        int c = Get();
        if (c < 0)
            return Make(SRtfToken::END);
        // Line breaks and NULs between tokens mean nothing.
        if (c == '\r' || c == '\n' || c == 0)
            continue;
        if (c == '{' || c == '}')
            return Make(c == '{' ? SRtfToken::OPEN : SRtfToken::CLOSE);
        if (c == '\t')
            return Symbol('\t');
        if (c != '\\')
        {
            SRtfToken token = Make(SRtfToken::TEXT);
            token.text = m_data + m_at - 1;
            while (m_at < m_size && !IsSpecial(m_data[m_at]))
                m_at++;
            token.length = (size_t)(m_data + m_at - token.text);
            return token;
        }
        c = Get();
        if (c < 0)
            return Make(SRtfToken::END);
        if (c == '\'')
        {
            int high = HexValue(Peek());
            if (high < 0)
                continue;
            Get();
            int low = HexValue(Peek());
            if (low < 0)
                continue;
            Get();
            SRtfToken token = Make(SRtfToken::BYTE);
            token.byte = (uint8_t)(high * 16 + low);
            return token;
        }
        if (!IsLetter(c))
            // An escaped line break is a paragraph end.
            return c == '\r' || c == '\n' ? Symbol('\n') : Symbol(c);
        return Word(c);
    }
}

SRtfToken SRtfLexer::Word(int first)
{
    SRtfToken token = Make(SRtfToken::WORD);
    int letters = 0;
    for (int c = first; c >= 0; c = IsLetter(Peek()) ? Get() : -1)
    {
        if (letters < SRtfToken::kMaxWordLetters)
            token.name[letters] = (char)c;
        letters++;
    }
    // A cut word must match no known word: its last kept letter is made a '?'.
    if (letters > SRtfToken::kMaxWordLetters)
        token.name[SRtfToken::kMaxWordLetters - 1] = '?';
    bool negative = Peek() == '-' && m_at + 1 < m_size && IsDigit(m_data[m_at + 1]);
    if (negative)
        Get();
    const int64_t limit = (int64_t)1 << 40;
    int64_t value = 0;
    while (IsDigit(Peek()))
    {
        int digit = Get() - '0';
        if (value < limit)
            value = value * 10 + digit;
        token.hasParameter = true;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    if (value < INT32_MIN)
        value = INT32_MIN;
    token.parameter = (int32_t)value;
    if (Peek() == ' ')
        Get();
    return token;
}
