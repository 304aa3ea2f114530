#include "SRtfReader.h"

#include <windows.h>

#include <algorithm>
#include <unordered_map>

#include "SRtfLayout.h"
#include "SRtfLexer.h"
#include "SRtfWords.h"

namespace
{
enum Destination : uint8_t
{
    DEST_BODY,
    DEST_DROPPED,
    DEST_FONTS,
    DEST_COLORS,
    DEST_PICTURE,
    DEST_NESTED_ROW, // the definition of a nested table's row, which is laid out flat
    // A drawn shape's properties: only its picture (the value of "pib") is kept, shown where
    // the shape is anchored.
    DEST_SHAPE,
    DEST_SHAPE_NAME,
    DEST_SHAPE_PICTURE
};

// What the text that follows \loch, \hich or \dbch is made of.
enum CharType : uint8_t
{
    CHAR_LOW,
    CHAR_HIGH,
    CHAR_DOUBLE
};

// What a group changes; each open group has its own copy. Same() compares every member.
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
    CharType charType = CHAR_LOW;
    int doubleByteFont = -1; // the font \dbch\afN names for double-byte text
    bool listText = false;   // a list item's number or bullet, which belongs to the paragraph after it
};

bool Same(const State& a, const State& b)
{
    return a.destination == b.destination && a.tableDepth == b.tableDepth && a.chars == b.chars &&
           a.hidden == b.hidden && a.para == b.para && a.inTable == b.inTable && a.nesting == b.nesting &&
           a.skipCount == b.skipCount && a.tabKind == b.tabKind && a.charType == b.charType &&
           a.doubleByteFont == b.doubleByteFont && a.listText == b.listText;
}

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
const int kDefaultCharset = 1;
const int kSymbolCharset = 2;

bool IsDoubleByteCodePage(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361;
}
// Groups that keep a state of their own; deeper groups share the deepest state.
const size_t kMaxStates = 64;
// Groups past them that may change the shared state and bring back what they found at their
// end; a group past these that would change it is dropped whole. Their states take under 3 MB.
const size_t kMaxDeepStates = 4096;
// Characters skipped after \uN: writers give one or two; more would only hide text.
const int kMaxSkipCount = 8;
// The largest picture scale in percent a writer offers (Word's 9999).
const int kMaxPictureScale = 9999;
// Cell edges a row definition keeps.
const size_t kMaxRowEdges = 4 * SRtfDocument::kMaxCells;

// Reads the tokens of one document into it, with a bounded stack of group states.
class Parser
{
public:
    Parser(const uint8_t* data, size_t size, SRtfDocument* document, bool utf8, bool unicodeText)
        : m_lexer(data, size), m_document(document), m_utf8(utf8), m_unicodeText(unicodeText), m_layout(document)
    {
        m_states.reserve(kMaxStates);
        m_states.emplace_back();
    }

    // Reads to the end of the document's group, or of the data where that group stays open.
    void Run();

private:
    State& Top() { return m_states.back(); }
    bool IsRoot() const { return m_states.size() <= 2 && m_overflow == 0; }
    void Open();
    // Closes a group; true when it was the document's own: the document ends there.
    bool Close();
    void OnWord(const SRtfToken& token, bool starred);
    void Word(const SRtfToken& token, bool starred);
    // Keeps the state a group past the deepest kept one found, before its first change.
    void KeepDeepState(const State& found);
    void OnSymbol(char symbol);
    void Text(const uint8_t* bytes, size_t length);
    // Plain text of data whose characters past ASCII are UTF-8 and stand for themselves.
    void UnicodeText(const uint8_t* bytes, size_t length);
    // One character given as itself (not as bytes of a code page).
    void Character(char32_t character);
    void FontText(const uint8_t* bytes, size_t length);
    // A character of a font's name, kept in the code page of the font's character set.
    void FontCharacter(char32_t character);
    void ColorText(const uint8_t* bytes, size_t length);
    void PictureBytes(const uint8_t* bytes, size_t length, bool hex);
    // Decodes the bytes read so far and adds them to the paragraph.
    void Flush();
    void AddUnit(char16_t unit);
    void AddUnits(const char16_t* units, size_t length);
    // Hands a list item's number or bullet, read before its paragraph's marks, to that paragraph.
    void FlushListText(const State& state);
    void StartPicture();
    // Keeps the picture read when it is sound and of a kind the document carries.
    void FinishPicture();
    int FontIndex(int number) const;
    // The code page text of the font of the given index is read in.
    int FontCodePage(int font) const;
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
    bool m_utf8 = false; // "{\urtf": all text is UTF-8
    bool m_unicodeText = false; // text bytes past ASCII are UTF-8 characters (see SRtfReader::Read)
    int m_defaultFont = 0; // the number \deff gives; font 0 where it gives none, as readers take it
    std::unordered_map<int, int> m_fontNumbers; // font number -> index in the document
    std::vector<bool> m_charsetGiven;           // by font index: \fcharset was given
    // The groups past the deepest state share it; each such group that changes it keeps the
    // state it found here, innermost last, so that nothing set there outlives the group.
    struct DeepState
    {
        size_t depth; // of the group past the deepest state, from 1
        State found;
    };
    std::vector<DeepState> m_deepStates;
    bool m_afterDbch = false; // the last word was \dbch, so \af names the double-byte font
    SRtfParagraph m_listText; // a list item's number or bullet waiting for its paragraph

    std::string m_bytes; // text read but not yet decoded
    std::u16string m_units;

    SRtfLayout m_layout;

    int m_font = -1;        // the font being read in the font table
    bool m_fontDone = false; // its name ended with ';'
    // The next byte of the name is the second of a double-byte character, to keep or to drop.
    enum { TRAIL_NONE, TRAIL_KEEP, TRAIL_DROP } m_fontTrail = TRAIL_NONE;
    SRtfColor m_color;

    bool m_inPicture = false;
    SRtfPicture m_picture;
    size_t m_pictureDepth = 0; // the states open where the picture's group began
    bool m_pictureKnown = false;
    bool m_pictureOther = false; // a metafile or other kind the document does not carry
    bool m_pictureTooBig = false;
    int m_nibble = -1;
    int m_goalWidth = 0, m_goalHeight = 0, m_pictureWidth = 0, m_pictureHeight = 0;
    int m_scaleX = 100, m_scaleY = 100; // percent of the goal size the picture is shown at
    size_t m_picturesBytes = 0;

    std::string m_shapeName;  // the name of the shape property being read
    State m_shapeState;       // the state where the shape is anchored
    bool m_shapeShown = false; // the shape's picture was placed: its result is not needed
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

int Parser::FontCodePage(int font) const
{
    // A font of no character set, or of the default one, takes the document's code page;
    // ANSI_CHARSET is code page 1252 whatever the document's.
    if (font < 0 || font >= (int)m_document->fonts.size() || !m_charsetGiven[font])
        return m_documentCodePage;
    const int charset = m_document->fonts[font].charset;
    if (charset == kSymbolCharset)
        return kSymbolCodePage;
    const int codePage = CodePageOfCharset(charset);
    return charset == kDefaultCharset || codePage == 0 ? m_documentCodePage : codePage;
}

int Parser::CodePage() const
{
    if (m_utf8)
        return CP_UTF8;
    const State& state = m_states.back();
    const int codePage = FontCodePage(state.chars.font >= 0 ? state.chars.font : FontIndex(m_defaultFont));
    // Word marks double-byte text with \dbch and names its font with \af: the bytes take
    // that font's code page, whatever the font of the run.
    if (codePage != kSymbolCodePage && state.charType == CHAR_DOUBLE)
    {
        const int doubleByte = FontCodePage(state.doubleByteFont);
        if (IsDoubleByteCodePage(doubleByte))
            return doubleByte;
    }
    return codePage;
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
            UnicodeText(token.text, token.length);
            continue;
        }
        if (token.kind == SRtfToken::BYTE)
        {
            Text(&token.byte, 1);
            continue;
        }
        // An escaped brace or backslash is a byte of the text: it may end a double-byte character.
        if (token.kind == SRtfToken::SYMBOL && (token.name[0] == '\\' || token.name[0] == '{' || token.name[0] == '}'))
        {
            OnSymbol(token.name[0]);
            continue;
        }
        Flush();
        if (token.kind == SRtfToken::OPEN)
            Open();
        else if (token.kind == SRtfToken::CLOSE)
        {
            // An RTF file is one group: whatever follows its closing brace (padding, a
            // second document, the rest of a message with one brace too many) is not text.
            if (Close())
                break;
        }
        else if (token.kind == SRtfToken::SYMBOL && token.name[0] == '*')
        {
            // "\*" marks the group's destination as one to drop when it is not known.
            SRtfToken next = m_lexer.Next();
            if (next.kind == SRtfToken::WORD)
                OnWord(next, true);
            else if (next.kind == SRtfToken::TEXT)
                UnicodeText(next.text, next.length);
            else if (next.kind == SRtfToken::OPEN)
                Open();
            else if (next.kind == SRtfToken::CLOSE && Close())
                break;
        }
        else if (token.kind == SRtfToken::SYMBOL)
            OnSymbol(token.name[0]);
        else
            OnWord(token, false);
    }
    // A picture whose group the data leaves open is dropped with it; a list item's number
    // whose group it leaves open is text like any other.
    Flush();
    FlushListText(Top());
    m_layout.Finish();
    m_document->defaultFont = FontIndex(m_defaultFont);
}

void Parser::Open()
{
    m_skip = 0;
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
    if (m_states.size() < kMaxStates)
    {
        m_states.push_back(state);
        return;
    }
    m_overflow++;
    if (Same(state, Top()))
        return;
    const State found = Top();
    Top() = state;
    KeepDeepState(found);
}

void Parser::KeepDeepState(const State& found)
{
    if (!m_deepStates.empty() && m_deepStates.back().depth == m_overflow)
        return;
    // Nothing changes inside a dropped group: it keeps no state past the one it found.
    if (m_deepStates.size() >= kMaxDeepStates)
    {
        Top() = found;
        Top().destination = DEST_DROPPED;
    }
    m_deepStates.push_back({m_overflow, found});
}

bool Parser::Close()
{
    m_skip = 0;
    if (m_overflow > 0)
    {
        if (!m_deepStates.empty() && m_deepStates.back().depth == m_overflow)
        {
            Top() = m_deepStates.back().found;
            m_deepStates.pop_back();
        }
        m_overflow--;
        return false;
    }
    if (m_states.size() <= 1)
        return true;
    bool picture = m_inPicture && m_states.size() == m_pictureDepth;
    m_states.pop_back();
    if (picture)
        FinishPicture();
    return m_states.size() == 1;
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
    case DEST_SHAPE_NAME:
        for (size_t i = 0; i < length && m_shapeName.size() < 16; i++)
            if (bytes[i] > ' ')
                m_shapeName += (char)bytes[i];
        break;
    default:
        break;
    }
}

void Parser::UnicodeText(const uint8_t* bytes, size_t length)
{
    if (!m_unicodeText)
    {
        Text(bytes, length);
        return;
    }
    for (size_t at = 0; at < length;)
    {
        size_t end = at;
        while (end < length && bytes[end] < 0x80)
            end++;
        if (end > at)
            Text(bytes + at, end - at);
        if (end == length)
            return;
        // One character of up to four bytes; a sequence cut short is dropped.
        const uint8_t lead = bytes[end];
        const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
        char32_t character = lead & (0x3F >> more);
        bool whole = lead >= 0xC0 && lead < 0xF8;
        at = end + 1;
        for (int i = 0; i < more && whole; i++)
        {
            whole = at < length && (bytes[at] & 0xC0) == 0x80;
            if (whole)
                character = character << 6 | (bytes[at++] & 0x3F);
        }
        if (whole)
            Character(character);
    }
}

// A character as UTF-16; returns the units it takes, 0 for none.
size_t Utf16(char32_t character, char16_t* units)
{
    if (character < 0x10000)
    {
        units[0] = (char16_t)character;
        return 1;
    }
    if (character > 0x10FFFF)
        return 0;
    units[0] = (char16_t)(0xD800 + ((character - 0x10000) >> 10));
    units[1] = (char16_t)(0xDC00 + ((character - 0x10000) & 0x3FF));
    return 2;
}

void Parser::Character(char32_t character)
{
    if (m_skip > 0)
    {
        m_skip--;
        return;
    }
    const Destination destination = Top().destination;
    if (destination == DEST_FONTS)
        FontCharacter(character);
    if (destination != DEST_BODY)
        return;
    if (IsRoot())
        m_rootHasDestination = false;
    char16_t units[2];
    const size_t count = Utf16(character, units);
    // The bytes before it are in a code page.
    Flush();
    AddUnits(units, count);
}

void Parser::FontCharacter(char32_t character)
{
    if (character < 0x80)
    {
        const uint8_t byte = (uint8_t)character;
        FontText(&byte, 1);
        return;
    }
    if (m_font < 0 || m_fontDone)
        return;
    std::string& name = m_document->fonts[m_font].name;
    // A lead byte before it stood alone.
    if (m_fontTrail == TRAIL_KEEP)
        name.pop_back();
    m_fontTrail = TRAIL_NONE;
    const int codePage = m_utf8 ? CP_UTF8 : FontCodePage(m_font);
    char bytes[8];
    int count = 0;
    if (codePage == kSymbolCodePage)
    {
        // A symbol font's character stands for its byte, in U+F000-U+F0FF or as itself.
        if (character < 0x100 || (character >= 0xF020 && character <= 0xF0FF))
            bytes[count++] = (char)(character & 0xFF);
    }
    else
    {
        char16_t units[2];
        const int length = (int)Utf16(character, units);
        BOOL lost = FALSE;
        count = length ? WideCharToMultiByte((UINT)codePage, 0, (const wchar_t*)units, length, bytes, (int)sizeof(bytes),
                                             nullptr, codePage == CP_UTF8 ? nullptr : &lost)
                       : 0;
        // A character the code page lacks would name another font.
        if (lost)
            count = 0;
    }
    // A name is cut between characters, never inside one.
    if (count > 0 && name.size() + (size_t)count <= SRtfDocument::kMaxFontName)
        name.append(bytes, (size_t)count);
}

void Parser::FontText(const uint8_t* bytes, size_t length)
{
    if (m_font < 0)
        return;
    std::string& name = m_document->fonts[m_font].name;
    const int codePage = m_utf8 ? CP_UTF8 : FontCodePage(m_font);
    for (size_t i = 0; i < length && !m_fontDone; i++)
    {
        uint8_t c = bytes[i];
        if (m_fontTrail != TRAIL_NONE)
        {
            // The second byte of a double-byte character may be any byte from 0x40, a brace
            // or backslash among them; before that, the first byte stood alone.
            bool keep = m_fontTrail == TRAIL_KEEP;
            m_fontTrail = TRAIL_NONE;
            if (c >= 0x40)
            {
                if (keep)
                    name += (char)c;
                continue;
            }
            if (keep)
                name.pop_back();
        }
        if (c == ';')
            m_fontDone = true;
        else if (c >= 0x80 && IsDoubleByteCodePage(codePage) && IsDBCSLeadByteEx((UINT)codePage, c))
        {
            // A name is cut between characters, never inside one.
            m_fontTrail = name.size() + 2 <= SRtfDocument::kMaxFontName ? TRAIL_KEEP : TRAIL_DROP;
            if (m_fontTrail == TRAIL_KEEP)
                name += (char)c;
        }
        else if (c >= 0x20 && c != 0x7F && c != '\\' && c != '{' && c != '}' && !(c == ' ' && name.empty()) &&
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
    const State& state = Top();
    if (state.destination != DEST_BODY || state.hidden)
        return;
    if (state.listText)
    {
        SRtfDocument::AppendText(&m_listText, state.chars, units, length);
        return;
    }
    FlushListText(state);
    m_layout.AddText(units, length, state.chars, state.para, state.inTable);
}

void Parser::FlushListText(const State& state)
{
    if (m_listText.runs.empty())
        return;
    // The number belongs to the paragraph that follows: it takes that paragraph's marks,
    // in a table cell or not, never those of its own group.
    for (const SRtfRun& run : m_listText.runs)
        if (run.picture >= 0)
            m_layout.AddPicture(run.picture, run.format, state.para, state.inTable);
        else
            m_layout.AddText(run.text.data(), run.text.size(), run.format, state.para, state.inTable);
    m_listText.runs.clear();
}

void Parser::StartPicture()
{
    // A picture inside a picture is none, and so is one in groups past the deepest state,
    // whose end the parser cannot tell apart.
    if (m_inPicture || m_overflow > 0)
    {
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
    m_scaleX = m_scaleY = 100;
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
    // Without a size to show, a pixel is shown as 15 twips (96 dots an inch); a picture
    // resized in its writer keeps that size and says how much it was resized by.
    SRtfDocument::ShownSize(((m_goalWidth > 0 ? m_goalWidth : picture.width * 15LL) * m_scaleX + 50) / 100,
                            ((m_goalHeight > 0 ? m_goalHeight : picture.height * 15LL) * m_scaleY + 50) / 100,
                            &picture.goalWidth, &picture.goalHeight);
    // A shape's picture is shown where the shape is anchored.
    const bool shape = Top().destination == DEST_SHAPE_PICTURE;
    const State& state = shape ? m_shapeState : Top();
    if (state.destination != DEST_BODY || state.hidden)
        return;
    m_shapeShown = m_shapeShown || shape;
    m_picturesBytes += picture.data.size();
    m_document->pictures.push_back(std::move(picture));
    const int index = (int)m_document->pictures.size() - 1;
    if (state.listText)
    {
        SRtfRun run;
        run.format = state.chars;
        run.picture = index;
        m_listText.runs.push_back(std::move(run));
        return;
    }
    FlushListText(state);
    m_layout.AddPicture(index, state.chars, state.para, state.inTable);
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
            FlushListText(Top());
            m_layout.EndParagraph(Top().para, Top().inTable);
        }
        break;
    default:
        break;
    }
}

void Parser::OnWord(const SRtfToken& token, bool starred)
{
    if (m_overflow == 0)
    {
        Word(token, starred);
        return;
    }
    const State found = Top();
    Word(token, starred);
    if (!Same(found, Top()))
        KeepDeepState(found);
}

void Parser::Word(const SRtfToken& token, bool starred)
{
    const SRtfWordEntry* entry = SRtfWords::Find(token.name);
    SRtfWord word = entry ? entry->word : W_UNKNOWN;
    State& state = Top();
    const int parameter = token.parameter;
    const bool on = !token.hasParameter || parameter != 0;
    const bool afterDbch = m_afterDbch;
    m_afterDbch = false;
    if (word == W_BIN)
    {
        // N bytes of data in any destination, kept or dropped: never read as RTF.
        const uint8_t* bytes = nullptr;
        size_t count = m_lexer.TakeBytes(parameter > 0 ? (size_t)parameter : 0, &bytes);
        if (state.destination == DEST_PICTURE && !starred)
            PictureBytes(bytes, count, false);
        else if (starred && !IsRoot())
            state.destination = DEST_DROPPED;
        return;
    }
    if (m_skip > 0)
    {
        m_skip--;
        return;
    }
    // "\*" drops the group only when its word is unknown: a word the reader knows is read as
    // it always is, and its text shows (\*\shppict, \*\fldrslt, and a highlighter's \*\cs
    // around every run of text).
    if (starred && word == W_UNKNOWN)
        word = W_DROPPED;
    bool destination = word == W_FONTTBL || word == W_COLORTBL || word == W_DROPPED || word == W_PICT ||
                       word == W_NESTTABLEPROPS || word == W_SHPINST;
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
    if (state.destination == DEST_FONTS && word != W_F && word != W_FCHARSET && word != W_U && word != W_UC &&
        !destination)
        return;
    if (state.destination == DEST_COLORS && word != W_RED && word != W_GREEN && word != W_BLUE)
        return;
    if (state.destination == DEST_PICTURE && word < W_PNGBLIP && !destination)
        return;
    // A shape keeps its picture property only.
    if (state.destination == DEST_SHAPE && word != W_SN && word != W_SV)
        return;
    if (state.destination == DEST_SHAPE_NAME)
        return;
    if (state.destination == DEST_SHAPE_PICTURE && word != W_PICT)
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
    case W_LISTTEXT:
        state.listText = true;
        break;
    case W_SHP:
        m_shapeShown = false;
        break;
    case W_SHPINST:
        if (state.destination == DEST_BODY && m_overflow == 0)
        {
            m_shapeState = state;
            state.destination = DEST_SHAPE;
        }
        else
            state.destination = DEST_DROPPED;
        break;
    case W_SN:
        if (state.destination == DEST_SHAPE)
        {
            state.destination = DEST_SHAPE_NAME;
            m_shapeName.clear();
        }
        break;
    case W_SV:
        if (state.destination == DEST_SHAPE)
            state.destination = m_shapeName == "pib" ? DEST_SHAPE_PICTURE : DEST_DROPPED;
        break;
    case W_SHPRSLT:
        // The shape's result stands in for the shape, which is already shown.
        if (m_shapeShown)
            state.destination = DEST_DROPPED;
        m_shapeShown = false;
        break;
    case W_ANSI:
        m_documentCodePage = 1252;
        break;
    case W_ANSICPG:
        // A code page the system lacks reads as Latin-1 when decoding fails.
        m_documentCodePage = parameter > 0 && parameter < 65536 ? parameter : 1252;
        break;
    case W_LOCH:
        state.charType = CHAR_LOW;
        break;
    case W_HICH:
        state.charType = CHAR_HIGH;
        break;
    case W_DBCH:
        state.charType = CHAR_DOUBLE;
        m_afterDbch = true;
        break;
    case W_AF:
        if (afterDbch)
            state.doubleByteFont = FontIndex(parameter);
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
            const char16_t unit = (char16_t)(parameter < 0 ? parameter + 65536 : parameter);
            if (state.destination == DEST_BODY)
                AddUnit(unit);
            else if (state.destination == DEST_FONTS)
                FontCharacter(unit);
            m_skip = state.skipCount;
        }
        break;
    case W_F:
        if (state.destination == DEST_FONTS)
        {
            m_font = -1;
            m_fontDone = false;
            m_fontTrail = TRAIL_NONE;
            if (m_document->fonts.size() < SRtfDocument::kMaxFonts)
            {
                m_font = (int)m_document->fonts.size();
                m_document->fonts.emplace_back();
                m_charsetGiven.push_back(false);
                m_fontNumbers[parameter] = m_font;
            }
        }
        else
            state.chars.font = parameter == m_defaultFont ? -1 : FontIndex(parameter);
        break;
    case W_FCHARSET:
        if (state.destination == DEST_FONTS && m_font >= 0)
        {
            m_document->fonts[m_font].charset = Clamp(parameter, 0, 255);
            m_charsetGiven[m_font] = true;
        }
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
        state.charType = CHAR_LOW;
        state.doubleByteFont = -1;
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
            m_layout.StartRowDefinition();
        break;
    case W_CELLX:
        if (state.destination == DEST_BODY && state.nesting <= 1 &&
            m_layout.RowDefinition().rights.size() < kMaxRowEdges)
            m_layout.RowDefinition().rights.push_back(SRtfDocument::ClampTwips(parameter));
        break;
    case W_TRGAPH:
        if (state.destination == DEST_BODY && state.nesting <= 1)
            m_layout.RowDefinition().gap = Clamp(parameter, 0, SRtfDocument::kMaxCellGap);
        break;
    case W_TRLEFT:
        if (state.destination == DEST_BODY && state.nesting <= 1)
            m_layout.RowDefinition().left = SRtfDocument::ClampTwips(parameter);
        break;
    case W_CELL:
        if (state.destination == DEST_BODY)
        {
            FlushListText(state);
            m_layout.EndCell(state.para, state.inTable);
        }
        break;
    case W_ROW:
        if (state.destination == DEST_BODY)
        {
            FlushListText(state);
            m_layout.EndRow();
        }
        break;
    case W_NESTCELL:
    case W_NESTROW:
        if (state.destination == DEST_BODY || state.destination == DEST_NESTED_ROW)
        {
            FlushListText(state);
            m_layout.EndNestedCell(state.para);
        }
        break;
    case W_PAR:
    case W_SECT:
        if (state.destination == DEST_BODY)
        {
            FlushListText(state);
            m_layout.EndParagraph(state.para, state.inTable);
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
    case W_PICSCALEX:
    case W_PICSCALEY:
        // A scale that is none or past what any writer offers is no scale.
        (word == W_PICSCALEX ? m_scaleX : m_scaleY) = parameter > 0 && parameter <= kMaxPictureScale ? parameter : 100;
        break;
    default:
        break;
    }
}
}

bool SRtfReader::IsRtf(const uint8_t* data, size_t size)
{
    return data && ((size >= 5 && memcmp(data, "{\\rtf", 5) == 0) || IsUtf8Rtf(data, size));
}

bool SRtfReader::IsUtf8Rtf(const uint8_t* data, size_t size)
{
    return data && size >= 6 && memcmp(data, "{\\urtf", 6) == 0;
}

bool SRtfReader::Read(const uint8_t* data, size_t size, SRtfDocument* document, bool unicodeText)
{
    *document = SRtfDocument();
    if (!IsRtf(data, size))
        return false;
    Parser parser(data, size, document, IsUtf8Rtf(data, size), unicodeText);
    parser.Run();
    return true;
}
