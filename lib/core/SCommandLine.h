#pragma once
// Command lines as the system's splitter (CommandLineToArgvW) reads them: one
// argument quoted so that it comes back byte for byte, and a line split into its
// arguments.
#include <wchar.h>

#include "SString.h"
#include "SStringArray.h"

class SCommandLine
{
public:
    // The argument in double quotes, with the backslashes before the closing quote
    // doubled so that they stay backslashes and the quote still ends the argument; the
    // run is counted in characters of the system code page. "" when the argument is null
    // or holds a double quote, which no line that this library splits carries (a quoted
    // argument is never shorter than two quotes), or ends in half a double-byte character.
    static SString Quote(const char* argument);

    // Splits a command line (program name first) into out, in the system code page;
    // false, with out emptied, when it cannot be split. A run of an odd number of
    // backslashes before a double quote gets one more backslash first: since no
    // argument carries a quote, such a run can only be a quoted folder's trailing
    // backslash written without doubling ("C:\dir\"), which then keeps it.
    static bool Split(const wchar_t* commandLine, SStringArray* out);
    static bool Split(const char* commandLine, SStringArray* out);
};
