#pragma once
// The tables of an RTF text as the system's rich edit reader builds them, held to the
// shape that writers produce. The reader breaks its text (or stops the process) on much
// else: a row end deletes whatever lies past the row's defined cells, a row is completed
// again at the end of the data, and a cell or row mark right after a row starts a row of
// its own at the next paragraph. Anything off the usual shape is taken as damage.
#include <stdint.h>

#include <vector>

class SRtfTables
{
public:
    // Table nesting a paragraph may name; each level costs the reader time in proportion
    // to the depth, and 10,000 levels take it seconds.
    static constexpr int kMaxNesting = 64;
    // Cell definitions a row keeps; the reader drops the ones after them.
    static constexpr int kMaxCellDefinitions = 63;

    SRtfTables() : m_level(0), m_inherit(false), m_afterRow(false), m_broken(false) {}

    // True once the tables left the usual shape.
    bool IsBroken() const { return m_broken; }

    // "\trowd": the current table's cell definitions start again.
    void RowDefinition() { Current().definitions = 0; }
    // "\cellx": one cell definition more.
    void CellDefinition();
    // "\intbl": a paragraph in a table; outside one it starts a row.
    void InTable();
    // "\itapN": the paragraph's nesting level; deeper levels start nested tables.
    void Nest(int32_t level);
    // "\cell" (nested false) or "\nestcell" (nested true): the end of a cell.
    void Cell(bool nested);
    // "\row" or "\nestrow": the end of a row.
    void RowEnd(bool nested);
    // "\pard": right after a row's end it leaves the table.
    void ParagraphDefaults();
    // Text, a paragraph end or an object put into the document.
    void Content();
    // The end of the data.
    void Finish();

private:
    struct Table
    {
        int definitions = 0;
        int cells = 0;
        bool nestedAfterCell = false; // a nested table after the row's last cell mark
    };

    Table& Current();
    // A cell or row mark outside any open row.
    // True inside a row of the mark's level; else the mark is handled as outside a
    // row or breaks the table, and false.
    bool InRowOfLevel(bool nested);
    void OutsideRow();

    // Definitions by nesting level, the outermost first; the outermost one outlives its
    // rows. The innermost of the open rows is the last.
    std::vector<Table> m_tables;
    int m_level;     // open rows
    bool m_inherit;  // the reader keeps the outermost definition for the next row
    bool m_afterRow; // a row ended and the table was not left
    bool m_broken;
};
