#pragma once

// Searches over bytes that are not text of the system code page: web pages and network
// replies, UTF-8 and UTF-16 before conversion, RTF, package and file data. Every byte is a
// place where a match may start. SString's searches step by characters of the system code
// page instead: under a double-byte code page (932, 936, 949, 950) they take a UTF-8 byte
// such as E3 for the first byte of a character and pass over the byte after it.
class SBytes
{
public:
    // Offset of the first byte ch among the size bytes at data; -1 when absent.
    static int Find(const void* data, int size, char ch);
    // Offset of the first run of the patternSize bytes of pattern inside the size bytes at
    // data; -1 when absent or when the pattern is empty.
    static int Find(const void* data, int size, const void* pattern, int patternSize);
};
