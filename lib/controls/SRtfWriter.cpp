#include "SRtfWriter.h"

#include <stdio.h>

#include "SRtfReader.h"

namespace
{
int Clamp(long long value, long long low, long long high)
{
    return (int)(value < low ? low : value > high ? high : value);
}

class Output
{
public:
    explicit Output(std::string* text) : m_text(text) {}

    void Put(const char* text) { m_text->append(text); }
    // A control word and its parameter, then a space so that text after it cannot extend it.
    void Word(const char* word, long long parameter)
    {
        char buffer[48];
        snprintf(buffer, sizeof(buffer), "\\%s%lld ", word, parameter);
        m_text->append(buffer);
    }
    void Word(const char* word)
    {
        m_text->push_back('\\');
        m_text->append(word);
        m_text->push_back(' ');
    }
    void Text(const std::u16string& text);
    void Hex(const std::vector<uint8_t>& data);

private:
    std::string* m_text;
};

void Output::Text(const std::u16string& text)
{
    for (char16_t c : text)
    {
        switch (c)
        {
        case u'\t': Word("tab"); break;
        case u'\n': Word("line"); break;
        case u'\f': Word("page"); break;
        case u'\\': Put("\\\\"); break;
        case u'{': Put("\\{"); break;
        case u'}': Put("\\}"); break;
        case 0x00A0: Put("\\~"); break;
        case 0x00AD: Put("\\-"); break;
        case 0x2011: Put("\\_"); break;
        default:
            if (c < 0x20)
                break;
            if (c < 0x80)
                m_text->push_back((char)c);
            else
            {
                // Written as signed 16-bit numbers, as every reader takes them.
                char buffer[16];
                snprintf(buffer, sizeof(buffer), "\\u%d?", (int)(int16_t)c);
                m_text->append(buffer);
            }
        }
    }
}

void Output::Hex(const std::vector<uint8_t>& data)
{
    static const char digits[] = "0123456789abcdef";
    const size_t line = 64;
    m_text->reserve(m_text->size() + data.size() * 2 + data.size() / line + 2);
    for (size_t i = 0; i < data.size(); i++)
    {
        if (i % line == 0)
            m_text->push_back('\n');
        m_text->push_back(digits[data[i] >> 4]);
        m_text->push_back(digits[data[i] & 15]);
    }
}

class DocumentWriter
{
public:
    DocumentWriter(const SRtfDocument& document, std::string* text) : m_document(document), m_out(text) {}
    void Write();

private:
    void Fonts();
    void Colors();
    void ParagraphStart(const SRtfParaFormat& format, bool inTable);
    void Runs(const SRtfParagraph& paragraph);
    void CharFormat(const SRtfCharFormat& format);
    void Picture(const SRtfPicture& picture);
    // Writes the paragraphs from first up to those of another row; returns the next one.
    size_t Row(size_t first);

    const SRtfDocument& m_document;
    Output m_out;
    SRtfCharFormat m_format; // the format the text written last has
};

void DocumentWriter::Write()
{
    m_out.Put("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n");
    Fonts();
    Colors();
    m_out.Word("plain");
    const std::vector<SRtfParagraph>& paragraphs = m_document.paragraphs;
    for (size_t i = 0; i < paragraphs.size();)
    {
        const SRtfParagraph& paragraph = paragraphs[i];
        if (paragraph.row >= 0 && paragraph.row < (int)m_document.rows.size())
        {
            i = Row(i);
            bool tableEnds = i == paragraphs.size() || paragraphs[i].row < 0 ||
                             paragraphs[i].row >= (int)m_document.rows.size();
            if (tableEnds)
                m_out.Put("\\pard\n");
            continue;
        }
        ParagraphStart(m_document.FormatOf(paragraph), false);
        Runs(paragraph);
        // The reader ends the last paragraph itself.
        if (++i < paragraphs.size())
            m_out.Put("\\par\n");
    }
    m_out.Put("}\n");
}

void DocumentWriter::Fonts()
{
    if (m_document.fonts.empty())
        return;
    m_out.Put("{\\fonttbl");
    size_t count = std::min(m_document.fonts.size(), SRtfDocument::kMaxFonts);
    for (size_t i = 0; i < count; i++)
    {
        const SRtfFont& font = m_document.fonts[i];
        std::string name;
        for (char c : font.name)
            if (c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}' && c != ';' &&
                name.size() < SRtfDocument::kMaxFontName)
                name += c;
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        m_out.Put("{");
        m_out.Word("f", (long long)i);
        m_out.Word("fcharset", Clamp(font.charset, 0, 255));
        m_out.Put(name.empty() ? "Arial" : name.c_str());
        m_out.Put(";}");
    }
    m_out.Put("}\n");
}

void DocumentWriter::Colors()
{
    if (m_document.colors.empty())
        return;
    m_out.Put("{\\colortbl");
    size_t count = std::min(m_document.colors.size(), SRtfDocument::kMaxColors);
    for (size_t i = 0; i < count; i++)
    {
        const SRtfColor& color = m_document.colors[i];
        if (!color.automatic)
        {
            m_out.Word("red", color.red);
            m_out.Word("green", color.green);
            m_out.Word("blue", color.blue);
        }
        m_out.Put(";");
    }
    m_out.Put("}\n");
}

void DocumentWriter::ParagraphStart(const SRtfParaFormat& format, bool inTable)
{
    m_out.Put("\\pard");
    if (inTable)
        m_out.Put("\\intbl");
    static const char* const aligns[] = {"ql", "qc", "qr", "qj"};
    m_out.Word(aligns[format.align <= SRtfParaFormat::ALIGN_JUSTIFY ? format.align : 0]);
    if (format.left)
        m_out.Word("li", SRtfDocument::ClampTwips(format.left));
    if (format.right)
        m_out.Word("ri", SRtfDocument::ClampTwips(format.right));
    if (format.first)
        m_out.Word("fi", SRtfDocument::ClampTwips(format.first));
    if (format.before)
        m_out.Word("sb", Clamp(format.before, 0, SRtfDocument::kMaxTwips));
    if (format.after)
        m_out.Word("sa", Clamp(format.after, 0, SRtfDocument::kMaxTwips));
    static const char* const kinds[] = {nullptr, "tqc", "tqr", "tqdec"};
    int tabs = Clamp(format.tabCount, 0, SRtfParaFormat::kMaxTabs);
    for (int i = 0; i < tabs; i++)
    {
        const SRtfTab& tab = format.tabs[i];
        if (tab.kind > SRtfTab::TAB_LEFT && tab.kind <= SRtfTab::TAB_DECIMAL)
            m_out.Word(kinds[tab.kind]);
        m_out.Word("tx", Clamp(tab.position, 0, SRtfDocument::kMaxTwips));
    }
}

void DocumentWriter::CharFormat(const SRtfCharFormat& format)
{
    if (format == m_format)
        return;
    m_format = format;
    m_out.Word("plain");
    if (format.font >= 0 && format.font < (int)m_document.fonts.size() &&
        format.font < (int)SRtfDocument::kMaxFonts)
        m_out.Word("f", format.font);
    m_out.Word("fs", SRtfDocument::ClampHalfPoints(format.halfPoints));
    if (format.bold)
        m_out.Word("b");
    if (format.italic)
        m_out.Word("i");
    if (format.underline)
        m_out.Word("ul");
    if (format.strike)
        m_out.Word("strike");
    if (format.color > 0 && format.color < (int)m_document.colors.size() &&
        format.color < (int)SRtfDocument::kMaxColors)
        m_out.Word("cf", format.color);
    if (format.script == SRtfCharFormat::SCRIPT_SUPER)
        m_out.Word("super");
    else if (format.script == SRtfCharFormat::SCRIPT_SUB)
        m_out.Word("sub");
}

void DocumentWriter::Runs(const SRtfParagraph& paragraph)
{
    for (const SRtfRun& run : paragraph.runs)
    {
        CharFormat(run.format);
        if (run.picture < 0)
            m_out.Text(run.text);
        else if (run.picture < (int)m_document.pictures.size())
            Picture(m_document.pictures[run.picture]);
    }
}

void DocumentWriter::Picture(const SRtfPicture& picture)
{
    if (!SRtfDocument::IsSoundPicture(picture))
        return;
    static const char* const kinds[] = {"\\pict\\pngblip", "\\pict\\jpegblip", "\\pict\\dibitmap0"};
    m_out.Put("{");
    m_out.Put(kinds[picture.kind <= SRtfPicture::PICTURE_DIB ? picture.kind : 0]);
    m_out.Word("picw", Clamp(picture.width, 1, SRtfDocument::kMaxPictureSide));
    m_out.Word("pich", Clamp(picture.height, 1, SRtfDocument::kMaxPictureSide));
    m_out.Word("picwgoal", Clamp(picture.goalWidth, 1, SRtfDocument::kMaxTwips));
    m_out.Word("pichgoal", Clamp(picture.goalHeight, 1, SRtfDocument::kMaxTwips));
    m_out.Hex(picture.data);
    m_out.Put("}");
}

size_t DocumentWriter::Row(size_t first)
{
    const std::vector<SRtfParagraph>& paragraphs = m_document.paragraphs;
    const int index = paragraphs[first].row;
    const SRtfRow& row = m_document.rows[index];
    size_t end = first;
    while (end < paragraphs.size() && paragraphs[end].row == index)
        end++;
    // A cell ends at its marked paragraph or the row's last one; cells past the most a row
    // holds join the last.
    std::vector<bool> ends(end - first, false);
    int cells = 0;
    for (size_t i = first; i < end; i++)
        if ((paragraphs[i].cellEnd && cells < SRtfDocument::kMaxCells - 1) || i + 1 == end)
        {
            ends[i - first] = true;
            cells++;
        }
    // Cell edges rise from the row's left edge by at least the narrowest cell and stay on the page.
    const int width = SRtfDocument::kMinCellWidth;
    int left = Clamp(row.left, -SRtfDocument::kMaxTwips, SRtfDocument::kMaxTwips - (long long)cells * width);
    m_out.Word("trowd");
    m_out.Word("trgaph", Clamp(row.gap, 0, SRtfDocument::kMaxCellGap));
    m_out.Word("trleft", left);
    int previous = left;
    for (int cell = 0; cell < cells; cell++)
    {
        long long wanted = cell < (int)row.rights.size() ? row.rights[cell] : (long long)previous + 1440;
        int right = Clamp(wanted, (long long)previous + width,
                          SRtfDocument::kMaxTwips - (long long)(cells - 1 - cell) * width);
        m_out.Word("cellx", right);
        previous = right;
    }
    m_out.Put("\n");
    for (size_t i = first; i < end; i++)
    {
        ParagraphStart(m_document.FormatOf(paragraphs[i]), true);
        Runs(paragraphs[i]);
        m_out.Put(ends[i - first] ? "\\cell\n" : "\\par\n");
    }
    m_out.Put("\\row\n");
    return end;
}
}

std::string SRtfWriter::Write(const SRtfDocument& document)
{
    std::string text;
    DocumentWriter writer(document, &text);
    writer.Write();
    return text;
}

bool SRtfWriter::Rewrite(const uint8_t* data, size_t size, std::string* out)
{
    out->clear();
    SRtfDocument document;
    if (!SRtfReader::Read(data, size, &document))
        return false;
    *out = Write(document);
    return true;
}
