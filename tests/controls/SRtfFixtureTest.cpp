#include <gtest/gtest.h>
#include <richedit.h>
#include <richole.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "InactiveParent.h"
#include "RichEditTestSupport.h"
#include "SFilePath.h"
#include "SRichEditCtrl.h"

namespace
{
std::wstring Wide(const std::string& text)
{
    int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
    std::wstring out((size_t)(count > 0 ? count : 0), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], count);
    return out;
}

std::string Utf8(const std::wstring& text)
{
    int count = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string out((size_t)(count > 0 ? count : 0), '\0');
    if (count > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &out[0], count, nullptr, nullptr);
    return out;
}

// The phrases of a list separated by '|' (or another separator).
std::vector<std::string> Phrases(const char* list, char separator = '|')
{
    std::vector<std::string> out;
    std::string text = list;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The character range of the first occurrence of a phrase; cpMin -1 when absent.
CHARRANGE Find(SWnd& edit, const std::string& phrase)
{
    std::wstring wide = Wide(phrase);
    FINDTEXTEXW find;
    find.chrg.cpMin = 0;
    find.chrg.cpMax = -1;
    find.lpstrText = wide.c_str();
    find.chrgText.cpMin = find.chrgText.cpMax = -1;
    if (edit.SendMessage(EM_FINDTEXTEXW, FR_DOWN | FR_MATCHCASE, (LPARAM)&find) < 0)
        find.chrgText.cpMin = find.chrgText.cpMax = -1;
    return find.chrgText;
}

// Whether an effect (CFE_BOLD, CFE_ITALIC) is on, off or mixed over a range.
enum class Effect { On, Off, Mixed };

Effect EffectOver(SWnd& edit, CHARRANGE range, DWORD effect)
{
    const CHARFORMAT2W format = RichEditFormatOver(edit, range, CFM_BOLD | CFM_ITALIC);
    // The bits of CFM_BOLD and CFM_ITALIC are those of CFE_BOLD and CFE_ITALIC.
    if (!(format.dwMask & effect))
        return Effect::Mixed;
    return (format.dwEffects & effect) ? Effect::On : Effect::Off;
}

const char* Name(Effect effect)
{
    return effect == Effect::On ? "on" : effect == Effect::Off ? "off" : "mixed";
}

// Whether text is at the normal baseline, raised or lowered (by effect or offset), or
// mixed over a range.
enum class Script { Normal, Shifted, Mixed };

Script ScriptOver(SWnd& edit, CHARRANGE range)
{
    const CHARFORMAT2W format = RichEditFormatOver(edit, range, CFM_OFFSET | CFM_SUPERSCRIPT);
    if ((format.dwMask & (CFM_OFFSET | CFM_SUPERSCRIPT)) != (CFM_OFFSET | CFM_SUPERSCRIPT))
        return Script::Mixed;
    return format.yOffset != 0 || (format.dwEffects & (CFE_SUPERSCRIPT | CFE_SUBSCRIPT)) ? Script::Shifted
                                                                                         : Script::Normal;
}

const char* Name(Script script)
{
    return script == Script::Normal ? "normal" : script == Script::Shifted ? "shifted" : "mixed";
}

// Where the control draws a character, in client coordinates.
POINTL PlaceOf(SWnd& edit, LONG position)
{
    POINTL point = {-1, -1};
    edit.SendMessage(EM_POSFROMCHAR, (WPARAM)&point, position);
    return point;
}

// Whether the paragraph holding a character is a table cell to the control.
bool InTable(SWnd& edit, LONG position)
{
    CHARRANGE range = {position, position};
    edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&range);
    PARAFORMAT2 format;
    memset(&format, 0, sizeof(format));
    format.cbSize = sizeof(format);
    edit.SendMessage(EM_GETPARAFORMAT, 0, (LPARAM)&format);
    return (format.dwMask & PFM_TABLE) && (format.wEffects & PFE_TABLE);
}

// The characters of a private-use symbol font (U+F000-U+F0FF) in a text that are not
// among the allowed ones, each with the few characters before it.
std::string StraySymbols(const std::wstring& text, const std::wstring& allowed)
{
    std::string stray;
    int shown = 0;
    for (size_t i = 0; i < text.size() && shown < 8; i++)
    {
        wchar_t c = text[i];
        if (c < 0xF000 || c > 0xF0FF || allowed.find(c) != std::wstring::npos)
            continue;
        char code[16];
        snprintf(code, sizeof(code), "U+%04X", (unsigned)c);
        size_t from = i >= 12 ? i - 12 : 0;
        stray += std::string("[") + code + " after \"" + Utf8(text.substr(from, i - from)) + "\"] ";
        shown++;
    }
    return stray;
}

struct Source
{
    const char* words;   // phrases of the body and the table cells, each in one paragraph
    const char* bold;    // phrases wholly bold
    const char* italic;  // phrases wholly italic
    const char* plain;   // phrases neither bold nor italic
    const char* absent;  // text of headers, footers, comments and tables of the header
    const char* normal;  // phrases at the normal baseline, such as text after a superscript
    const char* shifted; // phrases whose last character is a superscript or a subscript
    const char* rows;    // table rows separated by ';', each the phrases of its cells by '|'
};

const Source kText = {
    "Harbour report|Plain opening words with sturdy anchor and slanted river and heavy leaning closing.|"
    "Orchard trees|apple orchard|birch grove|cedar ridge|first milestone|second milestone|third milestone|Scripts|"
    "Café naïve façade crème brûlée Ærøskøbing|Καλημέρα κόσμε|Привет широкий мир|你好世界 日本語テキスト 한국어|"
    "Closing paragraph ends here.",
    "Harbour report|Orchard trees|sturdy anchor|heavy leaning",
    "slanted river|heavy leaning",
    "Plain opening words with |apple orchard|Closing paragraph ends here.",
    "Page Style|Normal", "", "", ""};
const Source kTables = {
    "Tables follow below.|wide heading|beta|tall gamma|delta|epsilon|zeta|omicron|Between the tables.|outer left|"
    "outer right|inner one|inner two|inner three|inner four|lower left|lower right|After the tables.",
    "wide heading", "", "Tables follow below.|tall gamma|inner one", "Page Style", "", "",
    // A nested table is shown as lines of its outer cell. LibreOffice ends the outer row only
    // after the next row's first cell, so that row's layout is not the document's to check.
    "wide heading|beta;tall gamma|delta|epsilon;zeta|omicron;outer left|outer right"};
const Source kNotes = {
    "Body sentence with a note|in the middle.|Reviewed paragraph|stays visible.|Visit linked harbour today.|"
    "Final body line.",
    "", "", "Body sentence with a note|Final body line.", "Headerword|Footerword|Commentword|Reviewer|Page Style",
    "in the middle.|Reviewed paragraph|Final body line.", "", ""};
const Source kPictures = {
    "Picture gallery opens.|Blue square |after png.|Green square |after jpeg.|Drawn square |after metafile.|"
    "Gallery closes.",
    "", "", "Picture gallery opens.", "Page Style", "", "", ""};

struct Case
{
    const char* file;
    Source source;
    int pictures;        // PNG, JPEG and bitmap pictures; metafiles are not shown
    // The characters of symbol fonts the writer means, as the control shows such fonts
    // (U+F000 and the byte): U+F0B7 a bullet of Symbol, U+F04A a smiley of Wingdings.
    const char* symbols;
};

const Case kCases[] = {
    {"libreoffice-text.rtf", kText, 0, ""},
    {"libreoffice-tables.rtf", kTables, 0, ""},
    {"libreoffice-notes.rtf", kNotes, 0, ""},
    {"libreoffice-pictures.rtf", kPictures, 2, ""},
    {"abiword-text.rtf", kText, 0, ""},
    {"abiword-tables.rtf", kTables, 0, ""},
    {"abiword-notes.rtf", kNotes, 0, ""},
    // AbiWord turns the metafile into a PNG of its own.
    {"abiword-pictures.rtf", kPictures, 3, ""},
    {"pandoc.rtf",
     {"Lighthouse notes|Keeper log|Morning words with bright lantern and misty shore and stormy night ending.|"
      "anchor chain|bosun whistle|compass rose|north watch|south watch|east watch|Vessel|Cargo|trawler|herring|"
      "ketch|timber|A claim with a note|continues.|Blue square |after png.|Green square |after jpeg.|"
      "Visit linked lighthouse soon.|Café naïve Καλημέρα Привет 你好世界",
      "Keeper log|bright lantern|stormy night", "misty shore|stormy night", "Morning words with |anchor chain|trawler",
      "Helvetica", "continues.|Blue square ", "", "Vessel|Cargo;trawler|herring;ketch|timber"},
     2, ""},
    {"wordpad.rtf",
     {"Padnote opens with strong words and leaning words and red words.|dotted item|second dotted item|"
      "counted item|another counted item|Pasted bitmap |here.|Drawn metafile |there.|"
      "Café crème Καλημέρα Привет 你好",
      "strong words", "leaning words", "Padnote opens with |red words|counted item", "Calibri|Riched20", "", "", ""},
     1, "\uF0B7"},
    {"word.rtf",
     {"Quayside memo|Opening text with firm rope and drifting tide and gusty squall closing|coiled ropes|"
      "folded sails|mended nets|scrubbed decks|Reviewed cargo manifest today, see linked quay.|broad title|omega|"
      "tall sigma|kappa|lambda|mustang|nutmeg|Between tables.|outer left|nested one|nested two|outer right|"
      "Blue square |after png.|Green square |after jpeg.|Café Ελλάδα Россия 中文|End of memo.",
      "firm rope|gusty squall", "drifting tide|gusty squall", "Opening text with |coiled ropes|broad title",
      "Headerword|Footerword|Commentword|Tester|Normal Table|heading 1|Times New Roman|wordml|schemas",
      "coiled ropes|Between tables.", "", "broad title|omega;tall sigma|kappa|lambda;mustang|nutmeg;outer left|nested one"},
     2, "\uF0B7"},
    // Word 97-2003: runs without \f after \pard\plain, Symbol bullets in \listtext before each
    // item (in table cells too), a Wingdings smiley, a superscript and a subscript in the middle
    // of a line, a floating PNG whose shape result is a metafile.
    {"word97.rtf",
     {"Harbourmaster log|Opening words with firm knot and loose line then closing.|first bullet item|"
      "second bullet item|Text after the list stays in plain letters.|"
      "Area of x2 grows while water is H2O in the glass.|Good weather |greets the crew.|Café crème on the quay.|"
      "rope locker|sail locker|lower bay|upper bay|Anchored picture floats here |beside the text.|End of log.",
      "Harbourmaster log|firm knot", "loose line",
      "Opening words with |first bullet item|Text after the list stays in plain letters.|rope locker|End of log.",
      "Tester|Ormelin|Times New Roman|Wingdings|Default Paragraph Font|dot.png|shapeType|pibName",
      "grows while water is H|O in the glass.|greets the crew.|Café crème on the quay.", "x2|H2",
      "rope locker|sail locker;lower bay|upper bay"},
     1, "\uF0B7\uF04A"},
    // LibreOffice's bullets in table cells: the \listtext group after the cell's \pard ... \intbl.
    {"libreoffice-list-table.rtf",
     {"Stores list follows.|rope locker|sail locker|lower bay|upper bay|After the table.", "", "",
      "Stores list follows.|rope locker|After the table.", "Normal|Text Body|Default Page Style|DejaVu", "", "",
      "rope locker|sail locker;lower bay|upper bay"},
     0, ""},
    // The system's rich edit writer on Japanese Windows: \ansicpg932, a Mincho font of charset 128
    // named in code page 932, trail bytes written \\, \{ and \}, Latin text in a font of ANSI_CHARSET,
    // and one paragraph in Word's East-Asian layout.
    {"richedit-japanese.rtf",
     {"表計算ソフトの能力|ボタンとマウス|日本語テキスト|café naïve|"
      "Memo with bold ink and slanted ink and red ink.|縦書き closes the memo.|Kana row あいう ends here.",
      "bold ink", "slanted ink", "Memo with |red ink|café naïve|表計算ソフトの能力", "Calibri|Riched20|ＭＳ",
      "", "", ""},
     0, ""},
    // The same writer on Russian Windows: \ansicpg1251, Cyrillic in a font of charset 204, Latin
    // accents in one of ANSI_CHARSET.
    {"richedit-russian.rtf",
     {"Заголовок|Привет широкий мир, тихий берег.|café crème и чай|Plain Latin line.", "Заголовок",
      "тихий берег", "Привет широкий мир|café crème|Plain Latin line.", "Calibri|Riched20", "", "", ""},
     0, ""},
    {"stylesheet-only.rtf", {"x", "", "", "x", "header|tqc", "", "", ""}, 0, ""},
};
}

// Documents of real writers load whole: every phrase of the body and the table cells,
// bold and italic where the writer put them and nowhere else, each PNG, JPEG or bitmap
// picture; what is no part of the body (headers, footers, comments, style and font
// names) stays out of the text. No text falls into a symbol font the writer did not
// mean, text after a superscript or subscript is back on the baseline, and each table
// row is one row of cells.
TEST(SRtfFixture, DocumentsOfRealWritersLoadWhole)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent, 600, 400));
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.file);
        SRichEditCtrl edit;
        RECT rect = {0, 0, 580, 380};
        ASSERT_TRUE(edit.Create("", WS_VISIBLE | WS_VSCROLL, 0, &rect, parent.GetHandle()));
        SFilePath file;
        ASSERT_TRUE(file.Open((std::string(TEST_SOURCE_DIR) + "/rtf/" + c.file).c_str(), false, false, true));
        EXPECT_TRUE(edit.LoadFile(&file, true));
        std::string missing, intruding;
        for (const std::string& phrase : Phrases(c.source.words))
            if (Find(edit, phrase).cpMin < 0)
                missing += "[" + phrase + "] ";
        for (const std::string& phrase : Phrases(c.source.absent))
            if (Find(edit, phrase).cpMin >= 0)
                intruding += "[" + phrase + "] ";
        EXPECT_EQ("", missing) << "shown: " << Utf8(RichEditText(edit));
        EXPECT_EQ("", intruding);
        struct Look { const char* phrases; DWORD effect; Effect expected; };
        const Look looks[] = {
            {c.source.bold, CFE_BOLD, Effect::On},
            {c.source.italic, CFE_ITALIC, Effect::On},
            {c.source.plain, CFE_BOLD, Effect::Off},
            {c.source.plain, CFE_ITALIC, Effect::Off},
        };
        for (const Look& look : looks)
            for (const std::string& phrase : Phrases(look.phrases))
            {
                CHARRANGE range = Find(edit, phrase);
                if (range.cpMin >= 0)
                {
                    EXPECT_STREQ(Name(look.expected), Name(EffectOver(edit, range, look.effect)))
                        << (look.effect == CFE_BOLD ? "bold: " : "italic: ") << phrase;
                }
            }
        EXPECT_EQ(c.pictures, RichEditObjectCount(edit));
        EXPECT_EQ("", StraySymbols(RichEditText(edit), Wide(c.symbols)));
        for (const std::string& phrase : Phrases(c.source.normal))
        {
            CHARRANGE range = Find(edit, phrase);
            if (range.cpMin >= 0)
            {
                EXPECT_STREQ("normal", Name(ScriptOver(edit, range))) << phrase;
            }
        }
        for (const std::string& phrase : Phrases(c.source.shifted))
        {
            CHARRANGE range = Find(edit, phrase);
            if (range.cpMin >= 0)
            {
                range.cpMin = range.cpMax - 1;
                EXPECT_STREQ("shifted", Name(ScriptOver(edit, range))) << phrase;
            }
        }
        for (const std::string& row : Phrases(c.source.rows, ';'))
        {
            // A row is one line of cells: every cell's first character at the row's top,
            // each right of the one before, and each a table cell to the control.
            std::string split;
            POINTL first = {0, 0}, previous = {0, 0};
            bool started = false;
            for (const std::string& phrase : Phrases(row.c_str()))
            {
                CHARRANGE range = Find(edit, phrase);
                if (range.cpMin < 0)
                    continue;
                POINTL place = PlaceOf(edit, range.cpMin);
                if (!InTable(edit, range.cpMin))
                    split += "[" + phrase + " not in a table] ";
                if (started && (place.y != first.y || place.x <= previous.x))
                    split += "[" + phrase + " at " + std::to_string(place.x) + "," + std::to_string(place.y) +
                             ", row at " + std::to_string(first.y) + "] ";
                if (!started)
                    first = place;
                previous = place;
                started = true;
            }
            EXPECT_EQ("", split) << "row: " << row;
        }
    }
}
