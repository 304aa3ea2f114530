#include "SRtfReader.h"

#include <windows.h>

#include <algorithm>
#include <unordered_map>

#include "SRtfLexer.h"

namespace
{
// Control words the reader acts on.
enum Word
{
    W_UNKNOWN,
    // Destinations
    W_FONTTBL, W_COLORTBL, W_PICT, W_NESTTABLEPROPS, W_DROPPED, W_TRANSPARENT,
    // Document
    W_ANSI, W_ANSICPG, W_MAC, W_PC, W_PCA, W_DEFF, W_UC, W_U, W_BIN,
    // Fonts and colours
    W_F, W_FCHARSET, W_RED, W_GREEN, W_BLUE,
    // Characters
    W_PLAIN, W_B, W_I, W_UL, W_ULNONE, W_STRIKE, W_FS, W_CF, W_SUPER, W_SUB, W_NOSUPERSUB, W_UP, W_DN, W_V,
    // Paragraphs
    W_PARD, W_QL, W_QC, W_QR, W_QJ, W_LI, W_RI, W_FI, W_SB, W_SA, W_TX, W_TQC, W_TQR, W_TQDEC, W_TB,
    W_INTBL, W_ITAP,
    // Tables
    W_TROWD, W_CELLX, W_TRGAPH, W_TRLEFT, W_CELL, W_ROW, W_NESTCELL, W_NESTROW,
    // Breaks and special characters
    W_PAR, W_SECT, W_LINE, W_PAGE, W_TAB, W_CHARACTER,
    // Pictures
    W_PNGBLIP, W_JPEGBLIP, W_DIBITMAP, W_OTHERPICTURE, W_PICW, W_PICH, W_PICWGOAL, W_PICHGOAL
};

struct WordEntry
{
    const char* name;
    Word word;
    char16_t character; // of W_CHARACTER
};

// Every word the reader knows, sorted once by name for a binary search.
const std::vector<WordEntry>& Words()
{
    static const std::vector<WordEntry> words = [] {
        std::vector<WordEntry> list = {
            {"fonttbl", W_FONTTBL, 0}, {"colortbl", W_COLORTBL, 0}, {"pict", W_PICT, 0},
            {"nesttableprops", W_NESTTABLEPROPS, 0},
            // Destinations whose content is dropped.
            {"stylesheet", W_DROPPED, 0}, {"info", W_DROPPED, 0}, {"header", W_DROPPED, 0},
            {"headerl", W_DROPPED, 0}, {"headerr", W_DROPPED, 0}, {"headerf", W_DROPPED, 0},
            {"footer", W_DROPPED, 0}, {"footerl", W_DROPPED, 0}, {"footerr", W_DROPPED, 0},
            {"footerf", W_DROPPED, 0}, {"footnote", W_DROPPED, 0}, {"annotation", W_DROPPED, 0},
            {"atnid", W_DROPPED, 0}, {"atnauthor", W_DROPPED, 0}, {"atndate", W_DROPPED, 0},
            {"atnref", W_DROPPED, 0}, {"atntime", W_DROPPED, 0}, {"atnicn", W_DROPPED, 0},
            {"atnparent", W_DROPPED, 0}, {"atrfstart", W_DROPPED, 0}, {"atrfend", W_DROPPED, 0},
            {"pgdsctbl", W_DROPPED, 0}, {"latentstyles", W_DROPPED, 0}, {"themedata", W_DROPPED, 0},
            {"datastore", W_DROPPED, 0}, {"generator", W_DROPPED, 0}, {"listtable", W_DROPPED, 0},
            {"listoverridetable", W_DROPPED, 0}, {"revtbl", W_DROPPED, 0}, {"rsidtbl", W_DROPPED, 0},
            {"fldinst", W_DROPPED, 0}, {"pn", W_DROPPED, 0}, {"pntxta", W_DROPPED, 0},
            {"pntxtb", W_DROPPED, 0}, {"objdata", W_DROPPED, 0}, {"objclass", W_DROPPED, 0},
            {"objname", W_DROPPED, 0}, {"nonshppict", W_DROPPED, 0}, {"nonesttables", W_DROPPED, 0},
            {"shpinst", W_DROPPED, 0}, {"bkmkstart", W_DROPPED, 0}, {"bkmkend", W_DROPPED, 0},
            {"xe", W_DROPPED, 0}, {"tc", W_DROPPED, 0}, {"txe", W_DROPPED, 0}, {"rxe", W_DROPPED, 0},
            {"template", W_DROPPED, 0}, {"falt", W_DROPPED, 0}, {"panose", W_DROPPED, 0},
            {"fname", W_DROPPED, 0}, {"userprops", W_DROPPED, 0}, {"docvar", W_DROPPED, 0},
            {"colorschememapping", W_DROPPED, 0}, {"listpicture", W_DROPPED, 0}, {"filetbl", W_DROPPED, 0},
            {"xmlnstbl", W_DROPPED, 0}, {"mmathPr", W_DROPPED, 0}, {"author", W_DROPPED, 0},
            {"operator", W_DROPPED, 0}, {"title", W_DROPPED, 0}, {"subject", W_DROPPED, 0},
            {"keywords", W_DROPPED, 0}, {"comment", W_DROPPED, 0}, {"doccomm", W_DROPPED, 0},
            {"company", W_DROPPED, 0}, {"fchars", W_DROPPED, 0}, {"lchars", W_DROPPED, 0},
            {"ftnsep", W_DROPPED, 0}, {"ftnsepc", W_DROPPED, 0}, {"ftncn", W_DROPPED, 0},
            {"aftnsep", W_DROPPED, 0}, {"aftnsepc", W_DROPPED, 0}, {"aftncn", W_DROPPED, 0},
            {"private", W_DROPPED, 0}, {"protusertbl", W_DROPPED, 0}, {"pnseclvl", W_DROPPED, 0},
            {"listname", W_DROPPED, 0}, {"background", W_DROPPED, 0}, {"defchp", W_DROPPED, 0},
            {"defpap", W_DROPPED, 0}, {"ud", W_DROPPED, 0},
            // Groups whose content is read as if they were not there.
            {"field", W_TRANSPARENT, 0}, {"fldrslt", W_TRANSPARENT, 0}, {"object", W_TRANSPARENT, 0},
            {"result", W_TRANSPARENT, 0}, {"shppict", W_TRANSPARENT, 0}, {"shp", W_TRANSPARENT, 0},
            {"shprslt", W_TRANSPARENT, 0}, {"listtext", W_TRANSPARENT, 0}, {"pntext", W_TRANSPARENT, 0},
            {"upr", W_TRANSPARENT, 0},
            {"ansi", W_ANSI, 0}, {"ansicpg", W_ANSICPG, 0}, {"mac", W_MAC, 0}, {"pc", W_PC, 0},
            {"pca", W_PCA, 0}, {"deff", W_DEFF, 0}, {"uc", W_UC, 0}, {"u", W_U, 0}, {"bin", W_BIN, 0},
            {"f", W_F, 0}, {"fcharset", W_FCHARSET, 0}, {"red", W_RED, 0}, {"green", W_GREEN, 0},
            {"blue", W_BLUE, 0},
            {"plain", W_PLAIN, 0}, {"b", W_B, 0}, {"i", W_I, 0}, {"ul", W_UL, 0}, {"uld", W_UL, 0},
            {"uldash", W_UL, 0}, {"uldashd", W_UL, 0}, {"uldashdd", W_UL, 0}, {"uldb", W_UL, 0},
            {"ulhwave", W_UL, 0}, {"ulldash", W_UL, 0}, {"ulth", W_UL, 0}, {"ulthd", W_UL, 0},
            {"ulthdash", W_UL, 0}, {"ulthdashd", W_UL, 0}, {"ulthdashdd", W_UL, 0}, {"ulthldash", W_UL, 0},
            {"ululdbwave", W_UL, 0}, {"ulw", W_UL, 0}, {"ulwave", W_UL, 0}, {"ulnone", W_ULNONE, 0},
            {"strike", W_STRIKE, 0}, {"striked", W_STRIKE, 0}, {"fs", W_FS, 0}, {"cf", W_CF, 0},
            {"super", W_SUPER, 0}, {"sub", W_SUB, 0}, {"nosupersub", W_NOSUPERSUB, 0}, {"up", W_UP, 0},
            {"dn", W_DN, 0}, {"v", W_V, 0},
            {"pard", W_PARD, 0}, {"ql", W_QL, 0}, {"qc", W_QC, 0}, {"qr", W_QR, 0}, {"qj", W_QJ, 0},
            {"qd", W_QJ, 0}, {"li", W_LI, 0}, {"lin", W_LI, 0}, {"ri", W_RI, 0}, {"rin", W_RI, 0},
            {"fi", W_FI, 0}, {"sb", W_SB, 0}, {"sa", W_SA, 0}, {"tx", W_TX, 0}, {"tqc", W_TQC, 0},
            {"tqr", W_TQR, 0}, {"tqdec", W_TQDEC, 0}, {"tb", W_TB, 0}, {"intbl", W_INTBL, 0},
            {"itap", W_ITAP, 0},
            {"trowd", W_TROWD, 0}, {"cellx", W_CELLX, 0}, {"trgaph", W_TRGAPH, 0}, {"trleft", W_TRLEFT, 0},
            {"cell", W_CELL, 0}, {"row", W_ROW, 0}, {"nestcell", W_NESTCELL, 0}, {"nestrow", W_NESTROW, 0},
            {"par", W_PAR, 0}, {"sect", W_SECT, 0}, {"line", W_LINE, 0}, {"page", W_PAGE, 0},
            {"tab", W_TAB, 0},
            {"emdash", W_CHARACTER, 0x2014}, {"endash", W_CHARACTER, 0x2013}, {"bullet", W_CHARACTER, 0x2022},
            {"lquote", W_CHARACTER, 0x2018}, {"rquote", W_CHARACTER, 0x2019},
            {"ldblquote", W_CHARACTER, 0x201C}, {"rdblquote", W_CHARACTER, 0x201D},
            {"emspace", W_CHARACTER, 0x2003}, {"enspace", W_CHARACTER, 0x2002},
            {"qmspace", W_CHARACTER, 0x2005}, {"zwj", W_CHARACTER, 0x200D}, {"zwnj", W_CHARACTER, 0x200C},
            {"pngblip", W_PNGBLIP, 0}, {"jpegblip", W_JPEGBLIP, 0}, {"dibitmap", W_DIBITMAP, 0},
            {"wmetafile", W_OTHERPICTURE, 0}, {"emfblip", W_OTHERPICTURE, 0}, {"macpict", W_OTHERPICTURE, 0},
            {"pmmetafile", W_OTHERPICTURE, 0}, {"wbitmap", W_OTHERPICTURE, 0}, {"picw", W_PICW, 0},
            {"pich", W_PICH, 0}, {"picwgoal", W_PICWGOAL, 0}, {"pichgoal", W_PICHGOAL, 0},
        };
        std::sort(list.begin(), list.end(),
                  [](const WordEntry& a, const WordEntry& b) { return strcmp(a.name, b.name) < 0; });
        return list;
    }();
    return words;
}

const WordEntry* Find(const char* name)
{
    const std::vector<WordEntry>& words = Words();
    auto at = std::lower_bound(words.begin(), words.end(), name,
                               [](const WordEntry& entry, const char* key) { return strcmp(entry.name, key) < 0; });
    return at != words.end() && strcmp(at->name, name) == 0 ? &*at : nullptr;
}

enum Destination : uint8_t
{
    DEST_BODY,
    DEST_DROPPED,
    DEST_FONTS,
    DEST_COLORS,
    DEST_PICTURE,
    DEST_NESTED_ROW // the definition of a nested table's row, which is laid out flat
};

// What a group changes; each open group has its own copy.
struct State
{
    Destination destination = DEST_BODY;
    // Groups from the font table's own group: 1 is a font's group.
    int tableDepth = 0;
    SRtfCharFormat chars;
    bool hidden = false;
    SRtfParaFormat para;
    bool inTable = false;
    int nesting = 0;
    int skipCount = 1; // \ucN
    SRtfTab::Kind tabKind = SRtfTab::TAB_LEFT;
};

// Code pages of the font character sets; others read in the document's code page.
int CodePageOfCharset(int charset)
{
    switch (charset)
    {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

// The code page of symbol fonts: their bytes are taken as they are.
const int kSymbolCodePage = -1;
// Groups that keep a state of their own; deeper groups share the deepest state.
const size_t kMaxStates = 64;
// Characters skipped after \uN: writers give one or two; more would only hide text.
const int kMaxSkipCount = 8;
// Cell edges a row definition keeps.
const size_t kMaxRowEdges = 4 * SRtfDocument::kMaxCells;

class Parser
{
public:
    Parser(const uint8_t* data, size_t size, SRtfDocument* document) : m_lexer(data, size), m_document(document)
    {
        m_states.reserve(kMaxStates);
        m_states.emplace_back();
    }

    void Run();

private:
    State& Top() { return m_states.back(); }
    bool IsRoot() const { return m_states.size() <= 2 && m_overflow == 0; }
    void Open();
    void Close();
    void OnWord(const SRtfToken& token, bool starred);
    void OnSymbol(char symbol);
    void Text(const uint8_t* bytes, size_t length);
    void FontText(const uint8_t* bytes, size_t length);
    void ColorText(const uint8_t* bytes, size_t length);
    void PictureBytes(const uint8_t* bytes, size_t length, bool hex);
    // Decodes the bytes read so far and adds them to the paragraph.
    void Flush();
    void AddUnit(char16_t unit);
    void AddUnits(const char16_t* units, size_t length);
    // Prepares the paragraph for content: a row opens or closes as the paragraph's table mark says.
    void Prepare(bool opensRow);
    // Ends the paragraph; true when it was kept (false once the document holds the most it may).
    bool EndParagraph(bool cellEnd, bool force);
    void EndCell();
    // A nested table's cell or row ends: its text stays a paragraph of the outer cell.
    void EndNestedCell();
    void CloseRow();
    void StartPicture();
    void FinishPicture();
    int FontIndex(int number) const;
    int CodePage() const;

    SRtfLexer m_lexer;
    SRtfDocument* m_document;
    std::vector<State> m_states;
    size_t m_overflow = 0; // groups open past the deepest state
    // A table met in the root group itself applies to the groups that follow it there.
    Destination m_rootDestination = DEST_BODY;
    bool m_rootHasDestination = false;
    int m_skip = 0; // characters still to skip after \uN
    int m_documentCodePage = 1252;
    int m_defaultFont = -1;
    std::unordered_map<int, int> m_fontNumbers; // font number -> index in the document

    std::string m_bytes; // text read but not yet decoded
    std::u16string m_units;

    SRtfParagraph m_paragraph;
    SRtfParaFormat m_paragraphFormat; // of the paragraph's text so far
    bool m_paragraphInRow = false;
    bool m_limited = false;
    bool m_rowOpen = false;
    // The row began at a cell mark outside \intbl, as the system's own writer leaves them:
    // only its row mark or the end closes it.
    bool m_rowLoose = false;
    size_t m_rowStart = 0;
    bool m_lastEndNested = false;
    SRtfRow m_rowDefinition;

    int m_font = -1;        // the font being read in the font table
    bool m_fontDone = false; // its name ended with ';'
    SRtfColor m_color;

    bool m_inPicture = false;
    SRtfPicture m_picture;
    size_t m_pictureDepth = 0; // the states open where the picture's group began
    bool m_pictureKnown = false;
    bool m_pictureOther = false; // a metafile or other kind the document does not carry
    bool m_pictureTooBig = false;
    int m_nibble = -1;
    int m_goalWidth = 0, m_goalHeight = 0, m_pictureWidth = 0, m_pictureHeight = 0;
    size_t m_picturesBytes = 0;
};

int Clamp(long long value, long long low, long long high)
{
    return (int)(value < low ? low : value > high ? high : value);
}

int Parser::FontIndex(int number) const
{
    auto found = m_fontNumbers.find(number);
    return found == m_fontNumbers.end() ? -1 : found->second;
}

int Parser::CodePage() const
{
    int font = m_states.back().chars.font;
    if (font < 0)
        font = FontIndex(m_defaultFont);
    if (font >= 0 && font < (int)m_document->fonts.size())
    {
        int charset = m_document->fonts[font].charset;
        if (charset == 2)
            return kSymbolCodePage;
        int codePage = CodePageOfCharset(charset);
        if (codePage != 0 && charset != 0)
            return codePage;
    }
    return m_documentCodePage;
}

void Parser::Run()
{
    for (;;)
    {
        SRtfToken token = m_lexer.Next();
        if (token.kind == SRtfToken::END)
            break;
        if (token.kind == SRtfToken::TEXT)
        {
            Text(token.text, token.length);
            continue;
        }
        if (token.kind == SRtfToken::BYTE)
        {
            Text(&token.byte, 1);
            continue;
        }
        Flush();
        if (token.kind == SRtfToken::OPEN)
            Open();
        else if (token.kind == SRtfToken::CLOSE)
            Close();
        else if (token.kind == SRtfToken::SYMBOL && token.name[0] == '*')
        {
            // "\*" marks the group's destination as one to drop when it is not known.
            SRtfToken next = m_lexer.Next();
            if (next.kind == SRtfToken::WORD)
                OnWord(next, true);
            else if (next.kind == SRtfToken::TEXT)
                Text(next.text, next.length);
            else if (next.kind == SRtfToken::OPEN)
                Open();
            else if (next.kind == SRtfToken::CLOSE)
                Close();
        }
        else if (token.kind == SRtfToken::SYMBOL)
            OnSymbol(token.name[0]);
        else
            OnWord(token, false);
    }
    Flush();
    if (m_inPicture)
        m_inPicture = false;
    CloseRow();
    if (!m_paragraph.IsEmpty())
        EndParagraph(false, true);
}

void Parser::Open()
{
    m_skip = 0;
    if (m_states.size() >= kMaxStates)
    {
        m_overflow++;
        return;
    }
    bool root = IsRoot();
    State state = Top();
    if (state.destination == DEST_FONTS)
    {
        // Only "\*" destinations nest inside a font's group; any other group there is text.
        if (++state.tableDepth >= 2)
            state.destination = DEST_BODY;
    }
    if (root && m_states.size() == 2 && m_rootHasDestination)
    {
        state.destination = m_rootDestination;
        state.tableDepth = 1;
    }
    m_states.push_back(state);
}

void Parser::Close()
{
    m_skip = 0;
    if (m_overflow > 0)
    {
        m_overflow--;
        return;
    }
    if (m_states.size() <= 1)
        return;
    bool picture = m_inPicture && m_states.size() == m_pictureDepth;
    m_states.pop_back();
    if (picture)
        FinishPicture();
    if (m_states.size() == 1)
        m_rootHasDestination = false;
}

void Parser::Text(const uint8_t* bytes, size_t length)
{
    if (m_skip > 0)
    {
        size_t skipped = std::min(length, (size_t)m_skip);
        m_skip -= (int)skipped;
        bytes += skipped;
        length -= skipped;
    }
    if (length == 0)
        return;
    State& state = Top();
    switch (state.destination)
    {
    case DEST_BODY:
        if (IsRoot())
        {
            m_rootHasDestination = false;
            // Spaces and line ends after the document's last brace are no text.
            if (m_states.size() == 1 && std::all_of(bytes, bytes + length, [](uint8_t c) { return c == ' '; }))
                return;
        }
        if (state.hidden)
            return;
        for (size_t i = 0; i < length; i++)
            if (bytes[i] >= 0x20 && bytes[i] != 0x7F)
                m_bytes += (char)bytes[i];
        break;
    case DEST_FONTS:
        FontText(bytes, length);
        break;
    case DEST_COLORS:
        ColorText(bytes, length);
        break;
    case DEST_PICTURE:
        PictureBytes(bytes, length, true);
        break;
    default:
        break;
    }
}

void Parser::FontText(const uint8_t* bytes, size_t length)
{
    if (m_font < 0)
        return;
    std::string& name = m_document->fonts[m_font].name;
    for (size_t i = 0; i < length && !m_fontDone; i++)
    {
        uint8_t c = bytes[i];
        if (c == ';')
            m_fontDone = true;
        // Only printable ASCII is kept: the name is written back as it is.
        else if (c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}' && !(c == ' ' && name.empty()) &&
                 name.size() < SRtfDocument::kMaxFontName)
            name += (char)c;
    }
}

void Parser::ColorText(const uint8_t* bytes, size_t length)
{
    for (size_t i = 0; i < length; i++)
    {
        if (bytes[i] != ';')
            continue;
        if (m_document->colors.size() < SRtfDocument::kMaxColors)
            m_document->colors.push_back(m_color);
        m_color = SRtfColor();
    }
}

void Parser::PictureBytes(const uint8_t* bytes, size_t length, bool hex)
{
    if (!m_inPicture || !m_pictureKnown || m_pictureTooBig)
        return;
    std::vector<uint8_t>& data = m_picture.data;
    if (!hex)
    {
        if (length > SRtfDocument::kMaxPictureBytes - data.size())
        {
            m_pictureTooBig = true;
            return;
        }
        data.insert(data.end(), bytes, bytes + length);
        return;
    }
    for (size_t i = 0; i < length; i++)
    {
        int value = SRtfLexer::HexValue(bytes[i]);
        if (value < 0)
            continue;
        if (m_nibble < 0)
        {
            m_nibble = value;
            continue;
        }
        if (data.size() >= SRtfDocument::kMaxPictureBytes)
        {
            m_pictureTooBig = true;
            return;
        }
        data.push_back((uint8_t)(m_nibble * 16 + value));
        m_nibble = -1;
    }
}

void Parser::Flush()
{
    if (m_bytes.empty())
        return;
    m_units.clear();
    int codePage = CodePage();
    bool ascii = std::all_of(m_bytes.begin(), m_bytes.end(), [](char c) { return (uint8_t)c < 0x80; });
    if (!ascii && codePage != kSymbolCodePage && m_bytes.size() < INT32_MAX)
    {
        int count = MultiByteToWideChar((UINT)codePage, 0, m_bytes.data(), (int)m_bytes.size(), nullptr, 0);
        if (count > 0)
        {
            m_units.resize((size_t)count);
            count = MultiByteToWideChar((UINT)codePage, 0, m_bytes.data(), (int)m_bytes.size(),
                                        (wchar_t*)&m_units[0], count);
            m_units.resize(count > 0 ? (size_t)count : 0);
        }
    }
    // ASCII, symbol fonts and code pages the system lacks: each byte is its own character.
    if (m_units.empty())
        for (char c : m_bytes)
            m_units += (char16_t)(uint8_t)c;
    m_bytes.clear();
    AddUnits(m_units.data(), m_units.size());
}

void Parser::AddUnit(char16_t unit)
{
    AddUnits(&unit, 1);
}

void Parser::AddUnits(const char16_t* units, size_t length)
{
    if (Top().destination != DEST_BODY || Top().hidden)
        return;
    Prepare(true);
    // A paragraph the document leaves unended keeps the format of its text.
    m_paragraphFormat = Top().para;
    SRtfDocument::AppendText(&m_paragraph, Top().chars, units, length);
}

void Parser::Prepare(bool opensRow)
{
    bool inTable = Top().inTable && !m_limited;
    if (m_rowOpen && (!inTable || m_limited) && !m_paragraphInRow && (!m_rowLoose || m_limited))
        CloseRow();
    if (!m_paragraph.IsEmpty())
        return;
    if (inTable && !m_rowOpen && opensRow)
    {
        m_rowOpen = true;
        m_rowLoose = false;
        m_rowStart = m_document->paragraphs.size();
    }
    m_paragraphInRow = (inTable || m_rowLoose) && m_rowOpen;
}

bool Parser::EndParagraph(bool cellEnd, bool force)
{
    std::vector<SRtfParagraph>& paragraphs = m_document->paragraphs;
    if (!force && paragraphs.size() >= SRtfDocument::kMaxParagraphs)
    {
        // Past the limit the text goes on in one paragraph.
        m_limited = true;
        if (!m_paragraph.IsEmpty())
            SRtfDocument::AppendText(&m_paragraph, Top().chars, u"\n", 1);
        return false;
    }
    if (!force)
        m_paragraphFormat = Top().para;
    m_paragraph.format = m_document->AddFormat(m_paragraphFormat);
    m_paragraph.cellEnd = cellEnd;
    paragraphs.push_back(std::move(m_paragraph));
    m_paragraph = SRtfParagraph();
    m_paragraphInRow = false;
    m_lastEndNested = false;
    return true;
}

void Parser::EndCell()
{
    if (m_limited)
    {
        AddUnit(u'\t');
        return;
    }
    if (m_rowOpen && !m_paragraphInRow && !m_paragraph.IsEmpty())
        CloseRow();
    if (!m_rowOpen)
    {
        m_rowOpen = true;
        m_rowLoose = !Top().inTable;
        m_rowStart = m_document->paragraphs.size();
        m_paragraphInRow = true;
    }
    std::vector<SRtfParagraph>& paragraphs = m_document->paragraphs;
    // A nested table's last cell already ended a paragraph: that one ends the cell.
    if (m_paragraph.IsEmpty() && m_lastEndNested && paragraphs.size() > m_rowStart)
    {
        paragraphs.back().cellEnd = true;
        m_lastEndNested = false;
        return;
    }
    EndParagraph(true, false);
}

void Parser::EndNestedCell()
{
    if (m_paragraph.IsEmpty())
        return;
    bool inRow = m_paragraphInRow;
    if (EndParagraph(false, false) && inRow)
        m_lastEndNested = true;
}

void Parser::CloseRow()
{
    if (!m_rowOpen)
        return;
    if (m_paragraphInRow && !m_paragraph.IsEmpty())
        EndParagraph(true, true);
    m_rowOpen = false;
    m_paragraphInRow = false;
    m_lastEndNested = false;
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
    while ((int)row.rights.size() < cells)
        row.rights.push_back(
            SRtfDocument::ClampTwips((row.rights.empty() ? row.left : (long long)row.rights.back()) + 1440));
    int index = (int)m_document->rows.size();
    m_document->rows.push_back(std::move(row));
    for (size_t i = m_rowStart; i < end; i++)
        paragraphs[i].row = index;
}

void Parser::StartPicture()
{
    if (m_inPicture)
    {
        // A picture inside a picture is none.
        Top().destination = DEST_DROPPED;
        return;
    }
    Top().destination = DEST_PICTURE;
    m_inPicture = true;
    m_pictureDepth = m_states.size();
    m_picture = SRtfPicture();
    m_pictureKnown = false;
    m_pictureOther = false;
    m_pictureTooBig = false;
    m_nibble = -1;
    m_goalWidth = m_goalHeight = m_pictureWidth = m_pictureHeight = 0;
}

void Parser::FinishPicture()
{
    if (!m_inPicture)
        return;
    m_inPicture = false;
    SRtfPicture picture = std::move(m_picture);
    m_picture = SRtfPicture();
    if (!m_pictureKnown || m_pictureTooBig || !SRtfDocument::IsSoundPicture(picture) ||
        picture.data.size() > SRtfDocument::kMaxPicturesBytes - m_picturesBytes)
        return;
    int width = m_pictureWidth, height = m_pictureHeight;
    if (!SRtfDocument::PictureSides(picture, &width, &height) && picture.kind != SRtfPicture::PICTURE_JPEG)
        return;
    picture.width = Clamp(width, 1, SRtfDocument::kMaxPictureSide);
    picture.height = Clamp(height, 1, SRtfDocument::kMaxPictureSide);
    // Without a size to show, a pixel is shown as 15 twips (96 dots an inch).
    picture.goalWidth = Clamp(m_goalWidth > 0 ? m_goalWidth : picture.width * 15LL, 1, SRtfDocument::kMaxTwips);
    picture.goalHeight = Clamp(m_goalHeight > 0 ? m_goalHeight : picture.height * 15LL, 1, SRtfDocument::kMaxTwips);
    if (Top().destination != DEST_BODY || Top().hidden)
        return;
    m_picturesBytes += picture.data.size();
    Prepare(true);
    m_paragraphFormat = Top().para;
    SRtfRun run;
    run.format = Top().chars;
    run.picture = (int)m_document->pictures.size();
    m_document->pictures.push_back(std::move(picture));
    m_paragraph.runs.push_back(std::move(run));
}

void Parser::OnSymbol(char symbol)
{
    if (m_skip > 0)
    {
        m_skip--;
        return;
    }
    switch (symbol)
    {
    case '\\':
    case '{':
    case '}':
    case ':':
    {
        uint8_t byte = (uint8_t)symbol;
        Text(&byte, 1);
        break;
    }
    case '~':
        AddUnit(0x00A0);
        break;
    case '-':
        AddUnit(0x00AD);
        break;
    case '_':
        AddUnit(0x2011);
        break;
    case '\t':
        AddUnit(u'\t');
        break;
    case '\n':
        if (Top().destination == DEST_BODY)
        {
            Prepare(false);
            EndParagraph(false, false);
        }
        break;
    default:
        break;
    }
}

void Parser::OnWord(const SRtfToken& token, bool starred)
{
    const WordEntry* entry = Find(token.name);
    Word word = entry ? entry->word : W_UNKNOWN;
    State& state = Top();
    const int parameter = token.parameter;
    const bool on = !token.hasParameter || parameter != 0;
    if (m_skip > 0 && word != W_BIN)
    {
        m_skip--;
        return;
    }
    if (starred && word != W_PICT && word != W_NESTTABLEPROPS && word != W_FONTTBL && word != W_COLORTBL &&
        !(word == W_TRANSPARENT && strcmp(token.name, "shppict") == 0))
        word = W_DROPPED;
    bool destination = word == W_FONTTBL || word == W_COLORTBL || word == W_DROPPED || word == W_PICT ||
                       word == W_NESTTABLEPROPS;
    if (IsRoot() && m_states.size() == 2 && destination && word != W_PICT && word != W_NESTTABLEPROPS)
    {
        // A table in the root group itself: the groups after it are its entries.
        m_rootHasDestination = true;
        m_rootDestination = word == W_FONTTBL ? DEST_FONTS : word == W_COLORTBL ? DEST_COLORS : DEST_DROPPED;
        return;
    }
    if (IsRoot() && !destination)
        m_rootHasDestination = false;
    // Inside the tables and dropped groups only their own words count.
    if (state.destination == DEST_DROPPED)
        return;
    if (state.destination == DEST_FONTS && word != W_F && word != W_FCHARSET && !destination)
        return;
    if (state.destination == DEST_COLORS && word != W_RED && word != W_GREEN && word != W_BLUE)
        return;
    if (state.destination == DEST_PICTURE && word != W_BIN && word < W_PNGBLIP && !destination)
        return;
    switch (word)
    {
    case W_FONTTBL:
        state.destination = DEST_FONTS;
        state.tableDepth = 0;
        break;
    case W_COLORTBL:
        state.destination = DEST_COLORS;
        m_color = SRtfColor();
        break;
    case W_PICT:
        StartPicture();
        break;
    case W_NESTTABLEPROPS:
        state.destination = DEST_NESTED_ROW;
        break;
    case W_DROPPED:
        state.destination = DEST_DROPPED;
        break;
    case W_ANSI:
        m_documentCodePage = 1252;
        break;
    case W_ANSICPG:
        // A code page the system lacks reads as Latin-1 when decoding fails.
        m_documentCodePage = parameter > 0 && parameter < 65536 ? parameter : 1252;
        break;
    case W_MAC:
        m_documentCodePage = 10000;
        break;
    case W_PC:
        m_documentCodePage = 437;
        break;
    case W_PCA:
        m_documentCodePage = 850;
        break;
    case W_DEFF:
        m_defaultFont = parameter;
        break;
    case W_UC:
        state.skipCount = Clamp(parameter, 0, kMaxSkipCount);
        break;
    case W_U:
        if (token.hasParameter && parameter >= -32768 && parameter <= 65535)
        {
            if (state.destination == DEST_BODY)
                AddUnit((char16_t)(parameter < 0 ? parameter + 65536 : parameter));
            m_skip = state.skipCount;
        }
        break;
    case W_BIN:
    {
        const uint8_t* bytes = nullptr;
        size_t count = m_lexer.TakeBytes(parameter > 0 ? (size_t)parameter : 0, &bytes);
        if (state.destination == DEST_PICTURE)
            PictureBytes(bytes, count, false);
        break;
    }
    case W_F:
        if (state.destination == DEST_FONTS)
        {
            m_font = -1;
            m_fontDone = false;
            if (m_document->fonts.size() < SRtfDocument::kMaxFonts)
            {
                m_font = (int)m_document->fonts.size();
                m_document->fonts.emplace_back();
                m_fontNumbers[parameter] = m_font;
            }
        }
        else
            state.chars.font = FontIndex(parameter);
        break;
    case W_FCHARSET:
        if (state.destination == DEST_FONTS && m_font >= 0)
            m_document->fonts[m_font].charset = Clamp(parameter, 0, 255);
        break;
    case W_RED:
        m_color.automatic = false;
        m_color.red = (uint8_t)Clamp(parameter, 0, 255);
        break;
    case W_GREEN:
        m_color.automatic = false;
        m_color.green = (uint8_t)Clamp(parameter, 0, 255);
        break;
    case W_BLUE:
        m_color.automatic = false;
        m_color.blue = (uint8_t)Clamp(parameter, 0, 255);
        break;
    case W_PLAIN:
        state.chars = SRtfCharFormat();
        state.hidden = false;
        break;
    case W_B:
        state.chars.bold = on;
        break;
    case W_I:
        state.chars.italic = on;
        break;
    case W_UL:
        state.chars.underline = on;
        break;
    case W_ULNONE:
        state.chars.underline = false;
        break;
    case W_STRIKE:
        state.chars.strike = on;
        break;
    case W_FS:
        // No size or a size below nothing is the default size.
        state.chars.halfPoints = token.hasParameter && parameter > 0 ? SRtfDocument::ClampHalfPoints(parameter) : 24;
        break;
    case W_CF:
        state.chars.color = Clamp(parameter, 0, (long long)SRtfDocument::kMaxColors - 1);
        break;
    case W_SUPER:
        state.chars.script = SRtfCharFormat::SCRIPT_SUPER;
        break;
    case W_SUB:
        state.chars.script = SRtfCharFormat::SCRIPT_SUB;
        break;
    case W_NOSUPERSUB:
        state.chars.script = SRtfCharFormat::SCRIPT_NORMAL;
        break;
    case W_UP:
        state.chars.script = on ? SRtfCharFormat::SCRIPT_SUPER : SRtfCharFormat::SCRIPT_NORMAL;
        break;
    case W_DN:
        state.chars.script = on ? SRtfCharFormat::SCRIPT_SUB : SRtfCharFormat::SCRIPT_NORMAL;
        break;
    case W_V:
        state.hidden = on;
        break;
    case W_PARD:
        state.para = SRtfParaFormat();
        state.inTable = false;
        state.nesting = 0;
        state.tabKind = SRtfTab::TAB_LEFT;
        break;
    case W_QL:
        state.para.align = SRtfParaFormat::ALIGN_LEFT;
        break;
    case W_QC:
        state.para.align = SRtfParaFormat::ALIGN_CENTER;
        break;
    case W_QR:
        state.para.align = SRtfParaFormat::ALIGN_RIGHT;
        break;
    case W_QJ:
        state.para.align = SRtfParaFormat::ALIGN_JUSTIFY;
        break;
    case W_LI:
        state.para.left = SRtfDocument::ClampTwips(parameter);
        break;
    case W_RI:
        state.para.right = SRtfDocument::ClampTwips(parameter);
        break;
    case W_FI:
        state.para.first = SRtfDocument::ClampTwips(parameter);
        break;
    case W_SB:
        state.para.before = Clamp(parameter, 0, SRtfDocument::kMaxTwips);
        break;
    case W_SA:
        state.para.after = Clamp(parameter, 0, SRtfDocument::kMaxTwips);
        break;
    case W_TQC:
        state.tabKind = SRtfTab::TAB_CENTER;
        break;
    case W_TQR:
        state.tabKind = SRtfTab::TAB_RIGHT;
        break;
    case W_TQDEC:
        state.tabKind = SRtfTab::TAB_DECIMAL;
        break;
    case W_TX:
        state.para.AddTab(Clamp(parameter, 0, SRtfDocument::kMaxTwips), state.tabKind);
        state.tabKind = SRtfTab::TAB_LEFT;
        break;
    case W_TB:
        state.tabKind = SRtfTab::TAB_LEFT;
        break;
    case W_INTBL:
        state.inTable = on;
        if (state.inTable && state.nesting == 0)
            state.nesting = 1;
        break;
    case W_ITAP:
        state.nesting = Clamp(parameter, 0, 1000);
        state.inTable = state.nesting > 0;
        break;
    case W_TROWD:
        if (state.destination == DEST_BODY && state.nesting <= 1)
            m_rowDefinition = SRtfRow();
        break;
    case W_CELLX:
        if (state.destination == DEST_BODY && state.nesting <= 1 && m_rowDefinition.rights.size() < kMaxRowEdges)
            m_rowDefinition.rights.push_back(SRtfDocument::ClampTwips(parameter));
        break;
    case W_TRGAPH:
        if (state.destination == DEST_BODY && state.nesting <= 1)
            m_rowDefinition.gap = Clamp(parameter, 0, SRtfDocument::kMaxCellGap);
        break;
    case W_TRLEFT:
        if (state.destination == DEST_BODY && state.nesting <= 1)
            m_rowDefinition.left = SRtfDocument::ClampTwips(parameter);
        break;
    case W_CELL:
        if (state.destination == DEST_BODY)
            EndCell();
        break;
    case W_ROW:
        if (state.destination == DEST_BODY)
            CloseRow();
        break;
    case W_NESTCELL:
    case W_NESTROW:
        EndNestedCell();
        break;
    case W_PAR:
    case W_SECT:
        if (state.destination == DEST_BODY)
        {
            Prepare(false);
            EndParagraph(false, false);
        }
        break;
    case W_LINE:
        AddUnit(u'\n');
        break;
    case W_PAGE:
        AddUnit(u'\f');
        break;
    case W_TAB:
        AddUnit(u'\t');
        break;
    case W_CHARACTER:
        AddUnit(entry->character);
        break;
    case W_PNGBLIP:
    case W_JPEGBLIP:
    case W_DIBITMAP:
        if (state.destination == DEST_PICTURE && !m_pictureOther)
        {
            m_pictureKnown = true;
            m_picture.kind = word == W_PNGBLIP    ? SRtfPicture::PICTURE_PNG
                             : word == W_JPEGBLIP ? SRtfPicture::PICTURE_JPEG
                                                  : SRtfPicture::PICTURE_DIB;
        }
        break;
    case W_OTHERPICTURE:
        m_pictureKnown = false;
        m_pictureOther = true;
        break;
    case W_PICW:
        m_pictureWidth = parameter;
        break;
    case W_PICH:
        m_pictureHeight = parameter;
        break;
    case W_PICWGOAL:
        m_goalWidth = parameter;
        break;
    case W_PICHGOAL:
        m_goalHeight = parameter;
        break;
    default:
        break;
    }
}
}

bool SRtfReader::IsRtf(const uint8_t* data, size_t size)
{
    return data && size >= 5 && memcmp(data, "{\\rtf", 5) == 0;
}

bool SRtfReader::Read(const uint8_t* data, size_t size, SRtfDocument* document)
{
    *document = SRtfDocument();
    if (!IsRtf(data, size))
        return false;
    Parser parser(data, size, document);
    parser.Run();
    return true;
}
