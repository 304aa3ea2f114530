#include "SImage.h"

#include <string.h>
#include <vector>

#include "SDraw.h"

using namespace Gdiplus;

bool SImage::Rotate(int quarterTurns)
{
    if (!m_bitmap || quarterTurns < 0)
        return false;
    static const RotateFlipType turns[4] = {RotateNoneFlipNone, Rotate90FlipNone, Rotate180FlipNone,
                                            Rotate270FlipNone};
    if (quarterTurns % 4 == 0)
        return true;
    return m_bitmap->RotateFlip(turns[quarterTurns % 4]) == Ok;
}

bool SImage::ConvertPixelFormat(PixelFormat format)
{
    if (!m_bitmap)
        return false;
    if (RedrawInto(GetWidth(), GetHeight(), format, 0, true))
        return true;
    // Formats without a drawing surface (palette formats) come from a converting copy.
    Bitmap* copy = Usable(m_bitmap->Clone(0, 0, GetWidth(), GetHeight(), format));
    if (!copy)
        return false;
    Replace(copy);
    return true;
}

bool SImage::RedrawAtSize(int width, int height, int mode)
{
    if (width < 0)
        width = 0;
    if (height < 0)
        height = 0;
    if (!m_bitmap || (width == GetWidth() && height == GetHeight()))
        return false;
    PixelFormat format = m_bitmap->GetPixelFormat();
    // GDI+ stretches through a general per-pixel path that costs milliseconds for
    // a cover; 24- and 32-bit pictures are scaled here alike and in a fraction of that.
    if (mode == 9 && m_colorKey == COLOR_NONE && (BitsPerPixel(format) == 24 || BitsPerPixel(format) == 32) &&
        ScaleBilinear(width, height))
        return true;
    if (RedrawInto(width, height, format, mode, false))
        return true;
    // Palette formats have no drawing surface: the result becomes 32-bit.
    return BitsPerPixel(format) <= 8 && RedrawInto(width, height, PixelFormat32bppARGB, mode, false);
}

namespace
{

// Where each target column or row samples the source, in 16.16 fixed point:
// target pixel centres mapped onto source pixel centres, kept within the edges
// (the edge pixels repeat, as a mirrored border gives under a bilinear filter).
std::vector<int32_t> SamplePositions(int target, int source)
{
    std::vector<int32_t> positions((size_t)target);
    const int64_t last = (int64_t)(source - 1) << 16;
    for (int i = 0; i < target; i++) {
        int64_t at = (((int64_t)(2 * i + 1) * source << 16) / (2 * (int64_t)target)) - (1 << 15);
        positions[(size_t)i] = (int32_t)(at < 0 ? 0 : at > last ? last : at);
    }
    return positions;
}

// Premultiplied, so that transparent neighbours lend no colour.
inline void Premultiply(uint32_t pixel, uint32_t out[4])
{
    const uint32_t a = pixel >> 24;
    out[0] = a;
    out[1] = ((pixel >> 16) & 0xFF) * a;
    out[2] = ((pixel >> 8) & 0xFF) * a;
    out[3] = (pixel & 0xFF) * a;
}

} // namespace

bool SImage::ScaleBilinear(int width, int height)
{
    const int sourceWidth = GetWidth(), sourceHeight = GetHeight();
    if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0)
        return false;
    std::vector<uint32_t> source((size_t)sourceWidth * sourceHeight);
    if (!GetPixels(source.data(), PixelFormat32bppARGB))
        return false;
    const std::vector<int32_t> xs = SamplePositions(width, sourceWidth);
    const std::vector<int32_t> ys = SamplePositions(height, sourceHeight);
    std::vector<uint32_t> target((size_t)width * height);
    for (int y = 0; y < height; y++) {
        const int top = ys[(size_t)y] >> 16;
        const int bottom = top + 1 < sourceHeight ? top + 1 : top;
        const uint32_t fy = (uint32_t)(ys[(size_t)y] & 0xFFFF) >> 8; // 0..255
        const uint32_t* upper = source.data() + (size_t)top * sourceWidth;
        const uint32_t* lower = source.data() + (size_t)bottom * sourceWidth;
        uint32_t* out = target.data() + (size_t)y * width;
        for (int x = 0; x < width; x++) {
            const int left = xs[(size_t)x] >> 16;
            const int right = left + 1 < sourceWidth ? left + 1 : left;
            const uint32_t fx = (uint32_t)(xs[(size_t)x] & 0xFFFF) >> 8;
            const uint32_t weights[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
            const uint32_t corners[4] = {upper[left], upper[right], lower[left], lower[right]};
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int c = 0; c < 4; c++) {
                uint32_t channels[4];
                Premultiply(corners[c], channels);
                for (int k = 0; k < 4; k++)
                    sum[k] += (uint64_t)channels[k] * weights[c];
            }
            // The weights total 65536; the colours carry the alpha as well.
            const uint32_t alpha = (uint32_t)((sum[0] + 32768) >> 16);
            if (alpha == 0) {
                out[x] = 0;
                continue;
            }
            const uint64_t scale = (uint64_t)alpha << 16;
            uint32_t colour[3];
            for (int k = 0; k < 3; k++) {
                uint64_t value = (sum[k + 1] + scale / 2) / scale;
                colour[k] = value > 255 ? 255 : (uint32_t)value;
            }
            out[x] = alpha << 24 | colour[0] << 16 | colour[1] << 8 | colour[2];
        }
    }
    Bitmap* scaled = Usable(new Bitmap(width, height, m_bitmap->GetPixelFormat()));
    if (!scaled)
        return false;
    Rect all(0, 0, width, height);
    BitmapData data;
    if (scaled->LockBits(&all, ImageLockModeWrite, PixelFormat32bppARGB, &data) != Ok) {
        delete scaled;
        return false;
    }
    for (int y = 0; y < height; y++)
        memcpy(static_cast<BYTE*>(data.Scan0) + (INT_PTR)y * data.Stride, target.data() + (size_t)y * width,
               (size_t)width * 4);
    scaled->UnlockBits(&data);
    Replace(scaled);
    return true;
}

bool SImage::Resize(int width, int height)
{
    return RedrawAtSize(width, height, 9);
}

bool SImage::ResizeCanvas(int width, int height)
{
    return RedrawAtSize(width, height, 8);
}
