#pragma once
// Helpers shared by the drawing and image tests: a GDI+ session, small pictures built in code,
// a DIB canvas that GDI draws into and the shape of the text drawn on it.
#include <gtest/gtest.h>
#include <windows.h>
#include <gdiplus.h>
#include <stdint.h>
#include <zlib.h>

#include <functional>
#include <string>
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

// The pixels of an area that are not its background (its most frequent colour), cut to their
// box: what a text looks like, whatever its colours and place.
struct InkShape
{
    int width = 0, height = 0;
    std::vector<bool> pixels;
    bool operator==(const InkShape& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

inline InkShape InkOf(const PixelCanvas& canvas, RECT area)
{
    std::vector<std::pair<COLORREF, int>> counts;
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++) {
            COLORREF color = canvas.At(x, y);
            size_t i = 0;
            while (i < counts.size() && counts[i].first != color)
                i++;
            if (i == counts.size())
                counts.push_back({color, 0});
            counts[i].second++;
        }
    COLORREF background = 0;
    int most = 0;
    for (const auto& count : counts)
        if (count.second > most) {
            most = count.second;
            background = count.first;
        }
    RECT box = {area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++)
            if (canvas.At(x, y) != background) {
                box.left = x < box.left ? x : box.left;
                box.right = x + 1 > box.right ? x + 1 : box.right;
                box.top = y < box.top ? y : box.top;
                box.bottom = y + 1 > box.bottom ? y + 1 : box.bottom;
            }
    InkShape ink;
    if (box.left >= box.right)
        return ink;
    ink.width = box.right - box.left;
    ink.height = box.bottom - box.top;
    for (int y = box.top; y < box.bottom; y++)
        for (int x = box.left; x < box.right; x++)
            ink.pixels.push_back(canvas.At(x, y) != background);
    return ink;
}

// The ink of a text that draw puts, black on white, in a rectangle of a canvas with the font selected.
inline InkShape InkOfText(HFONT font, const std::function<void(HDC dc, RECT* rect)>& draw)
{
    const int width = 600, height = 80;
    PixelCanvas canvas(width, height, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(canvas.dc(), font ? (HGDIOBJ)font : GetStockObject(SYSTEM_FONT));
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), RGB(0, 0, 0));
    RECT rect = {8, 8, width - 8, height - 8};
    draw(canvas.dc(), &rect);
    SelectObject(canvas.dc(), old);
    RECT all = {0, 0, width, height};
    return InkOf(canvas, all);
}

// The ink of the characters as DrawTextW draws them on one line in the font.
inline InkShape InkOfWide(HFONT font, const std::wstring& text)
{
    return InkOfText(font, [&text](HDC dc, RECT* rect) {
        DrawTextW(dc, text.c_str(), (int)text.size(), rect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    });
}

// Characters in a code page, and bytes read in one.
inline std::string EncodedIn(UINT codePage, const std::wstring& wide)
{
    std::string bytes(wide.size() * 2, ' ');
    int count = WideCharToMultiByte(codePage, 0, wide.c_str(), (int)wide.size(), &bytes[0], (int)bytes.size(),
                                    nullptr, nullptr);
    bytes.resize(count > 0 ? (size_t)count : 0);
    return bytes;
}

inline std::wstring DecodedIn(UINT codePage, const std::string& bytes)
{
    std::wstring wide(bytes.size(), L' ');
    int count = MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), &wide[0], (int)wide.size());
    wide.resize(count > 0 ? (size_t)count : 0);
    return wide;
}
