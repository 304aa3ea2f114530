#include "SImage.h"

#include <string.h>
#include <new>

#include "SDraw.h"

using namespace Gdiplus;

namespace {

// Rectangle clamped to the image; false when nothing is left.
bool ClampRect(const RECT* rect, int width, int height, Rect* out)
{
    int left = 0, top = 0, right = width, bottom = height;
    if (rect) {
        left = rect->left < 0 ? 0 : rect->left;
        top = rect->top < 0 ? 0 : rect->top;
        right = rect->right > width ? width : rect->right;
        bottom = rect->bottom > height ? height : rect->bottom;
    }
    if (right <= left || bottom <= top)
        return false;
    *out = Rect(left, top, right - left, bottom - top);
    return true;
}

} // namespace

uint32_t* SImage::GetPixels(uint32_t* buffer, PixelFormat format) const
{
    if (!m_bitmap || BitsPerPixel(format) != 32)
        return nullptr;
    int width = GetWidth(), height = GetHeight();
    Rect all(0, 0, width, height);
    BitmapData data;
    if (m_bitmap->LockBits(&all, ImageLockModeRead, format, &data) != Ok)
        return nullptr;
    uint32_t* target = buffer ? buffer : new (std::nothrow) uint32_t[(size_t)width * height];
    if (!target) {
        m_bitmap->UnlockBits(&data);
        return nullptr;
    }
    // Rows are copied one by one: the locked stride may exceed the row's bytes.
    const size_t rowBytes = (size_t)width * 4;
    for (int y = 0; y < height; y++)
        memcpy(target + (size_t)y * width, static_cast<const BYTE*>(data.Scan0) + (INT_PTR)y * data.Stride, rowBytes);
    m_bitmap->UnlockBits(&data);
    return target;
}

bool SImage::SetPixels(const uint32_t* pixels)
{
    if (!m_bitmap || !pixels)
        return false;
    int width = GetWidth(), height = GetHeight();
    Rect all(0, 0, width, height);
    BitmapData data;
    if (m_bitmap->LockBits(&all, ImageLockModeWrite, PixelFormat32bppARGB, &data) != Ok)
        return false;
    const size_t rowBytes = (size_t)width * 4;
    for (int y = 0; y < height; y++)
        memcpy(static_cast<BYTE*>(data.Scan0) + (INT_PTR)y * data.Stride, pixels + (size_t)y * width, rowBytes);
    m_bitmap->UnlockBits(&data);
    return true;
}

bool SImage::GetPixel(int x, int y, uint32_t& color) const
{
    if (!m_bitmap || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return false;
    Color value;
    if (m_bitmap->GetPixel(x, y, &value) != Ok)
        return false;
    color = value.GetValue();
    return true;
}

bool SImage::SetPixel(int x, int y, uint32_t color)
{
    if (!m_bitmap || x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return false;
    return m_bitmap->SetPixel(x, y, Color(color)) == Ok;
}

uint32_t SImage::GetPixelColor(int x, int y) const
{
    uint32_t color = 0;
    return GetPixel(x, y, color) ? color : 0;
}

template <typename Edit> bool SImage::EditPixels(const RECT* rect, PixelFormat lockFormat, Edit edit)
{
    Rect area;
    if (!ClampRect(rect, GetWidth(), GetHeight(), &area))
        return false;
    BitmapData data;
    if (m_bitmap->LockBits(&area, ImageLockModeRead | ImageLockModeWrite, lockFormat, &data) != Ok)
        return false;
    for (int y = 0; y < area.Height; y++) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(data.Scan0) + (INT_PTR)y * data.Stride);
        for (int x = 0; x < area.Width; x++)
            row[x] = edit(row[x]);
    }
    m_bitmap->UnlockBits(&data);
    return true;
}

bool SImage::SetAlpha(BYTE alpha, const RECT* rect, bool onlyLower)
{
    if (!IsDepth32())
        return false;
    const uint32_t newAlpha = (uint32_t)alpha << 24;
    return EditPixels(rect, PixelFormat32bppARGB, [=](uint32_t pixel) {
        if (onlyLower && (pixel >> 24) <= alpha)
            return pixel;
        return (pixel & 0x00FFFFFFu) | newAlpha;
    });
}

bool SImage::MakeGrayscale(const RECT* rect)
{
    int bits = GetBitsPerPixel();
    if (bits != 24 && bits != 32)
        return false;
    return EditPixels(rect, PixelFormat32bppARGB, [](uint32_t pixel) {
        uint32_t rgb = ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
        uint32_t grey = ToGray(rgb) & 0xFF;
        return (pixel & 0xFF000000u) | (grey << 16) | (grey << 8) | grey;
    });
}

bool SImage::ReplaceTranslucentWithWhite()
{
    if (!IsDepth32())
        return false;
    return EditPixels(nullptr, PixelFormat32bppARGB,
                      [](uint32_t pixel) { return (pixel >> 24) == 0xFF ? pixel : 0xFFFFFFFFu; });
}

bool SImage::Fill(uint32_t color, const RECT* rect)
{
    if (!m_bitmap)
        return false;
    Graphics* graphics = Graphics::FromImage(m_bitmap);
    if (!graphics)
        return false;
    Status status = graphics->GetLastStatus();
    if (status == Ok) {
        if (rect) {
            SolidBrush brush((Color(color)));
            graphics->SetCompositingMode(CompositingModeSourceCopy);
            status = graphics->FillRectangle(&brush, (INT)rect->left, (INT)rect->top,
                                             (INT)(rect->right - rect->left), (INT)(rect->bottom - rect->top));
        } else {
            status = graphics->Clear(Color(color));
        }
    }
    delete graphics;
    return status == Ok;
}
