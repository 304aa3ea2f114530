#include "SRtfScreen.h"

#include <string.h>

#include "SImageHeader.h"

#include <vector>

namespace
{

// What the reader's special-character step makes of a control word's number: the
// numbers of some words of other kinds equal those of the cell and row marks, and the
// reader runs that step with the number of the last control word it read after a "\*"
// group and after a "\u" character.
enum Mark
{
    MARK_NONE,
    MARK_CELL,
    MARK_ROW,
    MARK_UNKNOWN // after a word the screen cannot place: the number may still be a mark's
};

struct MarkWord
{
    const char* name;
    Mark mark;
};

const MarkWord kMarkWords[] = {
    {"cell", MARK_CELL},        {"nestcell", MARK_CELL},    {"row", MARK_ROW},          {"nestrow", MARK_ROW},
    {"super", MARK_CELL},       {"v", MARK_ROW},            {"tql", MARK_CELL},         {"tqr", MARK_ROW},
    {"pnulnone", MARK_CELL},    {"pnulw", MARK_ROW},        {"margtsxn", MARK_CELL},    {"margbsxn", MARK_ROW},
    {"aftnrestart", MARK_CELL}, {"aftnrstcont", MARK_ROW},  {"cvmme", MARK_CELL},       {"sprstsp", MARK_ROW},
    {"aftnsepc", MARK_CELL},    {"aftncn", MARK_ROW},       {"atnid", MARK_CELL},       {"atnauthor", MARK_ROW},
    {"clbgvert", MARK_CELL},    {"clbgfdiag", MARK_ROW},    {"dropcapli", MARK_CELL},   {"dropcapt", MARK_ROW},
    {"pubauto", MARK_CELL},     {"dpcoborder", MARK_CELL},  {"dpcodabs", MARK_ROW},     {"dplinew", MARK_CELL},
    {"dpaendhol", MARK_ROW},
};

// Destinations: a group they open is read by a reader of its own or skipped.
const char* const kDestinations[] = {
    "fonttbl",   "falt",      "fonteb",    "fontfile",  "filetbl",   "file",      "colortbl",    "stylesheet",
    "keycode",   "revtbl",    "generator", "info",      "title",     "subject",   "author",      "operator",
    "keywords",  "comment",   "version",   "doccomm",   "verscomm",  "nextfile",  "template",    "ftnsep",
    "ftnsepc",   "ftncn",     "aftnsep",   "aftnsepc",  "aftncn",    "pgnhn",     "pnseclvl",    "header",
    "footer",    "headerl",   "headerr",   "headerf",   "footerl",   "footerr",   "footerf",     "pntext",
    "pn",        "pntxta",    "pntxtb",    "bkmkstart", "bkmkend",   "pict",      "object",      "objclass",
    "objname",   "objdata",   "objalias",  "objsect",   "objitem",   "objtopic",  "result",      "do",
    "footnote",  "atrfstart", "atrfend",   "atnid",     "atnauthor", "annotation", "atnref",     "atntime",
    "atnicn",    "field",     "fldinst",   "fldrslt",   "datafield", "xe",        "txe",         "rxe",
    "tc",        "NeXTGraphic", "nesttableprops", "nonesttables", "shppict", "nonshppict",
};

// Words of a picture's attributes; its reader routes every other control word.
const char* const kPictureWords[] = {
    "macpict", "pmmetafile", "wmetafile", "dibitmap", "wbitmap",  "emfblip",  "wbmbitspixel", "wbmplanes", "wbmwidthbytes",
    "picw",    "pich",       "picwgoal",  "pichgoal", "picwGoal", "pichGoal", "picscalex",    "picscaley", "picscaled",
    "piccropt", "piccropb",  "piccropl",  "piccropr", "picbmp",   "picbpp",   "bin",
};

// Words an embedded object's group may hold before its reader gives up on it.
const char* const kObjectWords[] = {
    "objtime",  "objemb",   "objlink",  "objautlink", "objsub",    "objpub",    "objicemb", "linkself",
    "objupdate", "objlock", "objh",     "objw",       "objsetsize", "objalign", "objtransy", "objcropt",
    "objcropb", "objcropl", "objcropr", "objscalex",  "objscaley", "rsltrtf",   "rsltpict", "rsltbmp",
    "rslttxt",  "rsltmerge", "bkmkpub", "pubauto",
};

// Words that change the table model, besides the mark words.
const char* const kTableWords[] = {"trowd", "cellx", "intbl", "itap"};

// Other words the screen reads or passes over knowing the reader knows them.
const char* const kOtherWords[] = {"pard", "u", "uc"};

// Words that end a paragraph.
const char* const kParagraphWords[] = {"par", "sect", "page"};

// Words that put a character into the text.
const char* const kCharacterWords[] = {"line",   "tab",    "emdash", "endash",    "emspace",   "enspace",
                                       "bullet", "lquote", "rquote", "ldblquote", "rdblquote", "ltrmark",
                                       "rtlmark", "zwj",   "zwnj"};

// Destinations whose readers end where they see fit rather than at their group's end.
const char* const kTableReaders[] = {"fonttbl", "colortbl", "stylesheet"};

// The reader's parameter of a word written without one.
const int32_t kNoParameter = -1000000;

// Control symbols the reader knows; it skips a "\*" group that starts with another one.
const char kKnownSymbols[] = "\n\r|~-_*\t";

template <size_t N>
bool IsOneOf(const char* word, const char* const (&list)[N])
{
    for (const char* entry : list)
        if (strcmp(word, entry) == 0)
            return true;
    return false;
}

Mark MarkOf(const char* word)
{
    for (const MarkWord& entry : kMarkWords)
        if (strcmp(word, entry.name) == 0)
            return entry.mark;
    return MARK_NONE;
}

bool IsMarkWord(const char* word)
{
    for (const MarkWord& entry : kMarkWords)
        if (strcmp(word, entry.name) == 0)
            return true;
    return false;
}

enum TokenKind
{
    TOKEN_END,
    TOKEN_OPEN,
    TOKEN_CLOSE,
    TOKEN_TEXT,
    TOKEN_WORD,
    TOKEN_SYMBOL,
    TOKEN_OVERLONG
};

struct Token
{
    TokenKind kind = TOKEN_END;
    char name[SRtfScreen::kMaxWordLetters + 1] = {};
    bool hasParameter = false;
    int32_t parameter = 0; // wrapped to 32 bits, as the reader computes it
    uint8_t character = 0; // of a text token

    bool Is(const char* word) const { return kind == TOKEN_WORD && strcmp(name, word) == 0; }
};

bool IsLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsHexDigit(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The reader's value of a hex digit, which it also takes of characters that are none.
int HexValue(int c)
{
    if (c >= 'A' && c <= 'Z')
        c += 'a' - 'A';
    return c >= '0' && c <= '9' ? c - '0' : c - 'a' + 10;
}

// A device-independent bitmap of a picture: GDI reads as many pixels as its header
// declares. (The reader hands GDI the pixels one colour entry late, so GDI reads up to
// four bytes past the data; the reader's buffer always holds them.)
bool IsSoundBitmap(const std::vector<uint8_t>& data)
{
    const size_t kFileHeader = 14;
    // The same bytes as a bitmap file whose pixels follow the palette.
    std::vector<uint8_t> file(kFileHeader + data.size());
    uint64_t fileSize = file.size();
    if (fileSize > 0xFFFFFFFFull)
        return false;
    const uint8_t header[kFileHeader] = {'B', 'M', (uint8_t)fileSize, (uint8_t)(fileSize >> 8), (uint8_t)(fileSize >> 16),
                                         (uint8_t)(fileSize >> 24), 0, 0, 0, 0, 0, 0, 0, 0};
    memcpy(file.data(), header, kFileHeader);
    if (!data.empty())
        memcpy(file.data() + kFileHeader, data.data(), data.size());
    return SImageHeader::IsSound(file.data(), file.size());
}

// Splits RTF into tokens as the reader does; a word or parameter longer than the
// format allows comes out as TOKEN_OVERLONG.
class Lexer
{
public:
    Lexer(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_at(0) {}

    Token Next()
    {
        Token token;
        int c;
        do
            c = Get();
        while (c == '\r' || c == '\n' || c == 0);
        if (c < 0)
            return token;
        if (c == '{' || c == '}')
        {
            token.kind = c == '{' ? TOKEN_OPEN : TOKEN_CLOSE;
            return token;
        }
        if (c == '\t')
            return Symbol('\t');
        if (c != '\\')
            return Text(c);
        c = Get();
        if (c < 0)
            return token;
        if (c == '\'')
        {
            // A hex character; without its two digits the reader stops with an error.
            int high = Get(), low = Get();
            return IsHexDigit(high) && IsHexDigit(low) ? Text(HexValue(high) * 16 + HexValue(low)) : token;
        }
        if (c == ':' || c == '{' || c == '}' || c == '\\')
            return Text(c);
        if (!IsLetter(c))
            return Symbol((char)c);
        return Word(c);
    }

private:
    int Get() { return m_at < m_size ? m_data[m_at++] : -1; }
    int Peek() const { return m_at < m_size ? m_data[m_at] : -1; }

    static Token Text(int character)
    {
        Token token;
        token.kind = TOKEN_TEXT;
        token.character = (uint8_t)character;
        return token;
    }

    static Token Symbol(char symbol)
    {
        Token token;
        token.kind = TOKEN_SYMBOL;
        token.name[0] = symbol;
        return token;
    }

    Token Word(int first)
    {
        Token token;
        token.kind = TOKEN_WORD;
        int letters = 0;
        for (int c = first; c >= 0; c = IsLetter(Peek()) ? Get() : -1)
        {
            if (letters == SRtfScreen::kMaxWordLetters)
            {
                token.kind = TOKEN_OVERLONG;
                return token;
            }
            token.name[letters++] = (char)c;
        }
        // As in the reader, a '-' without digits after it is dropped.
        bool negative = Peek() == '-';
        if (negative)
            Get();
        uint32_t value = 0;
        int digits = 0;
        while (Peek() >= '0' && Peek() <= '9')
        {
            if (++digits > SRtfScreen::kMaxParameterDigits)
            {
                token.kind = TOKEN_OVERLONG;
                return token;
            }
            value = value * 10 + (uint32_t)(Get() - '0');
        }
        token.hasParameter = digits > 0;
        token.parameter = (int32_t)(negative ? 0u - value : value);
        if (Peek() == ' ')
            Get();
        return token;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
};

// The reader's tables: one definition per nesting level, each with the row it is
// building. It records when a row end would delete across cells or a nested table.
class Tables
{
public:
    Tables() : m_level(0), m_inherit(false), m_broken(false), m_marksAfterRow(0), m_textAfterRow(false) {}

    bool IsBroken() const { return m_broken; }

    // A paragraph end, or a character, put into the text.
    void ParagraphMark() { m_marksAfterRow++; }
    void Character() { m_textAfterRow = true; }

    // "\pard" right after a row's end, before anything was put into the text, leaves the table.
    void ParagraphDefaults()
    {
        if (!m_tables.empty() && m_tables.back().row == ROW_ENDED && m_marksAfterRow == 0 && !m_textAfterRow)
        {
            m_tables.back().row = ROW_NONE;
            m_inherit = false;
        }
    }

    void RowDefinition() { Current().definitions = 0; }

    void CellDefinition()
    {
        Table& table = Current();
        if (table.definitions < SRtfScreen::kMaxCellDefinitions)
            table.definitions++;
    }

    void InTable()
    {
        if (m_level >= 1)
            return;
        Table& table = Current();
        if (table.row == ROW_ENDED)
            StartRowAfterEnd(table);
        else
            StartRow(table);
        m_level = 1;
        m_inherit = true;
    }

    void Nest(int32_t level)
    {
        if (level > SRtfScreen::kMaxTableNesting)
        {
            m_broken = true;
            return;
        }
        while (level > m_level)
        {
            if (!m_tables.empty())
                m_tables.back().nestedInCell = true;
            Table table;
            StartRow(table);
            m_tables.push_back(table);
            m_level++;
        }
        m_inherit = false;
    }

    void Cell()
    {
        if (m_tables.empty() || m_tables.back().row == ROW_NONE)
            return;
        Table& table = m_tables.back();
        if (m_level == 0 && table.row == ROW_ENDED)
        {
            StartRowAfterEnd(table);
            m_level = 1;
        }
        table.nestedInLastCell = table.nestedInCell;
        table.nestedInCell = false;
        table.cells++;
    }

    void RowEnd()
    {
        if (m_tables.empty() || m_tables.back().row == ROW_NONE)
            return;
        Table& table = m_tables.back();
        if (m_level == 0 && table.row == ROW_ENDED)
        {
            StartRowAfterEnd(table);
            m_level++;
        }
        // The reader deletes from the first cell past the definitions to the cursor.
        if (table.definitions >= 1)
        {
            int surplus = table.cells - table.definitions;
            if (surplus >= 2 || (surplus == 1 && (table.nestedInLastCell || table.nestedInCell)) ||
                (surplus == 0 && table.nestedInCell))
                m_broken = true;
        }
        m_level--;
        if (m_level != 0)
            m_tables.pop_back();
        else if (m_inherit)
        {
            table.row = ROW_ENDED;
            table.cells = 0;
            table.nestedInCell = table.nestedInLastCell = false;
            m_marksAfterRow = 0;
            m_textAfterRow = false;
        }
        else
            m_tables.clear();
    }

    // At the end of the data the reader completes the rows still open and deletes the
    // last one again. It loops on a nesting level without a row, asserts that a row it did
    // not open was ended, and breaks its text when that row began past a paragraph end,
    // or when a paragraph end follows the last row (short of a "\pard" that left the table).
    void Finish()
    {
        if (m_tables.empty() || m_tables.back().row == ROW_NONE || !(m_level > 0 || m_inherit))
            return;
        if (m_level <= 0)
        {
            if (m_tables.back().row != ROW_ENDED || m_marksAfterRow > 0)
                m_broken = true;
            return;
        }
        while (m_level > 1 && !m_broken)
        {
            if (m_tables.empty() || m_tables.back().row == ROW_NONE)
            {
                m_broken = true;
                return;
            }
            RowEnd();
        }
        if (m_tables.empty() || m_tables.back().startedAfterMark)
            m_broken = true;
        else
            RowEnd();
    }

private:
    enum RowState
    {
        ROW_NONE,
        ROW_OPEN,
        ROW_ENDED
    };

    struct Table
    {
        int definitions = 0;
        RowState row = ROW_NONE;
        int cells = 0;
        bool nestedInCell = false;     // a nested table after the last cell mark
        bool nestedInLastCell = false; // a nested table in the cell the last mark closed
        bool startedAfterMark = false; // the row began past a paragraph end after the last row
    };

    static void StartRow(Table& table)
    {
        table.row = ROW_OPEN;
        table.cells = 0;
        table.nestedInCell = table.nestedInLastCell = false;
        table.startedAfterMark = false;
    }

    // The reader starts the next row at the paragraph after the last row's end.
    void StartRowAfterEnd(Table& table)
    {
        StartRow(table);
        table.startedAfterMark = m_marksAfterRow > 0;
    }

    Table& Current()
    {
        if (m_tables.empty())
            m_tables.emplace_back();
        return m_tables.back();
    }

    std::vector<Table> m_tables;
    int m_level;
    bool m_inherit;
    bool m_broken;
    int m_marksAfterRow;  // paragraph ends put into the text since the last row's end
    bool m_textAfterRow;  // characters put into the text since then
};

// Walks the tokens the way the reader routes them: destinations skipped or read by
// their own readers, "\*" groups of unknown words skipped, the special-character step
// run again after "\*" and "\u".
class Screen
{
public:
    Screen(const uint8_t* data, size_t size)
        : m_lexer(data, size), m_depth(0), m_ended(false), m_broken(false), m_hasPushed(false),
          m_current(TOKEN_END), m_last(MARK_NONE), m_modelWords(0)
    {
        m_unicodeLength[0] = 1;
    }

    bool Run()
    {
        while (!Stopped())
        {
            Token token = Read();
            if (!m_ended)
                Route(token);
        }
        if (!m_broken)
            m_tables.Finish();
        return !m_broken && !m_tables.IsBroken();
    }

private:
    bool Stopped() const { return m_ended || m_broken || m_tables.IsBroken(); }

    // The next token, keeping the group depth, the unicode skip count and the number
    // the special-character step would see.
    Token Read()
    {
        if (m_hasPushed)
        {
            // The reader counts a group it put back once more when it reads it again.
            m_hasPushed = false;
            m_current = m_pushed.kind;
            if (m_pushed.kind == TOKEN_OPEN)
                OpenGroup();
            return m_pushed;
        }
        Token token = m_lexer.Next();
        m_current = token.kind;
        switch (token.kind)
        {
        case TOKEN_END: m_ended = true; break;
        case TOKEN_OVERLONG:
            m_broken = true;
            m_ended = true;
            break;
        case TOKEN_OPEN: OpenGroup(); break;
        case TOKEN_CLOSE:
            // The reader stops when the outermost group closes.
            if (--m_depth <= 0)
                m_ended = true;
            break;
        case TOKEN_WORD:
            if (IsMarkWord(token.name))
            {
                m_last = MarkOf(token.name);
                m_modelWords++;
            }
            else if (IsKnown(token.name))
            {
                m_last = MARK_NONE;
                if (IsOneOf(token.name, kTableWords))
                    m_modelWords++;
            }
            else if (m_last != MARK_NONE)
                m_last = MARK_UNKNOWN;
            break;
        case TOKEN_SYMBOL:
            if (strchr(kKnownSymbols, token.name[0]))
                m_last = MARK_NONE;
            break;
        case TOKEN_TEXT: break;
        }
        return token;
    }

    void OpenGroup()
    {
        if (m_depth >= SRtfScreen::kMaxGroupDepth)
        {
            m_broken = true;
            m_ended = true;
            return;
        }
        m_unicodeLength[m_depth + 1] = m_unicodeLength[m_depth];
        m_depth++;
    }

    void Unread(const Token& token)
    {
        m_pushed = token;
        m_hasPushed = true;
    }

    static bool IsKnown(const char* word)
    {
        return IsOneOf(word, kDestinations) || IsOneOf(word, kTableWords) || IsOneOf(word, kOtherWords) ||
               IsOneOf(word, kParagraphWords) || IsOneOf(word, kCharacterWords) || IsOneOf(word, kObjectWords) ||
               IsOneOf(word, kPictureWords);
    }

    void Apply(Mark mark)
    {
        if (mark == MARK_CELL)
            m_tables.Cell();
        else if (mark == MARK_ROW)
            m_tables.RowEnd();
        else if (mark == MARK_UNKNOWN)
            m_broken = true;
    }

    void Route(const Token& token)
    {
        if (token.kind == TOKEN_TEXT)
            m_tables.Character();
        if (token.kind == TOKEN_SYMBOL)
        {
            if (token.name[0] == '*')
                Optional();
            else if (token.name[0] == '\n' || token.name[0] == '\r')
                m_tables.ParagraphMark();
            else if (strchr("~_\t", token.name[0]))
                m_tables.Character();
        }
        if (token.kind != TOKEN_WORD)
            return;
        if (IsOneOf(token.name, kParagraphWords))
            m_tables.ParagraphMark();
        else if (IsOneOf(token.name, kCharacterWords))
            m_tables.Character();
        else if (token.Is("pard"))
            m_tables.ParagraphDefaults();
        else if (IsOneOf(token.name, kDestinations))
            Destination(token.name);
        else if (token.Is("trowd"))
            m_tables.RowDefinition();
        else if (token.Is("cellx"))
            m_tables.CellDefinition();
        else if (token.Is("intbl"))
            m_tables.InTable();
        else if (token.Is("itap"))
            m_tables.Nest(token.hasParameter ? token.parameter : kNoParameter);
        else if (token.Is("cell") || token.Is("nestcell"))
            m_tables.Cell();
        else if (token.Is("row") || token.Is("nestrow"))
            m_tables.RowEnd();
        else if (token.Is("uc"))
            m_unicodeLength[m_depth] = token.hasParameter ? token.parameter : kNoParameter;
        else if (token.Is("u"))
        {
            m_tables.Character();
            Unicode();
        }
    }

    // After "\u" the reader drops as many text tokens as "\uc" says; a token of
    // another kind ends that, is put back and runs the special-character step.
    void Unicode()
    {
        for (int i = 0; i < m_unicodeLength[m_depth] && !Stopped(); i++)
        {
            Token token = Read();
            if (m_ended)
                break;
            if (token.kind != TOKEN_TEXT)
            {
                Unread(token);
                break;
            }
        }
        Apply(m_last);
    }

    // "\*" marks an optional destination. The reader routes a word it knows as if the
    // mark were not there and skips the group otherwise; both end with the
    // special-character step, once per mark.
    void Optional()
    {
        int marks = 1;
        Token token = Read();
        while (!Stopped() && token.kind == TOKEN_SYMBOL && token.name[0] == '*')
        {
            if (++marks > SRtfScreen::kMaxOptionalMarks)
            {
                m_broken = true;
                return;
            }
            token = Read();
        }
        if (Stopped())
            return;
        bool known = (token.kind == TOKEN_WORD && (IsKnown(token.name) || IsMarkWord(token.name))) ||
                     (token.kind == TOKEN_SYMBOL && strchr(kKnownSymbols, token.name[0]));
        if (known)
            Route(token);
        else
        {
            // A word the screen cannot place may be one the reader routes: then the
            // table words the group holds count, and the screen cannot tell.
            int before = m_modelWords;
            SkipGroup();
            if (token.kind == TOKEN_WORD && m_modelWords != before)
                m_broken = true;
        }
        for (int i = 0; i < marks && !Stopped(); i++)
            Apply(m_last);
    }

    void Destination(const char* name)
    {
        if (strcmp(name, "nesttableprops") == 0)
            return;
        if (strcmp(name, "shppict") == 0)
            ReadRouted();
        else if (strcmp(name, "object") == 0)
            ReadObject();
        else if (strcmp(name, "pict") == 0)
            ReadPicture();
        else
        {
            int before = m_modelWords;
            SkipGroup();
            if (IsOneOf(name, kTableReaders) && m_modelWords != before)
                m_broken = true;
        }
    }

    // Skips to the end of the innermost open group.
    void SkipGroup()
    {
        int level = 1;
        while (!Stopped())
        {
            Token token = Read();
            if (token.kind == TOKEN_OPEN)
                level++;
            else if (token.kind == TOKEN_CLOSE && --level < 1)
                return;
        }
    }

    // A shape picture's reader routes every token of its group.
    void ReadRouted()
    {
        int level = 1;
        while (!Stopped())
        {
            Token token = Read();
            if (m_ended)
                return;
            if (token.kind == TOKEN_CLOSE)
            {
                if (--level == 0)
                    return;
            }
            else if (token.kind == TOKEN_OPEN)
                level++;
            else
            {
                Route(token);
                // Routing may end on a group's end (a skipped destination): the reader
                // counts it as the end of a level too.
                if (m_current == TOKEN_CLOSE)
                    level--;
            }
        }
    }

    // A picture's reader takes the first run of text of its group as hex data, skips
    // deeper groups with text and routes every control word but the picture's own.
    // GDI then plays metafiles record by record as they are written, trusting their
    // object numbers, counts and sizes, so no metafile reaches it; a bitmap must hold
    // what its header declares.
    void ReadPicture()
    {
        enum { PICTURE_NONE, PICTURE_METAFILE, PICTURE_BITMAP } kind = PICTURE_NONE;
        std::vector<uint8_t> data;
        bool hasData = false;
        int level = 1;
        while (!Stopped())
        {
            Token token = Read();
            if (token.kind == TOKEN_TEXT)
            {
                if (level > 1)
                {
                    SkipGroup();
                    token.kind = m_current;
                }
                else if (!hasData)
                {
                    hasData = true;
                    token = ReadHex(token, &data);
                }
            }
            if (m_ended)
                return;
            if (token.kind == TOKEN_CLOSE)
            {
                if (--level == 0)
                    break;
                continue;
            }
            if (token.kind == TOKEN_OPEN)
            {
                level++;
                continue;
            }
            if (token.kind != TOKEN_WORD || !IsOneOf(token.name, kPictureWords))
            {
                Route(token);
                if (m_current == TOKEN_CLOSE)
                    level--;
                continue;
            }
            if (token.Is("wmetafile") || token.Is("emfblip"))
                kind = PICTURE_METAFILE;
            else if (token.Is("dibitmap"))
                kind = PICTURE_BITMAP;
        }
        if (Stopped() || !hasData)
            return;
        if (kind == PICTURE_METAFILE || (kind == PICTURE_BITMAP && !IsSoundBitmap(data)))
            m_broken = true;
    }

    // Decodes text tokens two by two from the first one on; the token after them is returned.
    Token ReadHex(const Token& first, std::vector<uint8_t>* data)
    {
        int high = first.character;
        for (bool second = true;; second = !second)
        {
            Token token = Read();
            if (m_ended || token.kind != TOKEN_TEXT)
                return token;
            if (second)
                data->push_back((uint8_t)(HexValue(high) * 16 + HexValue(token.character)));
            else
                high = token.character;
        }
    }

    // An object's reader routes its result groups, skips its other groups and gives
    // up, dropping the token, at anything but an object word.
    void ReadObject()
    {
        while (!Stopped())
        {
            Token token = Read();
            if (m_ended || token.kind == TOKEN_CLOSE)
                return;
            if (token.kind == TOKEN_OPEN)
            {
                Token first = Read();
                if (m_ended)
                    return;
                if (first.Is("result"))
                {
                    int level = 1;
                    while (!Stopped())
                    {
                        Token inner = Read();
                        if (m_ended)
                            return;
                        if (inner.kind == TOKEN_OPEN)
                            level++;
                        else if (inner.kind == TOKEN_CLOSE && --level < 0)
                            break;
                        Route(inner);
                    }
                }
                else
                    SkipGroup();
                continue;
            }
            if (token.kind != TOKEN_WORD || !IsOneOf(token.name, kObjectWords))
                return;
        }
    }

    Lexer m_lexer;
    Tables m_tables;
    int m_depth;
    int m_unicodeLength[SRtfScreen::kMaxGroupDepth + 1];
    bool m_ended;
    bool m_broken;
    bool m_hasPushed;
    Token m_pushed;
    TokenKind m_current; // the kind of the token read last, as the reader's current token
    Mark m_last;
    int m_modelWords;
};

} // namespace

bool SRtfScreen::IsSound(const uint8_t* data, size_t size)
{
    // The reader takes only data that starts as RTF; anything else it refuses itself.
    if (!data || !((size >= 5 && memcmp(data, "{\\rtf", 5) == 0) || (size >= 6 && memcmp(data, "{\\urtf", 6) == 0)))
        return true;
    return Screen(data, size).Run();
}
