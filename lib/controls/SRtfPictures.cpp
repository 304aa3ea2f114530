#include "SRtfPictures.h"

#include <algorithm>

#include "SByteOrder.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SImageHeader.h"

namespace
{
const size_t kInfoHeader = 40;
const size_t kFileHeader = 14;
const uint32_t kCoreHeader = 12;
// Bitmap compressions that hold a whole PNG or JPEG as their pixels.
const uint32_t kCompressionJpeg = 4;
const uint32_t kCompressionPng = 5;
const uint32_t kCompressionAlphaMasks = 6;
// Rows of a picture converted to 32-bit pixels at a time, so that no second copy of a
// whole large picture is made.
const int kBand = 32;

long long g_decodedPixels = 0;

SRtfPictureLimits& RewriteLimitsHeld()
{
    static SRtfPictureLimits limits;
    return limits;
}

void Put(uint8_t* at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        at[i] = (uint8_t)(value >> (8 * i));
}

// A colour channel laid over white by its alpha: the bitmap keeps no alpha, and a
// transparent pixel shows the page's white rather than whatever colour it carries.
uint32_t OverWhite(uint32_t channel, uint32_t alpha)
{
    return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
}

// Bytes a pixel of the bitmaps handed to the control: the system's rich edit readers all
// show a 32-bit bitmap in its own colours, while Wine's shows a 24-bit one with its colour
// channels shifted.
const int kPixelBytes = 4;

// Wine's rich edit reader takes a bitmap's pixels from 4 bytes past where they start (a
// 32-bit bitmap shows one pixel to the left), and so reads 4 bytes past their end: the
// bitmaps handed over carry them, a copy of the last pixel.
const size_t kReaderSlack = 4;

size_t Stride(int width)
{
    return (size_t)width * kPixelBytes;
}

// Gives a 32-bit bitmap of the given sides the bytes Wine's reader reads past its pixels.
void AddReaderSlack(std::vector<uint8_t>* dib, int width, int height)
{
    const size_t end = kInfoHeader + Stride(width) * (size_t)height;
    // The copy is made whether or not the bytes are already there: a bitmap decoded here
    // comes with them zeroed, which would show as a black pixel.
    if (dib->size() < end + kReaderSlack)
        dib->resize(end + kReaderSlack);
    std::copy(dib->begin() + (ptrdiff_t)(end - kPixelBytes), dib->begin() + (ptrdiff_t)end,
              dib->begin() + (ptrdiff_t)end);
}

// The pixels a side shown at goal twips takes at the dots an inch: at least one, at most its own.
int ShownSide(int goalTwips, int own, int dpi)
{
    long long shown = ((long long)std::max(goalTwips, 1) * dpi + 720) / 1440;
    return (int)std::max(1LL, std::min(shown, (long long)own));
}

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// Scales rows of ARGB pixels down to a 32-bit bottom-up bitmap by the exact average of
// the area each target pixel covers, in integers, so that every build computes the same
// pixels. A source side of S pixels and a target side of T <= S are laid on one axis of
// S x T units: a source pixel spans T units and a target pixel S, so each source pixel
// falls into at most two target pixels, with whole-unit weights.
class AreaScaler
{
public:
    AreaScaler(int width, int height, int targetWidth, int targetHeight, uint8_t* pixels)
        : m_width(width), m_height(height), m_targetWidth(targetWidth), m_targetHeight(targetHeight),
          m_pixels(pixels), m_stride(Stride(targetWidth)), m_column(width), m_weight(width),
          m_line((size_t)targetWidth * 3), m_sums{std::vector<uint64_t>((size_t)targetWidth * 3),
                                                  std::vector<uint64_t>((size_t)targetWidth * 3)}
    {
        for (int x = 0; x < width; x++)
        {
            const long long start = (long long)x * targetWidth;
            const int target = (int)(start / width);
            m_column[x] = target;
            m_weight[x] = (uint32_t)std::min<long long>(targetWidth, (long long)(target + 1) * width - start);
        }
    }

    // The next source row, top row first.
    void Row(const uint32_t* argb)
    {
        std::fill(m_line.begin(), m_line.end(), 0u);
        for (int x = 0; x < m_width; x++)
        {
            const uint32_t pixel = argb[x], alpha = pixel >> 24;
            uint32_t red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
            if (alpha != 255)
            {
                red = OverWhite(red, alpha);
                green = OverWhite(green, alpha);
                blue = OverWhite(blue, alpha);
            }
            uint32_t* at = &m_line[(size_t)m_column[x] * 3];
            const uint32_t weight = m_weight[x], rest = (uint32_t)m_targetWidth - weight;
            at[0] += blue * weight;
            at[1] += green * weight;
            at[2] += red * weight;
            if (rest)
            {
                at[3] += blue * rest;
                at[4] += green * rest;
                at[5] += red * rest;
            }
        }
        const long long start = (long long)m_row * m_targetHeight, end = start + m_targetHeight;
        const int target = (int)(start / m_height);
        const long long weight = std::min<long long>(m_targetHeight, (long long)(target + 1) * m_height - start);
        Add(target, (uint64_t)weight);
        if (weight < m_targetHeight)
            Add(target + 1, (uint64_t)(m_targetHeight - weight));
        m_row++;
        while (m_done < m_targetHeight && (long long)(m_done + 1) * m_height <= end)
            Emit(m_done++);
    }

private:
    void Add(int target, uint64_t weight)
    {
        std::vector<uint64_t>& sums = m_sums[target & 1];
        for (size_t i = 0; i < sums.size(); i++)
            sums[i] += m_line[i] * weight;
    }

    void Emit(int target)
    {
        std::vector<uint64_t>& sums = m_sums[target & 1];
        const uint64_t area = (uint64_t)m_width * (uint64_t)m_height;
        uint8_t* out = m_pixels + m_stride * (size_t)(m_targetHeight - 1 - target);
        for (size_t x = 0; x < (size_t)m_targetWidth; x++)
        {
            for (size_t channel = 0; channel < 3; channel++)
            {
                uint64_t& sum = sums[x * 3 + channel];
                out[x * kPixelBytes + channel] = (uint8_t)((sum + area / 2) / area);
                sum = 0;
            }
            // Opaque, for a reader that takes the fourth byte as alpha.
            out[x * kPixelBytes + 3] = 0xff;
        }
    }

    const int m_width, m_height, m_targetWidth, m_targetHeight;
    uint8_t* const m_pixels;
    const size_t m_stride;
    std::vector<int> m_column;         // the first target column of each source column
    std::vector<uint32_t> m_weight;    // its units in that column; the rest go to the next
    std::vector<uint32_t> m_line;      // the current source row summed into target columns
    std::vector<uint64_t> m_sums[2];   // target rows being summed, by the row's parity
    int m_row = 0;                     // source rows taken
    int m_done = 0;                    // target rows written
};

// Decodes a whole picture file of the given sides and scales it to a 32-bit bitmap of the
// target sides; false when it does not decode to those sides.
bool DecodeScaled(const uint8_t* bytes, size_t size, int width, int height, int targetWidth, int targetHeight,
                  std::vector<uint8_t>* dib)
{
    SImage image;
    {
        SFileMem stream;
        if (size > 0x7fffffff || !stream.Allocate(0) || stream.Write(bytes, (int)size) != (int)size)
            return false;
        stream.Rewind();
        if (!image.Load(&stream, -1))
            return false;
    }
    Gdiplus::Bitmap* bitmap = image.GetBitmap();
    if (image.GetWidth() != width || image.GetHeight() != height || !bitmap)
        return false;
    const size_t stride = Stride(targetWidth);
    dib->assign(kInfoHeader + stride * (size_t)targetHeight + kReaderSlack, 0);
    uint8_t* out = dib->data();
    Put(out, (uint32_t)kInfoHeader, 4);
    Put(out + 4, (uint32_t)targetWidth, 4);
    Put(out + 8, (uint32_t)targetHeight, 4); // positive: bottom-up
    Put(out + 12, 1, 2);
    Put(out + 14, 8 * kPixelBytes, 2);
    Put(out + 16, BI_RGB, 4);
    Put(out + 20, (uint32_t)(stride * (size_t)targetHeight), 4);
    Put(out + 24, 2835, 4); // 72 dots an inch
    Put(out + 28, 2835, 4);
    AreaScaler scaler(width, height, targetWidth, targetHeight, out + kInfoHeader);
    for (int top = 0; top < height; top += kBand)
    {
        Gdiplus::Rect band(0, top, width, std::min(kBand, height - top));
        Gdiplus::BitmapData data;
        if (bitmap->LockBits(&band, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
            return false;
        for (int row = 0; row < band.Height; row++)
            scaler.Row((const uint32_t*)((const uint8_t*)data.Scan0 + (ptrdiff_t)row * data.Stride));
        bitmap->UnlockBits(&data);
    }
    AddReaderSlack(dib, targetWidth, targetHeight);
    return true;
}

// What a picture's pixels are read from.
struct Source
{
    const uint8_t* bytes = nullptr; // a whole PNG, JPEG or bitmap file
    size_t size = 0;
    std::vector<uint8_t> file;      // a bitmap's data behind a file header, when bytes point here
    int width = 0, height = 0;      // declared
    bool plain = false;             // a bitmap of the form the library hands over
};

// The bitmap's data as a bitmap file, or the PNG or JPEG it embeds, with the sides that
// one declares; false when an embedded picture is not sound.
bool BitmapSource(const std::vector<uint8_t>& data, Source* source)
{
    const uint32_t header = SReadLittle(data.data(), 4);
    const bool core = header == kCoreHeader;
    const uint32_t planes = SReadLittle(data.data() + (core ? 8 : 12), 2);
    const uint32_t bits = SReadLittle(data.data() + (core ? 10 : 14), 2);
    const uint32_t compression = core ? BI_RGB : SReadLittle(data.data() + 16, 4);
    const uint32_t colors = core ? 0 : SReadLittle(data.data() + 32, 4);
    const bool topDown = !core && (int32_t)SReadLittle(data.data() + 8, 4) < 0;
    // The colour masks and the palette lie between the header and the pixels.
    const size_t entries = colors ? colors : bits >= 1 && bits <= 8 ? (size_t)1 << bits : 0;
    const size_t masks = header != kInfoHeader ? 0
                         : compression == BI_BITFIELDS ? 12
                         : compression == kCompressionAlphaMasks ? 16
                                                                 : 0;
    const size_t pixels = header + masks + entries * (core ? 3 : 4);
    if (pixels > data.size())
        return false;
    if (compression == kCompressionJpeg || compression == kCompressionPng)
    {
        SRtfPicture embedded;
        embedded.kind = compression == kCompressionJpeg ? SRtfPicture::PICTURE_JPEG : SRtfPicture::PICTURE_PNG;
        embedded.data.assign(data.begin() + (ptrdiff_t)pixels, data.end());
        source->bytes = data.data() + pixels;
        source->size = data.size() - pixels;
        return SRtfDocument::IsSoundPicture(embedded) &&
               SRtfDocument::PictureSides(embedded, &source->width, &source->height);
    }
    // Only a 32-bit bitmap shows in its colours in every system reader: Wine's shows a 24-bit
    // one with its colour channels shifted, and one of a palette some pixels to the left.
    source->plain = header == kInfoHeader && planes == 1 && compression == BI_RGB && !topDown && bits == 32 &&
                    colors == 0;
    source->file.assign(kFileHeader, 0);
    source->file[0] = 'B';
    source->file[1] = 'M';
    Put(&source->file[2], (uint32_t)(kFileHeader + data.size()), 4);
    Put(&source->file[10], (uint32_t)(kFileHeader + pixels), 4);
    source->file.insert(source->file.end(), data.begin(), data.end());
    source->bytes = source->file.data();
    source->size = source->file.size();
    return true;
}

// Where the picture's pixels come from and the sides it declares; false for a picture
// that is not sound or whose sides are not known before decoding.
bool SourceOf(const SRtfPicture& picture, Source* source)
{
    if (!SRtfDocument::IsSoundPicture(picture) ||
        !SRtfDocument::PictureSides(picture, &source->width, &source->height))
        return false;
    if (picture.kind == SRtfPicture::PICTURE_DIB)
        return BitmapSource(picture.data, source);
    source->bytes = picture.data.data();
    source->size = picture.data.size();
    return true;
}

void Empty(SRtfPicture* picture)
{
    std::vector<uint8_t>().swap(picture->data);
}
}

int SRtfPictures::ToBitmaps(SRtfDocument* document, const Limits& limits)
{
    const int dpi = std::min(limits.dpi > 0 ? limits.dpi : ScreenDpi(), 9600);
    long long budget = limits.decodeBase;
    for (const SRtfPicture& picture : document->pictures)
        budget += (picture.kind == SRtfPicture::PICTURE_PNG ? limits.decodePerPngByte : limits.decodePerByte) *
                  (long long)std::min(picture.data.size(), SRtfDocument::kMaxPictureBytes);
    long long decoded = 0;
    size_t total = 0;
    int made = 0;
    for (SRtfPicture& picture : document->pictures)
    {
        Source source;
        if (!SourceOf(picture, &source) || (long long)source.width * source.height > limits.pixels)
        {
            Empty(&picture);
            continue;
        }
        const int width = ShownSide(picture.goalWidth, source.width, dpi);
        const int height = ShownSide(picture.goalHeight, source.height, dpi);
        const size_t left = limits.bytes - total;
        if (source.plain && width == source.width && height == source.height)
        {
            if (picture.data.size() + kReaderSlack > left)
                Empty(&picture);
            else
            {
                AddReaderSlack(&picture.data, width, height);
                total += picture.data.size();
            }
            continue;
        }
        // Whether a picture fits is known from its header, before any decoding; every
        // decoding counts against the budget, whether its picture is kept or not.
        const long long pixels = (long long)source.width * source.height;
        if (kInfoHeader + Stride(width) * (size_t)height + kReaderSlack > left || pixels > budget - decoded)
        {
            Empty(&picture);
            continue;
        }
        decoded += pixels;
        g_decodedPixels += pixels;
        std::vector<uint8_t> dib;
        if (!DecodeScaled(source.bytes, source.size, source.width, source.height, width, height, &dib))
        {
            Empty(&picture);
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

void SRtfPictures::Drop(SRtfDocument* document)
{
    for (SRtfPicture& picture : document->pictures)
        Empty(&picture);
}

long long SRtfPictures::GetDecodedPixels()
{
    return g_decodedPixels;
}

const SRtfPictureLimits& SRtfPictures::RewriteLimits()
{
    return RewriteLimitsHeld();
}

void SRtfPictures::SetRewriteLimits(const Limits& limits)
{
    RewriteLimitsHeld() = limits;
}
