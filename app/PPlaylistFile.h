#pragma once
// Playlist files: the ".lst" files of the "Playlists\" folder under the library
// root, one media path relative to the root per CR LF line.
#include "SPath.h"
#include "SString.h"
#include "SStringArray.h"

class PPlaylistFile
{
public:
    // A name that makes a file directly inside the playlist folder: not empty, no
    // path separator, drive colon, wildcard or other reserved character, no
    // control character, no trailing dot or blank and no device name (CON, NUL,
    // COM1, ...), so that a playlist never leaves "Playlists\".
    static bool IsValidName(const char* name);
    // Reads the entries, each line's zero bytes dropped and the line then trimmed of
    // blanks and tabs, empty lines skipped; false
    // (and nothing added) when the file cannot be opened. The file is in the system
    // code page, or UTF-8 or UTF-16 after a byte order mark (converted; see PSideText).
    static bool Read(const char* path, SStringArray* entries);
    // Writes every entry followed by CR LF, replacing the file; false when it cannot
    // be written (the old one then stays). The file keeps the encoding it was read in,
    // and entries as read keep the characters the code page lacks (see PSideText); a
    // first entry that begins like a byte order mark follows an empty line.
    static bool Write(const char* path, const SStringArray& entries);
    // The entry of a full path: its components from the first one below the root.
    static SString EntryOf(const SPath& root, const char* fullPath);
};
