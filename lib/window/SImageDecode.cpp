#include "SImage.h"

#include <objidl.h>
#include <string.h>
#include <wincodec.h>
#include <utility>
#include <vector>

#include "SByteStream.h"
#include "SDraw.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SImageHeader.h"

using namespace Gdiplus;

namespace {

// GDI+ looks for its decoder among every codec the registry lists, for each picture
// it opens: under Wine a few dozen server round trips, more than decoding a small
// picture costs. A PNG of 8-bit RGB or RGBA samples without palette, transparency key
// or colour management, and a JPEG whose frame decodes to 24-bit colour, go straight to
// the system's decoder instead, whose class object the library's thread keeps; GDI+
// makes the same bitmap of such a picture (it decodes through the same decoders). Every
// other picture, and every picture on another thread, goes through GDI+.
enum DirectKind { DirectPng, DirectJpeg, DirectKinds };
const CLSID kDecoderClasses[DirectKinds] = {
    {0x389ea17b, 0x5078, 0x4cde, {0xb6, 0xef, 0x25, 0xc1, 0x51, 0x75, 0xc7, 0x51}},
    {0x9456a480, 0xe88b, 0x43ea, {0x9e, 0x73, 0x0b, 0x2d, 0x9b, 0x71, 0xb1, 0xca}}};
const IID kBitmapDecoder = {0x9edde9e7, 0x8dee, 0x47ea, {0x99, 0xdf, 0xe6, 0xfa, 0xf2, 0xed, 0x44, 0xbf}};
const GUID kBgra32 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};
const GUID kBgr24 = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0c}};

// Only the thread that started the decoders touches these.
DWORD g_decoderThread = 0;
IClassFactory* g_decoders[DirectKinds] = {nullptr, nullptr};
bool g_decodersAsked[DirectKinds] = {false, false};
int g_directDecodes = 0;

IClassFactory* Decoders(DirectKind kind)
{
    if (!g_decoderThread || GetCurrentThreadId() != g_decoderThread)
        return nullptr;
    if (!g_decodersAsked[kind])
    {
        g_decodersAsked[kind] = true;
        if (FAILED(CoGetClassObject(kDecoderClasses[kind], CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                    (void**)&g_decoders[kind])))
            g_decoders[kind] = nullptr;
    }
    return g_decoders[kind];
}

// The frame's pixels in a bitmap of the format GDI+ gives them; null when the frame
// has another format or cannot be read whole.
Bitmap* CopyFrame(IWICBitmapFrameDecode* frame)
{
    WICPixelFormatGUID format;
    UINT width = 0, height = 0;
    if (FAILED(frame->GetPixelFormat(&format)) || FAILED(frame->GetSize(&width, &height)) || width == 0 ||
        height == 0 || width > (UINT)SImageHeader::kMaxSide || height > (UINT)SImageHeader::kMaxSide)
        return nullptr;
    PixelFormat target = 0;
    if (IsEqualGUID(format, kBgra32))
        target = PixelFormat32bppARGB;
    else if (IsEqualGUID(format, kBgr24))
        target = PixelFormat24bppRGB;
    else
        return nullptr;
    Bitmap* bitmap = SImage::Usable(new Bitmap((INT)width, (INT)height, target));
    if (!bitmap)
        return nullptr;
    Rect all(0, 0, (INT)width, (INT)height);
    BitmapData data;
    bool copied = false;
    if (bitmap->LockBits(&all, ImageLockModeWrite, target, &data) == Ok)
    {
        copied = data.Stride > 0 &&
                 SUCCEEDED(frame->CopyPixels(nullptr, (UINT)data.Stride, (UINT)data.Stride * height, (BYTE*)data.Scan0));
        bitmap->UnlockBits(&data);
    }
    double dpiX = 0, dpiY = 0;
    if (copied && SUCCEEDED(frame->GetResolution(&dpiX, &dpiY)) && dpiX > 0 && dpiY > 0)
        bitmap->SetResolution((REAL)dpiX, (REAL)dpiY);
    if (!copied)
    {
        delete bitmap;
        return nullptr;
    }
    return bitmap;
}

// The picture through the kept decoder of its kind; null when it is not at hand, fails,
// or gives a frame format GDI+ would convert.
Bitmap* DecodeDirect(DirectKind kind, IStream* stream)
{
    IClassFactory* factory = Decoders(kind);
    IWICBitmapDecoder* decoder = nullptr;
    if (!factory || FAILED(factory->CreateInstance(nullptr, kBitmapDecoder, (void**)&decoder)) || !decoder)
        return nullptr;
    Bitmap* bitmap = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    if (SUCCEEDED(decoder->Initialize(stream, WICDecodeMetadataCacheOnDemand)) && SUCCEEDED(decoder->GetFrame(0, &frame)) &&
        frame)
    {
        bitmap = CopyFrame(frame);
        frame->Release();
    }
    decoder->Release();
    if (bitmap)
        g_directDecodes++;
    return bitmap;
}

} // namespace

bool SImage::Load(SFile* stream, int count)
{
    if (!stream)
        return false;
    Dispose();
    int remaining = stream->GetRemaining();
    if (count < 0 || count > remaining)
        count = remaining;
    if (count <= 0)
        return false;
    std::vector<uint8_t> bytes((size_t)count);
    int copied = 0;
    if (stream->IsMemory()) {
        const uint8_t* source = stream->GetPositionPointer();
        if (source) {
            memcpy(bytes.data(), source, (size_t)count);
            stream->Skip(count);
            copied = count;
        }
    } else {
        copied = stream->Read(bytes.data(), count);
    }
    if (copied != count)
        return false;
    // Every decoder below, GDI+'s and the direct ones alike, trusts what a header declares.
    if (!SImageHeader::IsSound(bytes.data(), bytes.size()))
        return false;
    const DirectKind direct = SImageHeader::IsPlainPng(bytes.data(), bytes.size()) ? DirectPng
                              : SImageHeader::KindOf(bytes.data(), bytes.size()) == SImageHeader::KIND_JPEG
                                  ? DirectJpeg
                                  : DirectKinds;
    // The decoders read through a bounded stream of the library's own.
    SByteStream* istream = SByteStream::Create(std::move(bytes));
    if (!istream)
        return false;
    Bitmap* decoded = direct != DirectKinds ? DecodeDirect(direct, istream) : nullptr;
    LARGE_INTEGER start = {};
    if (!decoded && SUCCEEDED(istream->Seek(start, STREAM_SEEK_SET, nullptr)))
        decoded = Usable(Bitmap::FromStream(istream, FALSE));
    istream->Release();
    m_bitmap = decoded;
    return m_bitmap != nullptr;
}

void SImage::StartDecoders()
{
    StopDecoders();
    g_decoderThread = GetCurrentThreadId();
}

void SImage::StopDecoders()
{
    for (int kind = 0; kind < DirectKinds; kind++)
    {
        if (g_decoders[kind])
            g_decoders[kind]->Release();
        g_decoders[kind] = nullptr;
        g_decodersAsked[kind] = false;
    }
    g_decoderThread = 0;
}

int SImage::GetDirectDecodeCount()
{
    return g_directDecodes;
}

bool SImage::LoadResource(const char* name, const char* type, HMODULE module)
{
    if (!name || !type)
        return false;
    SFileMem memory;
    memory.Allocate(0);
    if (!LoadResourceData(module ? module : GetModuleHandleA(nullptr), type, name, &memory)) {
        Dispose();
        return false;
    }
    memory.Rewind();
    return Load(&memory, -1);
}
