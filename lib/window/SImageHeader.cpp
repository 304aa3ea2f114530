#include "SImageHeader.h"

#include "SByteOrder.h"

#include <string.h>

#include <algorithm>

namespace
{

const uint32_t kBitmapCoreHeader = 12;
const uint32_t kBitmapInfoHeader = 40;
const size_t kFileHeader = 14;
const size_t kIconDirectory = 6;
const size_t kIconEntry = 16;

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, then the image header chunk: length, type, 13 bytes, checksum.
const size_t kPngHeaderEnd = 8 + 4 + 4 + 13 + 4;

// Signature and logical screen; an image separator and its descriptor.
const size_t kGifScreen = 13;
const size_t kGifDescriptor = 10;
const uint8_t kGifExtension = 0x21;
const uint8_t kGifImage = 0x2C;
const uint8_t kGifTrailer = 0x3B;
const uint8_t kGifColorTable = 0x80;

enum JpegMarker
{
    JPEG_TEM = 0x01,
    JPEG_DHT = 0xC4,
    JPEG_JPG = 0xC8,
    JPEG_DAC = 0xCC,
    JPEG_RST0 = 0xD0,
    JPEG_RST7 = 0xD7,
    JPEG_SOI = 0xD8,
    JPEG_EOI = 0xD9,
    JPEG_SOS = 0xDA
};
// A frame header: length, precision, height, width, component count, 3 bytes per component.
const size_t kJpegFrame = 8;
const size_t kJpegMaxComponents = 4;

enum Compression
{
    COMPRESSION_RGB = 0,
    COMPRESSION_RLE8 = 1,
    COMPRESSION_RLE4 = 2,
    COMPRESSION_BITFIELDS = 3,
    COMPRESSION_JPEG = 4,
    COMPRESSION_PNG = 5,
    COMPRESSION_ALPHABITFIELDS = 6
};

bool IsSide(long long side)
{
    return side >= 1 && side <= SImageHeader::kMaxSide;
}

bool IsPixelDepth(uint32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Bytes of rows of width pixels of the depth, each row padded to 32 bits.
unsigned long long RowBytes(long long width, uint32_t bits, long long rows)
{
    return (unsigned long long)((width * bits + 31) / 32) * 4 * (unsigned long long)rows;
}

// Bytes of the colour table whose size a GIF screen's or image's flags give.
size_t GifTableBytes(uint8_t flags)
{
    return 3 * ((size_t)2 << (flags & 7));
}

// Moves at past a chain of GIF sub-blocks and its terminator. The bytes may end between
// two sub-blocks (the decoder takes what came); false when one runs past their end.
bool SkipGifSubBlocks(const uint8_t* data, size_t size, size_t* at)
{
    while (*at < size)
    {
        size_t length = data[*at];
        if (length > size - *at - 1)
            return false;
        *at += 1 + length;
        if (length == 0)
            return true;
    }
    return true;
}

// Start of frame of any coding: every marker from C0 to CF but the tables and the reserved one.
bool IsJpegFrameMarker(uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != JPEG_DHT && marker != JPEG_JPG && marker != JPEG_DAC;
}

// The next marker from at on, found as the system's decoder finds it: bytes before an
// FF are passed over, then FF fill bytes, and FF 00 is no marker. 0 when the bytes end.
uint8_t NextJpegMarker(const uint8_t* data, size_t size, size_t* at)
{
    while (*at < size)
    {
        if (data[*at] != 0xFF)
        {
            (*at)++;
            continue;
        }
        while (*at < size && data[*at] == 0xFF)
            (*at)++;
        if (*at == size)
            return 0;
        uint8_t marker = data[(*at)++];
        if (marker != 0)
            return marker;
    }
    return 0;
}

// Chunks that change nothing of the pixels GDI+ makes (the resolution is taken over).
bool IsNeutralPngChunk(const uint8_t* type)
{
    static const char* const neutral[] = {"IDAT", "pHYs", "tEXt", "zTXt", "iTXt", "tIME"};
    for (const char* name : neutral)
        if (memcmp(type, name, 4) == 0)
            return true;
    return false;
}

}

SImageHeader::Kind SImageHeader::KindOf(const uint8_t* data, size_t size)
{
    if (!data)
        return KIND_OTHER;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return KIND_BITMAP;
    if (size >= 4 && data[0] == 0 && data[1] == 0 && (data[2] == 1 || data[2] == 2) && data[3] == 0)
        return KIND_ICON;
    // Each kind is told on no more bytes than any decoder of it picks it on: the GIF
    // decoders read the version only after "GIF", and GDI+ takes a JPEG on its start
    // marker alone, its decoder passing over stray bytes after it.
    if (size >= 3 && memcmp(data, "GIF", 3) == 0)
        return KIND_GIF;
    if (size >= sizeof(kPngSignature) && memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0)
        return KIND_PNG;
    if (size >= 2 && data[0] == 0xFF && data[1] == JPEG_SOI)
        return KIND_JPEG;
    return KIND_OTHER;
}

bool SImageHeader::IsSound(const uint8_t* data, size_t size)
{
    if (!data)
        return size == 0;
    switch (KindOf(data, size))
    {
    case KIND_BITMAP:
        return IsSoundBitmapFile(data, size);
    case KIND_ICON:
        return IsSoundIconFile(data, size);
    case KIND_GIF:
        return IsSoundGif(data, size);
    case KIND_PNG:
        return IsSoundPng(data, size);
    case KIND_JPEG:
        return IsSoundJpeg(data, size);
    default:
        return true;
    }
}

bool SImageHeader::IsSoundBitmapFile(const uint8_t* data, size_t size)
{
    if (size < kFileHeader + 4)
        return false;
    uint32_t offset = SReadLittle(data + 10, 4);
    // No offset means the pixels follow the palette.
    size_t pixels = 0;
    if (offset != 0)
    {
        if (offset <= kFileHeader || offset > size)
            return false;
        pixels = offset - kFileHeader;
    }
    return IsSoundBitmapInfo(data + kFileHeader, size - kFileHeader, pixels, false);
}

bool SImageHeader::IsSoundIconFile(const uint8_t* data, size_t size)
{
    if (size < kIconDirectory)
        return false;
    size_t count = SReadLittle(data + 4, 2);
    size_t directoryEnd = kIconDirectory + kIconEntry * count;
    if (count == 0 || directoryEnd > size)
        return false;
    for (size_t i = 0; i < count; i++)
    {
        const uint8_t* entry = data + kIconDirectory + kIconEntry * i;
        uint32_t bytes = SReadLittle(entry + 8, 4);
        uint32_t offset = SReadLittle(entry + 12, 4);
        if (offset < directoryEnd || offset > size || bytes > size - offset)
            return false;
        if (!IsSoundIconImage(data + offset, bytes))
            return false;
    }
    return true;
}

bool SImageHeader::IsSoundIconImage(const uint8_t* data, size_t size)
{
    if (KindOf(data, size) == KIND_PNG)
        return IsSoundPng(data, size);
    return IsSoundBitmapInfo(data, size, 0, true);
}

bool SImageHeader::IsSoundBitmapInfo(const uint8_t* data, size_t size, size_t pixels, bool iconMask)
{
    if (size < 4)
        return false;
    uint32_t headerSize = SReadLittle(data, 4);
    long long width, height;
    uint32_t bits, compression = COMPRESSION_RGB, colors = 0, entryBytes = 4;
    if (headerSize == kBitmapCoreHeader && size >= kBitmapCoreHeader)
    {
        width = SReadLittle(data + 4, 2);
        height = SReadLittle(data + 6, 2);
        bits = SReadLittle(data + 10, 2);
        entryBytes = 3;
    }
    else if (headerSize >= kBitmapInfoHeader && headerSize <= size)
    {
        width = (int32_t)SReadLittle(data + 4, 4);
        height = (int32_t)SReadLittle(data + 8, 4);
        bits = SReadLittle(data + 14, 2);
        compression = SReadLittle(data + 16, 4);
        colors = SReadLittle(data + 32, 4);
    }
    else
        return false;

    // An icon's height counts its colour bitmap and its mask; a bitmap stored top-down has a negative one.
    long long rows = iconMask ? height / 2 : (height < 0 ? -height : height);
    if (!IsSide(width) || !IsSide(rows) || (iconMask && height < 0))
        return false;
    bool compressed = compression == COMPRESSION_RLE8 || compression == COMPRESSION_RLE4 ||
                      compression == COMPRESSION_JPEG || compression == COMPRESSION_PNG;
    if (compression > COMPRESSION_ALPHABITFIELDS || (iconMask && compressed))
        return false;
    bool embedded = compression == COMPRESSION_JPEG || compression == COMPRESSION_PNG;
    if (!(IsPixelDepth(bits) || (embedded && bits == 0)))
        return false;

    unsigned long long paletteLimit = bits <= 8 && bits > 0 ? 1ull << bits : 0;
    if (paletteLimit && colors > paletteLimit)
        return false;
    unsigned long long entries = colors ? colors : paletteLimit;
    // The colour masks of an information header follow it; later headers hold them inside.
    unsigned long long masks = 0;
    if (headerSize == kBitmapInfoHeader && compression == COMPRESSION_BITFIELDS)
        masks = 12;
    else if (headerSize == kBitmapInfoHeader && compression == COMPRESSION_ALPHABITFIELDS)
        masks = 16;
    unsigned long long paletteEnd = headerSize + masks + entries * entryBytes;
    if (paletteEnd > size)
        return false;

    unsigned long long start = pixels ? pixels : paletteEnd;
    if (start < headerSize || start > size)
        return false;
    if (compressed)
        return start < size;
    unsigned long long needed = RowBytes(width, bits, rows);
    // A mask of one bit per pixel follows every colour bitmap but a 32-bit one, whose alpha replaces it.
    if (iconMask && bits != 32)
        needed += RowBytes(width, 1, rows);
    return needed <= size - start;
}

bool SImageHeader::IsSoundGif(const uint8_t* data, size_t size)
{
    // The decoders size the picture by its frames: a logical screen of 0 is no harm.
    if (size < kGifScreen || SReadLittle(data + 6, 2) > (uint32_t)kMaxSide || SReadLittle(data + 8, 2) > (uint32_t)kMaxSide)
        return false;
    const bool globalTable = (data[10] & kGifColorTable) != 0;
    size_t at = kGifScreen;
    if (globalTable)
    {
        if (GifTableBytes(data[10]) > size - at)
            return false;
        at += GifTableBytes(data[10]);
    }
    bool framed = false;
    // A missing trailer is no harm: the decoder stops where the bytes end.
    while (at < size && data[at] != kGifTrailer)
    {
        if (data[at] == kGifExtension)
        {
            // The separator, the label, then sub-blocks.
            if (size - at < 2)
                return false;
            at += 2;
        }
        else if (data[at] == kGifImage)
        {
            if (size - at < kGifDescriptor)
                return false;
            const uint8_t* descriptor = data + at;
            const uint8_t flags = descriptor[9];
            if (!IsSide(SReadLittle(descriptor + 5, 2)) || !IsSide(SReadLittle(descriptor + 7, 2)))
                return false;
            at += kGifDescriptor;
            // The decoder takes each frame's palette from its own table or else the
            // global one, and crashes when there is neither.
            if (flags & kGifColorTable)
            {
                if (GifTableBytes(flags) > size - at)
                    return false;
                at += GifTableBytes(flags);
            }
            else if (!globalTable)
                return false;
            // The code size of the compressed pixels, then their sub-blocks.
            if (at == size)
                return false;
            at++;
            framed = true;
        }
        else
            return false;
        if (!SkipGifSubBlocks(data, size, &at))
            return false;
    }
    return framed;
}

bool SImageHeader::IsSoundPng(const uint8_t* data, size_t size)
{
    const uint8_t* header = data + sizeof(kPngSignature);
    return size >= kPngHeaderEnd && SReadBig32(header) == 13 && memcmp(header + 4, "IHDR", 4) == 0 &&
           IsSide(SReadBig32(header + 8)) && IsSide(SReadBig32(header + 12));
}

bool SImageHeader::IsSoundJpeg(const uint8_t* data, size_t size, int* width, int* height)
{
    size_t at = 2;
    bool framed = false;
    int widest = 0, tallest = 0;
    for (;;)
    {
        const uint8_t marker = NextJpegMarker(data, size, &at);
        // The picture ends, or starts again, before its first scan.
        if (marker == 0 || marker == JPEG_SOI || marker == JPEG_EOI)
            return false;
        if (marker == JPEG_TEM || (marker >= JPEG_RST0 && marker <= JPEG_RST7))
            continue;
        if (size - at < 2)
            return false;
        const size_t length = SReadBig16(data + at);
        if (length < 2 || length > size - at)
            return false;
        if (IsJpegFrameMarker(marker))
        {
            const uint8_t* frame = data + at;
            const size_t components = length >= kJpegFrame ? frame[7] : 0;
            if (components == 0 || components > kJpegMaxComponents || length != kJpegFrame + 3 * components ||
                !IsSide(SReadBig16(frame + 3)) || !IsSide(SReadBig16(frame + 5)))
                return false;
            framed = true;
            tallest = std::max(tallest, (int)SReadBig16(frame + 3));
            widest = std::max(widest, (int)SReadBig16(frame + 5));
        }
        // The compressed pixels follow the scan header; the decoder reads them with bounds.
        if (marker == JPEG_SOS)
        {
            if (framed && width && height)
            {
                *width = widest;
                *height = tallest;
            }
            return framed;
        }
        at += length;
    }
}

bool SImageHeader::JpegSides(const uint8_t* data, size_t size, int* width, int* height)
{
    return KindOf(data, size) == KIND_JPEG && IsSoundJpeg(data, size, width, height);
}

bool SImageHeader::IsPlainPng(const uint8_t* data, size_t size)
{
    if (KindOf(data, size) != KIND_PNG || size < kPngHeaderEnd)
        return false;
    size_t at = sizeof(kPngSignature);
    while (size - at >= 12)
    {
        const uint32_t length = SReadBig32(data + at);
        const uint8_t* type = data + at + 4;
        if (length > size - at - 12)
            return false;
        if (at == sizeof(kPngSignature))
        {
            const uint8_t* header = data + at + 8;
            // Bit depth 8, colour type 2 or 6, the only compression and filter, any interlace.
            if (memcmp(type, "IHDR", 4) != 0 || length != 13 || header[8] != 8 || (header[9] != 2 && header[9] != 6) ||
                header[10] != 0 || header[11] != 0 || header[12] > 1)
                return false;
        }
        else if (memcmp(type, "IEND", 4) == 0)
            return true;
        else if (!IsNeutralPngChunk(type))
            return false;
        at += 12 + (size_t)length;
    }
    return false;
}
