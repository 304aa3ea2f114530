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
    int backslashes = 0;
    for (int at = quoted.GetLength() - 1; at > 0 && quoted.GetAt(at) == '\\'; at--)
        backslashes++;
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
