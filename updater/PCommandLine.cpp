#include "PCommandLine.h"

#include <windows.h>

#include "SCommandLine.h"
#include "SStringArray.h"

int PCommandLine::GetCommandArgCount(const wchar_t* commandLine)
{
    SStringArray arguments;
    SCommandLine::Split(commandLine, &arguments);
    return arguments.GetCount() > 1 ? arguments.GetCount() - 1 : 0;
}

SString PCommandLine::GetCommandArg(const wchar_t* commandLine, int index, bool stripQuotes)
{
    SStringArray arguments;
    SCommandLine::Split(commandLine, &arguments);
    if (index < 0 || index + 1 >= arguments.GetCount())
        return SString("");
    SString argument = arguments.GetAt(index + 1);
    if (stripQuotes)
        argument.Replace("\"", "");
    return argument;
}

int PCommandLine::GetCommandArgCount()
{
    return GetCommandArgCount(GetCommandLineW());
}

SString PCommandLine::GetCommandArg(int index, bool stripQuotes)
{
    return GetCommandArg(GetCommandLineW(), index, stripQuotes);
}

bool ParseChecksum(const char* text, uint32_t* value)
{
    if (text == nullptr)
        return false;
    uint64_t number = 0;
    int digits = 0;
    for (const char* at = text; *at != 0; at++)
    {
        if (*at < '0' || *at > '9' || ++digits > 10)
            return false;
        number = number * 10 + (uint64_t)(*at - '0');
    }
    if (digits == 0 || number > 0xFFFFFFFFull)
        return false;
    if (value != nullptr)
        *value = (uint32_t)number;
    return true;
}
