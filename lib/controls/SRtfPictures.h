#pragma once
// Turns the pictures of an SRtfDocument into device-independent bitmaps of the pixel size
// they are shown at, decoded by the library's own picture decoding: every system rich
// edit reader shows bitmaps, while some (Wine's) show no PNG or JPEG at all, and the
// system control builds every pixel a bitmap's header declares.
#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "SRtfDocument.h"

// Bounds of the work and the bitmaps SRtfPictures makes.
struct SRtfPictureLimits
{
    // Dots an inch of the screen pictures are shown on; 0 for the screen's own.
    int dpi = 0;
    // Pixels one picture may declare: a 6000 x 4000 photo. Decoding needs them all in
    // memory at once, up to six bytes each, before the picture is scaled down.
    long long pixels = 6000LL * 4000;
    // Pixels decoded for one document, kept pictures and dropped ones alike: a fixed part
    // and a part for each byte of the pictures' data. Decoding takes about 40 ns a pixel
    // under Wine. JPEG and run-length decoders make up the pixels their data lacks, so that
    // a header with next to no data costs all the pixels it declares: their data earns 256
    // pixels a byte, what a blank JPEG page holds (photos, screenshots and diagrams hold
    // 5 to 40). A PNG's data holds its pixels, and PNG's compression reaches about 1,030
    // bytes of pixels a byte: its data earns 1,024 pixels a byte, so that every PNG of 8
    // bits a pixel or more fits, flat diagrams (a hundred pixels a byte and more) as well.
    // Decoding a document costs at most about 0.16 s, and 10 us more for each byte of its
    // pictures' data (41 us for PNG data).
    long long decodeBase = 4LL << 20;
    long long decodePerByte = 256;
    long long decodePerPngByte = 1024;
    // Bitmap bytes of all pictures of a document together, counted at the pixels they are
    // shown at, 4 bytes each. The rewrite writes them in hex, twice as large, and the
    // system control keeps a copy as large as they are: while a document loads, the
    // rewrite (194 MB at most, in one block) sits beside its bitmaps and then beside the
    // control's copy, about 290 MB in all, which a 32-bit program's 2 GB hold beside the
    // rest of the program. That is 90 page-wide screenshots (640 x 400 pixels shown) at
    // 96 dots an inch, 60 at 120.
    size_t bytes = 96u << 20;

    // Steps of the rich edit rewrite (SRtfWriter::Rewrite), for beforeStep.
    enum Step
    {
        STEP_READ,
        STEP_PICTURES,
        STEP_WRITE
    };
    // For tests of running out of memory: called before each step of each attempt of the
    // rewrite; a hook that throws std::bad_alloc fails that step as a failed allocation does.
    void (*beforeStep)(Step step) = nullptr;
};

class SRtfPictures
{
public:
    using Limits = SRtfPictureLimits;

    // Each PNG and JPEG picture, and each bitmap that is not a plain 32-bit one (of a
    // palette, 24 or 16 bits a pixel, run-length coded, colour masks, embedded PNG or JPEG,
    // top-down, other headers) or that has more pixels than it is shown at, becomes a
    // 32-bit bitmap of the pixel size it is shown at (its goal size at the limits' dots an
    // inch, never more than its own pixels), its shown size kept. A picture whose header declares more pixels than allowed, that
    // would pass the document's decoding or byte budget, or fails to decode is dropped (its
    // data emptied, so that no writer writes it). Returns the pictures made bitmaps.
    static int ToBitmaps(SRtfDocument* document, const Limits& limits = Limits());
    // Empties every picture's data, giving its memory back.
    static void Drop(SRtfDocument* document);
    // Pixels decoded so far by every ToBitmaps, dropped pictures' included.
    static long long GetDecodedPixels();

    // The limits the rich edit rewrite uses: those above, with the screen's dots an inch,
    // until a test sets others.
    static const Limits& RewriteLimits();
    static void SetRewriteLimits(const Limits& limits);
};
