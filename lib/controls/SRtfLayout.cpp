#include "SRtfLayout.h"

#include <utility>

void SRtfLayout::AddText(const char16_t* units, size_t length, const SRtfCharFormat& chars,
                         const SRtfParaFormat& para, bool inTable)
{
    Prepare(inTable, true);
    m_lastEnded = false;
    // A paragraph the document leaves unended keeps the format of its text.
    m_paragraphFormat = para;
    SRtfDocument::AppendText(&m_paragraph, chars, units, length);
}

void SRtfLayout::AddPicture(int picture, const SRtfCharFormat& chars, const SRtfParaFormat& para, bool inTable)
{
    Prepare(inTable, true);
    m_lastEnded = false;
    m_paragraphFormat = para;
    SRtfRun run;
    run.format = chars;
    run.picture = picture;
    m_paragraph.runs.push_back(std::move(run));
}

void SRtfLayout::EndParagraph(const SRtfParaFormat& para, bool inTable)
{
    Prepare(inTable, false);
    const bool inRow = m_paragraphInRow;
    m_lastEnded = End(false, false, &para) && !inRow;
}

void SRtfLayout::Prepare(bool inTable, bool opensRow)
{
    inTable = inTable && !m_limited;
    if (m_rowOpen && !inTable && !m_paragraphInRow && (!m_rowLoose || m_limited))
        EndRow();
    if (!m_paragraph.IsEmpty())
        return;
    if (inTable && !m_rowOpen && opensRow)
    {
        m_rowOpen = true;
        m_rowLoose = false;
        m_rowStart = m_document->paragraphs.size();
        m_rowCells = 0;
    }
    m_paragraphInRow = (inTable || m_rowLoose) && m_rowOpen;
}

void SRtfLayout::AppendToLast(char16_t unit)
{
    SRtfCharFormat format = m_paragraph.runs.empty() ? SRtfCharFormat() : m_paragraph.runs.back().format;
    SRtfDocument::AppendText(&m_paragraph, format, &unit, 1);
}

bool SRtfLayout::End(bool cellEnd, bool force, const SRtfParaFormat* para)
{
    std::vector<SRtfParagraph>& paragraphs = m_document->paragraphs;
    if (!force && paragraphs.size() >= SRtfDocument::kMaxParagraphs)
    {
        m_limited = true;
        if (!m_paragraph.IsEmpty())
            AppendToLast(u'\n');
        return false;
    }
    if (para)
        m_paragraphFormat = *para;
    m_paragraph.format = m_document->AddFormat(m_paragraphFormat);
    m_paragraph.cellEnd = cellEnd;
    if (cellEnd && m_rowOpen)
        m_rowCells++;
    paragraphs.push_back(std::move(m_paragraph));
    m_paragraph = SRtfParagraph();
    m_paragraphInRow = false;
    m_lastEndNested = false;
    return true;
}

void SRtfLayout::EndCell(const SRtfParaFormat& para, bool inTable)
{
    m_lastEnded = false;
    if (m_limited)
    {
        AppendToLast(u'\t');
        return;
    }
    if (m_rowOpen && !m_paragraphInRow && !m_paragraph.IsEmpty())
        EndRow();
    if (!m_rowOpen)
    {
        m_rowOpen = true;
        m_rowLoose = !inTable;
        m_rowStart = m_document->paragraphs.size();
        m_rowCells = 0;
        m_paragraphInRow = true;
    }
    std::vector<SRtfParagraph>& paragraphs = m_document->paragraphs;
    // A nested table's last cell already ended a paragraph: that one ends the cell.
    if (m_paragraph.IsEmpty() && m_lastEndNested && paragraphs.size() > m_rowStart)
    {
        if (!paragraphs.back().cellEnd)
            m_rowCells++;
        paragraphs.back().cellEnd = true;
        m_lastEndNested = false;
        return;
    }
    End(true, false, &para);
}

void SRtfLayout::EndNestedCell(const SRtfParaFormat& para)
{
    m_lastEnded = false;
    if (m_paragraph.IsEmpty())
        return;
    bool inRow = m_paragraphInRow;
    if (End(false, false, &para) && inRow)
        m_lastEndNested = true;
}

void SRtfLayout::EndRow()
{
    if (!m_rowOpen)
        return;
    if (m_paragraphInRow && !m_paragraph.IsEmpty())
        End(true, true, nullptr);
    m_rowOpen = false;
    m_paragraphInRow = false;
    m_lastEndNested = false;
    m_rowCells = 0;
    std::vector<SRtfParagraph>& paragraphs = m_document->paragraphs;
    size_t end = paragraphs.size();
    if (end <= m_rowStart)
        return;
    paragraphs[end - 1].cellEnd = true;
    // Cells past the most a row holds join the last one.
    int cells = 0;
    for (size_t i = m_rowStart; i < end; i++)
        if (paragraphs[i].cellEnd && ++cells >= SRtfDocument::kMaxCells && i + 1 < end)
        {
            paragraphs[i].cellEnd = false;
            cells--;
        }
    SRtfRow row = m_rowDefinition;
    if ((int)row.rights.size() > cells)
        row.rights.resize((size_t)cells);
    // Cells without a definition are an inch wide.
    while ((int)row.rights.size() < cells)
        row.rights.push_back(
            SRtfDocument::ClampTwips((row.rights.empty() ? row.left : (long long)row.rights.back()) + 1440));
    int index = (int)m_document->rows.size();
    m_document->rows.push_back(std::move(row));
    for (size_t i = m_rowStart; i < end; i++)
        paragraphs[i].row = index;
}

void SRtfLayout::StartRowDefinition()
{
    // A row that holds all its defined cells ends where the next definition begins: LibreOffice
    // leaves the row around a nested table without its row mark. The cells are counted as
    // they end: a document may repeat the definition once for every paragraph of a row.
    if (m_rowOpen && m_paragraph.IsEmpty() && !m_rowDefinition.rights.empty() &&
        m_rowCells >= m_rowDefinition.rights.size())
        EndRow();
    m_rowDefinition = SRtfRow();
}

void SRtfLayout::Finish()
{
    m_document->lastParagraphEnded = m_lastEnded && m_paragraph.IsEmpty() && !m_rowOpen;
    EndRow();
    if (!m_paragraph.IsEmpty())
        End(false, true, nullptr);
}
