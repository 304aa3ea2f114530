#pragma once

// The same text as the bytes of a file in every form the library's text readers take (the
// system code page; UTF-8, UTF-16 LE and UTF-16 BE after their byte order marks), and the odd
// forms around them, each with the system-code-page bytes that a reader must read alike.

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace encoded_text_test {

// The text in the system code page; a character it lacks becomes '?'.
inline std::string System(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), (int)text.size(), nullptr, 0,
                                         "?", nullptr);
    std::string bytes((size_t)(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), (int)text.size(), &bytes[0], size, "?",
                            nullptr);
    return bytes;
}

// The text in UTF-8, without a mark.
inline std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

// System-code-page bytes read as UTF-8, where each byte past ASCII is followed by an ASCII
// byte or is the last (as in the texts of these tests): each such byte starts no sequence and
// becomes '?'.
inline std::string SystemAsUtf8(const std::string& bytes)
{
    std::string text = bytes;
    for (char& ch : text)
        if ((unsigned char)ch >= 0x80)
            ch = '?';
    return text;
}

// The text in UTF-16 of either byte order, without a mark.
inline std::string Utf16(const std::wstring& text, bool bigEndian)
{
    std::string bytes;
    for (wchar_t unit : text)
    {
        const char low = (char)(unit & 0xFF), high = (char)((unit >> 8) & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Zero-terminated strings one after another, as the table text holds its fields.
inline std::wstring Zeros(std::initializer_list<const wchar_t*> texts)
{
    std::wstring out;
    for (const wchar_t* text : texts)
        out.append(text).push_back(L'\0');
    return out;
}

const char kUtf8Mark[] = "\xEF\xBB\xBF";
const char kUtf16LeMark[] = "\xFF\xFE";
const char kUtf16BeMark[] = "\xFE\xFF";

// The text after each byte order mark the readers know: {name, bytes of the file}.
struct MarkedForm
{
    const char* name;
    std::string bytes;
};
inline std::vector<MarkedForm> MarkedForms(const std::wstring& text)
{
    return {
        {"UTF-8", kUtf8Mark + Utf8(text)},
        {"UTF-16 LE", kUtf16LeMark + Utf16(text, false)},
        {"UTF-16 BE", kUtf16BeMark + Utf16(text, true)},
    };
}

struct Form
{
    std::string name;
    std::string bytes; // the file
    std::string same;  // system-code-page bytes that read alike
};

// Every form of text: the four encodings, only a mark, a cut UTF-8 sequence and a last odd
// byte of UTF-16 at the end (read as '?'), UTF-8 without a mark (read as the system code
// page: its bytes as they are), and system-code-page text that happens to start with the
// bytes of the UTF-8 mark ("ï»¿" in 1252: read as UTF-8 after a mark).
inline std::vector<Form> Forms(const std::wstring& text)
{
    const std::string system = System(text);
    return {
        {"system code page", system, system},
        {"UTF-8 with its mark", kUtf8Mark + Utf8(text), system},
        {"UTF-16 LE with its mark", kUtf16LeMark + Utf16(text, false), system},
        {"UTF-16 BE with its mark", kUtf16BeMark + Utf16(text, true), system},
        {"only the UTF-8 mark", kUtf8Mark, ""},
        {"only the UTF-16 LE mark", kUtf16LeMark, ""},
        {"only the UTF-16 BE mark", kUtf16BeMark, ""},
        {"the UTF-8 mark, then a cut sequence", kUtf8Mark + Utf8(text) + "\xE2\x82", system + "?"},
        {"UTF-16 LE of odd length", kUtf16LeMark + Utf16(text, false) + "A", system + "?"},
        {"UTF-16 BE of odd length", kUtf16BeMark + Utf16(text, true) + "A", system + "?"},
        {"UTF-8 without a mark", Utf8(text), Utf8(text)},
        {"system text starting with the mark's bytes", kUtf8Mark + system, SystemAsUtf8(system)},
    };
}

} // namespace encoded_text_test
