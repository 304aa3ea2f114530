#pragma once
// Lays the paragraphs an RTF reader meets into an SRtfDocument: each paragraph's table
// mark opens and closes rows, cell marks end cells, and every row leaves with as many cell
// definitions as cells, whatever shape the marks came in. Nested tables are laid out flat
// (their cells become paragraphs of the outer cell); past the paragraph limit the text goes
// on in one paragraph.
#include <stddef.h>

#include "SRtfDocument.h"

class SRtfLayout
{
public:
    explicit SRtfLayout(SRtfDocument* document) : m_document(document) {}

    // The row definition \trowd, \cellx, \trgaph and \trleft build; a row takes it as it closes.
    SRtfRow& RowDefinition() { return m_rowDefinition; }
    // A new row definition (\trowd) begins.
    void StartRowDefinition();

    // Adds text in the given formats; inTable is the paragraph's table mark.
    void AddText(const char16_t* units, size_t length, const SRtfCharFormat& chars, const SRtfParaFormat& para,
                 bool inTable);
    // Adds the document's picture of the given index.
    void AddPicture(int picture, const SRtfCharFormat& chars, const SRtfParaFormat& para, bool inTable);
    // A paragraph mark.
    void EndParagraph(const SRtfParaFormat& para, bool inTable);
    // A cell mark; a row opens when none is open.
    void EndCell(const SRtfParaFormat& para, bool inTable);
    // A nested table's cell or row mark.
    void EndNestedCell(const SRtfParaFormat& para);
    // A row mark, or the end of the data: the open row closes.
    void EndRow();
    // The end of the data: an open row and paragraph are kept.
    void Finish();

private:
    // Prepares the paragraph for content: a row opens or closes as the table mark says.
    void Prepare(bool inTable, bool opensRow);
    // Ends the paragraph in the given format (or that of its text when null); false once the
    // document holds the most paragraphs it may, unless forced.
    bool End(bool cellEnd, bool force, const SRtfParaFormat* para);
    // Appends one character in the format of the paragraph's last run.
    void AppendToLast(char16_t unit);

    SRtfDocument* m_document;
    SRtfParagraph m_paragraph;
    SRtfParaFormat m_paragraphFormat; // of the paragraph's text so far
    bool m_paragraphInRow = false;
    bool m_limited = false;
    bool m_rowOpen = false;
    // The row began at a cell mark outside \intbl, as the system's own writer leaves them:
    // only its row mark or the end closes it.
    bool m_rowLoose = false;
    size_t m_rowStart = 0;
    size_t m_rowCells = 0; // the cells the open row has ended so far
    bool m_lastEndNested = false; // the last paragraph ended at a nested table's mark
    bool m_lastEnded = false;     // nothing came since a paragraph mark ended a paragraph outside a row
    SRtfRow m_rowDefinition;
};
