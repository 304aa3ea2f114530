#pragma once
// Playlist files: the ".lst" files of the "Playlists\" folder under the library
// root, one media path relative to the root per line (ended by CR LF, LF or CR).
#include <vector>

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
    // bytes (may be null) gets the file's bytes as read, for a Write of these entries.
    static bool Read(const char* path, SStringArray* entries, SString* bytes = nullptr);
    // Writes every entry as a line, replacing the file; false when it cannot be written
    // (the old one then stays). origins (may be null) gives, for each entry, the index of
    // the entry of the file as it was read (read: its bytes, as Read gave them; null: the
    // file as it stands now) that it is, -1 for an entry added: that entry, still of the
    // same text, keeps its line end and the characters the code page lacks wherever it
    // moves, whatever other entries read alike (see PSideText). Any other entry takes the
    // file's line end (CR LF for a new file). The file keeps the encoding it was read in; a
    // first entry that begins like a byte order mark follows an empty line. With read, what
    // another program wrote since is replaced (the last writer wins) but never paired with
    // the user's entries; after a write read holds the bytes written, which the entries in
    // their order stand on.
    static bool Write(const char* path, const SStringArray& entries, const std::vector<int>* origins = nullptr,
                      SString* read = nullptr);
    // The entry of a full path: its components from the first one below the root.
    static SString EntryOf(const SPath& root, const char* fullPath);
};
