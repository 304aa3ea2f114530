#pragma once
// A rich text document as the library keeps it between reading RTF and writing it back:
// fonts, colours, pictures, and paragraphs of formatted runs, some of them cells of table
// rows. Everything the document holds is bounded here, so that whatever a reader puts in,
// the writer can hand the result to the system's rich edit reader.
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

// Character formatting of a run.
struct SRtfCharFormat
{
    enum Script : uint8_t
    {
        SCRIPT_NORMAL,
        SCRIPT_SUPER,
        SCRIPT_SUB
    };
    int font = -1;        // index into the document's fonts; -1 for the default font
    int halfPoints = 24;  // size in half points
    int color = 0;        // index into the document's colours; 0 for the automatic colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    Script script = SCRIPT_NORMAL;

    bool operator==(const SRtfCharFormat& other) const;
    bool operator!=(const SRtfCharFormat& other) const { return !(*this == other); }
};

// A tab stop of a paragraph.
struct SRtfTab
{
    enum Kind : uint8_t
    {
        TAB_LEFT,
        TAB_CENTER,
        TAB_RIGHT,
        TAB_DECIMAL
    };
    int position = 0; // twips from the left margin
    Kind kind = TAB_LEFT;
};

// Paragraph formatting; lengths in twips.
struct SRtfParaFormat
{
    enum Align : uint8_t
    {
        ALIGN_LEFT,
        ALIGN_CENTER,
        ALIGN_RIGHT,
        ALIGN_JUSTIFY
    };
    // The system control keeps at most 32 tab stops a paragraph.
    static constexpr int kMaxTabs = 32;

    Align align = ALIGN_LEFT;
    int left = 0;
    int right = 0;
    int first = 0; // of the first line, relative to the left indent
    int before = 0;
    int after = 0;
    int tabCount = 0;
    SRtfTab tabs[kMaxTabs];

    // Adds a tab stop in position order; false when the paragraph holds the most it may.
    bool AddTab(int position, SRtfTab::Kind kind);
    bool operator==(const SRtfParaFormat& other) const;
};

// A run of text of one format, or one picture.
struct SRtfRun
{
    SRtfCharFormat format;
    // UTF-16 text; '\t' is a tab, '\n' a line break and '\f' a page break.
    std::u16string text;
    int picture = -1; // index into the document's pictures, or -1 for text
};

// A paragraph; the paragraphs of a table row follow one another, each cell ending with
// one whose cellEnd is set.
struct SRtfParagraph
{
    int format = -1; // index into the document's paragraph formats; -1 for the default format
    std::vector<SRtfRun> runs;
    int row = -1;         // index into the document's rows, or -1 outside tables
    bool cellEnd = false; // the last paragraph of its cell

    bool IsEmpty() const { return runs.empty(); }
};

// The definition of a table row.
struct SRtfRow
{
    int left = 0;            // of the row, twips
    int gap = 108;           // half the space between cells, twips
    std::vector<int> rights; // the right edge of each cell, twips
};

struct SRtfFont
{
    // At most kMaxFontName bytes in the code page of the font's character set, no control
    // characters, a double-byte character never cut.
    std::string name;
    int charset = 0;
};

struct SRtfColor
{
    bool automatic = true;
    uint8_t red = 0, green = 0, blue = 0;
};

struct SRtfPicture
{
    enum Kind : uint8_t
    {
        PICTURE_PNG,
        PICTURE_JPEG,
        PICTURE_DIB // a bitmap information header, its palette and its pixels
    };
    Kind kind = PICTURE_PNG;
    int width = 0, height = 0;         // pixels
    int goalWidth = 0, goalHeight = 0; // the size shown, twips
    std::vector<uint8_t> data;
};

class SRtfDocument
{
public:
    // Bounds of the values the system's reader takes without harm; values past them are
    // clamped, never refused.
    // Font sizes: the control keeps sizes up to 1638 points in 16-bit twips.
    static constexpr int kMinHalfPoints = 2;
    static constexpr int kMaxHalfPoints = 3276;
    // Lengths: 22 inches, the largest page any word processor lays out.
    static constexpr int kMaxTwips = 31680;
    // The widest gap between cells: one inch each side.
    static constexpr int kMaxCellGap = 1440;
    // Cells a row holds in the system control.
    static constexpr int kMaxCells = 63;
    static constexpr int kMinCellWidth = 20;
    // Font names longer than LOGFONT's face name are cut.
    static constexpr size_t kMaxFontName = 31;
    static constexpr size_t kMaxFonts = 1024;
    static constexpr size_t kMaxColors = 1024;
    // Pictures: the data of one, of all together, and their sides in pixels.
    static constexpr size_t kMaxPictureBytes = 64u << 20;
    static constexpr size_t kMaxPicturesBytes = 128u << 20;
    static constexpr int kMaxPictureSide = 32767;
    // Paragraphs the document keeps; past them paragraph ends become line breaks.
    static constexpr size_t kMaxParagraphs = 250000;

    static int ClampTwips(long long value);
    // The size in twips a picture is shown at from the size asked for: each side at least
    // one twip, and a picture larger than the largest length shrunk whole, keeping its shape.
    static void ShownSize(long long width, long long height, int* shownWidth, int* shownHeight);
    static int ClampHalfPoints(long long value);
    // True when the picture's data is of its kind, within the size limit, and its header
    // passes the picture screen (sides within the limit, no more bytes declared than held).
    static bool IsSoundPicture(const SRtfPicture& picture);
    // The sides a sound PNG, JPEG (its frame header) or bitmap declares, in pixels: what
    // decoding it costs, known before it is decoded.
    static bool PictureSides(const SRtfPicture& picture, int* width, int* height);

    // Appends text in the given format to the paragraph, joining it to the last run when
    // that has the same format.
    static void AppendText(SRtfParagraph* paragraph, const SRtfCharFormat& format, const char16_t* text,
                           size_t length);
    // The index of a paragraph format equal to the given one, added when there is none;
    // paragraphs share their formats, which are large beside most paragraphs.
    int AddFormat(const SRtfParaFormat& format);
    // The format of a paragraph; the default format for an index out of range.
    const SRtfParaFormat& FormatOf(const SRtfParagraph& paragraph) const;
    // The text of every paragraph, paragraphs separated by '\r' (a picture is U+FFFC).
    std::u16string PlainText() const;
    // Gives the document the characters of its exact text where they stand one for one in place
    // of others (each keeps the format of the one it replaces): a writer of RTF writes a
    // character its code page cannot hold as the nearest one it can (U+0301 as U+00B4) and puts
    // the exact text beside the RTF. The texts are compared with each paragraph end, and each
    // line break, as CR LF, CR or LF (a line break as VT too), a picture as any one character;
    // only characters past ASCII replace others, and no control character is replaced. False,
    // the document as it was, where the texts differ otherwise.
    bool TakeCharacters(const std::u16string& text);

    std::vector<SRtfFont> fonts;
    int defaultFont = -1; // index into fonts of the font of runs whose font is -1; -1 when none is named
    std::vector<SRtfColor> colors; // colors[0] is the automatic colour when present
    std::vector<SRtfPicture> pictures;
    std::vector<SRtfRow> rows;
    std::vector<SRtfParaFormat> formats;
    std::vector<SRtfParagraph> paragraphs;
    // The data ended its last paragraph outside a table with a paragraph mark: the system's
    // reader keeps that mark where the document goes into other text (a paste) and drops it
    // where the document is the whole text, so the writer hands it on.
    bool lastParagraphEnded = false;
};
