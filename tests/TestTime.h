#pragma once
// The bounds of the tests' own waits (for a child process, a window, a file or a condition),
// stretched where the machine runs everything many times slower than usual: an emulated one
// sets MELVORA_TIME_FACTOR to the factor by which its runner stretches CTest's limits.
#include <windows.h>

#include <stdlib.h>

// The factor a text of MELVORA_TIME_FACTOR names: 1 for no text, an empty one, one that is not
// wholly a number, or a number below 1 (a wait is never shortened).
inline double TimeFactorOf(const char* text)
{
    if (!text || !*text)
        return 1;
    char* end = nullptr;
    const double factor = strtod(text, &end);
    return end != text && *end == 0 && factor >= 1 ? factor : 1;
}

// The factor this process's environment sets, read again on each call.
inline double TestTimeFactor()
{
    char text[64] = {0};
    const DWORD length = GetEnvironmentVariableA("MELVORA_TIME_FACTOR", text, sizeof(text));
    return length > 0 && length < sizeof(text) ? TimeFactorOf(text) : 1;
}

// A wait's bound in milliseconds, stretched by the factor; INFINITE stays so.
inline DWORD ScaledWait(DWORD milliseconds)
{
    if (milliseconds == INFINITE)
        return INFINITE;
    const double scaled = milliseconds * TestTimeFactor();
    return scaled >= (double)(INFINITE - 1) ? INFINITE - 1 : (DWORD)scaled;
}
