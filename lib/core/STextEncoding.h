#pragma once

#include "SFileMem.h"
#include "SString.h"

#include <string>

// How the bytes of a text file that another program may have written are read: UTF-8 after
// its byte order mark (EF BB BF), UTF-16 little-endian after FF FE or big-endian after FE FF,
// else the system code page. Marked text is converted to the system code page, in which the
// library works; a character the code page lacks, a cut or invalid sequence and a last odd
// byte of UTF-16 each become '?', never a best-fit look-alike. Text without a mark is taken
// as it is: UTF-8 without a mark cannot be told apart from code page text reliably (é in UTF-8
// is "Ã©" in 1252), and text that happens to start with the bytes of a mark ("ï»¿" in 1252)
// is taken as marked.
class STextEncoding
{
public:
    enum Encoding
    {
        SystemCodePage = 0,
        Utf8 = 1,
        Utf16Le = 2,
        Utf16Be = 3
    };

    // The encoding that the byte order mark at the start of the bytes names; SystemCodePage
    // without one.
    static Encoding Detect(const void* data, int size);
    // Bytes of the mark of encoding (0 for SystemCodePage).
    static int MarkSize(Encoding encoding);
    // The whole text's bytes as text of the system code page, without the mark; found (may
    // be null) tells the encoding. "" for no bytes, only a mark, or text that does not convert.
    static SString Decode(const void* data, int size, Encoding* found = nullptr);
    // The whole text's bytes as UTF-16 units, without the mark: bytes without a mark read in
    // the system code page. A cut or invalid sequence and a last odd byte of UTF-16 each
    // become U+FFFD. found (may be null) tells the encoding.
    static std::wstring DecodeWide(const void* data, int size, Encoding* found = nullptr);
    // The bytes of a file of encoding that holds the units, into out: its mark, then the
    // units in it. In the system code page (no mark) a character that it lacks becomes '?'.
    // false (out unchanged) when the units do not convert.
    static bool EncodeWide(const std::wstring& wide, Encoding encoding, SString* out);
    // The stream to read the rest of stream from as text of the system code page: stream
    // itself, at the same position, when no mark starts the rest; else text, filled with the
    // rest decoded and at its start. Null when the stream cannot be read or memory runs out.
    static SFile* DecodeStream(SFile* stream, SFileMem* text, Encoding* found = nullptr);
    // The next line of a decoded text, up to CR LF (not returned), as a disk file's line
    // reader gives it: every zero byte and every CR or LF that ends no line dropped, then
    // blanks and tabs trimmed at both ends unless keepSpaces.
    static SString ReadLine(SFile* text, bool keepSpaces);
};
