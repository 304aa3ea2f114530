#pragma once
// The text of the side files that the program reads beside the library's folders and
// rewrites (a folder's ".ini", the playlists' ".lst", the descriptions' and the notes'
// ".txt"): bytes in the system code page, or, after a byte order mark, UTF-8 or UTF-16 in
// either byte order. The mark is never part of the first line. Other programs and people
// end the lines with CR LF, LF or CR, in one file even mixed: each ends a line. The program
// works in the system code page, its lines ended by CR LF: a file is converted to that when
// read (a character that the code page lacks becomes '?'). A file is written back in the
// encoding it was read in, with its mark, and each of its lines that the program kept keeps
// its own line end and the characters that the code page lacks; a line added or edited
// takes the file's line end: what was read reads back as it was.
#include <vector>

#include "SFileMem.h"
#include "SString.h"
#include "SStringArray.h"
#include "STextEncoding.h"

class PSideText
{
public:
    // How a text in the system code page whose bytes begin like a byte order mark is
    // written so that it reads back as itself rather than as marked text.
    enum Form
    {
        // Lines of which an empty one holds nothing (playlists, settings): an empty line goes
        // first and the file stays in the code page, as every reader of such files, older
        // versions and other programs too, takes it.
        Lines,
        // Text of which every line counts (notes, descriptions): written as the UTF-8 mark and
        // UTF-8, which holds every character of the code page.
        Prose
    };

    // The bytes as text of the system code page: what follows a mark converted from UTF-8
    // or UTF-16, bytes without a mark as they are. found (may be null) tells the encoding.
    static SString Decode(const void* data, int size, STextEncoding::Encoding* found = nullptr);
    // The whole file, decoded, into text (a memory stream at its start), each line ended by
    // CR LF whatever ended it in the file (a last line without an end stays so); false when
    // the file cannot be read. The text is decoded: no reader takes it for marked text again.
    // bytes (may be null) gets the file's bytes as they were read.
    static bool Read(const char* path, SFileMem* text, STextEncoding::Encoding* found = nullptr,
                     SString* bytes = nullptr);
    // The same text of bytes read before.
    static bool ToText(const SString& bytes, SFileMem* text, STextEncoding::Encoding* found = nullptr);
    // The file's present bytes, "" when there is no file; false when it is there but cannot
    // be read (another program may hold it): it is not empty then.
    static bool Present(const char* path, SString* bytes);
    // Replaces the file at path with bytes in one step; false when it cannot (the old file
    // then stays whole).
    static bool Replace(const char* path, const SString& bytes);
    // The bytes of a file for text (system code page, lines ended by CR LF) that replaces
    // the file of bytes previous, into bytes: in previous's encoding, with its mark. A line
    // of the text is taken for the line of previous that it matches (the text's lines and
    // previous's kept in their order, the most of them; then a moved line by its text) and
    // keeps that line's end and characters; a text that would read back as marked is
    // written as form says. false when the text does not convert.
    static bool Encode(const char* text, int length, const SString& previous, Form form, SString* bytes);
    // The same for lines whose places in previous are known: origins[i] is the index of the
    // line of previous that lines[i] stands for (-1 for a new line); a line that reads as
    // that line (blanks, tabs and zeros at its ends aside) keeps that line's end and the
    // characters that the code page lacks, any other takes the file's end. Every line ends.
    static bool EncodeLines(const SStringArray& lines, const std::vector<int>& origins, const SString& previous,
                            Form form, SString* bytes);
    // Replaces the file at path with text, as Encode gives it for the file's present bytes,
    // in one step; false when the present file cannot be read or the new one not written
    // (the old file then stays whole).
    static bool Save(const char* path, const char* text, int length, Form form);
    // The file's bytes as they are ("" when there is no file) and, in text, the text that Read
    // gives for them; false when the file is there but cannot be read (another program may
    // hold it open without sharing): such a file is not an empty one.
    static bool ReadBytes(const char* path, SString* bytes, SString* text);
    // The lines of the program's text (each ended by CR LF); lastEnds (may be null) tells
    // whether the last one is ended too.
    static std::vector<SString> SplitText(const char* text, int length, bool* lastEnds = nullptr);
    // Replaces the file at path, whose bytes were read as previous, with the program's text
    // (as Encode takes it) whose lines' places in previous are known: origins[i] for the i-th
    // line, as EncodeLines takes them. A last line without an end stays so. Bytes the same as
    // previous write nothing where the file is there (it keeps its time); false when the text
    // does not convert or the file cannot be written (the old file then stays whole).
    static bool SaveText(const char* path, const char* text, int length, const std::vector<int>& origins,
                         const SString& previous, Form form);
};
