#include <gtest/gtest.h>

#include <richedit.h>
#include <richole.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "InactiveParent.h"
#include "RichEditTestSupport.h"
#include "RtfTestSupport.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SImage.h"
#include "SImageHeader.h"
#include "SRichEditCtrl.h"
#include "SRtfPictures.h"
#include "SRtfReader.h"
#include "SRtfWriter.h"

using rtftest::Document;
using rtftest::Hex;
using rtftest::Times;

namespace
{
using Bytes = std::vector<uint8_t>;

void Put(Bytes* data, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++)
        (*data)[at + i] = (uint8_t)(value >> (8 * i));
}

uint32_t Little(const Bytes& data, size_t at, int bytes = 4)
{
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; i--)
        value = value << 8 | data[at + i];
    return value;
}

// The test JPEG with its frame header claiming other sides: the decoder sizes the picture
// by the header and makes up whatever pixels the data lacks.
Bytes JpegClaiming(int width, int height)
{
    Bytes jpeg = rtftest::Jpeg();
    for (size_t at = 0; at + 9 < jpeg.size(); at++)
        if (jpeg[at] == 0xff && jpeg[at + 1] == 0xc0)
        {
            jpeg[at + 5] = (uint8_t)(height >> 8);
            jpeg[at + 6] = (uint8_t)height;
            jpeg[at + 7] = (uint8_t)(width >> 8);
            jpeg[at + 8] = (uint8_t)width;
            break;
        }
    return jpeg;
}

// A bitmap information header of the given shape, its masks or palette, then the pixels.
Bytes Dib(int width, int height, int bits, uint32_t compression, const Bytes& between, const Bytes& pixels,
          uint32_t colors = 0)
{
    Bytes out(40, 0);
    Put(&out, 0, 40, 4);
    Put(&out, 4, (uint32_t)width, 4);
    Put(&out, 8, (uint32_t)height, 4);
    Put(&out, 12, 1, 2);
    Put(&out, 14, (uint32_t)bits, 2);
    Put(&out, 16, compression, 4);
    Put(&out, 20, (uint32_t)pixels.size(), 4);
    Put(&out, 32, colors, 4);
    out.resize(40 + between.size() + pixels.size());
    std::copy(between.begin(), between.end(), out.begin() + 40);
    std::copy(pixels.begin(), pixels.end(), out.begin() + 40 + (ptrdiff_t)between.size());
    return out;
}

// A bitmap of 24 bits a pixel behind a core header (12 bytes), and its pixels.
Bytes CoreDib(int width, int height, const Bytes& pixels)
{
    Bytes out(12 + pixels.size(), 0);
    Put(&out, 0, 12, 4);
    Put(&out, 4, (uint32_t)width, 2);
    Put(&out, 6, (uint32_t)height, 2);
    Put(&out, 8, 1, 2);
    Put(&out, 10, 24, 2);
    std::copy(pixels.begin(), pixels.end(), out.begin() + 12);
    return out;
}

// The bitmap with its information header grown to a version 4 (108 bytes) or 5 (124
// bytes) header in the sRGB colour space; colour masks of such a header lie in it.
Bytes WithHeader(const Bytes& dib, uint32_t size, const Bytes& masks = {})
{
    Bytes out(dib.begin(), dib.begin() + 40);
    out.resize(size, 0);
    Put(&out, 0, size, 4);
    std::copy(masks.begin(), masks.end(), out.begin() + 40);
    Put(&out, 56, 0x73524742, 4); // 'sRGB'
    out.insert(out.end(), dib.begin() + 40, dib.end());
    return out;
}

// A 12000 x 12000 run-length bitmap of two bytes of data (the end of the bitmap).
Bytes HugeRunLengthBitmap()
{
    return Dib(12000, 12000, 8, BI_RLE8, Bytes(256 * 4, 0), {0, 1});
}

// Pixel (x, y), y from the top, of a 32-bit bottom-up bitmap, as 0xRRGGBB.
uint32_t PixelOf(const Bytes& dib, int x, int y)
{
    const int width = (int)Little(dib, 4), height = (int)Little(dib, 8);
    const size_t at = 40 + 4 * ((size_t)width * (size_t)(height - 1 - y) + (size_t)x);
    return (uint32_t)dib[at + 2] << 16 | (uint32_t)dib[at + 1] << 8 | dib[at];
}

// The bytes of a 32-bit bitmap the library hands over: header, pixels, and the 4 bytes
// Wine's reader reads past them.
size_t BitmapBytes(int width, int height)
{
    return 40 + 4 * (size_t)width * (size_t)height + 4;
}

// ARGB pixels encoded by the system's encoder.
Bytes Encoded(const std::vector<uint32_t>& pixels, int width, int height, int format)
{
    SImage image;
    SFileMem stream;
    if (!image.CreateFromPixels(pixels.data(), width, height) || !stream.Allocate(0) || !image.Save(&stream, format))
        return Bytes();
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetSize());
}

// A picture like a camera's, encoded by the system's encoder.
Bytes Photo(int width, int height, int format)
{
    return Encoded(rtftest::PhotoPixels(width, height), width, height, format);
}

Bytes ReadFixture(const char* name)
{
    SFilePath file;
    if (!file.Open((std::string(TEST_SOURCE_DIR) + "/pictures/" + name).c_str(), false, false, true))
        return Bytes();
    Bytes bytes((size_t)file.GetSize());
    if (bytes.empty() || file.Read(bytes.data(), (int)bytes.size()) != (int)bytes.size())
        return Bytes();
    return bytes;
}

SRtfDocument Read(const std::string& text)
{
    SRtfDocument document;
    EXPECT_TRUE(SRtfReader::Read((const uint8_t*)text.data(), text.size(), &document));
    return document;
}

SRtfPictures::Limits AtDpi(int dpi)
{
    SRtfPictures::Limits limits;
    limits.dpi = dpi;
    return limits;
}

std::string Rewrite(const std::string& text)
{
    std::string out;
    EXPECT_TRUE(SRtfWriter::Rewrite((const uint8_t*)text.data(), text.size(), &out));
    return out;
}

size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}

// The rewrite's limits for the life of a test, the defaults at 96 dots an inch unless given.
struct RewriteLimitsScope
{
    explicit RewriteLimitsScope(const SRtfPictures::Limits& limits = AtDpi(96))
        : saved(SRtfPictures::RewriteLimits())
    {
        SRtfPictures::SetRewriteLimits(limits);
    }
    ~RewriteLimitsScope() { SRtfPictures::SetRewriteLimits(saved); }
    SRtfPictures::Limits saved;
};

struct RichFixture
{
    RichFixture()
    {
        created = CreateInactiveParent(parent);
        RECT rect = {0, 0, 300, 200};
        created = created && edit.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle());
        edit.SendMessage(EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    }
    bool Load(const std::string& text)
    {
        SFileMem stream;
        if (stream.Write(text.data(), (int)text.size()) != (int)text.size())
            return false;
        stream.Seek(0);
        return edit.LoadFile(&stream, true);
    }
    // The control's text in UTF-16 without paragraph marks; a picture is U+FFFC.
    std::u16string Text()
    {
        std::vector<wchar_t> buffer(1 << 16);
        GETTEXTEX options = {(DWORD)(buffer.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
        edit.SendMessage(EM_GETTEXTEX, (WPARAM)&options, (LPARAM)buffer.data());
        std::u16string text;
        for (const wchar_t* at = buffer.data(); *at; at++)
            if (*at != L'\r' && *at != L'\n')
                text += (char16_t)*at;
        return text;
    }
    int Objects() { return RichEditObjectCount(edit); }
    SRecordingParent parent;
    SRichEditCtrl edit;
    bool created = false;
};
}

TEST(SRtfPictures, JpegSidesComeFromTheFrameHeaderBeforeDecoding)
{
    Bytes twoFrames = JpegClaiming(300, 20);
    // A second frame header, 40 x 500, before the scan.
    const Bytes frame = {0xff, 0xc1, 0x00, 0x0b, 0x08, 0x01, 0xf4, 0x00, 0x28, 0x01, 0x01, 0x11, 0x00};
    for (size_t at = 0; at + 1 < twoFrames.size(); at++)
        if (twoFrames[at] == 0xff && twoFrames[at + 1] == 0xda)
        {
            twoFrames.insert(twoFrames.begin() + (ptrdiff_t)at, frame.begin(), frame.end());
            break;
        }
    Bytes noScan = rtftest::Jpeg();
    noScan.resize(200);
    struct Case { const char* name; Bytes jpeg; bool known; int width, height; };
    const Case cases[] = {
        {"the test picture", rtftest::Jpeg(), true, 2, 2},
        {"a header of 12000 x 12000", JpegClaiming(12000, 12000), true, 12000, 12000},
        {"a header of 4000 x 3000", JpegClaiming(4000, 3000), true, 4000, 3000},
        {"two frame headers: the largest of each side", twoFrames, true, 300, 500},
        {"a header of 0 x 10", JpegClaiming(0, 10), false, 0, 0},
        {"cut before its scan", noScan, false, 0, 0},
        {"a PNG", rtftest::Png(), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        int width = 0, height = 0;
        EXPECT_EQ(c.known, SImageHeader::JpegSides(c.jpeg.data(), c.jpeg.size(), &width, &height)) << c.name;
        SRtfPicture picture;
        picture.kind = SRtfPicture::PICTURE_JPEG;
        picture.data = c.jpeg;
        int pictureWidth = 0, pictureHeight = 0;
        EXPECT_EQ(c.known, SRtfDocument::PictureSides(picture, &pictureWidth, &pictureHeight)) << c.name;
        if (c.known)
        {
            EXPECT_EQ(c.width, width) << c.name;
            EXPECT_EQ(c.height, height) << c.name;
            EXPECT_EQ(c.width, pictureWidth) << c.name;
            EXPECT_EQ(c.height, pictureHeight) << c.name;
        }
    }
    // The reader takes a JPEG's sides from its header, not from what the RTF says.
    SRtfDocument document = Read(Document("{\\pict\\jpegblip\\picw9\\pich9 " + Hex(JpegClaiming(300, 20)) + "}"));
    ASSERT_EQ(1u, document.pictures.size());
    EXPECT_EQ(300, document.pictures[0].width);
    EXPECT_EQ(20, document.pictures[0].height);
}

namespace
{
struct BitmapCase
{
    const char* name;
    Bytes dib;
    int goalWidth, goalHeight; // twips, 0 for the reader's default
    bool unchanged;
    int width, height;
    std::vector<uint32_t> pixels; // top row first
};

// Bitmaps of every kind the library decodes, and plain ones, with what they come out as.
std::vector<BitmapCase> BitmapCases()
{
    const uint32_t red = 0xff0000, blue = 0x0000ff, green = 0x00ff00;
    // Palette entries are blue, green, red, 0.
    const Bytes redBlue = {0, 0, 0xff, 0, 0xff, 0, 0, 0};
    // Bottom row: four red; top row: two blue, two red; then the end of the bitmap.
    const Bytes runs = {4, 0, 0, 0, 2, 1, 2, 0, 0, 1};
    const Bytes rle4Runs = {4, 0x00, 0, 0, 4, 0x11, 0, 1}; // bottom red, top blue
    const Bytes masks = {0, 0, 0xff, 0, 0, 0xff, 0, 0, 0xff, 0, 0, 0};
    // 16-bit 5-5-5: red then blue.
    const Bytes fifteen = {0x00, 0x7c, 0x1f, 0x00};
    // Top-down 24-bit, one pixel a row: red over blue.
    const Bytes topDown = {0, 0, 0xff, 0, 0xff, 0, 0, 0};
    const Bytes core = CoreDib(1, 1, {0, 0xff, 0, 0});
    const Bytes palette8 = Dib(2, 1, 8, BI_RGB, redBlue, {0, 1, 0, 0}, 2);
    // 32-bit, the form the library hands over: red then blue.
    const Bytes plain32 = Dib(2, 1, 32, BI_RGB, {}, {0, 0, 0xff, 0xff, 0xff, 0, 0, 0xff});
    // Masks of 32-bit pixels in a version 5 header: red, green, blue, no alpha.
    const Bytes headerMasks = {0, 0, 0xff, 0, 0, 0xff, 0, 0, 0xff, 0, 0, 0, 0, 0, 0, 0};
    // Grey levels 0, 30, 90 (three pixels shown as two), and 2 x 2 blocks of 0, 1, 2, 4.
    const Bytes greys = Dib(3, 1, 24, BI_RGB, {}, {0, 0, 0, 30, 30, 30, 90, 90, 90, 0, 0, 0});
    Bytes blocks = Dib(4, 2, 24, BI_RGB, {}, Bytes(24, 0));
    const uint8_t bottom[4] = {2, 4, 2, 4}, top[4] = {0, 1, 0, 1};
    for (int x = 0; x < 4; x++)
        for (int channel = 0; channel < 3; channel++)
        {
            blocks[40 + 3 * x + channel] = bottom[x];
            blocks[40 + 12 + 3 * x + channel] = top[x];
        }
    Bytes jpegInside = Dib(2, 2, 0, 4, {}, rtftest::Jpeg());
    return {
        {"run-length, 8 bits", Dib(4, 2, 8, BI_RLE8, redBlue, runs, 2), 0, 0, false, 4, 2,
         {blue, blue, red, red, red, red, red, red}},
        {"run-length, 4 bits", Dib(4, 2, 4, BI_RLE4, redBlue, rle4Runs, 2), 0, 0, false, 4, 2,
         {blue, blue, blue, blue, red, red, red, red}},
        {"colour masks", Dib(1, 1, 32, BI_BITFIELDS, masks, {0, 0xff, 0, 0}), 0, 0, false, 1, 1, {green}},
        {"16 bits", Dib(2, 1, 16, BI_RGB, {}, fifteen), 0, 0, false, 2, 1, {red, blue}},
        {"top-down", Dib(1, -2, 24, BI_RGB, {}, topDown), 0, 0, false, 1, 2, {red, blue}},
        {"a core header", core, 0, 0, false, 1, 1, {green}},
        {"an embedded JPEG", jpegInside, 0, 0, false, 2, 2, {}},
        {"a palette of 8 bits", palette8, 0, 0, false, 2, 1, {red, blue}},
        {"24 bits, shown as large as it is", greys, 45, 15, false, 3, 1, {0x000000, 0x1e1e1e, 0x5a5a5a}},
        {"a version 4 header", WithHeader(Dib(2, 1, 24, BI_RGB, {}, {0, 0, 0xff, 0xff, 0, 0, 0, 0}), 108), 0, 0,
         false, 2, 1, {red, blue}},
        {"a version 5 header with colour masks",
         WithHeader(Dib(2, 1, 32, BI_BITFIELDS, {}, {0, 0, 0xff, 0, 0xff, 0, 0, 0}), 124, headerMasks), 0, 0, false,
         2, 1, {red, blue}},
        {"plain, 32 bits", plain32, 0, 0, true, 2, 1, {red, blue}},
        {"plain, shown smaller: three pixels as two", greys, 30, 15, false, 2, 1, {0x0a0a0a, 0x464646}},
        {"plain, shown smaller: 2 x 2 blocks", blocks, 30, 15, false, 2, 1, {0x020202, 0x020202}},
    };
}
}

// Bitmaps that are not plain come out as 32-bit bitmaps of the same pixels, decoded by the
// library; a plain one within its shown size passes as it is, with the 4 bytes Wine's reader
// reads past its pixels; one larger than shown is scaled down by the exact average of the areas.
TEST(SRtfPictures, BitmapsComeOutPlainAndNoLargerThanShown)
{
    for (const BitmapCase& c : BitmapCases())
    {
        std::string goal = c.goalWidth ? "\\picwgoal" + std::to_string(c.goalWidth) + "\\pichgoal" +
                                             std::to_string(c.goalHeight) + " "
                                       : " ";
        SRtfDocument document = Read(Document("{\\pict\\dibitmap0" + goal + Hex(c.dib) + "}"));
        ASSERT_EQ(1u, document.pictures.size()) << c.name;
        SRtfPictures::ToBitmaps(&document, AtDpi(96));
        const SRtfPicture& picture = document.pictures[0];
        ASSERT_TRUE(SRtfDocument::IsSoundPicture(picture)) << c.name;
        EXPECT_EQ(SRtfPicture::PICTURE_DIB, picture.kind) << c.name;
        EXPECT_EQ(c.width, picture.width) << c.name;
        EXPECT_EQ(c.height, picture.height) << c.name;
        ASSERT_EQ(BitmapBytes(c.width, c.height), picture.data.size()) << c.name;
        if (c.unchanged)
        {
            EXPECT_EQ(c.dib, Bytes(picture.data.begin(), picture.data.begin() + (ptrdiff_t)c.dib.size())) << c.name;
        }
        EXPECT_EQ(40u, Little(picture.data, 0)) << c.name;
        EXPECT_EQ((uint32_t)c.width, Little(picture.data, 4)) << c.name;
        EXPECT_EQ((uint32_t)c.height, Little(picture.data, 8)) << c.name;
        EXPECT_EQ(32u, Little(picture.data, 14, 2)) << c.name;
        EXPECT_EQ((uint32_t)BI_RGB, Little(picture.data, 16)) << c.name;
        for (size_t i = 0; i < c.pixels.size(); i++)
            EXPECT_EQ(c.pixels[i], PixelOf(picture.data, (int)i % c.width, (int)i / c.width)) << c.name << " " << i;
        // The test JPEG is red.
        if (c.pixels.empty())
        {
            EXPECT_GT(PixelOf(picture.data, 0, 0) >> 16, 0xc0u) << c.name;
        }
    }
}

// Pictures damaged at random (a fixed seed), in their headers above all, either come out
// as sound bitmaps no larger than they are shown, or are dropped; none ends the program.
TEST(SRtfPictures, DamagedPicturesComeOutSoundOrNotAtAll)
{
    std::vector<SRtfPicture> samples;
    for (const BitmapCase& c : BitmapCases())
    {
        samples.emplace_back();
        samples.back().kind = SRtfPicture::PICTURE_DIB;
        samples.back().data = c.dib;
    }
    for (const Bytes& data : {rtftest::Jpeg(), rtftest::Png()})
    {
        samples.emplace_back();
        samples.back().kind = data[0] == 0xff ? SRtfPicture::PICTURE_JPEG : SRtfPicture::PICTURE_PNG;
        samples.back().data = data;
    }
    uint32_t seed = 20261212;
    auto next = [&seed](uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % below;
    };
    int kept = 0, tried = 0;
    for (const SRtfPicture& sample : samples)
        for (int round = 0; round < 120; round++)
        {
            SRtfDocument document;
            document.pictures.push_back(sample);
            SRtfPicture& picture = document.pictures[0];
            const int changes = 1 + (int)next(3);
            for (int i = 0; i < changes; i++)
            {
                // Most changes fall in the first 64 bytes, where the headers are.
                const size_t range = next(4) ? std::min<size_t>(64, picture.data.size()) : picture.data.size();
                const uint8_t values[] = {0, 1, 0x7f, 0x80, 0xff, (uint8_t)next(256)};
                picture.data[next((uint32_t)range)] = values[next(6)];
            }
            int width = 1, height = 1;
            SRtfDocument::PictureSides(picture, &width, &height);
            picture.width = width;
            picture.height = height;
            picture.goalWidth = picture.goalHeight = 450; // 30 pixels
            SRtfPictures::ToBitmaps(&document, AtDpi(96));
            tried++;
            if (picture.data.empty())
                continue;
            kept++;
            EXPECT_TRUE(SRtfDocument::IsSoundPicture(picture)) << tried;
            EXPECT_EQ(SRtfPicture::PICTURE_DIB, picture.kind) << tried;
            int outWidth = 0, outHeight = 0;
            ASSERT_TRUE(SRtfDocument::PictureSides(picture, &outWidth, &outHeight)) << tried;
            EXPECT_LE(outWidth, 30) << tried;
            EXPECT_LE(outHeight, 30) << tried;
        }
    // Damage leaves many pictures decodable.
    EXPECT_GT(kept, tried / 10);
}

TEST(SRtfPictures, PhotosBecomeBitmapsOfTheSizeTheyAreShownAt)
{
    const Bytes jpeg = Photo(1600, 1200, IMAGE_FORMAT_JPEG), png = Photo(400, 300, IMAGE_FORMAT_PNG);
    ASSERT_FALSE(jpeg.empty());
    ASSERT_FALSE(png.empty());
    struct Case { const char* name; std::string pict; int dpi, width, height; };
    const Case cases[] = {
        // Three inches by two and a quarter.
        {"a JPEG at 96 dots an inch", "\\jpegblip\\picwgoal4320\\pichgoal3240 " + Hex(jpeg), 96, 288, 216},
        {"a JPEG at 120 dots an inch", "\\jpegblip\\picwgoal4320\\pichgoal3240 " + Hex(jpeg), 120, 360, 270},
        {"a JPEG shown larger than it is", "\\jpegblip\\picwgoal31680\\pichgoal31680 " + Hex(jpeg), 96, 1600, 1200},
        {"a PNG shown at an inch", "\\pngblip\\picwgoal1440\\pichgoal1440 " + Hex(png), 96, 96, 96},
        {"a PNG without a shown size", "\\pngblip " + Hex(png), 96, 400, 300},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document = Read(Document("{\\pict" + c.pict + "}"));
        ASSERT_EQ(1u, document.pictures.size()) << c.name;
        const int goalWidth = document.pictures[0].goalWidth;
        EXPECT_EQ(1, SRtfPictures::ToBitmaps(&document, AtDpi(c.dpi))) << c.name;
        const SRtfPicture& picture = document.pictures[0];
        EXPECT_EQ(c.width, picture.width) << c.name;
        EXPECT_EQ(c.height, picture.height) << c.name;
        EXPECT_EQ(goalWidth, picture.goalWidth) << c.name;
        ASSERT_EQ(BitmapBytes(c.width, c.height), picture.data.size()) << c.name;
        // The scene's corners survive the scaling: red grows to the right, green downwards.
        const uint32_t topLeft = PixelOf(picture.data, 0, 0), bottomRight = PixelOf(picture.data, c.width - 1, c.height - 1);
        EXPECT_LT(topLeft >> 16, 0x30u) << c.name;
        EXPECT_GT(bottomRight >> 16, 0xb0u) << c.name;
        EXPECT_GT((bottomRight >> 8) & 0xff, 0xb0u) << c.name;
    }
    // Five such photos three inches wide: a rewrite of what the screen shows, about 500 KB
    // a photo in hex, where their own pixels would take 15 MB each.
    RewriteLimitsScope scope;
    const std::string five = Document(Times("photo {\\pict\\jpegblip\\picwgoal4320\\pichgoal3240 " + Hex(jpeg) + "}\\par ", 5));
    const long long before = SRtfPictures::GetDecodedPixels();
    const std::string rewritten = Rewrite(five);
    EXPECT_EQ(5 * 1600LL * 1200, SRtfPictures::GetDecodedPixels() - before);
    EXPECT_EQ(5u, Count(rewritten, "\\picw288 \\pich216 "));
    EXPECT_LT(rewritten.size(), 5u * BitmapBytes(288, 216) * 21 / 10 + 4096);
    RichFixture f;
    ASSERT_TRUE(f.created);
    ASSERT_TRUE(f.Load(five));
    EXPECT_EQ(5, f.Objects());
    std::u16string shown = f.Text();
    std::replace(shown.begin(), shown.end(), u'\xFFFC', u' '); // the control shows a picture as either
    EXPECT_EQ(u"photo  photo  photo  photo  photo  ", shown);
}

// What a picture costs is known from its header: pictures past the limits are dropped before
// any decoding, and what is decoded counts against the document's budget, kept or not.
TEST(SRtfPictures, DecodingIsBoundedByHeadersAndTheDocumentsBudget)
{
    // A 2 x 2 JPEG that passes the picture screen but whose coded data no decoder takes: its
    // frame is of the lossless kind.
    Bytes undecodable = rtftest::Jpeg();
    for (size_t at = 0; at + 1 < undecodable.size(); at++)
        if (undecodable[at] == 0xff && undecodable[at + 1] == 0xc0)
            undecodable[at + 1] = 0xc3;
    auto pict = [](const char* kind, const Bytes& data) { return std::string("{\\pict") + kind + " " + Hex(data) + "}"; };
    const std::string jpeg = pict("\\jpegblip", rtftest::Jpeg());
    SRtfPictures::Limits tenPixels = AtDpi(96);
    tenPixels.decodeBase = 10;
    tenPixels.decodePerByte = 0;
    tenPixels.decodePerPngByte = 0;
    SRtfPictures::Limits pngDataOnly = tenPixels;
    pngDataOnly.decodeBase = 0;
    pngDataOnly.decodePerPngByte = 1024;
    SRtfPictures::Limits fivePixelsEach = AtDpi(96);
    fivePixelsEach.pixels = 5;
    // 8 x 8 bitmaps shown at half: 4 x 4 pixels, 108 bytes each, where their own pixels would take 300.
    const std::string halfSize = "{\\pict\\dibitmap0\\picscalex50\\picscaley50 " +
                                 Hex(Dib(8, 8, 24, BI_RGB, {}, Bytes(8 * 8 * 3, 0x80))) + "}";
    SRtfPictures::Limits twoSmallBitmaps = AtDpi(96);
    twoSmallBitmaps.bytes = 2 * BitmapBytes(4, 4) + 30;
    struct Case { const char* name; std::string body; SRtfPictures::Limits limits; std::vector<bool> kept; long long decoded; };
    const Case cases[] = {
        {"a failed decoding counts", pict("\\jpegblip", undecodable) + jpeg + jpeg, tenPixels, {false, true, false}, 8},
        {"within the budget", jpeg + jpeg, tenPixels, {true, true}, 8},
        {"a 32-bit bitmap needs no decoding",
         pict("\\dibitmap0", Dib(2, 2, 32, BI_RGB, {}, Bytes(16, 0x80))) + jpeg + jpeg + jpeg, tenPixels,
         {true, true, true, false}, 8},
        {"JPEG data does not earn what PNG data does", jpeg + jpeg, pngDataOnly, {false, false}, 0},
        {"PNG data earns its part", pict("\\pngblip", rtftest::Png()) + jpeg, pngDataOnly, {true, true}, 5},
        {"bitmap bytes are counted at the size shown", Times(halfSize, 3), twoSmallBitmaps, {true, true, false}, 128},
        {"past the limit of one picture: nothing decoded", pict("\\jpegblip", JpegClaiming(3, 2)) + jpeg,
         fivePixelsEach, {false, true}, 4},
        {"a run-length bitmap past the limit", pict("\\dibitmap0", HugeRunLengthBitmap()), AtDpi(96), {false}, 0},
        {"a JPEG header past the limit", pict("\\jpegblip", JpegClaiming(12000, 12000)), AtDpi(96), {false}, 0},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document = Read(Document(c.body));
        ASSERT_EQ(c.kept.size(), document.pictures.size()) << c.name;
        const long long before = SRtfPictures::GetDecodedPixels();
        SRtfPictures::ToBitmaps(&document, c.limits);
        EXPECT_EQ(c.decoded, SRtfPictures::GetDecodedPixels() - before) << c.name;
        for (size_t i = 0; i < c.kept.size(); i++)
            EXPECT_EQ(c.kept[i], SRtfDocument::IsSoundPicture(document.pictures[i])) << c.name << " " << i;
    }
}

// Documents of a few KB whose pictures claim millions of pixels: the rewrite decodes no more
// than the budget of their size and stays small; in the control the text shows whole.
TEST(SRtfPictures, HostileDocumentsCostLittle)
{
    RewriteLimitsScope scope;
    const SRtfPictures::Limits& limits = SRtfPictures::RewriteLimits();
    auto pictures = [](const char* kind, const Bytes& data, int count) {
        return Times(std::string("x{\\pict") + kind + " " + Hex(data) + "}", count) + "end";
    };
    const std::string filler = Times("filler ", 1200);
    struct Case { const char* name; std::string body; size_t text; };
    const Case cases[] = {
        {"twelve JPEG headers of 12000 x 12000 in 16 KB", pictures("\\jpegblip", JpegClaiming(12000, 12000), 12) + filler, 12},
        {"five JPEG headers of 4000 x 4000 in 3 KB", pictures("\\jpegblip", JpegClaiming(4000, 4000), 5), 5},
        {"five run-length bitmaps of 12000 x 12000", pictures("\\dibitmap0", HugeRunLengthBitmap(), 5), 5},
        {"a PNG header of 4000 x 4000", pictures("\\pngblip", [] {
             Bytes png = rtftest::Png();
             Put(&png, 16, 0xa00f0000, 4); // 4000, big-endian
             Put(&png, 20, 0xa00f0000, 4);
             return png;
         }(), 1), 1},
        {"twelve JPEG headers of 1000 x 1000", pictures("\\jpegblip", JpegClaiming(1000, 1000), 12), 12},
    };
    RichFixture f;
    ASSERT_TRUE(f.created);
    for (const Case& c : cases)
    {
        const std::string text = Document(c.body);
        // A PNG's data earns more pixels than that of decoders that make pixels up.
        const bool png = c.body.find("\\pngblip") != std::string::npos;
        const long long perByte = png ? limits.decodePerPngByte : limits.decodePerByte;
        const long long bound = limits.decodeBase + perByte * (long long)text.size();
        const long long before = SRtfPictures::GetDecodedPixels();
        const std::string rewritten = Rewrite(text);
        const long long decoded = SRtfPictures::GetDecodedPixels() - before;
        EXPECT_LE(decoded, bound) << c.name;
        // No bitmap larger than what was decoded, four bytes a pixel written in hex (a line
        // break every 64 bytes), and besides them the text.
        EXPECT_LT((long long)rewritten.size(), 4 * decoded * 21 / 10 + 2 * (long long)text.size() + 4096) << c.name;
        EXPECT_LT((long long)rewritten.size(), 4 * bound * 21 / 10 + 2 * (long long)text.size() + 4096) << c.name;
        // Every word stays, in the rewrite and in the control, which shows a picture as a space.
        auto words = [](std::u16string text, bool pictures) {
            text.erase(std::remove(text.begin(), text.end(), u'\r'), text.end());
            if (pictures)
                std::replace(text.begin(), text.end(), u'\xFFFC', u' ');
            else
                text.erase(std::remove(text.begin(), text.end(), u'\xFFFC'), text.end());
            return text;
        };
        EXPECT_EQ(words(Read(text).PlainText(), false), words(Read(rewritten).PlainText(), false)) << c.name;
        ASSERT_TRUE(f.Load(text)) << c.name;
        EXPECT_EQ(words(Read(rewritten).PlainText(), true), words(f.Text(), true)) << c.name;
        EXPECT_EQ((int)Count(rewritten, "\\pict"), f.Objects()) << c.name;
        if (decoded == 0)
        {
            EXPECT_EQ(0, f.Objects()) << c.name;
        }
    }
}

namespace
{
// Calls of each step of the rewrite still to fail as a failed allocation does; -1 for all.
int g_failing[3];

void FailingStep(SRtfPictureLimits::Step step)
{
    if (g_failing[step] == 0)
        return;
    if (g_failing[step] > 0)
        g_failing[step]--;
    throw std::bad_alloc();
}
}

// Running out of memory ends no program: the rewrite drops the pictures, then all but the
// text, then gives up with a result.
TEST(SRtfPictures, TheRewriteSurvivesFailedAllocations)
{
    SRtfPictures::Limits limits = AtDpi(96);
    limits.beforeStep = FailingStep;
    RewriteLimitsScope scope(limits);
    const std::string text = Document("{\\b alpha} {\\pict\\pngblip " + Hex(rtftest::Png()) +
                                      "} beta\\par\\trowd\\cellx1000\\intbl gamma\\cell\\row after");
    struct Case { const char* name; int read, pictures, write; bool done, picture, bold; };
    const Case cases[] = {
        {"nothing fails", 0, 0, 0, true, true, true},
        {"the pictures fail", 0, 1, 0, true, false, true},
        {"reading fails once", 1, 0, 0, true, false, true},
        {"the pictures and then the document fail", 0, 1, 1, true, false, false},
        {"every step fails", -1, -1, -1, false, false, false},
    };
    RichFixture f;
    ASSERT_TRUE(f.created);
    for (const Case& c : cases)
    {
        g_failing[SRtfPictureLimits::STEP_READ] = c.read;
        g_failing[SRtfPictureLimits::STEP_PICTURES] = c.pictures;
        g_failing[SRtfPictureLimits::STEP_WRITE] = c.write;
        std::string out = "old";
        EXPECT_EQ(c.done, SRtfWriter::Rewrite((const uint8_t*)text.data(), text.size(), &out)) << c.name;
        EXPECT_EQ(c.done, out.find("alpha") != std::string::npos && out.find("gamma") != std::string::npos &&
                              out.find("after") != std::string::npos)
            << c.name;
        EXPECT_EQ(c.picture, out.find("\\pict") != std::string::npos) << c.name;
        EXPECT_EQ(c.bold, out.find("\\b ") != std::string::npos) << c.name;
        if (!c.done)
        {
            EXPECT_TRUE(out.empty()) << c.name;
        }

        g_failing[SRtfPictureLimits::STEP_READ] = c.read;
        g_failing[SRtfPictureLimits::STEP_PICTURES] = c.pictures;
        g_failing[SRtfPictureLimits::STEP_WRITE] = c.write;
        EXPECT_EQ(c.done, f.Load(text)) << c.name;
        EXPECT_EQ(c.picture ? 1 : 0, f.Objects()) << c.name;
        const std::u16string shown = f.Text();
        for (const char16_t* word : {u"alpha", u"beta", u"gamma", u"after"})
            EXPECT_EQ(c.done, shown.find(word) != std::u16string::npos) << c.name;
    }
    // Data that is not RTF reaches no step.
    g_failing[SRtfPictureLimits::STEP_READ] = -1;
    std::string out;
    EXPECT_FALSE(SRtfWriter::Rewrite((const uint8_t*)"plain", 5, &out));
    g_failing[SRtfPictureLimits::STEP_READ] = 0;
}

namespace
{
const uint32_t kRed = 0xff0000, kBlue = 0x0000ff;

// The bitmap rows of a picture whose left half is red and right half blue, in 32, 24 or 16
// bits a pixel, or 8 bits of a palette whose entries 0 and 1 are red and blue.
Bytes RedBlueRows(int width, int height, int bits)
{
    Bytes row;
    for (int x = 0; x < width; x++)
    {
        const bool left = x < width / 2;
        if (bits == 32)
            row.insert(row.end(), {(uint8_t)(left ? 0 : 0xff), 0, (uint8_t)(left ? 0xff : 0), 0xff});
        else if (bits == 24)
            row.insert(row.end(), {(uint8_t)(left ? 0 : 0xff), 0, (uint8_t)(left ? 0xff : 0)});
        else if (bits == 16)
            row.insert(row.end(), {(uint8_t)(left ? 0x00 : 0x1f), (uint8_t)(left ? 0x7c : 0x00)}); // 5-5-5
        else
            row.push_back(left ? 0 : 1);
    }
    row.resize((row.size() + 3) & ~(size_t)3, 0);
    Bytes rows;
    for (int y = 0; y < height; y++)
        rows.insert(rows.end(), row.begin(), row.end());
    return rows;
}

// Run-length rows of the same picture in 8 or 4 bits: a run of red and a run of blue a row.
Bytes RedBlueRuns(int width, int height, int bits)
{
    Bytes runs;
    for (int y = 0; y < height; y++)
        runs.insert(runs.end(), {(uint8_t)(width / 2), 0, (uint8_t)(width / 2), (uint8_t)(bits == 8 ? 1 : 0x11), 0, 0});
    runs.insert(runs.end(), {0, 1});
    return runs;
}

// The pixels of the whole picture at 32 bits, ARGB, for the system's encoders.
std::vector<uint32_t> RedBlueArgb(int width, int height)
{
    std::vector<uint32_t> pixels((size_t)width * height);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = 0xff000000u | ((int)(i % width) < width / 2 ? kRed : kBlue);
    return pixels;
}

// Where the control shows anything but its white page.
RECT ShownBox(const ShownPixels& shown)
{
    RECT box = {shown.width, shown.height, 0, 0};
    for (int y = 0; y < shown.height; y++)
        for (int x = 0; x < shown.width; x++)
            if (shown.At(x, y) != 0xffffff)
            {
                box.left = std::min(box.left, (LONG)x);
                box.top = std::min(box.top, (LONG)y);
                box.right = std::max(box.right, (LONG)x + 1);
                box.bottom = std::max(box.bottom, (LONG)y + 1);
            }
    return box;
}

// True when each channel of the colour lies within the tolerance of the wanted one.
bool Near(uint32_t wanted, uint32_t color, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs((int)((wanted >> shift) & 0xff) - (int)((color >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

std::string Color(uint32_t color)
{
    char text[16];
    snprintf(text, sizeof(text), "%06x", (unsigned)color);
    return text;
}
}

// Every kind of picture shows on the screen in its own colours: the bitmaps the library
// hands over are read by the system control as they are meant, a red half red and a blue
// half blue, at the size the document shows them.
TEST(SRtfPictures, TheControlShowsEachPictureInItsColours)
{
    RewriteLimitsScope scope;
    const Bytes palette = {0, 0, 0xff, 0, 0xff, 0, 0, 0}; // red, blue
    const Bytes masks = {0, 0, 0xff, 0, 0, 0xff, 0, 0, 0xff, 0, 0, 0};
    struct Case { const char* name; const char* kind; Bytes data; };
    const Case cases[] = {
        {"PNG", "\\pngblip", Encoded(RedBlueArgb(16, 8), 16, 8, IMAGE_FORMAT_PNG)},
        {"JPEG", "\\jpegblip", Encoded(RedBlueArgb(16, 8), 16, 8, IMAGE_FORMAT_JPEG)},
        {"run-length, 8 bits", "\\dibitmap0", Dib(8, 4, 8, BI_RLE8, palette, RedBlueRuns(8, 4, 8), 2)},
        {"run-length, 4 bits", "\\dibitmap0", Dib(8, 4, 4, BI_RLE4, palette, RedBlueRuns(8, 4, 4), 2)},
        {"16 bits", "\\dibitmap0", Dib(8, 4, 16, BI_RGB, {}, RedBlueRows(8, 4, 16))},
        {"colour masks", "\\dibitmap0", Dib(8, 4, 32, BI_BITFIELDS, masks, RedBlueRows(8, 4, 32))},
        {"a palette of 8 bits", "\\dibitmap0", Dib(8, 4, 8, BI_RGB, palette, RedBlueRows(8, 4, 8), 2)},
        {"24 bits", "\\dibitmap0", Dib(8, 4, 24, BI_RGB, {}, RedBlueRows(8, 4, 24))},
        {"24 bits, more pixels than shown", "\\dibitmap0", Dib(96, 48, 24, BI_RGB, {}, RedBlueRows(96, 48, 24))},
        {"top-down", "\\dibitmap0", Dib(8, -4, 24, BI_RGB, {}, RedBlueRows(8, 4, 24))},
        {"a version 4 header", "\\dibitmap0", WithHeader(Dib(8, 4, 24, BI_RGB, {}, RedBlueRows(8, 4, 24)), 108)},
        {"a version 5 header with colour masks", "\\dibitmap0",
         WithHeader(Dib(8, 4, 32, BI_BITFIELDS, {}, RedBlueRows(8, 4, 32)), 124, masks)},
        {"a core header", "\\dibitmap0", CoreDib(8, 4, RedBlueRows(8, 4, 24))},
        {"an embedded PNG", "\\dibitmap0", Dib(16, 8, 0, 5, {}, Encoded(RedBlueArgb(16, 8), 16, 8, IMAGE_FORMAT_PNG))},
        {"32 bits", "\\dibitmap0", Dib(8, 4, 32, BI_RGB, {}, RedBlueRows(8, 4, 32))},
    };
    RichFixture f;
    ASSERT_TRUE(f.created);
    for (const Case& c : cases)
    {
        ASSERT_FALSE(c.data.empty()) << c.name;
        // Shown at 48 x 24 pixels.
        const std::string pict = std::string("{\\pict") + c.kind + "\\picwgoal720\\pichgoal360 " + Hex(c.data) + "}";
        ASSERT_TRUE(f.Load(Document(pict))) << c.name;
        ASSERT_EQ(1, f.Objects()) << c.name;
        const ShownPixels shown = ReadShownPixels(f.edit.GetHandle());
        ASSERT_GT(shown.width, 0) << c.name;
        const RECT box = ShownBox(shown);
        EXPECT_NEAR(48, box.right - box.left, 1) << c.name;
        EXPECT_NEAR(24, box.bottom - box.top, 1) << c.name;
        if (box.right - box.left < 8 || box.bottom - box.top < 4)
            continue;
        const int middle = (box.top + box.bottom) / 2, width = box.right - box.left;
        const uint32_t left = shown.At(box.left + width / 4, middle);
        const uint32_t right = shown.At(box.left + width * 3 / 4, middle);
        EXPECT_TRUE(Near(kRed, left, 40)) << c.name << ": the red half shows " << Color(left);
        EXPECT_TRUE(Near(kBlue, right, 40)) << c.name << ": the blue half shows " << Color(right);
    }
}

// A picture of one colour shows that colour to its corners: the pixel the system's reader
// takes from past the end of the pixels (the top right one) is the picture's own, whether
// the library decoded the picture or handed its bitmap on as it came.
TEST(SRtfPictures, ARedPictureIsRedToItsCorners)
{
    RewriteLimitsScope scope;
    const std::vector<uint32_t> red(16 * 8, 0xff000000u | kRed);
    Bytes redRows;
    for (int i = 0; i < 16 * 8; i++)
        redRows.insert(redRows.end(), {0, 0, 0xff, 0xff});
    struct Case { const char* name; const char* kind; Bytes data; const char* goal; };
    const Case cases[] = {
        {"PNG", "\\pngblip", Encoded(red, 16, 8, IMAGE_FORMAT_PNG), "\\picwgoal720\\pichgoal360"},
        {"JPEG", "\\jpegblip", Encoded(red, 16, 8, IMAGE_FORMAT_JPEG), "\\picwgoal720\\pichgoal360"},
        {"32 bits, scaled down", "\\dibitmap0", Dib(16, 8, 32, BI_RGB, {}, redRows), "\\picwgoal120\\pichgoal60"},
        {"32 bits, shown as they are", "\\dibitmap0", Dib(16, 8, 32, BI_RGB, {}, redRows), "\\picwgoal240\\pichgoal120"},
    };
    RichFixture f;
    ASSERT_TRUE(f.created);
    for (const Case& c : cases)
    {
        ASSERT_FALSE(c.data.empty()) << c.name;
        ASSERT_TRUE(f.Load(Document(std::string("{\\pict") + c.kind + c.goal + " " + Hex(c.data) + "}"))) << c.name;
        ASSERT_EQ(1, f.Objects()) << c.name;
        const ShownPixels shown = ReadShownPixels(f.edit.GetHandle());
        ASSERT_GT(shown.width, 0) << c.name;
        const RECT box = ShownBox(shown);
        ASSERT_LT(box.left, box.right) << c.name;
        const POINT corners[] = {{box.left, box.top}, {box.right - 1, box.top},
                                 {box.left, box.bottom - 1}, {box.right - 1, box.bottom - 1}};
        for (const POINT& corner : corners)
        {
            const uint32_t color = shown.At(corner.x, corner.y);
            EXPECT_TRUE(Near(kRed, color, 40)) << c.name << ": (" << corner.x - box.left << ", "
                                               << corner.y - box.top << ") shows " << Color(color);
        }
    }
}

// A picture resized in its writer shows at its goal size times its scale; one asked past the
// largest length shrinks whole, keeping its shape.
TEST(SRtfPictures, PicturesShowAtTheirScaledGoalSize)
{
    const Bytes bitmap = Dib(96, 64, 32, BI_RGB, {}, Bytes(96 * 64 * 4, 0x40));
    struct Case { const char* name; std::string words; int goalWidth, goalHeight; };
    const Case cases[] = {
        {"Word: half of its goal", "\\picwgoal1440\\pichgoal960\\picscalex50\\picscaley50", 720, 480},
        {"LibreOffice: enlarged", "\\picscalex189\\picscaley189\\picwgoal120\\pichgoal120", 227, 227},
        {"no goal: 15 twips a pixel, scaled", "\\picscalex200\\picscaley100", 2880, 960},
        {"scales of none", "\\picwgoal1440\\pichgoal960\\picscalex0\\picscaley-5", 1440, 960},
        {"3:2 past 22 inches", "\\picwgoal48000\\pichgoal32000", 31680, 21120},
        {"2:3 scaled past 22 inches", "\\picwgoal14400\\pichgoal21600\\picscalex200\\picscaley200", 21120, 31680},
        {"long and thin", "\\picwgoal63360\\pichgoal10", 31680, 5},
    };
    for (const Case& c : cases)
    {
        SRtfDocument document = Read(Document("{\\pict\\dibitmap0" + c.words + " " + Hex(bitmap) + "}"));
        ASSERT_EQ(1u, document.pictures.size()) << c.name;
        EXPECT_EQ(c.goalWidth, document.pictures[0].goalWidth) << c.name;
        EXPECT_EQ(c.goalHeight, document.pictures[0].goalHeight) << c.name;
    }

    // In the control: the 96 x 64 picture Word resized to half shows 48 x 32 pixels, and
    // the same picture (3:2) asked at 33 x 22 inches keeps its shape.
    RewriteLimitsScope scope;
    RichFixture f;
    ASSERT_TRUE(f.created);
    ASSERT_TRUE(f.Load(Document("{\\pict\\dibitmap0" + cases[0].words + " " + Hex(bitmap) + "}")));
    const RECT box = ShownBox(ReadShownPixels(f.edit.GetHandle()));
    EXPECT_EQ(48, box.right - box.left);
    EXPECT_EQ(32, box.bottom - box.top);
    ASSERT_TRUE(f.Load(Document("{\\pict\\dibitmap0\\picwgoal47520\\pichgoal31680 " + Hex(bitmap) + "}")));
    const SIZEL size = RichEditObjectSize(f.edit, 0);
    ASSERT_GT(size.cy, 0);
    EXPECT_NEAR(1.5, (double)size.cx / size.cy, 0.01);
}

// Reports, manuals and slide exports keep every picture: dozens of page-wide screenshots,
// resized in Word's layout or in LibreOffice's, and flat diagrams, whose PNG data holds
// a hundred pixels a byte and more.
TEST(SRtfPictures, OrdinaryDocumentsKeepEveryPicture)
{
    const Bytes screenshot = ReadFixture("screenshot.png"), diagram = ReadFixture("diagram.png");
    ASSERT_FALSE(screenshot.empty());
    ASSERT_FALSE(diagram.empty());
    auto document = [](const std::string& picture, int count) {
        std::string body;
        for (int i = 1; i <= count; i++)
            body += picture + "\\par Figure " + std::to_string(i) + "\\par ";
        return Document(body);
    };
    // Word: the picture at its own size (in hundredths of a millimetre and twips), resized
    // to half, with a metafile for readers of old.
    const std::string word = "{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}"
                             "\\picscalex50\\picscaley50\\piccropl0\\piccropr0\\piccropt0\\piccropb0"
                             "\\picw33867\\pich21167\\picwgoal19200\\pichgoal12000\\pngblip\\bliptag-1925836310"
                             "{\\*\\blipuid 8d35b1aa0b1e2c3d4e5f60718293a4b5}" + Hex(screenshot) + "}}"
                             "{\\nonshppict{\\pict\\picscalex50\\picscaley50\\picw33867\\pich21167\\picwgoal19200"
                             "\\pichgoal12000\\wmetafile8 010009000003}}";
    const std::string libreOffice = "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzDescription}{\\sv }}"
                                    "{\\sp{\\sn wzName}{\\sv }}}\\picscalex50\\picscaley50\\piccropl0\\piccropr0"
                                    "\\piccropt0\\piccropb0\\picw1280\\pich800\\picwgoal19200\\pichgoal12000"
                                    "\\pngblip " + Hex(screenshot) + "}}";
    // A 1920 x 1080 diagram across the page: 6.6 inches.
    const std::string flat = "{\\pict\\picwgoal9504\\pichgoal5346\\pngblip " + Hex(diagram) + "}";
    struct Case { const char* name; std::string text; int pictures; };
    const Case cases[] = {
        {"twenty 1280 x 800 screenshots resized to half, Word", document(word, 20), 20},
        {"sixty 1280 x 800 screenshots resized to half, LibreOffice", document(libreOffice, 60), 60},
        {"twenty flat 1920 x 1080 diagrams of palette PNG", document(flat, 20), 20},
    };
    RewriteLimitsScope scope;
    RichFixture f;
    ASSERT_TRUE(f.created);
    for (const Case& c : cases)
    {
        ASSERT_TRUE(f.Load(c.text)) << c.name;
        EXPECT_EQ(c.pictures, f.Objects()) << c.name;
        const std::string last = "Figure " + std::to_string(c.pictures);
        EXPECT_NE(std::u16string::npos, f.Text().find(std::u16string(last.begin(), last.end()))) << c.name;
    }
}
