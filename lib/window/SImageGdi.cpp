#include "SImage.h"

#include <vector>

#include "SDraw.h"

using namespace Gdiplus;

namespace {

// The pixels of a GDI bitmap as top-down 32-bit rows; false when they cannot all be read.
bool ReadDibPixels(HBITMAP bitmap, int width, int height, std::vector<uint32_t>* pixels)
{
    pixels->assign((size_t)width * height, 0);
    BITMAPINFO header = TopDownDibHeader(width, height);
    HDC dc = GetDC(nullptr);
    int lines = GetDIBits(dc, bitmap, 0, (UINT)height, pixels->data(), &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    return lines == height;
}

} // namespace

bool SImage::FromHBitmap(HBITMAP source)
{
    Dispose();
    if (!source)
        return false;
    Bitmap* converted = Usable(Bitmap::FromHBITMAP(source, nullptr));
    if (converted && converted->GetPixelFormat() == PixelFormat24bppRGB) {
        m_bitmap = converted;
        return true;
    }
    delete converted;
    BITMAP info;
    if (GetObjectA(source, sizeof(info), &info) != sizeof(info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    int width = info.bmWidth, height = info.bmHeight;
    std::vector<uint32_t> pixels;
    if (!ReadDibPixels(source, width, height, &pixels))
        return false;
    // A bitmap drawn by GDI carries no alpha at all: it is opaque, not invisible.
    bool anyAlpha = false;
    for (uint32_t pixel : pixels)
        if (pixel & 0xFF000000u) {
            anyAlpha = true;
            break;
        }
    if (!anyAlpha)
        for (uint32_t& pixel : pixels)
            pixel |= 0xFF000000u;
    return CreateFromPixels(pixels.data(), width, height);
}

bool SImage::FromScreen(HDC source, int x, int y, int width, int height)
{
    Dispose();
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC from = source ? source : screen;
    HDC memory = CreateCompatibleDC(from);
    HBITMAP bitmap = CreateCompatibleBitmap(from, width, height);
    bool done = false;
    if (memory && bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        done = BitBlt(memory, 0, 0, width, height, from, x, y, SRCCOPY) != FALSE;
        SelectObject(memory, old);
    }
    if (memory)
        DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (done)
        done = FromHBitmap(bitmap);
    if (bitmap)
        DeleteObject(bitmap);
    return done;
}

bool SImage::FromImageList(HIMAGELIST list, int index)
{
    Dispose();
    if (!list)
        return false;
    int count = ImageList_GetImageCount(list);
    if (index < -1 || index >= count || count == 0)
        return false;
    IMAGEINFO info;
    if (!ImageList_GetImageInfo(list, index < 0 ? 0 : index, &info) || !info.hbmImage)
        return false;
    SImage strip;
    if (!strip.FromHBitmap(info.hbmImage))
        return false;
    if (index < 0)
        return Assign(&strip);
    return CopyRegion(&strip, info.rcImage.left, info.rcImage.top, info.rcImage.right - info.rcImage.left,
                      info.rcImage.bottom - info.rcImage.top);
}

HBITMAP SImage::GetHBitmap() const
{
    if (!m_bitmap)
        return nullptr;
    HBITMAP bitmap = nullptr;
    if (m_bitmap->GetHBITMAP(Color(255, 0, 0, 0), &bitmap) != Ok)
        return nullptr;
    return bitmap;
}

HBITMAP SImage::GetHBitmap32(bool fallback) const
{
    if (!m_bitmap)
        return nullptr;
    if (IsDepth32()) {
        BITMAPINFO header = TopDownDibHeader(GetWidth(), GetHeight());
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap && bits) {
            if (GetPixels(static_cast<uint32_t*>(bits), PixelFormat32bppARGB)) {
                GdiFlush();
                return bitmap;
            }
        }
        if (bitmap)
            DeleteObject(bitmap);
    }
    return fallback ? GetHBitmap() : nullptr;
}

HICON SImage::GetHIcon() const
{
    HBITMAP color = GetHBitmap();
    if (!color)
        return nullptr;
    // An all-zero mask: the colour bitmap (and its alpha) decides what shows.
    int width = GetWidth(), height = GetHeight();
    std::vector<BYTE> zeros((size_t)((width + 15) / 16 * 2) * height, 0);
    HBITMAP mask = CreateBitmap(width, height, 1, 1, zeros.data());
    ICONINFO info = {};
    info.fIcon = TRUE;
    info.hbmColor = color;
    info.hbmMask = mask ? mask : color;
    HICON icon = CreateIconIndirect(&info);
    if (mask)
        DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

HRGN SImage::CreateRegion(uint32_t color) const
{
    HBITMAP bitmap = GetHBitmap();
    if (!bitmap)
        return nullptr;
    int width = GetWidth(), height = GetHeight();
    std::vector<uint32_t> pixels;
    bool read = ReadDibPixels(bitmap, width, height, &pixels);
    DeleteObject(bitmap);
    if (!read)
        return nullptr;

    COLORREF key = ResolveColor(color);
    const uint32_t keyPixel = ((uint32_t)GetRValue(key) << 16) | ((uint32_t)GetGValue(key) << 8) | GetBValue(key);
    const DWORD flushCount = 2000;
    DWORD capacity = 100;
    std::vector<BYTE> block(sizeof(RGNDATAHEADER) + capacity * sizeof(RECT));
    DWORD used = 0;
    HRGN result = CreateRectRgn(0, 0, 0, 0);
    auto flush = [&]() {
        if (used == 0)
            return;
        RGNDATA* data = reinterpret_cast<RGNDATA*>(block.data());
        data->rdh.dwSize = sizeof(RGNDATAHEADER);
        data->rdh.iType = RDH_RECTANGLES;
        data->rdh.nCount = used;
        data->rdh.nRgnSize = used * sizeof(RECT);
        SetRect(&data->rdh.rcBound, 0, 0, width, height);
        HRGN part = ExtCreateRegion(nullptr, (DWORD)(sizeof(RGNDATAHEADER) + used * sizeof(RECT)), data);
        if (part) {
            CombineRgn(result, result, part, RGN_OR);
            DeleteObject(part);
        }
        used = 0;
    };
    for (int y = 0; y < height; y++) {
        const uint32_t* row = pixels.data() + (size_t)y * width;
        int x = 0;
        while (x < width) {
            // A pixel belongs to the region when any of its channels differs from the key.
            while (x < width && (row[x] & 0x00FFFFFFu) == keyPixel)
                x++;
            int start = x;
            while (x < width && (row[x] & 0x00FFFFFFu) != keyPixel)
                x++;
            if (x > start) {
                if (used == capacity) {
                    capacity += 100;
                    block.resize(sizeof(RGNDATAHEADER) + capacity * sizeof(RECT));
                }
                RECT* rects = reinterpret_cast<RECT*>(block.data() + sizeof(RGNDATAHEADER));
                SetRect(&rects[used++], start, y, x, y + 1);
                if (used == flushCount)
                    flush();
            }
        }
    }
    flush();
    return result;
}
