#include "SErrorText.h"

#include <string.h>

SString SErrorText::Of(DWORD code, const char* fallback)
{
    SString text(fallback != nullptr ? fallback : "");
    if (code == 0)
        return text;
    char* message = nullptr;
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, code, 0, reinterpret_cast<char*>(&message), 0, nullptr);
    if (message == nullptr)
        return text;
    SString system(message, (int)length);
    ::LocalFree(message);
    // The system's texts end in a full stop and a line end, which the lists they go to do not want.
    while (!system.IsEmpty() && strchr(" \t\r\n.", system[system.GetLength() - 1]) != nullptr)
        system = system.Left(system.GetLength() - 1);
    return system.IsEmpty() ? text : system;
}

SString SErrorText::OfLastError(const char* fallback)
{
    return Of(::GetLastError(), fallback);
}
