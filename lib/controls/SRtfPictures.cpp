#include "SRtfPictures.h"

#include <string.h>

#include "SFileMem.h"
#include "SImage.h"

namespace
{
void Put(uint8_t* at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        at[i] = (uint8_t)(value >> (8 * i));
}

// A colour channel laid over white by its alpha: the bitmap keeps no alpha, and a
// transparent pixel shows the page's white rather than whatever colour it carries.
uint8_t OverWhite(uint32_t channel, uint32_t alpha)
{
    return (uint8_t)((channel * alpha + 255 * (255 - alpha) + 127) / 255);
}
}

bool SRtfPictures::Decode(const SRtfPicture& picture, long long maxPixels, std::vector<uint8_t>* dib, int* width,
                          int* height)
{
    dib->clear();
    if (picture.kind == SRtfPicture::PICTURE_DIB || !SRtfDocument::IsSoundPicture(picture))
        return false;
    // The sides a PNG declares are known before decoding; a JPEG's after it.
    int declaredWidth = 0, declaredHeight = 0;
    if (SRtfDocument::PictureSides(picture, &declaredWidth, &declaredHeight) &&
        (long long)declaredWidth * declaredHeight > maxPixels)
        return false;
    SFileMem stream;
    if (picture.data.size() > 0x7fffffff || !stream.Allocate(0) ||
        stream.Write(picture.data.data(), (int)picture.data.size()) != (int)picture.data.size())
        return false;
    stream.Rewind();
    SImage image;
    if (!image.Load(&stream, -1))
        return false;
    const int w = image.GetWidth(), h = image.GetHeight();
    if (w <= 0 || h <= 0 || (long long)w * h > maxPixels)
        return false;
    std::vector<uint32_t> pixels((size_t)w * h);
    if (!image.GetPixels(pixels.data(), PixelFormat32bppARGB))
        return false;
    image.Dispose();
    const size_t header = 40;
    const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
    dib->assign(header + stride * h, 0);
    uint8_t* out = dib->data();
    Put(out, 40, 4);
    Put(out + 4, (uint32_t)w, 4);
    Put(out + 8, (uint32_t)h, 4); // positive: bottom-up
    Put(out + 12, 1, 2);
    Put(out + 14, 24, 2);
    Put(out + 16, BI_RGB, 4);
    Put(out + 20, (uint32_t)(stride * h), 4);
    Put(out + 24, 2835, 4); // 72 dots an inch
    Put(out + 28, 2835, 4);
    for (int y = 0; y < h; y++)
    {
        const uint32_t* source = pixels.data() + (size_t)y * w;
        uint8_t* row = out + header + stride * (size_t)(h - 1 - y);
        for (int x = 0; x < w; x++)
        {
            const uint32_t argb = source[x], alpha = argb >> 24;
            row[3 * x] = OverWhite(argb & 0xff, alpha);
            row[3 * x + 1] = OverWhite((argb >> 8) & 0xff, alpha);
            row[3 * x + 2] = OverWhite((argb >> 16) & 0xff, alpha);
        }
    }
    *width = w;
    *height = h;
    return true;
}

int SRtfPictures::ToBitmaps(SRtfDocument* document, const Limits& limits)
{
    int made = 0;
    size_t total = 0;
    for (SRtfPicture& picture : document->pictures)
    {
        if (picture.kind == SRtfPicture::PICTURE_DIB)
        {
            if (SRtfDocument::IsSoundPicture(picture) && picture.data.size() <= limits.bytes - total)
                total += picture.data.size();
            else
                picture.data.clear();
            continue;
        }
        std::vector<uint8_t> dib;
        int width = 0, height = 0;
        const size_t left = limits.bytes - total;
        // Each picture is decoded once; what fails or does not fit is dropped.
        if (!Decode(picture, limits.pixels, &dib, &width, &height) || dib.size() > left)
        {
            picture.data.clear();
            continue;
        }
        total += dib.size();
        picture.kind = SRtfPicture::PICTURE_DIB;
        picture.width = width;
        picture.height = height;
        picture.data.swap(dib);
        made++;
    }
    return made;
}
