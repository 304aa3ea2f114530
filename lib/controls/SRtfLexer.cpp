#include "SRtfLexer.h"

namespace
{
bool IsLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsHexDigit(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

SRtfToken Make(SRtfToken::Kind kind, int character = 0)
{
    SRtfToken token;
    token.kind = kind;
    if (kind == SRtfToken::SYMBOL)
        token.name[0] = (char)character;
    else
        token.character = (uint8_t)character;
    return token;
}
}

int SRtfLexer::HexValue(int c)
{
    if (c >= 'A' && c <= 'Z')
        c += 'a' - 'A';
    return c >= '0' && c <= '9' ? c - '0' : c - 'a' + 10;
}

SRtfToken SRtfLexer::Next()
{
    int c;
    // The reader drops line breaks and NULs between tokens.
    do
        c = Get();
    while (c == '\r' || c == '\n' || c == 0);
    if (c < 0)
        return Make(SRtfToken::END);
    if (c == '{' || c == '}')
        return Make(c == '{' ? SRtfToken::OPEN : SRtfToken::CLOSE);
    if (c == '\t')
        return Make(SRtfToken::SYMBOL, '\t');
    if (c != '\\')
        return Make(SRtfToken::TEXT, c);
    c = Get();
    if (c < 0)
        return Make(SRtfToken::END);
    if (c == '\'')
    {
        // A hex character; without its two digits the reader stops with an error.
        int high = Get(), low = Get();
        if (!IsHexDigit(high) || !IsHexDigit(low))
            return Make(SRtfToken::END);
        return Make(SRtfToken::TEXT, HexValue(high) * 16 + HexValue(low));
    }
    if (c == ':' || c == '{' || c == '}' || c == '\\')
        return Make(SRtfToken::TEXT, c);
    if (!IsLetter(c))
        return Make(SRtfToken::SYMBOL, c);
    return Word(c);
}

SRtfToken SRtfLexer::Word(int first)
{
    SRtfToken token = Make(SRtfToken::WORD);
    int letters = 0;
    for (int c = first; c >= 0; c = IsLetter(Peek()) ? Get() : -1)
    {
        if (letters == SRtfToken::kMaxWordLetters)
            return Make(SRtfToken::OVERLONG);
        token.name[letters++] = (char)c;
    }
    // As in the reader, a '-' without digits after it is dropped.
    bool negative = Peek() == '-';
    if (negative)
        Get();
    uint32_t value = 0;
    int digits = 0;
    while (Peek() >= '0' && Peek() <= '9')
    {
        if (++digits > SRtfToken::kMaxParameterDigits)
            return Make(SRtfToken::OVERLONG);
        value = value * 10 + (uint32_t)(Get() - '0');
    }
    token.hasParameter = digits > 0;
    token.parameter = (int32_t)(negative ? 0u - value : value);
    if (Peek() == ' ')
        Get();
    return token;
}
