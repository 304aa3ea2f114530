#include "SRtfDocument.h"

#include "SByteOrder.h"
#include "SImageHeader.h"

namespace
{
// A bitmap file header in front of a bitmap information header: the pixels follow the palette.
const size_t kBitmapFileHeader = 14;
}

bool SRtfCharFormat::operator==(const SRtfCharFormat& other) const
{
    return font == other.font && halfPoints == other.halfPoints && color == other.color && bold == other.bold &&
           italic == other.italic && underline == other.underline && strike == other.strike &&
           script == other.script;
}

bool SRtfParaFormat::AddTab(int position, SRtfTab::Kind kind)
{
    int at = 0;
    while (at < tabCount && tabs[at].position < position)
        at++;
    if (at < tabCount && tabs[at].position == position)
    {
        tabs[at].kind = kind;
        return true;
    }
    if (tabCount == kMaxTabs)
        return false;
    for (int i = tabCount; i > at; i--)
        tabs[i] = tabs[i - 1];
    tabs[at].position = position;
    tabs[at].kind = kind;
    tabCount++;
    return true;
}

bool SRtfParaFormat::operator==(const SRtfParaFormat& other) const
{
    if (align != other.align || left != other.left || right != other.right || first != other.first ||
        before != other.before || after != other.after || tabCount != other.tabCount)
        return false;
    for (int i = 0; i < tabCount; i++)
        if (tabs[i].position != other.tabs[i].position || tabs[i].kind != other.tabs[i].kind)
            return false;
    return true;
}

int SRtfDocument::ClampTwips(long long value)
{
    return (int)(value < -kMaxTwips ? -kMaxTwips : value > kMaxTwips ? kMaxTwips : value);
}

void SRtfDocument::ShownSize(long long width, long long height, int* shownWidth, int* shownHeight)
{
    // A side past 2^40 twips is taken as that, so that the products below stay in range.
    const long long kHuge = 1LL << 40;
    width = width < 1 ? 1 : width > kHuge ? kHuge : width;
    height = height < 1 ? 1 : height > kHuge ? kHuge : height;
    const long long longest = width > height ? width : height;
    if (longest > kMaxTwips)
    {
        width = (width * kMaxTwips + longest / 2) / longest;
        height = (height * kMaxTwips + longest / 2) / longest;
    }
    *shownWidth = (int)(width < 1 ? 1 : width);
    *shownHeight = (int)(height < 1 ? 1 : height);
}

int SRtfDocument::ClampHalfPoints(long long value)
{
    return (int)(value < kMinHalfPoints ? kMinHalfPoints : value > kMaxHalfPoints ? kMaxHalfPoints : value);
}

void SRtfDocument::AppendText(SRtfParagraph* paragraph, const SRtfCharFormat& format, const char16_t* text,
                              size_t length)
{
    if (length == 0)
        return;
    if (paragraph->runs.empty() || paragraph->runs.back().picture >= 0 || paragraph->runs.back().format != format)
    {
        paragraph->runs.emplace_back();
        paragraph->runs.back().format = format;
    }
    paragraph->runs.back().text.append(text, length);
}

int SRtfDocument::AddFormat(const SRtfParaFormat& format)
{
    // Paragraphs mostly repeat the format of one of the last few; past those the search stops.
    const size_t kSearched = 16;
    for (size_t i = formats.size(), seen = 0; i > 0 && seen < kSearched; i--, seen++)
        if (formats[i - 1] == format)
            return (int)(i - 1);
    formats.push_back(format);
    return (int)formats.size() - 1;
}

const SRtfParaFormat& SRtfDocument::FormatOf(const SRtfParagraph& paragraph) const
{
    static const SRtfParaFormat standard;
    return paragraph.format >= 0 && paragraph.format < (int)formats.size() ? formats[paragraph.format] : standard;
}

std::u16string SRtfDocument::PlainText() const
{
    std::u16string text;
    for (size_t i = 0; i < paragraphs.size(); i++)
    {
        if (i > 0)
            text += u'\r';
        for (const SRtfRun& run : paragraphs[i].runs)
            if (run.picture >= 0)
                text += u'\xFFFC';
            else
                text += run.text;
    }
    return text;
}

bool SRtfDocument::TakeCharacters(const std::u16string& text)
{
    struct Taken
    {
        char16_t* unit;
        char16_t exact;
    };
    std::vector<Taken> taken;
    size_t at = 0;
    auto lineEnd = [&]() {
        if (at >= text.size() || (text[at] != u'\r' && text[at] != u'\n'))
            return false;
        at += text.compare(at, 2, u"\r\n") == 0 ? 2 : 1;
        return true;
    };
    for (size_t i = 0; i < paragraphs.size(); i++)
    {
        if (i > 0 && !lineEnd())
            return false;
        for (SRtfRun& run : paragraphs[i].runs)
        {
            if (run.picture >= 0)
            {
                if (at >= text.size() || text[at] == u'\r' || text[at] == u'\n')
                    return false;
                at++;
                continue;
            }
            for (char16_t& unit : run.text)
            {
                if (at >= text.size())
                    return false;
                const char16_t exact = text[at];
                if (unit == u'\n' && (exact == u'\v' || lineEnd()))
                {
                    at += exact == u'\v' ? 1 : 0;
                    continue;
                }
                if (exact != unit)
                {
                    if (exact < 0x80 || unit < 0x20)
                        return false;
                    taken.push_back({&unit, exact});
                }
                at++;
            }
        }
    }
    if (lastParagraphEnded)
        lineEnd();
    if (at != text.size())
        return false;
    for (const Taken& character : taken)
        *character.unit = character.exact;
    return true;
}

bool SRtfDocument::IsSoundPicture(const SRtfPicture& picture)
{
    const std::vector<uint8_t>& data = picture.data;
    if (data.empty() || data.size() > kMaxPictureBytes)
        return false;
    switch (picture.kind)
    {
    case SRtfPicture::PICTURE_PNG:
        return SImageHeader::KindOf(data.data(), data.size()) == SImageHeader::KIND_PNG &&
               SImageHeader::IsSound(data.data(), data.size());
    case SRtfPicture::PICTURE_JPEG:
        return SImageHeader::KindOf(data.data(), data.size()) == SImageHeader::KIND_JPEG &&
               SImageHeader::IsSound(data.data(), data.size());
    case SRtfPicture::PICTURE_DIB:
    {
        std::vector<uint8_t> file(kBitmapFileHeader, 0);
        file[0] = 'B';
        file[1] = 'M';
        file.insert(file.end(), data.begin(), data.end());
        return SImageHeader::IsSound(file.data(), file.size());
    }
    }
    return false;
}

bool SRtfDocument::PictureSides(const SRtfPicture& picture, int* width, int* height)
{
    const std::vector<uint8_t>& data = picture.data;
    if (picture.kind == SRtfPicture::PICTURE_PNG && data.size() >= 24)
    {
        *width = (int)SReadBig32(data.data() + 16);
        *height = (int)SReadBig32(data.data() + 20);
    }
    else if (picture.kind == SRtfPicture::PICTURE_JPEG)
    {
        if (!SImageHeader::JpegSides(data.data(), data.size(), width, height))
            return false;
    }
    else if (picture.kind == SRtfPicture::PICTURE_DIB && data.size() >= 12 && SReadLittle(data.data(), 4) == 12)
    {
        *width = (int)SReadLittle(data.data() + 4, 2);
        *height = (int)SReadLittle(data.data() + 6, 2);
    }
    else if (picture.kind == SRtfPicture::PICTURE_DIB && data.size() >= 12)
    {
        *width = (int32_t)SReadLittle(data.data() + 4, 4);
        *height = (int32_t)SReadLittle(data.data() + 8, 4);
        // A bitmap stored top-down has a negative height.
        if (*height < 0 && *height > INT32_MIN)
            *height = -*height;
    }
    else
        return false;
    return *width >= 1 && *width <= kMaxPictureSide && *height >= 1 && *height <= kMaxPictureSide;
}
