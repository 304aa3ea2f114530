#pragma once
// How the update program reads folder paths and entry names: by characters of the system
// code page. In a double-byte code page the second byte of 表 or ソ is 0x5C and that of ア
// is 'A': neither is a separator, nor a letter to fold.
#include <string>

#include "SString.h"

class PPathText
{
public:
    // The folder with a '\' after its last character; "" stays "".
    static SString WithSeparator(const SString& folder);
    // A relative name as the file system compares it: ASCII letters in one case.
    static std::string Folded(const SString& name);
};
