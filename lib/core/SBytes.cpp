#include "SBytes.h"

#include <string.h>

int SBytes::Find(const void* data, int size, char ch)
{
    if (!data || size <= 0)
        return -1;
    const void* found = memchr(data, ch, (size_t)size);
    return found ? int((const char*)found - (const char*)data) : -1;
}

int SBytes::Find(const void* data, int size, const void* pattern, int patternSize)
{
    if (!data || !pattern || patternSize <= 0 || size < patternSize)
        return -1;
    const char* bytes = (const char*)data;
    const char* wanted = (const char*)pattern;
    // Candidates are the places of the pattern's first byte, found by memchr.
    const int lastStart = size - patternSize;
    for (int at = 0; at <= lastStart;)
    {
        const void* first = memchr(bytes + at, wanted[0], (size_t)(lastStart - at + 1));
        if (!first)
            return -1;
        at = int((const char*)first - bytes);
        if (memcmp(bytes + at + 1, wanted + 1, (size_t)(patternSize - 1)) == 0)
            return at;
        at++;
    }
    return -1;
}
