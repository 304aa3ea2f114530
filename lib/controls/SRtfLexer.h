#pragma once
// Splits RTF into tokens as the system's rich edit reader does: groups, text characters
// (hex escapes decoded), control symbols, and control words with their parameters.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

struct SRtfToken
{
    enum Kind
    {
        END,
        OPEN,
        CLOSE,
        TEXT,
        WORD,
        SYMBOL,
        OVERLONG // a word or parameter longer than the format allows
    };
    // Letters of a control word; the format itself allows no more.
    static constexpr int kMaxWordLetters = 32;
    // Digits of a parameter: a 32-bit number has at most ten.
    static constexpr int kMaxParameterDigits = 10;

    Kind kind = END;
    char name[kMaxWordLetters + 1] = {}; // a word's letters, or the symbol
    bool hasParameter = false;
    int32_t parameter = 0; // wrapped to 32 bits, as the reader computes it
    uint8_t character = 0; // of a text token

    bool Is(const char* word) const { return kind == WORD && strcmp(name, word) == 0; }
};

class SRtfLexer
{
public:
    SRtfLexer(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_at(0) {}

    // The next token; END at the end of the data or where the reader stops with an error.
    SRtfToken Next();
    // The reader's value of a hex digit, which it also takes of characters that are none.
    static int HexValue(int c);

private:
    int Get() { return m_at < m_size ? m_data[m_at++] : -1; }
    int Peek() const { return m_at < m_size ? m_data[m_at] : -1; }
    SRtfToken Word(int first);

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
};
