#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ImageTestSupport.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SImageHeader.h"

namespace {

class SImageHeaderTest : public GdiplusSuite
{
};

const uint32_t kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu;

// A picture's bytes and the size it loads at; a width of 0 for damaged bytes that must be refused.
struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int width, height;
};

// Every case is screened as its kind says, and loads at its size or leaves the image empty.
void ExpectScreened(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        const bool sound = c.width > 0;
        EXPECT_EQ(sound, SImageHeader::IsSound(c.bytes.data(), c.bytes.size())) << c.name;
        SImage image;
        MakeQuadrants(&image, 4, 4);
        EXPECT_EQ(sound, LoadBytes(&image, c.bytes)) << c.name;
        EXPECT_EQ(sound, image.IsLoaded()) << c.name;
        EXPECT_EQ(c.width, image.GetWidth()) << c.name;
        EXPECT_EQ(c.height, image.GetHeight()) << c.name;
    }
}

// The bytes with a value stored at offset in count bytes, lowest byte first.
std::vector<uint8_t> WithLittle(std::vector<uint8_t> bytes, size_t offset, uint32_t value, int count)
{
    for (int i = 0; i < count; i++)
        bytes.at(offset + (size_t)i) = (uint8_t)(value >> (8 * i));
    return bytes;
}

// The bytes with a value stored at offset in count bytes, highest byte first.
std::vector<uint8_t> WithBig(std::vector<uint8_t> bytes, size_t offset, uint32_t value, int count)
{
    for (int i = 0; i < count; i++)
        bytes.at(offset + (size_t)i) = (uint8_t)(value >> (8 * (count - 1 - i)));
    return bytes;
}

// The first count bytes.
std::vector<uint8_t> Cut(const std::vector<uint8_t>& bytes, size_t count)
{
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + (ptrdiff_t)std::min(count, bytes.size()));
}

// The bytes with others put in at offset.
std::vector<uint8_t> Spliced(std::vector<uint8_t> bytes, size_t offset, const std::vector<uint8_t>& inserted)
{
    bytes.insert(bytes.begin() + (ptrdiff_t)offset, inserted.begin(), inserted.end());
    return bytes;
}

// A quadrants picture of the size as GDI+'s encoder of the format writes it.
std::vector<uint8_t> Encoded(int format, int width, int height)
{
    SImage source;
    MakeQuadrants(&source, width, height);
    SFileMem file;
    file.Allocate(0);
    if (!source.Save(&file, format))
        return {};
    return std::vector<uint8_t>(file.GetBuffer(), file.GetBuffer() + file.GetSize());
}

// An icon (type 1) or cursor (type 2) file of one side x side picture of the bit count,
// its colour bitmap and mask as the format stores them; the pixels are blue.
std::vector<uint8_t> MakeIconFile(int type, int side, int bits)
{
    const int colors = bits <= 8 ? 1 << bits : 0;
    const size_t stride = (size_t)((side * bits + 31) / 32) * 4;
    const size_t maskStride = (size_t)((side + 31) / 32) * 4;
    const size_t image = 40 + 4 * (size_t)colors + stride * side + maskStride * side;
    std::vector<uint8_t> data(6 + 16 + image, 0);
    data = WithLittle(data, 2, (uint32_t)type, 2);
    data = WithLittle(data, 4, 1, 2);
    data[6] = (uint8_t)side;
    data[7] = (uint8_t)side;
    data = WithLittle(data, 10, type == 1 ? 1 : 0, 2);
    data = WithLittle(data, 12, type == 1 ? (uint32_t)bits : 0, 2);
    data = WithLittle(data, 14, (uint32_t)image, 4);
    data = WithLittle(data, 18, 22, 4);
    data = WithLittle(data, 22, 40, 4);
    data = WithLittle(data, 26, (uint32_t)side, 4);
    data = WithLittle(data, 30, (uint32_t)(2 * side), 4);
    data = WithLittle(data, 34, 1, 2);
    data = WithLittle(data, 36, (uint32_t)bits, 2);
    for (int i = 0; i < colors; i++)
        data = WithLittle(data, 62 + 4 * (size_t)i, i & 1 ? 0x0000FFu : 0xFF0000u, 4);
    // Pixels: colour index 1 or blue, opaque where the format has alpha.
    size_t pixels = 62 + 4 * (size_t)colors;
    for (int y = 0; y < side; y++)
        for (size_t x = 0; x < stride; x++)
            data[pixels + (size_t)y * stride + x] = bits == 32 ? (x % 4 == 3 ? 0xFF : x % 4 == 0 ? 0xFF : 0) : 0xFF;
    return data;
}

// A frame of a hand-made GIF: its size and whether it carries a colour table of its own.
struct GifFrame {
    int width, height;
    bool localTable;
};

// A frame's compressed pixels (code size 2, then sub-blocks): its left half colour 0, its
// right half colour 1. A clear code before every pixel keeps every code 3 bits wide.
std::vector<uint8_t> GifPixels(int width, int height)
{
    const uint32_t clear = 4, end = 5;
    std::vector<uint8_t> packed;
    uint32_t pending = 0;
    int pendingBits = 0;
    auto put = [&](uint32_t code) {
        pending |= code << pendingBits;
        pendingBits += 3;
        for (; pendingBits >= 8; pendingBits -= 8, pending >>= 8)
            packed.push_back((uint8_t)pending);
    };
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            put(clear);
            put(x < width / 2 ? 0 : 1);
        }
    put(end);
    if (pendingBits > 0)
        packed.push_back((uint8_t)pending);
    std::vector<uint8_t> data = {2};
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t length = std::min<size_t>(255, packed.size() - at);
        data.push_back((uint8_t)length);
        data.insert(data.end(), packed.begin() + (ptrdiff_t)at, packed.begin() + (ptrdiff_t)(at + length));
    }
    data.push_back(0);
    return data;
}

// A GIF89a of a logical screen and frames; every colour table holds red and blue.
std::vector<uint8_t> MakeGif(int width, int height, bool globalTable, const std::vector<GifFrame>& frames)
{
    const std::vector<uint8_t> table = {255, 0, 0, 0, 0, 255};
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, (uint8_t)(globalTable ? 0x80 : 0), 0, 0};
    gif = WithLittle(gif, 6, (uint32_t)width, 2);
    gif = WithLittle(gif, 8, (uint32_t)height, 2);
    if (globalTable)
        gif.insert(gif.end(), table.begin(), table.end());
    for (const GifFrame& frame : frames) {
        std::vector<uint8_t> descriptor = {0x2C, 0, 0, 0, 0, 0, 0, 0, 0, (uint8_t)(frame.localTable ? 0x80 : 0)};
        descriptor = WithLittle(descriptor, 5, (uint32_t)frame.width, 2);
        descriptor = WithLittle(descriptor, 7, (uint32_t)frame.height, 2);
        gif.insert(gif.end(), descriptor.begin(), descriptor.end());
        if (frame.localTable)
            gif.insert(gif.end(), table.begin(), table.end());
        const std::vector<uint8_t> pixels = GifPixels(frame.width, frame.height);
        gif.insert(gif.end(), pixels.begin(), pixels.end());
    }
    gif.push_back(0x3B);
    return gif;
}

// Where the segment of the marker starts (its FF) in a well-formed JPEG; 0 when there is none before the scan.
size_t FindSegment(const std::vector<uint8_t>& jpeg, uint8_t marker)
{
    size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        if (jpeg[at + 1] == marker)
            return at;
        if (jpeg[at + 1] == 0xDA)
            break;
        at += 2 + (((size_t)jpeg[at + 2] << 8) | jpeg[at + 3]);
    }
    return 0;
}

// A progressive grey JPEG of 16 x 8 pixels, black on the left half and white on the right.
const uint8_t kProgressiveJpeg[] = {
    0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0x4a, 0x46, 0x49, 0x46, 0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x00, 0xff, 0xdb, 0x00, 0x43, 0x00, 0x03, 0x02, 0x02, 0x03, 0x02, 0x02, 0x03, 0x03, 0x03, 0x03, 0x04,
    0x03, 0x03, 0x04, 0x05, 0x08, 0x05, 0x05, 0x04, 0x04, 0x05, 0x0a, 0x07, 0x07, 0x06, 0x08, 0x0c, 0x0a, 0x0c,
    0x0c, 0x0b, 0x0a, 0x0b, 0x0b, 0x0d, 0x0e, 0x12, 0x10, 0x0d, 0x0e, 0x11, 0x0e, 0x0b, 0x0b, 0x10, 0x16, 0x10,
    0x11, 0x13, 0x14, 0x15, 0x15, 0x15, 0x0c, 0x0f, 0x17, 0x18, 0x16, 0x14, 0x18, 0x12, 0x14, 0x15, 0x14, 0xff,
    0xc2, 0x00, 0x0b, 0x08, 0x00, 0x08, 0x00, 0x10, 0x01, 0x01, 0x11, 0x00, 0xff, 0xc4, 0x00, 0x15, 0x00, 0x01,
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x09, 0xff,
    0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x01, 0x2a, 0x55, 0x4f, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0xff, 0xda,
    0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x05, 0x02, 0x3f, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0xff, 0xda, 0x00, 0x08, 0x01,
    0x01, 0x00, 0x06, 0x3f, 0x02, 0x3f, 0xff, 0xc4, 0x00, 0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01,
    0x3f, 0x21, 0x3f, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x10, 0xff, 0x00, 0xff, 0xc4, 0x00,
    0x14, 0x10, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x10, 0xff, 0xda, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3f, 0x10, 0x3f, 0xff, 0xd9};
// Where its frame header starts.
const size_t kProgressiveFrame = 0x59;

} // namespace

TEST_F(SImageHeaderTest, GifFramesNeedAColourTableAndBlocksWithinTheBytes)
{
    // Global table: screen at 6, flags at 10, table at 13, the frame's descriptor at 19 (its
    // sides at 24 and 26), code size at 29 and the first sub-block's length at 30.
    const std::vector<uint8_t> global = MakeGif(6, 4, true, {{6, 4, false}});
    // Local table only: the descriptor at 13, its table at 23.
    const std::vector<uint8_t> local = MakeGif(6, 4, false, {{6, 4, true}});
    const std::vector<uint8_t> encoded = Encoded(IMAGE_FORMAT_GIF, 10, 6);
    ASSERT_FALSE(encoded.empty());
    const std::vector<uint8_t> trailer = {0x3B};
    const std::vector<uint8_t> comment = {0x21, 0xFE, 0x03, 'a', 'b', 'c', 0x00};

    ExpectScreened({
        {"global table", global, 6, 4},
        {"local table", local, 6, 4},
        {"written by the system's encoder", encoded, 10, 6},
        {"GIF87a", WithLittle(global, 4, '7', 1), 6, 4},
        {"two frames with tables of their own", MakeGif(5, 3, false, {{5, 3, true}, {5, 3, true}}), 5, 3},
        {"second frame on the global table", MakeGif(5, 3, true, {{5, 3, true}, {5, 3, false}}), 5, 3},
        {"a comment before the frame", Spliced(global, 19, comment), 6, 4},
        // The decoder stops where the bytes end: a cut between blocks or sub-blocks loads.
        {"no trailer", Cut(global, global.size() - 1), 6, 4},
        {"neither the last terminator nor the trailer", Cut(global, global.size() - 2), 6, 4},
        {"bytes after the trailer", Spliced(global, global.size(), {'x', 'y', 'z'}), 6, 4},
        // About 30 bytes that took the decoder down: no table for the frame's palette.
        {"no table at all", MakeGif(2, 2, false, {{2, 2, false}}), 0, 0},
        {"second frame without a table", MakeGif(5, 3, false, {{5, 3, true}, {5, 3, false}}), 0, 0},
        {"no frame", Spliced(Cut(global, 19), 19, trailer), 0, 0},
        {"global table cut", Cut(global, 16), 0, 0},
        {"local table cut", Cut(local, 26), 0, 0},
        {"descriptor cut", Cut(global, 25), 0, 0},
        {"cut before the code size", Cut(global, 29), 0, 0},
        // The decoders size the picture by its frames.
        {"screen 0 wide", WithLittle(global, 6, 0, 2), 6, 4},
        {"screen 0 x 0", WithLittle(WithLittle(global, 6, 0, 2), 8, 0, 2), 6, 4},
        {"screen 0 x 0 of a local table", WithLittle(WithLittle(local, 6, 0, 2), 8, 0, 2), 6, 4},
        {"screen 40000 high", WithLittle(global, 8, 40000, 2), 0, 0},
        {"screen 0 x 0, frame 40000 high", WithLittle(WithLittle(WithLittle(global, 6, 0, 2), 8, 0, 2), 26, 40000, 2), 0, 0},
        {"screen 0 x 0, frame 0 wide", WithLittle(WithLittle(WithLittle(global, 6, 0, 2), 8, 0, 2), 24, 0, 2), 0, 0},
        {"frame 0 wide", WithLittle(global, 24, 0, 2), 0, 0},
        {"frame 40000 high", WithLittle(global, 26, 40000, 2), 0, 0},
        {"pixel sub-block past the end", WithLittle(global, 30, 0xFF, 1), 0, 0},
        {"extension past the end", Spliced(global, 19, {0x21, 0xFE, 0xF0, 'a'}), 0, 0},
        {"extension without its label", Spliced(Cut(global, 19), 19, {0x21}), 0, 0},
        {"unknown block", Spliced(global, 19, {0x99}), 0, 0},
    });

    // The hand-made frames show their own colours from whichever table they use.
    for (const std::vector<uint8_t>* bytes : {&global, &local}) {
        SImage image;
        ASSERT_TRUE(LoadBytes(&image, *bytes));
        EXPECT_EQ(kRed, image.GetPixelColor(0, 0));
        EXPECT_EQ(kBlue, image.GetPixelColor(5, 3));
    }
}

// Of every mix of a global table and frames with and without their own, of one to three
// frames, exactly those where some frame has neither table are refused.
TEST_F(SImageHeaderTest, EveryGifFrameWithoutAnyColourTableIsRefused)
{
    for (int frameCount = 1; frameCount <= 3; frameCount++)
        for (int mix = 0; mix < 1 << (frameCount + 1); mix++) {
            const bool globalTable = (mix & 1) != 0;
            std::vector<GifFrame> frames;
            bool everyFrameHasATable = true;
            for (int i = 0; i < frameCount; i++) {
                const bool localTable = (mix >> (i + 1) & 1) != 0;
                frames.push_back({4, 2, localTable});
                everyFrameHasATable = everyFrameHasATable && (globalTable || localTable);
            }
            SCOPED_TRACE(testing::Message() << frameCount << " frames, mix " << mix);
            const std::vector<uint8_t> gif = MakeGif(4, 2, globalTable, frames);
            EXPECT_EQ(everyFrameHasATable, SImageHeader::IsSound(gif.data(), gif.size()));
            SImage image;
            EXPECT_EQ(everyFrameHasATable, LoadBytes(&image, gif));
            EXPECT_EQ(everyFrameHasATable ? 4 : 0, image.GetWidth());
        }
}

TEST_F(SImageHeaderTest, PngsStartWithAHeaderOfSidesWithinTheLimit)
{
    // The header chunk's length is at 8, its type at 12, the sides at 16 and 20.
    const std::vector<uint8_t> rgba = MakePng(13, 7, 6, 8, {});
    const std::vector<uint8_t> palette = {255, 0, 0, 0, 0, 255};
    std::vector<uint8_t> text;
    AddChunk(text, "tEXt", {'a', 0, 'b'});

    ExpectScreened({
        {"rgba", rgba, 13, 7},
        {"palette", MakePng(9, 5, 3, 8, {{"PLTE", palette}}), 9, 5},
        {"grey of 16-bit samples", MakePng(4, 3, 0, 16, {}), 4, 3},
        {"text before the pixels", MakePng(6, 6, 2, 8, {{"tEXt", {'a', 0, 'b'}}}), 6, 6},
        {"bytes after the end", Spliced(rgba, rgba.size(), {1, 2, 3, 4}), 13, 7},
        {"written by the system's encoder", Encoded(IMAGE_FORMAT_PNG, 10, 6), 10, 6},
        {"text before the header", Spliced(rgba, 8, text), 0, 0},
        {"header length 12", WithBig(rgba, 8, 12, 4), 0, 0},
        {"header of another type", WithBig(rgba, 12, 0x49484452u + 1, 4), 0, 0},
        {"width 0", WithBig(rgba, 16, 0, 4), 0, 0},
        {"width 40000", WithBig(rgba, 16, 40000, 4), 0, 0},
        {"height 0x7FFFFFFF", WithBig(rgba, 20, 0x7FFFFFFFu, 4), 0, 0},
        {"cut inside the header", Cut(rgba, 30), 0, 0},
    });
}

TEST_F(SImageHeaderTest, JpegsNeedASaneFrameBeforeTheirFirstScan)
{
    const std::vector<uint8_t> jpeg = Encoded(IMAGE_FORMAT_JPEG, 40, 24);
    const size_t app = FindSegment(jpeg, 0xE0);
    const size_t frame = FindSegment(jpeg, 0xC0);
    const size_t scan = FindSegment(jpeg, 0xDA);
    ASSERT_EQ(2u, app);
    ASSERT_NE(0u, frame);
    ASSERT_NE(0u, scan);
    ASSERT_EQ(3, jpeg[frame + 9]);
    // The frame header: length at +2, height at +5, width at +7, component count at +9.
    const size_t frameLength = 2 + (((size_t)jpeg[frame + 2] << 8) | jpeg[frame + 3]);
    std::vector<uint8_t> withoutFrame = jpeg;
    withoutFrame.erase(withoutFrame.begin() + (ptrdiff_t)frame, withoutFrame.begin() + (ptrdiff_t)(frame + frameLength));
    const std::vector<uint8_t> exif = {0xFF, 0xE1, 0x00, 0x16, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I',
                                       0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    const std::vector<uint8_t> progressive(kProgressiveJpeg, kProgressiveJpeg + sizeof(kProgressiveJpeg));

    ExpectScreened({
        {"baseline", jpeg, 40, 24},
        {"progressive grey", progressive, 16, 8},
        {"an Exif segment", Spliced(jpeg, 2, exif), 40, 24},
        {"bytes after the end", Spliced(jpeg, jpeg.size(), {'x', 'y', 'z'}), 40, 24},
        // The decoder passes over stray bytes and fill bytes between segments.
        {"fill bytes before the frame", Spliced(jpeg, frame, {0xFF, 0xFF}), 40, 24},
        {"a stray byte before the frame", Spliced(jpeg, frame, {0x42}), 40, 24},
        // The system's decoder is picked on the start marker alone: what follows it is screened.
        {"a stray byte after the start", Spliced(jpeg, 2, {0x00}), 40, 24},
        {"stray bytes after the start", Spliced(jpeg, 2, {0x42, 0x00, 0xD8}), 40, 24},
        {"width 33000 after a stray byte", Spliced(WithBig(jpeg, frame + 7, 33000, 2), 2, {0x00}), 0, 0},
        {"height 0 after stray bytes", Spliced(WithBig(jpeg, frame + 5, 0, 2), 2, {0x42, 0x00, 0xD8}), 0, 0},
        {"no frame after a stray byte", Spliced(withoutFrame, 2, {0x00}), 0, 0},
        {"the start marker alone", {0xFF, 0xD8}, 0, 0},
        {"the start marker and a stray byte", {0xFF, 0xD8, 0x00}, 0, 0},
        {"no frame before the scan", withoutFrame, 0, 0},
        {"cut before the scan", Cut(jpeg, scan), 0, 0},
        {"scan header cut", Cut(jpeg, scan + 6), 0, 0},
        {"end before the scan", Spliced(jpeg, 2, {0xFF, 0xD9}), 0, 0},
        {"a second start", Spliced(jpeg, 2, {0xFF, 0xD8}), 0, 0},
        {"height 0", WithBig(jpeg, frame + 5, 0, 2), 0, 0},
        {"width 40000", WithBig(jpeg, frame + 7, 40000, 2), 0, 0},
        {"height 65535", WithBig(jpeg, frame + 5, 65535, 2), 0, 0},
        {"no components", WithBig(jpeg, frame + 9, 0, 1), 0, 0},
        {"five components", WithBig(jpeg, frame + 9, 5, 1), 0, 0},
        {"frame shorter than its components", WithBig(jpeg, frame + 2, 8, 2), 0, 0},
        {"segment past the end", WithBig(jpeg, app + 2, 0xFFF0, 2), 0, 0},
        {"segment length 1", WithBig(jpeg, app + 2, 1, 2), 0, 0},
        {"progressive frame 40000 high", WithBig(progressive, kProgressiveFrame + 5, 40000, 2), 0, 0},
    });
}

// A picture whose width is rewritten past the limit is refused whatever lies between its
// start marker and its first segment; with a sane width it loads whole.
TEST_F(SImageHeaderTest, AJpegIsScreenedWhateverFollowsItsStartMarker)
{
    const std::vector<uint8_t> jpeg = Encoded(IMAGE_FORMAT_JPEG, 64, 48);
    const size_t frame = FindSegment(jpeg, 0xC0);
    ASSERT_NE(0u, frame);
    const std::vector<uint8_t> wide = WithBig(jpeg, frame + 7, 33000, 2);
    const std::vector<std::vector<uint8_t>> strays = {{}, {0x00}, {0x01, 0x02}, {0xD8}, {0x00, 0xFF, 0xFF}};
    for (const std::vector<uint8_t>& stray : strays) {
        SCOPED_TRACE(testing::Message() << stray.size() << " stray bytes");
        const std::vector<uint8_t> sound = Spliced(jpeg, 2, stray);
        const std::vector<uint8_t> damaged = Spliced(wide, 2, stray);
        EXPECT_EQ(SImageHeader::KIND_JPEG, SImageHeader::KindOf(damaged.data(), damaged.size()));
        EXPECT_FALSE(SImageHeader::IsSound(damaged.data(), damaged.size()));
        SImage image;
        EXPECT_FALSE(LoadBytes(&image, damaged));
        EXPECT_EQ(0, image.GetWidth());
        ASSERT_TRUE(LoadBytes(&image, sound));
        EXPECT_EQ(64, image.GetWidth());
        EXPECT_EQ(48, image.GetHeight());
    }
}

// The screen takes every stream for the kind that any decoder of that kind would take it
// for: GDI+ picks on "BM", FF D8, "GIF87a" and "GIF89a", the PNG signature and 00 00 01 00,
// and the GIF readers look at "GIF" alone.
TEST_F(SImageHeaderTest, EveryStreamADecoderTakesIsScreenedAsItsKind)
{
    struct Start {
        std::vector<uint8_t> bytes;
        SImageHeader::Kind kind;
    };
    const Start starts[] = {
        {{'B', 'M'}, SImageHeader::KIND_BITMAP},
        {{0xFF, 0xD8}, SImageHeader::KIND_JPEG},
        {{0xFF, 0xD8, 0x00}, SImageHeader::KIND_JPEG},
        {{0xFF, 0xD8, 0xFF, 0xE0}, SImageHeader::KIND_JPEG},
        {{'G', 'I', 'F', '8', '7', 'a'}, SImageHeader::KIND_GIF},
        {{'G', 'I', 'F', '8', '9', 'a'}, SImageHeader::KIND_GIF},
        {{'G', 'I', 'F', '8', '8', 'b'}, SImageHeader::KIND_GIF},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, SImageHeader::KIND_PNG},
        {{0, 0, 1, 0}, SImageHeader::KIND_ICON},
        {{0, 0, 2, 0}, SImageHeader::KIND_ICON},
        {{0xFF, 0xD9}, SImageHeader::KIND_OTHER},
        {{0xFF}, SImageHeader::KIND_OTHER},
        {{'G', 'I'}, SImageHeader::KIND_OTHER},
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, SImageHeader::KIND_OTHER},
    };
    for (const Start& start : starts) {
        std::vector<uint8_t> bytes = start.bytes;
        EXPECT_EQ(start.kind, SImageHeader::KindOf(bytes.data(), bytes.size())) << bytes.size() << " bytes";
        // Nothing follows the start: every kind the screen knows is refused, the rest passes.
        EXPECT_EQ(start.kind == SImageHeader::KIND_OTHER, SImageHeader::IsSound(bytes.data(), bytes.size()));
    }
    // A GIF of any version is held to the limits.
    const std::vector<uint8_t> gif = WithLittle(MakeGif(6, 4, true, {{6, 4, false}}), 4, '8', 1);
    EXPECT_TRUE(SImageHeader::IsSound(gif.data(), gif.size()));
    const std::vector<uint8_t> high = WithLittle(gif, 26, 40000, 2);
    EXPECT_FALSE(SImageHeader::IsSound(high.data(), high.size()));
}

TEST_F(SImageHeaderTest, IconCursorAndBitmapHeadersWithinTheLimitAndTheBytes)
{
    const std::vector<uint8_t> bmp = Encoded(IMAGE_FORMAT_BMP, 32, 32);
    ASSERT_EQ(40u, (unsigned)bmp[14]);
    const std::vector<uint8_t> icon = MakeIconFile(1, 16, 32);
    const std::vector<uint8_t> palette = MakeIconFile(1, 16, 8);
    const std::vector<uint8_t> cursor = MakeIconFile(2, 16, 32);
    const std::vector<uint8_t> mono = MakeIconFile(1, 16, 1);
    // An icon whose picture is a PNG: the directory's entry points past itself at 22.
    std::vector<uint8_t> pngIcon = WithLittle(Cut(icon, 22), 14, 0, 4);
    const std::vector<uint8_t> png = MakePng(16, 16, 6, 8, {});
    pngIcon = WithLittle(Spliced(pngIcon, 22, png), 14, (uint32_t)png.size(), 4);

    ExpectScreened({
        {"bitmap", bmp, 32, 32},
        {"icon", icon, 16, 16},
        {"icon of 256 colours", palette, 16, 16},
        {"icon of a PNG", pngIcon, 16, 16},
        {"icon width 0x08000004, cut to 142 bytes", Cut(WithLittle(icon, 26, 0x08000004u, 4), 142), 0, 0},
        {"icon width 0x08000004", WithLittle(icon, 26, 0x08000004u, 4), 0, 0},
        {"two-colour icon width 0x08000004, cut to 142 bytes", Cut(WithLittle(mono, 26, 0x08000004u, 4), 142), 0, 0},
        {"icon width 32768", WithLittle(icon, 26, 32768, 4), 0, 0},
        {"icon width negative", WithLittle(icon, 26, 0xFFFFFFF0u, 4), 0, 0},
        {"icon height 0x7FFFFFF0", WithLittle(icon, 30, 0x7FFFFFF0u, 4), 0, 0},
        {"icon height zero", WithLittle(icon, 30, 0, 4), 0, 0},
        {"icon of 4096 x 4096 in 1 KB", WithLittle(WithLittle(icon, 26, 4096, 4), 30, 8192, 4), 0, 0},
        {"icon image past the end", WithLittle(icon, 18, 0x7FFFFF00u, 4), 0, 0},
        {"icon image size past the end", WithLittle(icon, 14, 0x7FFFFFF0u, 4), 0, 0},
        {"icon image cut", Cut(icon, 600), 0, 0},
        {"icon directory of 5000 images", WithLittle(icon, 4, 5000, 2), 0, 0},
        {"icon without images", WithLittle(icon, 4, 0, 2), 0, 0},
        {"icon header size absurd", WithLittle(icon, 22, 0x7FFFFFFFu, 4), 0, 0},
        {"icon of 33 bits", WithLittle(icon, 36, 33, 2), 0, 0},
        {"icon palette of 2^30 colours", WithLittle(palette, 54, 0x40000000u, 4), 0, 0},
        {"icon of a PNG 40000 wide", WithBig(pngIcon, 22 + 16, 40000, 4), 0, 0},
        {"icon of a PNG without its header", WithBig(pngIcon, 22 + 12, 0x49444154u, 4), 0, 0},
        {"cursor width 0x08000004", WithLittle(cursor, 26, 0x08000004u, 4), 0, 0},
        {"cursor height 0x7FFFFFF0", WithLittle(cursor, 30, 0x7FFFFFF0u, 4), 0, 0},
        {"cursor image past the end", WithLittle(cursor, 18, 0x7FFFFF00u, 4), 0, 0},
        {"bitmap width 40000", WithLittle(bmp, 18, 40000, 4), 0, 0},
        {"bitmap width 0x08000004", WithLittle(bmp, 18, 0x08000004u, 4), 0, 0},
        {"bitmap height -40000", WithLittle(bmp, 22, (uint32_t)-40000, 4), 0, 0},
        {"bitmap height 0x80000000", WithLittle(bmp, 22, 0x80000000u, 4), 0, 0},
        {"bitmap pixels past the end", WithLittle(bmp, 10, 0x7FFFFF00u, 4), 0, 0},
        {"bitmap pixels cut", Cut(bmp, 54 + 32 * 32 * 2), 0, 0},
        {"bitmap palette of 2^30 colours", WithLittle(bmp, 46, 0x40000000u, 4), 0, 0},
        {"bitmap header size absurd", WithLittle(bmp, 14, 0x7FFFFFF0u, 4), 0, 0},
    });
}

TEST_F(SImageHeaderTest, SoundIconsShowTheirPixels)
{
    struct Depth { int side, bits; };
    const Depth depths[] = {{16, 32}, {32, 32}, {16, 8}, {16, 4}, {32, 1}};
    for (const Depth& depth : depths) {
        SImage image;
        ASSERT_TRUE(LoadBytes(&image, MakeIconFile(1, depth.side, depth.bits))) << depth.bits << " bits";
        EXPECT_EQ(depth.side, image.GetWidth()) << depth.bits;
        EXPECT_EQ(depth.side, image.GetHeight()) << depth.bits;
        EXPECT_TRUE(NearColor(kBlue, image.GetPixelColor(depth.side / 2, depth.side / 2), 0)) << depth.bits;
    }
}

// Whatever the damage, a picture loads whole or leaves the image empty, and nothing the
// screen refuses reaches a decoder: every cut of sound pictures of each kind, and every
// byte of their headers rewritten.
TEST_F(SImageHeaderTest, EveryCutOrRewrittenHeaderByteLoadsWholeOrNotAtAll)
{
    const std::vector<std::vector<uint8_t>> pictures = {
        MakeGif(6, 4, true, {{6, 4, false}, {6, 4, true}}),
        MakeGif(6, 4, false, {{6, 4, true}}),
        Encoded(IMAGE_FORMAT_GIF, 6, 4),
        MakePng(5, 3, 6, 8, {}),
        MakePng(5, 3, 3, 1, {{"PLTE", {1, 2, 3, 4, 5, 6}}}),
        Encoded(IMAGE_FORMAT_JPEG, 8, 8),
        std::vector<uint8_t>(kProgressiveJpeg, kProgressiveJpeg + sizeof(kProgressiveJpeg)),
        Encoded(IMAGE_FORMAT_BMP, 6, 4),
        MakeIconFile(1, 16, 8),
    };
    const size_t headerBytes = 48;
    const uint8_t rewrites[] = {0x00, 0xFF, 0x7F};
    for (size_t index = 0; index < pictures.size(); index++) {
        SCOPED_TRACE(index);
        const std::vector<uint8_t>& picture = pictures[index];
        ASSERT_FALSE(picture.empty());
        std::vector<std::vector<uint8_t>> variants;
        for (size_t keep = 1; keep < picture.size(); keep++)
            variants.push_back(Cut(picture, keep));
        for (size_t at = 0; at < headerBytes && at < picture.size(); at++)
            for (uint8_t value : rewrites)
                variants.push_back(WithLittle(picture, at, value, 1));
        int loaded = 0;
        for (const std::vector<uint8_t>& variant : variants) {
            const bool sound = SImageHeader::IsSound(variant.data(), variant.size());
            SImage image;
            MakeQuadrants(&image, 4, 4);
            const bool decoded = LoadBytes(&image, variant);
            ASSERT_EQ(decoded, image.IsLoaded());
            ASSERT_TRUE(sound || !decoded);
            if (decoded) {
                loaded++;
                EXPECT_GE(image.GetWidth(), 1);
                EXPECT_LE(image.GetWidth(), SImageHeader::kMaxSide);
                EXPECT_GE(image.GetHeight(), 1);
                EXPECT_LE(image.GetHeight(), SImageHeader::kMaxSide);
            }
        }
        // Harmless rewrites (a palette entry, a resolution) still load.
        EXPECT_GT(loaded, 0);
        SImage whole;
        EXPECT_TRUE(LoadBytes(&whole, picture));
    }
}
