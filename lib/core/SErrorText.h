#pragma once
// Texts that tell a person why a file could not be written: the system's own words for an
// error code, or a text of the caller's when the system gave no code.
#include <windows.h>

#include "SString.h"

class SErrorText
{
public:
    // The system's text for code (FormatMessage, in the system's language) without its line
    // end and final full stop; fallback when code is 0 or the system has no text for it.
    static SString Of(DWORD code, const char* fallback);
    // Of the calling thread's last error (clear it before the call that may fail).
    static SString OfLastError(const char* fallback);
};
