#include "SImage.h"

#include <objidl.h>
#include <string.h>
#include <vector>

#include "SDraw.h"
#include "SFile.h"

using namespace Gdiplus;

namespace {

bool FindEncoder(const wchar_t* mime, CLSID* clsid)
{
    UINT count = 0, size = 0;
    if (GetImageEncodersSize(&count, &size) != Ok || size == 0)
        return false;
    std::vector<BYTE> block(size);
    ImageCodecInfo* codecs = reinterpret_cast<ImageCodecInfo*>(block.data());
    if (GetImageEncoders(count, size, codecs) != Ok)
        return false;
    for (UINT i = 0; i < count; i++) {
        if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, mime) == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

} // namespace

SImage::SImage() : m_bitmap(nullptr), m_backColor(COLOR_NONE), m_colorKey(COLOR_NONE), m_drawMode(0)
{
}

SImage::SImage(int width, int height, PixelFormat format) : SImage()
{
    Create(width, height, format);
}

SImage::~SImage()
{
    Dispose();
}

void SImage::Replace(Bitmap* bitmap)
{
    if (bitmap == m_bitmap)
        return;
    delete m_bitmap;
    m_bitmap = bitmap;
}

bool SImage::Create(int width, int height, PixelFormat format)
{
    Dispose();
    if (width <= 0 || height <= 0)
        return false;
    m_bitmap = Usable(new Bitmap(width, height, format));
    return m_bitmap != nullptr;
}

void SImage::Dispose()
{
    delete m_bitmap;
    m_bitmap = nullptr;
}

int SImage::GetWidth() const
{
    return m_bitmap ? (int)m_bitmap->GetWidth() : 0;
}

int SImage::GetHeight() const
{
    return m_bitmap ? (int)m_bitmap->GetHeight() : 0;
}

PixelFormat SImage::GetPixelFormat() const
{
    return m_bitmap ? m_bitmap->GetPixelFormat() : 0;
}

int SImage::BitsPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat1bppIndexed: return 1;
    case PixelFormat4bppIndexed: return 4;
    case PixelFormat8bppIndexed: return 8;
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat16bppGrayScale: return 16;
    case PixelFormat24bppRGB: return 24;
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB: return 32;
    case PixelFormat48bppRGB: return 48;
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB: return 64;
    default: return 0;
    }
}

int SImage::GetBitsPerPixel() const
{
    return m_bitmap ? BitsPerPixel(m_bitmap->GetPixelFormat()) : 0;
}

bool SImage::IsDepth32() const
{
    return GetBitsPerPixel() == 32;
}

int SImage::SetDrawMode(int mode)
{
    int previous = m_drawMode;
    m_drawMode = (mode >= 0 && mode <= 11) ? mode : 0;
    return previous;
}

bool SImage::CreateFromPixels(const uint32_t* pixels, int width, int height)
{
    if (!pixels || width <= 0 || height <= 0) {
        Dispose();
        return false;
    }
    if (!Create(width, height, PixelFormat32bppARGB))
        return false;
    m_drawMode = 8;
    m_backColor = COLOR_NONE;
    return SetPixels(pixels);
}

bool SImage::CopyFromBitmap(Bitmap* source, int x, int y, int width, int height)
{
    if (!source) {
        Dispose();
        return false;
    }
    int sourceWidth = (int)source->GetWidth(), sourceHeight = (int)source->GetHeight();
    if (width < 0)
        width = sourceWidth - x;
    if (height < 0)
        height = sourceHeight - y;
    Bitmap* copy = nullptr;
    // Compared by subtraction: a huge width or height must not overflow.
    if (x >= 0 && y >= 0 && width > 0 && height > 0 && width <= sourceWidth - x && height <= sourceHeight - y)
        copy = Usable(source->Clone(x, y, width, height, source->GetPixelFormat()));
    // The source may be this image's own bitmap: replace it only after the copy exists.
    Replace(copy);
    return m_bitmap != nullptr;
}

bool SImage::CopyRegion(const SImage* source, int x, int y, int width, int height)
{
    return CopyFromBitmap(source ? source->m_bitmap : nullptr, x, y, width, height);
}

bool SImage::Assign(const SImage* source)
{
    return CopyRegion(source, 0, 0, -1, -1);
}

bool SImage::Save(SFile* stream, int format) const
{
    if (!m_bitmap || !stream)
        return false;
    const wchar_t* mime = format == IMAGE_FORMAT_JPEG  ? L"image/jpeg"
                          : format == IMAGE_FORMAT_PNG ? L"image/png"
                          : format == IMAGE_FORMAT_GIF ? L"image/gif"
                                                       : L"image/bmp";
    CLSID encoder;
    if (!FindEncoder(mime, &encoder))
        return false;
    Bitmap* source = m_bitmap;
    Bitmap* indexed = nullptr;
    if (format == IMAGE_FORMAT_GIF && BitsPerPixel(m_bitmap->GetPixelFormat()) > 8) {
        // The GIF encoder needs a palette image to write any pixels.
        indexed = Usable(m_bitmap->Clone(0, 0, GetWidth(), GetHeight(), PixelFormat8bppIndexed));
        if (!indexed)
            return false;
        source = indexed;
    }
    IStream* istream = nullptr;
    bool done = false;
    if (CreateStreamOnHGlobal(nullptr, TRUE, &istream) == S_OK && istream) {
        if (source->Save(istream, &encoder, nullptr) == Ok) {
            STATSTG stat;
            LARGE_INTEGER zero = {};
            if (istream->Stat(&stat, STATFLAG_NONAME) == S_OK && stat.cbSize.QuadPart > 0 &&
                stat.cbSize.QuadPart < 0x7FFFFFFF && istream->Seek(zero, STREAM_SEEK_SET, nullptr) == S_OK) {
                ULONG size = (ULONG)stat.cbSize.QuadPart;
                std::vector<BYTE> bytes(size);
                ULONG read = 0;
                if (istream->Read(bytes.data(), size, &read) == S_OK && read == size)
                    done = stream->Write(bytes.data(), (int)size) == (int)size;
            }
        }
        istream->Release();
    }
    delete indexed;
    return done;
}

Bitmap* SImage::Usable(Bitmap* bitmap)
{
    if (bitmap && (bitmap->GetLastStatus() != Ok || bitmap->GetWidth() == 0 || bitmap->GetHeight() == 0)) {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}
