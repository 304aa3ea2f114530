#pragma once
// Reads numbers stored in files at a fixed byte order, whatever the machine's own.
#include <stdint.h>

// The little-endian number of the given count of bytes (1 to 4) at data.
inline uint32_t SReadLittle(const uint8_t* data, int bytes)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; i--)
        value = (value << 8) | data[i];
    return value;
}

// The big-endian 16-bit number at data.
inline uint32_t SReadBig16(const uint8_t* data)
{
    return ((uint32_t)data[0] << 8) | data[1];
}

// The big-endian 32-bit number at data.
inline uint32_t SReadBig32(const uint8_t* data)
{
    return (SReadBig16(data) << 16) | SReadBig16(data + 2);
}
