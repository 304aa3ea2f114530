// Texts for the media view's tests and its bench: both feed the view the same prose, in the
// code page it reads its text in.
#pragma once

#include <windows.h>

#include <string>

// Prose of about the given length: words and blanks, no line ends.
inline std::wstring Prose(size_t length)
{
    static const wchar_t* words[] = {L"album", L"recorded", L"live", L"in", L"the", L"studio", L"with",
                                     L"strings", L"and", L"a", L"choir", L"remastered", L"edition"};
    std::wstring text;
    unsigned seed = 11;
    while (text.size() < length)
    {
        seed = seed * 1103515245u + 12345u;
        text += words[(seed >> 16) % 13];
        text += L' ';
    }
    text.resize(length);
    return text;
}

// The text in the code page the view reads its text in (the characters of the tests' texts
// all have a place in it).
inline std::string Narrow(const std::wstring& text)
{
    std::string narrow(text.size() * 2, ' ');
    narrow.resize(WideCharToMultiByte(CP_ACP, 0, text.c_str(), (int)text.size(), &narrow[0], (int)narrow.size(),
                                      nullptr, nullptr));
    return narrow;
}
