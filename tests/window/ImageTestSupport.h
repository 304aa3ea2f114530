#pragma once
// Helpers shared by the drawing and image tests: a GDI+ session, small pictures built in code
// and a DIB canvas that GDI draws into.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>
#include <stdint.h>
#include <zlib.h>

#include <vector>

#include "SFileMem.h"
#include "SImage.h"

// Keeps GDI+ started while a test suite runs (nested with the library's own start-up).
class GdiplusSession
{
public:
    GdiplusSession()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(m_token); }

private:
    ULONG_PTR m_token = 0;
};

// Base of the image test suites: one GDI+ session for the whole suite.
class GdiplusSuite : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_session = new GdiplusSession(); }
    static void TearDownTestSuite()
    {
        delete s_session;
        s_session = nullptr;
    }
    inline static GdiplusSession* s_session = nullptr;
};

// A width x height picture of four opaque quadrants: red, green / blue, white.
inline void MakeQuadrants(SImage* image, int width, int height)
{
    std::vector<uint32_t> pixels((size_t)width * height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            bool right = x >= width / 2, bottom = y >= height / 2;
            pixels[(size_t)y * width + x] = !bottom ? (right ? 0xFF00FF00u : 0xFFFF0000u)
                                                    : (right ? 0xFFFFFFFFu : 0xFF0000FFu);
        }
    image->CreateFromPixels(pixels.data(), width, height);
}

// Appends a big-endian 32-bit value.
inline void PutBig(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((uint8_t)(value >> shift));
}

// Appends a PNG chunk: length, type, body and checksum.
inline void AddChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body)
{
    PutBig(out, (uint32_t)body.size());
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    PutBig(out, (uint32_t)crc32(0, out.data() + start, (uInt)(out.size() - start)));
}

// A PNG of width x height pixels in the colour type and bit depth, the extra chunks
// before its pixel data; every pixel's samples come from the pixel's position.
struct ExtraPngChunk {
    const char* type;
    std::vector<uint8_t> body;
};
inline std::vector<uint8_t> MakePng(int width, int height, int colorType, int depth,
                                    const std::vector<ExtraPngChunk>& extra)
{
    const int channels = colorType == 6 ? 4 : colorType == 2 ? 3 : colorType == 4 ? 2 : 1;
    const size_t rowBytes = ((size_t)width * channels * depth + 7) / 8;
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; y++) {
        raw.push_back(0);
        for (size_t i = 0; i < rowBytes; i++)
            raw.push_back((uint8_t)(y * 37 + i * 11 + (i % 4 == 3 ? 128 : 0)));
    }
    std::vector<uint8_t> packed(compressBound((uLong)raw.size()));
    uLongf packedSize = (uLongf)packed.size();
    compress(packed.data(), &packedSize, raw.data(), (uLong)raw.size());
    packed.resize(packedSize);
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig(header, (uint32_t)width);
    PutBig(header, (uint32_t)height);
    header.push_back((uint8_t)depth);
    header.push_back((uint8_t)colorType);
    header.insert(header.end(), {0, 0, 0});
    AddChunk(png, "IHDR", header);
    for (const ExtraPngChunk& chunk : extra)
        AddChunk(png, chunk.type, chunk.body);
    AddChunk(png, "IDAT", packed);
    AddChunk(png, "IEND", {});
    return png;
}

// Loads the bytes through a memory file, as pictures from disk and packs are loaded.
inline bool LoadBytes(SImage* image, const std::vector<uint8_t>& bytes)
{
    SFileMem file;
    file.Allocate(0);
    file.Write(bytes.data(), (int)bytes.size());
    file.Rewind();
    return image->Load(&file);
}

// True when two ARGB values differ by at most tolerance in every channel.
inline bool NearColor(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int difference = (int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF);
        if (difference > tolerance || difference < -tolerance)
            return false;
    }
    return true;
}

// A 32-bit top-down DIB section selected into a memory DC, for reading drawn pixels back.
class PixelCanvas
{
public:
    PixelCanvas(int width, int height, COLORREF background) : m_width(width)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        HBRUSH brush = CreateSolidBrush(background);
        RECT all = {0, 0, width, height};
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }
    ~PixelCanvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC dc() const { return m_dc; }
    // The pixel as a COLORREF.
    COLORREF At(int x, int y) const
    {
        GdiFlush();
        uint32_t pixel = m_bits[(size_t)y * m_width + x];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }

private:
    int m_width;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    uint32_t* m_bits = nullptr;
};
