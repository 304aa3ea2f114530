#pragma once
// Splits RTF into tokens: groups, runs of plain text, hex-escaped bytes, control symbols,
// and control words with their parameters. Any byte sequence makes tokens: overlong words
// are cut, parameters saturate, escapes without their digits are dropped, and every call
// consumes input until the end.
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
        TEXT,   // plain bytes at text..text+length
        BYTE,   // one byte given as \'hh
        WORD,
        SYMBOL
    };
    // Letters of a control word the format allows; longer words are cut and never known.
    static constexpr int kMaxWordLetters = 32;

    Kind kind = END;
    char name[kMaxWordLetters + 1] = {}; // a word's letters, or the symbol
    bool hasParameter = false;
    int32_t parameter = 0; // saturated to 32 bits
    uint8_t byte = 0;
    const uint8_t* text = nullptr;
    size_t length = 0;

    bool Is(const char* word) const { return kind == WORD && strcmp(name, word) == 0; }
};

class SRtfLexer
{
public:
    SRtfLexer(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_at(0) {}

    // The next token; END at the end of the data.
    SRtfToken Next();
    // Takes up to count raw bytes (the data of \binN); sets *bytes to them and returns how many.
    size_t TakeBytes(size_t count, const uint8_t** bytes);
    // The value of a hex digit, -1 for any other character.
    static int HexValue(int c);

private:
    int Get() { return m_at < m_size ? m_data[m_at++] : -1; }
    int Peek() const { return m_at < m_size ? m_data[m_at] : -1; }
    SRtfToken Word(int first);

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
};
