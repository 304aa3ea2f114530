#include "SCommandLine.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

SString SCommandLine::Quote(const char* argument)
{
    if (argument == nullptr || strchr(argument, '"') != nullptr)
        return SString();
    SString quoted("\"");
    quoted += argument;
    quoted.AppendChar('"');
    // The line is read in characters: in a double-byte code page the second byte of a
    // character may be 0x5C, which is no backslash, and a lead byte left at the end would
    // take the closing quote as its second byte.
    wchar_t* wide = quoted.ToWide();
    if (wide == nullptr)
        return SString();
    const size_t length = wcslen(wide);
    const bool closed = length >= 2 && wide[length - 1] == L'"';
    int backslashes = 0;
    for (size_t at = length - 1; closed && at > 1 && wide[at - 1] == L'\\'; at--)
        backslashes++;
    delete[] wide;
    if (!closed)
        return SString();
    quoted.Delete(quoted.GetLength() - 1);
    for (int i = 0; i < backslashes; i++)
        quoted.AppendChar('\\');
    quoted.AppendChar('"');
    return quoted;
}

bool SCommandLine::Split(const wchar_t* commandLine, SStringArray* out)
{
    if (out == nullptr)
        return false;
    out->RemoveAll();
    if (commandLine == nullptr)
        return false;
    std::wstring text;
    int backslashes = 0;
    for (const wchar_t* at = commandLine; *at != 0; at++)
    {
        if (*at == L'"' && backslashes % 2 == 1)
            text += L'\\';
        text += *at;
        backslashes = *at == L'\\' ? backslashes + 1 : 0;
    }
    int count = 0;
    LPWSTR* items = CommandLineToArgvW(text.c_str(), &count);
    if (items == nullptr)
        return false;
    for (int i = 0; i < count; i++)
        out->Add(SString(items[i]));
    LocalFree(items);
    return true;
}

bool SCommandLine::Split(const char* commandLine, SStringArray* out)
{
    if (out != nullptr)
        out->RemoveAll();
    if (commandLine == nullptr)
        return false;
    wchar_t* wide = SString(commandLine).ToWide();
    if (wide == nullptr)
        return false;
    const bool split = Split(wide, out);
    delete[] wide;
    return split;
}
