#include "SRtfTables.h"

SRtfTables::Table& SRtfTables::Current()
{
    if (m_tables.empty())
        m_tables.emplace_back();
    return m_tables.back();
}

void SRtfTables::CellDefinition()
{
    Table& table = Current();
    if (table.definitions < kMaxCellDefinitions)
        table.definitions++;
}

void SRtfTables::InTable()
{
    if (m_level >= 1)
        return;
    Table& table = Current();
    table.cells = 0;
    table.nestedAfterCell = false;
    m_level = 1;
    m_inherit = true;
    m_afterRow = false;
}

void SRtfTables::Nest(int32_t level)
{
    // The reader keeps no definition for the next row once a paragraph names a level.
    m_inherit = false;
    if (level <= m_level)
        return;
    if (level > kMaxNesting || m_afterRow)
    {
        m_broken = true;
        return;
    }
    while (m_level < level)
    {
        if (!m_tables.empty())
            m_tables.back().nestedAfterCell = true;
        m_tables.emplace_back();
        m_level++;
    }
}

bool SRtfTables::InRowOfLevel(bool nested)
{
    if (m_level < 1)
    {
        OutsideRow();
        return false;
    }
    // A nested mark in an outer row, or an outer mark in a nested one.
    if (nested != (m_level > 1))
    {
        m_broken = true;
        return false;
    }
    return true;
}

void SRtfTables::Cell(bool nested)
{
    if (!InRowOfLevel(nested))
        return;
    Table& table = m_tables.back();
    table.cells++;
    table.nestedAfterCell = false;
}

void SRtfTables::RowEnd(bool nested)
{
    if (!InRowOfLevel(nested))
        return;
    // The reader deletes whatever lies past the defined cells, or makes cells of its own
    // for a row that defines none.
    const Table& table = m_tables.back();
    if (table.definitions < 1 || table.cells > table.definitions || table.nestedAfterCell)
    {
        m_broken = true;
        return;
    }
    m_level--;
    if (m_level > 0)
        m_tables.pop_back();
    else if (m_inherit)
        m_afterRow = true;
    else
        m_tables.clear();
}

void SRtfTables::OutsideRow()
{
    // Right after a row the reader starts a row of its own at the next paragraph; with no
    // row behind it, it passes over the mark (as in the tables its own writer writes).
    if (m_afterRow)
        m_broken = true;
}

void SRtfTables::ParagraphDefaults()
{
    if (m_afterRow)
    {
        m_afterRow = false;
        m_inherit = false;
    }
}

void SRtfTables::Content()
{
    // Past a row's end the reader starts the next row, and completes the last one at the
    // end of the data, at the paragraph after that end.
    if (m_afterRow)
        m_broken = true;
}

void SRtfTables::Finish()
{
    if (m_level > 0)
        m_broken = true;
}
