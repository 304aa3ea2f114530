#pragma once
// Reads the headers of pictures before a system decoder sees them: the decoders trust
// the sizes, tables and counts they read, allocate by them unchecked, and some of them
// crash on data that lacks what they expect.
#include <stddef.h>
#include <stdint.h>

class SImageHeader
{
public:
    // Largest width or height a picture may declare.
    static constexpr int kMaxSide = 32767;

    // Kinds of picture told by their first bytes.
    enum Kind
    {
        KIND_OTHER,
        KIND_BITMAP,
        KIND_ICON,
        KIND_GIF,
        KIND_PNG,
        KIND_JPEG
    };
    // The kind the data's first bytes name, told on no more bytes than the system's
    // decoders pick their decoder on (a JPEG on FF D8, a GIF on "GIF"), so that nothing
    // a decoder takes passes unscreened; KIND_OTHER for any other data.
    static Kind KindOf(const uint8_t* data, size_t size);

    // False when the data is a bitmap, icon, cursor, GIF, PNG or JPEG whose structure
    // declares a side past the limit, more bytes than the data holds, or lacks a part
    // its decoder relies on; true for sound pictures and for every other kind of data.
    static bool IsSound(const uint8_t* data, size_t size);

    // True for a whole PNG of 8-bit RGB or RGBA samples whose chunks change nothing of
    // the pixels GDI+ makes from it (no palette, transparency key or colour management).
    static bool IsPlainPng(const uint8_t* data, size_t size);

    // The sides a sound JPEG's frame header declares, which its decoder allocates for before
    // it reads a pixel (the largest of each where there are several frame headers); false
    // for data that is no sound JPEG.
    static bool JpegSides(const uint8_t* data, size_t size, int* width, int* height);

private:
    static bool IsSoundBitmapFile(const uint8_t* data, size_t size);
    static bool IsSoundIconFile(const uint8_t* data, size_t size);
    // One picture of an icon or cursor: a PNG or a bitmap header with colour and mask.
    static bool IsSoundIconImage(const uint8_t* data, size_t size);
    // The bitmap header at data (size bytes to the end of the picture) with its palette
    // and pixels, which start at pixels when it is not 0 or right after the palette.
    static bool IsSoundBitmapInfo(const uint8_t* data, size_t size, size_t pixels, bool iconMask);
    // Every block up to the trailer or the end of the data, and a colour table for every frame.
    static bool IsSoundGif(const uint8_t* data, size_t size);
    // The signature and the image header, which must come first.
    static bool IsSoundPng(const uint8_t* data, size_t size);
    // Every marker segment up to the first scan, and the frame header before it; the
    // sides of its frame headers go to width and height.
    static bool IsSoundJpeg(const uint8_t* data, size_t size, int* width = nullptr, int* height = nullptr);
};
