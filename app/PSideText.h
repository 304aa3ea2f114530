#pragma once
// The text of the side files that the program reads beside the library's folders and
// rewrites (the playlists' ".lst", the descriptions' and the notes' ".txt"; a folder's
// ".ini" goes through SIni, which reads it alike): bytes in the system code page, or,
// after a UTF-8 byte order mark (EF BB BF), UTF-8. The mark is never part of the first
// line. The program works in the system code page: UTF-8 text is converted to it when
// read (a character that the code page lacks becomes '?'), and a file that began with
// the mark is written again as the mark and UTF-8. UTF-16 after its mark is read too
// (see STextEncoding), and written again in the system code page.
#include "SFileMem.h"
#include "SString.h"

class PSideText
{
public:
    // Whether the bytes begin with the UTF-8 byte order mark.
    static bool HasUtf8Mark(const void* data, int size);
    // The bytes as text of the system code page: what follows a mark converted from
    // UTF-8 or UTF-16, bytes without a mark as they are. utf8 (may be null) tells
    // whether it was UTF-8.
    static SString Decode(const void* data, int size, bool* utf8 = nullptr);
    // The bytes of a file for the text: the mark and the text converted to UTF-8 when
    // utf8, else the text as it is.
    static SString Encode(const char* text, int length, bool utf8);
    // Writes the bytes of text (the whole memory stream) as Encode gives them to file;
    // false when a write falls short.
    static bool Write(SFile* file, const SFileMem& text, bool utf8);
    // The whole file, decoded, into text (a memory stream at its start); false when the
    // file cannot be read.
    static bool Read(const char* path, SFileMem* text, bool* utf8 = nullptr);
    // Whether the file on disk begins with the mark: a rewrite then keeps its encoding.
    static bool FileHasUtf8Mark(const char* path);
};
