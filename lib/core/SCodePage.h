#pragma once

#include <stddef.h>

#include "SString.h"

// Steps through 8-bit text by characters of an ANSI code page. In a double-byte code page
// (932, 936, 949, 950) a lead byte and the byte after it are one character, and that second
// byte may equal '\\', '|', '{' or a letter: text is searched for such a character only where
// a character starts. A lead byte before the terminator (or the end of a counted text) is a
// character of its own, as the system's CharNextA takes it.
class SCodePage
{
public:
    // The lead bytes of the given code page (none when it is single-byte or unknown).
    explicit SCodePage(unsigned int codePage);

    // The system's ANSI code page, read once.
    static const SCodePage& System();

    // Whether the code page has any lead byte.
    bool IsDoubleByte() const { return m_doubleByte; }
    // Whether byte starts a two-byte character.
    bool IsLeadByte(char byte) const { return m_lead[(unsigned char)byte]; }
    // Bytes of the character at text: 0 at the terminator, 2 for a lead byte and the byte
    // after it, else 1.
    int CharLength(const char* text) const
    {
        if (!text || !*text)
            return 0;
        return IsLeadByte(*text) && text[1] ? 2 : 1;
    }
    // The same within a counted text: left is how many bytes are left from text on.
    int CharLength(const char* text, int left) const
    {
        if (!text || left <= 0)
            return 0;
        return left >= 2 && IsLeadByte(*text) && text[1] ? 2 : 1;
    }
    // The first character ch in the zero-ended text (strchr by characters); null when absent.
    const char* Find(const char* text, char ch) const;
    // The last character ch in the zero-ended text (strrchr by characters); null when absent.
    const char* FindLast(const char* text, char ch) const;
    // Where the last character of the first length bytes of text starts; -1 for no text.
    int LastCharStart(const char* text, int length) const;
    // Whether the last character of the first length bytes of text is ch.
    bool EndsWith(const char* text, int length, char ch) const;
    // Whether the last character of the zero-ended text is ch; false for null.
    bool EndsWith(const char* text, char ch) const;
    // Whether the last character of the zero-ended text is '\\' or '/'.
    bool EndsWithSeparator(const char* text) const;
    // Compares at most count bytes of two zero-ended texts as _strnicmp does (-1, 0 or 1,
    // ASCII letters folded to lower case), but folds only letters that are characters of their
    // own: the second byte of ア (83 41) is no 'A', and ア and ヂ (83 61) differ.
    int CompareNoCase(const char* left, const char* right, size_t count = (size_t)-1) const;
    // Folds the ASCII letters of the first length bytes of text in place (to upper case when
    // upper), leaving the bytes of double-byte characters as they are.
    void FoldCase(char* text, int length, bool upper) const;

    // length bytes of text in code page from, as text of code page to (through UTF-16);
    // a character that code page to lacks becomes '?', never a best-fit look-alike, which
    // could be a '\\' or a '/' in a path. "" for no text or text that does not convert.
    static SString Convert(const char* text, int length, unsigned int from, unsigned int to);
    // count UTF-16 units as text of code page to, as WideCharToMultiByte gives it (the bytes
    // needed when out is null, else those written into out's size bytes; 0 when they do not
    // fit or do not convert), but a character that code page lacks is one '?' whatever its
    // length in units (a surrogate pair too), never a best-fit look-alike.
    static int FromWide(const wchar_t* wide, int count, unsigned int to, char* out, int size);

private:
    bool m_lead[256];
    bool m_doubleByte;
};
