#include "SRtfScreen.h"

#include <string.h>

#include <vector>

#include "SImageHeader.h"
#include "SRtfLexer.h"
#include "SRtfTables.h"

namespace
{

// Words whose numbers equal those of the cell and row marks. The reader runs its
// special-character step again, with the number of the last control word it read, after
// a "\*" group and after a "\u" character: these words then end a cell or a row.
const char* const kMarkWords[] = {
    "cell",     "nestcell",  "row",       "nestrow",   "super",       "v",           "tql",      "tqr",
    "pnulnone", "pnulw",     "margtsxn",  "margbsxn",  "aftnrestart", "aftnrstcont", "cvmme",    "sprstsp",
    "aftnsepc", "aftncn",    "atnid",     "atnauthor", "clbgvert",    "clbgfdiag",   "dropcapli", "dropcapt",
    "pubauto",  "dpcoborder", "dpcodabs", "dplinew",   "dpaendhol",
};

// What the step would see after the words read so far.
enum Number
{
    NUMBER_PLAIN,
    NUMBER_MARK,
    NUMBER_UNKNOWN // a mark's, unless a word the screen cannot place is one the reader knows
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

// Walks the tokens the way the reader routes them: destinations skipped or read by
// their own readers, "\*" groups of unknown words skipped, the special-character step
// run again after "\*" and "\u".
class Screen
{
public:
    Screen(const uint8_t* data, size_t size)
        : m_lexer(data, size), m_depth(0), m_ended(false), m_broken(false), m_hasPushed(false),
          m_current(SRtfToken::END), m_last(NUMBER_PLAIN), m_modelWords(0)
    {
        m_unicodeLength[0] = 1;
    }

    bool Run()
    {
        while (!Stopped())
        {
            SRtfToken token = Read();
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
    SRtfToken Read()
    {
        if (m_hasPushed)
        {
            // The reader counts a group it put back once more when it reads it again.
            m_hasPushed = false;
            m_current = m_pushed.kind;
            if (m_pushed.kind == SRtfToken::OPEN)
                OpenGroup();
            return m_pushed;
        }
        SRtfToken token = m_lexer.Next();
        m_current = token.kind;
        switch (token.kind)
        {
        case SRtfToken::END: m_ended = true; break;
        case SRtfToken::OVERLONG:
            m_broken = true;
            m_ended = true;
            break;
        case SRtfToken::OPEN: OpenGroup(); break;
        case SRtfToken::CLOSE:
            // The reader stops when the outermost group closes.
            if (--m_depth <= 0)
                m_ended = true;
            break;
        case SRtfToken::WORD:
            if (IsOneOf(token.name, kMarkWords))
                m_last = NUMBER_MARK;
            else if (IsKnown(token.name))
                m_last = NUMBER_PLAIN;
            else if (m_last == NUMBER_MARK)
                m_last = NUMBER_UNKNOWN;
            if (IsOneOf(token.name, kMarkWords) || IsOneOf(token.name, kTableWords))
                m_modelWords++;
            break;
        case SRtfToken::SYMBOL:
            if (strchr(kKnownSymbols, token.name[0]))
                m_last = NUMBER_PLAIN;
            break;
        case SRtfToken::TEXT: break;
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

    void Unread(const SRtfToken& token)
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

    // The special-character step run again: a cell or row it ends that way is no shape
    // of a writer's.
    void RepeatSpecialStep()
    {
        if (m_last != NUMBER_PLAIN)
            m_broken = true;
    }

    void Route(const SRtfToken& token)
    {
        if (token.kind == SRtfToken::TEXT)
            m_tables.Content();
        if (token.kind == SRtfToken::SYMBOL)
        {
            if (token.name[0] == '*')
                Optional();
            else if (strchr("\n\r~_\t", token.name[0]))
                m_tables.Content();
        }
        if (token.kind != SRtfToken::WORD)
            return;
        if (IsOneOf(token.name, kParagraphWords) || IsOneOf(token.name, kCharacterWords))
            m_tables.Content();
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
            m_tables.Cell(token.Is("nestcell"));
        else if (token.Is("row") || token.Is("nestrow"))
            m_tables.RowEnd(token.Is("nestrow"));
        else if (token.Is("uc"))
            m_unicodeLength[m_depth] = token.hasParameter ? token.parameter : kNoParameter;
        else if (token.Is("u"))
        {
            m_tables.Content();
            Unicode();
        }
    }

    // After "\u" the reader drops as many text tokens as "\uc" says; a token of
    // another kind ends that, is put back and runs the special-character step.
    void Unicode()
    {
        for (int i = 0; i < m_unicodeLength[m_depth] && !Stopped(); i++)
        {
            SRtfToken token = Read();
            if (m_ended)
                break;
            if (token.kind != SRtfToken::TEXT)
            {
                Unread(token);
                break;
            }
        }
        RepeatSpecialStep();
    }

    // "\*" marks an optional destination. The reader routes a word it knows as if the
    // mark were not there and skips the group otherwise; both end with the
    // special-character step, once per mark.
    void Optional()
    {
        int marks = 1;
        SRtfToken token = Read();
        while (!Stopped() && token.kind == SRtfToken::SYMBOL && token.name[0] == '*')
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
        bool known = (token.kind == SRtfToken::WORD && (IsKnown(token.name) || IsOneOf(token.name, kMarkWords))) ||
                     (token.kind == SRtfToken::SYMBOL && strchr(kKnownSymbols, token.name[0]));
        if (known)
            Route(token);
        else
        {
            // A word the screen cannot place may be one the reader routes: then the
            // table words the group holds count, and the screen cannot tell.
            int before = m_modelWords;
            SkipGroup();
            if (token.kind == SRtfToken::WORD && m_modelWords != before)
                m_broken = true;
        }
        for (int i = 0; i < marks && !Stopped(); i++)
            RepeatSpecialStep();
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
            SRtfToken token = Read();
            if (token.kind == SRtfToken::OPEN)
                level++;
            else if (token.kind == SRtfToken::CLOSE && --level < 1)
                return;
        }
    }

    // A shape picture's reader routes every token of its group.
    void ReadRouted()
    {
        int level = 1;
        while (!Stopped())
        {
            SRtfToken token = Read();
            if (m_ended)
                return;
            if (token.kind == SRtfToken::CLOSE)
            {
                if (--level == 0)
                    return;
            }
            else if (token.kind == SRtfToken::OPEN)
                level++;
            else
            {
                Route(token);
                // Routing may end on a group's end (a skipped destination): the reader
                // counts it as the end of a level too.
                if (m_current == SRtfToken::CLOSE)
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
            SRtfToken token = Read();
            if (token.kind == SRtfToken::TEXT)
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
            if (token.kind == SRtfToken::CLOSE)
            {
                if (--level == 0)
                    break;
                continue;
            }
            if (token.kind == SRtfToken::OPEN)
            {
                level++;
                continue;
            }
            if (token.kind != SRtfToken::WORD || !IsOneOf(token.name, kPictureWords))
            {
                Route(token);
                if (m_current == SRtfToken::CLOSE)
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
        m_tables.Content();
        if (kind == PICTURE_METAFILE || (kind == PICTURE_BITMAP && !IsSoundBitmap(data)))
            m_broken = true;
    }

    // Decodes text tokens two by two from the first one on; the token after them is returned.
    SRtfToken ReadHex(const SRtfToken& first, std::vector<uint8_t>* data)
    {
        int high = first.character;
        for (bool second = true;; second = !second)
        {
            SRtfToken token = Read();
            if (m_ended || token.kind != SRtfToken::TEXT)
                return token;
            if (second)
                data->push_back((uint8_t)(SRtfLexer::HexValue(high) * 16 + SRtfLexer::HexValue(token.character)));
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
            SRtfToken token = Read();
            if (m_ended || token.kind == SRtfToken::CLOSE)
                return;
            if (token.kind == SRtfToken::OPEN)
            {
                SRtfToken first = Read();
                if (m_ended)
                    return;
                if (first.Is("result"))
                {
                    int level = 1;
                    while (!Stopped())
                    {
                        SRtfToken inner = Read();
                        if (m_ended)
                            return;
                        if (inner.kind == SRtfToken::OPEN)
                            level++;
                        else if (inner.kind == SRtfToken::CLOSE && --level < 0)
                            break;
                        Route(inner);
                    }
                }
                else
                    SkipGroup();
                continue;
            }
            if (token.kind != SRtfToken::WORD || !IsOneOf(token.name, kObjectWords))
                return;
        }
    }

    SRtfLexer m_lexer;
    SRtfTables m_tables;
    int m_depth;
    int m_unicodeLength[SRtfScreen::kMaxGroupDepth + 1];
    bool m_ended;
    bool m_broken;
    bool m_hasPushed;
    SRtfToken m_pushed;
    SRtfToken::Kind m_current; // the kind of the token read last, as the reader's current token
    Number m_last;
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
