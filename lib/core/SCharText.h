#pragma once

// The last character of text in the system's ANSI code page. In a double-byte code page
// (932, 936, 949, 950) the second byte of a character may equal '\\' (表 95 5C, ソ 83 5C) or
// '|' (ポ 83 7C): a name that ends in such a character ends in no separator.
class SCharText
{
public:
    // Whether the last character of text is ch.
    static bool EndsWith(const char* text, char ch);
    // Whether the last character of text is '\\' or '/'.
    static bool EndsWithSeparator(const char* text);
};
