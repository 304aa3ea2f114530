#pragma once

// Text of the cases in a double-byte system code page. The characters they use, by their
// bytes in code page 932: 表 95 5C, ソ 83 5C, 能 94 5C (second byte '\'), ポ 83 7C ('|'),
// 本 96 7B ('{'), ァ 83 40 ('@'), ア 83 41 and ヂ 83 61 (second bytes 'A' and 'a'),
// カ 83 4A ('J'), and the ideographic space 81 40.

#include <windows.h>

#include <string>

namespace code_page_test {

// The text in the system's ANSI code page; "" when a character has no form there.
inline std::string Ansi(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), &bytes[0], size, nullptr, &lost);
    return lost ? std::string() : bytes;
}

} // namespace code_page_test
