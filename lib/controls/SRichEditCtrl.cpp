#include "SRichEditCtrl.h"

#include <limits.h>
#include <richedit.h>
#include <richole.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <tom.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "SClipboard.h"
#include "SControl.h"
#include "SDraw.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SGraphemeBreaks.h"
#include "SRtfReader.h"
#include "SRtfWriter.h"
#include "SSystem.h"

namespace
{
// Text in memory handed to the control piece by piece.
struct MemoryCursor
{
    const char* data;
    size_t size;
    size_t at;
    size_t unit; // the bytes of a character of plain text (1, or 2 for UTF-16); 0 for RTF
};

// Whether the bytes of a character of plain text are a CR.
bool IsCarriageReturn(const char* bytes, size_t unit)
{
    return bytes[0] == '\r' && (unit == 1 || bytes[1] == 0);
}

// Whether the bytes of a UTF-16 unit are the first half of a surrogate pair.
bool IsLeadSurrogate(const char* bytes)
{
    char16_t unit;
    memcpy(&unit, bytes, sizeof(unit));
    return unit >= 0xD800 && unit < 0xDC00;
}

DWORD CALLBACK ReadMemory(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
{
    MemoryCursor* cursor = (MemoryCursor*)cookie;
    size_t count = cursor->size - cursor->at;
    if (wanted <= 0)
        count = 0;
    else if (count > (size_t)wanted)
    {
        count = (size_t)wanted;
        // The control reads each piece of plain text on its own: a CR LF or CR CR LF cut
        // by the end of a piece would become two paragraph ends. A piece ends before the
        // CRs that close it (the most such a mark holds, so that it still moves on), and
        // on a whole character: on a whole unit, and of UTF-16 never inside a surrogate pair.
        const size_t unit = cursor->unit;
        if (unit && count >= unit)
        {
            count -= count % unit;
            const char* start = cursor->data + cursor->at;
            for (int held = 0; held < 2 && count > unit && IsCarriageReturn(start + count - unit, unit); held++)
                count -= unit;
            if (unit == sizeof(char16_t) && count > unit && IsLeadSurrogate(start + count - unit))
                count -= unit;
        }
    }
    memcpy(buffer, cursor->data + cursor->at, count);
    cursor->at += count;
    *got = (LONG)count;
    return 0;
}

// Characters one message deletes when the control empties itself piece by piece.
const LONG kEmptyPiece = 8192;

// The text object model's document interface (tom.h), which the import libraries lack.
const IID kTextDocumentIid = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

// Suspends the undo of a rich edit control for as long as it lives, where undo is on (the
// control's text object model document); leaves it as it is where it is off or suspended, or
// where the control has no such document. To be made only where the undo buffer is emptied
// anyway: finding out whether undo is on empties it.
//
// ITextDocument::Undo cannot tell the state: tomSuspend, tomResume and tomTrue answer S_FALSE
// and a count of 0 in every state, tomFalse S_OK (measured under Wine 8; Wine's own tests of
// them pass on Windows), and tomResume turns undo on from any state, off by tomFalse too. So
// the library resumed undo a program had turned off. Whether undo is on shows by what the
// control records: a paragraph format of no properties over the selection changes nothing (no
// text, format, modified flag or notification) but is an undo step where undo is on and its
// limit above 0. The steps of the selection's paragraphs are few: the routes that suspend delete
// a long text in pieces first.
class UndoSuspension
{
public:
    explicit UndoSuspension(SWnd* edit)
    {
        edit->SendMessage(EM_EMPTYUNDOBUFFER, 0, 0);
        PARAFORMAT2 nothing;
        memset(&nothing, 0, sizeof(nothing));
        nothing.cbSize = sizeof(nothing);
        edit->SendMessage(EM_SETPARAFORMAT, 0, (LPARAM)&nothing);
        const bool recording = edit->SendMessage(EM_CANUNDO, 0, 0) != 0;
        edit->SendMessage(EM_EMPTYUNDOBUFFER, 0, 0);
        if (!recording)
            return;
        IRichEditOle* ole = nullptr;
        if (!edit->SendMessage(EM_GETOLEINTERFACE, 0, (LPARAM)&ole) || !ole)
            return;
        if (FAILED(ole->QueryInterface(kTextDocumentIid, (void**)&m_document)))
            m_document = nullptr;
        ole->Release();
        long count = 0;
        if (m_document)
            m_document->Undo(tomSuspend, &count);
    }
    ~UndoSuspension()
    {
        if (!m_document)
            return;
        long count = 0;
        m_document->Undo(tomResume, &count);
        m_document->Release();
    }
    UndoSuspension(const UndoSuspension&) = delete;
    UndoSuspension& operator=(const UndoSuspension&) = delete;

private:
    ITextDocument* m_document = nullptr;
};

// Whether the system control reads text it is given to show as RTF.
bool SystemReadsAsRtf(const char* text)
{
    return strncmp(text, "{\\rtf", 5) == 0 || strncmp(text, "{\\urtf", 6) == 0;
}

// RTF given as UTF-16 in the byte form the reader takes as such (see SRtfReader::Read):
// every character past ASCII in UTF-8, a surrogate pair as one character, a lone surrogate
// as itself. An escape such as \uN would depend on the \ucN in force where it stands.
std::string RtfFromUtf16(const wchar_t* text)
{
    std::string rtf;
    const size_t size = wcslen(text);
    for (size_t at = 0; at < size;)
    {
        char32_t character = 0;
        at += SGraphemeBreaks::CodePointAt((const char16_t*)text, size, at, &character);
        if (character < 0x80)
            rtf += (char)character;
        else if (character < 0x800)
        {
            rtf += (char)(0xC0 | character >> 6);
            rtf += (char)(0x80 | (character & 0x3F));
        }
        else if (character < 0x10000)
        {
            rtf += (char)(0xE0 | character >> 12);
            rtf += (char)(0x80 | ((character >> 6) & 0x3F));
            rtf += (char)(0x80 | (character & 0x3F));
        }
        else
        {
            rtf += (char)(0xF0 | character >> 18);
            rtf += (char)(0x80 | ((character >> 12) & 0x3F));
            rtf += (char)(0x80 | ((character >> 6) & 0x3F));
            rtf += (char)(0x80 | (character & 0x3F));
        }
    }
    return rtf;
}

// The library's rewrite of text the system would read as RTF; unicodeText as for
// SRtfReader::Read.
std::string RewriteText(const std::string& text, bool unicodeText = false)
{
    std::string rewritten;
    SRtfWriter::Rewrite((const uint8_t*)text.data(), text.size(), &rewritten, unicodeText);
    return rewritten;
}

// Code pages of UTF-16, for plain text, as SF_USECODEPAGE may name them; MultiByteToWideChar
// takes neither.
const UINT kUtf16 = 1200, kUtf16BigEndian = 1201;

// Bytes of plain text in a code page as UTF-16 (a last odd byte of UTF-16 dropped); false, the
// text emptied, when memory runs out or the text is longer than the system converts at once.
// A code page the system does not know is read as the system's own.
bool Decode(const char* bytes, size_t count, UINT codePage, std::u16string* text)
{
    text->clear();
    try
    {
        if (codePage == kUtf16 || codePage == kUtf16BigEndian)
        {
            text->resize(count / sizeof(char16_t));
            memcpy(&(*text)[0], bytes, text->size() * sizeof(char16_t));
            if (codePage == kUtf16BigEndian)
                for (char16_t& unit : *text)
                    unit = (char16_t)(unit << 8 | unit >> 8);
            return true;
        }
        if (count == 0)
            return true;
        if (count > (size_t)INT_MAX / 2)
            return false;
        int length = MultiByteToWideChar(codePage, 0, bytes, (int)count, nullptr, 0);
        if (length <= 0 && codePage != CP_ACP)
        {
            codePage = CP_ACP;
            length = MultiByteToWideChar(codePage, 0, bytes, (int)count, nullptr, 0);
        }
        if (length <= 0)
            return false;
        text->resize((size_t)length);
        if (MultiByteToWideChar(codePage, 0, bytes, (int)count, (wchar_t*)&(*text)[0], length) == length)
            return true;
    }
    catch (const std::bad_alloc&)
    {
    }
    std::u16string().swap(*text);
    return false;
}

const char kUtf8Mark[] = "\xEF\xBB\xBF";

// Whether the bytes start with UTF-8's byte order mark.
bool StartsWithUtf8Mark(const char* data, size_t size)
{
    return size >= 3 && memcmp(data, kUtf8Mark, 3) == 0;
}

// The code page plain text streamed in with the given format is in: UTF-16 with SF_UNICODE,
// else the one SF_USECODEPAGE names in the high word (as callers of the Windows control give
// CP_UTF8 or 1200 there; Wine's control reads the system's code page whatever the flag says),
// else the system's. Text that is not UTF-16 and starts with UTF-8's byte order mark is UTF-8
// whatever the format says, as the control reads it; its mark is skipped.
UINT StreamCodePage(UINT format, const char* data, size_t size, size_t* skipped)
{
    *skipped = 0;
    UINT codePage = (format & SF_UNICODE) ? kUtf16 : (format & SF_USECODEPAGE) ? (format >> 16) : CP_ACP;
    if (codePage != kUtf16 && codePage != kUtf16BigEndian && StartsWithUtf8Mark(data, size))
    {
        *skipped = 3;
        codePage = CP_UTF8;
    }
    return codePage;
}

// The code page a text file is in, by its byte order mark (UTF-8, UTF-16 in either byte
// order), which is skipped; else the system's.
UINT FileCodePage(const char* data, size_t size, size_t* skipped)
{
    *skipped = 0;
    if (StartsWithUtf8Mark(data, size))
    {
        *skipped = 3;
        return CP_UTF8;
    }
    if (size >= 2 && (memcmp(data, "\xFF\xFE", 2) == 0 || memcmp(data, "\xFE\xFF", 2) == 0))
    {
        *skipped = 2;
        return data[0] == '\xFF' ? kUtf16 : kUtf16BigEndian;
    }
    return CP_ACP;
}

// Plain text in memory as UTF-16, streamed to the control in pieces that end on whole characters.
MemoryCursor Utf16Cursor(const std::u16string& text)
{
    return {(const char*)text.data(), text.size() * sizeof(char16_t), 0, sizeof(char16_t)};
}

// A zero-ended text set whole in the given code page (1200: UTF-16), decoded as the control
// decodes it (EM_SETTEXTEX reads UTF-8 after its byte order mark whatever its code page says,
// but for UTF-16) and broken where it needs that; false when it needs no break or memory runs
// out, and the text then goes to the control as it is.
// unbroken gets the text before its breaks, and before is the text it goes after, as for
// SRtfWriter::BreakPlainText.
bool BreakPlainIn(const char* text, UINT codePage, bool utf8Mark, std::u16string* broken, std::u16string* unbroken,
                  const std::u16string& before = std::u16string())
{
    const size_t size = codePage == kUtf16 ? wcslen((const wchar_t*)text) * sizeof(wchar_t) : strlen(text);
    const bool utf8 = codePage != kUtf16 && utf8Mark && StartsWithUtf8Mark(text, size);
    return Decode(utf8 ? text + 3 : text, utf8 ? size - 3 : size, utf8 ? CP_UTF8 : codePage, broken) &&
           SRtfWriter::BreakPlainText(broken, unbroken, before);
}

// The text with each paragraph end (CR) written as CR LF when asked, in a code page (1200:
// UTF-16), as the bytes the control would give.
std::string Encoded(const std::u16string& text, bool crlf, UINT codePage, const char* defaultChar, BOOL* usedDefault)
{
    std::u16string lines;
    lines.reserve(text.size());
    for (char16_t c : text)
    {
        lines += c;
        if (c == u'\r' && crlf)
            lines += u'\n';
    }
    if (codePage == kUtf16)
        return std::string((const char*)lines.data(), lines.size() * sizeof(char16_t));
    std::string bytes;
    const int size = lines.empty() ? 0
                                   : WideCharToMultiByte(codePage, 0, (const wchar_t*)lines.data(), (int)lines.size(),
                                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return bytes;
    bytes.resize((size_t)size);
    const bool utf = codePage == CP_UTF8 || codePage == CP_UTF7;
    WideCharToMultiByte(codePage, 0, (const wchar_t*)lines.data(), (int)lines.size(), &bytes[0], size,
                        utf ? nullptr : defaultChar, utf ? nullptr : usedDefault);
    return bytes;
}

// A hash of a text (FNV-1a over its units), by which a text an undo or redo brings back is known.
uint64_t TextHash(const std::u16string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (char16_t unit : text)
    {
        hash ^= unit;
        hash *= 1099511628211ull;
    }
    return hash;
}

// Where a text was changed into another: the units [*start, *start + *removed) of the old text
// were replaced. A change may slide along repeated units (a CR typed beside a CR): it then
// starts at the hint where the texts allow.
void Difference(const std::u16string& old, const std::u16string& now, size_t hint, size_t* start, size_t* removed)
{
    const size_t shorter = std::min(old.size(), now.size());
    size_t prefix = 0, suffix = 0;
    while (prefix < shorter && old[prefix] == now[prefix])
        prefix++;
    while (suffix < shorter && old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        suffix++;
    *start = std::max(std::min(hint, prefix), std::min(prefix, shorter - suffix));
    *removed = old.size() - *start - std::min(suffix, shorter - *start);
}

// Whether the old text became the new one by the replacement of the selection's units (given
// in old) by others, as typing and pasting change it.
bool ReplacedSelection(const std::u16string& old, const std::u16string& now, const CHARRANGE& selection)
{
    if (selection.cpMin < 0 || selection.cpMax < selection.cpMin || (size_t)selection.cpMax > old.size())
        return false;
    const size_t start = (size_t)selection.cpMin, tail = old.size() - (size_t)selection.cpMax;
    if (start + tail > now.size())
        return false;
    return old.compare(0, start, now, 0, start) == 0 && old.compare(old.size() - tail, tail, now, now.size() - tail, tail) == 0;
}

// Counts the library's messages and loads under way while it lives.
class Nesting
{
public:
    explicit Nesting(int* depth) : m_depth(depth) { ++*m_depth; }
    ~Nesting() { --*m_depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

private:
    int* m_depth;
};

// Marks far from their letter are no cluster a reader sees as one, and what decides whether
// a mark may stand lies just before it: a window of this many characters about a place is enough.
const LONG kClusterReach = 64;

// The most texts whose breaks are kept for undo and redo, and the most breaks over all of them.
const size_t kMaxBreakStates = 1000, kMaxKeptBreaks = 1u << 20;

// Copies the rest of the source into the memory stream; false when a read fails.
bool ReadRest(SFile* source, SFileMem* target)
{
    BYTE buffer[16384];
    for (;;)
    {
        int read = source->ReadBounded(buffer, (int)sizeof(buffer));
        if (read < 0 || read > (int)sizeof(buffer))
            return false;
        if (read == 0)
            return true;
        if (target->Write(buffer, read) != read)
            return false;
    }
}
}

SRichEditCtrl::SRichEditCtrl()
{
    SetKind(SKIND_RICHEDIT);
}

SRichEditCtrl::~SRichEditCtrl()
{
}

bool SRichEditCtrl::Create(const char* caption, DWORD style, DWORD exStyle, const RECT* rect, HWND parent,
                           UINT_PTR id, LPARAM creationParam)
{
    // The caption is set once the library sees the control's messages, so that RTF in it
    // is rewritten like any other.
    if (!CreateRichEdit("", style, exStyle, rect, parent, id, creationParam))
        return false;
    if (caption && *caption)
        SetWindowText(caption);
    return true;
}

bool SRichEditCtrl::LoadFile(SFile* source, bool rtf)
{
    if (!source || !GetHandle())
        return false;
    Nesting nesting(&m_depth);
    Empty();
    SFileMem text;
    if (!rtf)
    {
        // The control decodes each piece of a stream on its own, so the text goes in decoded
        // whole, as UTF-16; and it lays out a long paragraph in time and memory that grow with
        // its length times its lines too, so such a paragraph goes in broken.
        if (!ReadRest(source, &text))
            return false;
        std::u16string plain;
        size_t skipped = 0;
        const char* bytes = (const char*)text.GetBuffer();
        const size_t size = (size_t)text.GetSize();
        const UINT codePage = FileCodePage(bytes, size, &skipped);
        if (!Decode(bytes + skipped, size - skipped, codePage, &plain))
            return false;
        text.FreeBuffer();
        std::u16string unbroken;
        SRtfWriter::BreakPlainText(&plain, &unbroken);
        MemoryCursor cursor = Utf16Cursor(plain);
        const bool loaded = StreamIn((DWORD_PTR)&cursor, ReadMemory, SF_TEXT | SF_UNICODE);
        RememberBreaks(unbroken);
        return loaded;
    }
    // The system's RTF reader trusts what it reads: it only sees the library's own rewrite.
    std::string plain;
    if (!ReadRest(source, &text) || !SRtfWriter::Rewrite(text.GetBuffer(), (size_t)text.GetSize(), &plain))
        return false;
    text.FreeBuffer();
    MemoryCursor cursor = {plain.data(), plain.size(), 0, 0};
    return StreamIn((DWORD_PTR)&cursor, ReadMemory, SF_RTF);
}

LONG SRichEditCtrl::TextLength()
{
    GETTEXTLENGTHEX length = {GTL_DEFAULT | GTL_NUMCHARS, 1200};
    return (LONG)SendMessage(EM_GETTEXTLENGTHEX, (WPARAM)&length, 0);
}

void SRichEditCtrl::DeletePieces()
{
    // Wine's control deletes text one run at a time, and for each run walks the paragraphs
    // from the first and the lines deleted so far by the same message: emptying a document of
    // 12,000 paragraphs at once took over a minute. Pieces from the end, each its own message,
    // let the control drop the lines of one piece before the next. Each run still costs a walk
    // over every paragraph, whatever the order (those before it to find it, those after it to
    // shift them): pieces from the start, of 2,048 to 32,768 characters, one format over the
    // whole text or no wrapping first were measured and gain nothing beyond the noise.
    LONG piece = kEmptyPiece;
    for (LONG length = TextLength(); length > piece;)
    {
        CHARRANGE range = {length - piece, -1};
        SendMessage(EM_EXSETSEL, 0, (LPARAM)&range);
        SendMessage(EM_REPLACESEL, FALSE, (LPARAM)"");
        const LONG left = TextLength();
        // The control keeps a table row whole: a piece that starts inside one may take nothing.
        if (left >= length)
            piece = piece < length / 2 ? piece * 2 : length;
        length = left;
    }
}

void SRichEditCtrl::Empty()
{
    const LRESULT events = SendMessage(EM_SETEVENTMASK, 0, 0);
    DeletePieces();
    SendMessage(EM_SETEVENTMASK, 0, events);
    // The rest at once, which also empties the undo buffer and clears the modified flag.
    SetWindowText("");
}

LRESULT SRichEditCtrl::SetWholeText(UINT msg, WPARAM wParam, LPARAM lParam, DWORD flags)
{
    // With undo kept, the old text goes into the undo buffer, which only the message can do.
    if (flags & (ST_SELECTION | ST_KEEPUNDO))
        return SWnd::OnMessage(msg, wParam, lParam);
    if (TextLength() > kEmptyPiece)
    {
        // The old text goes in pieces as LoadFile deletes it, unseen and unpainted (a visible
        // control reports EN_UPDATE for each piece whatever its event mask). The message then
        // finds the modified flag it would have found and the selection it reported last, or,
        // where that lay in the pieces, the whole rest, so that it reports a move of the
        // selection as it would have (but for a caret there exactly where the message leaves it).
        CHARRANGE selection = {0, 0};
        SendMessage(EM_EXGETSEL, 0, (LPARAM)&selection);
        const LRESULT modified = SendMessage(EM_GETMODIFY, 0, 0);
        const bool visible = (GetStyle() & WS_VISIBLE) != 0;
        if (visible)
            SendMessage(WM_SETREDRAW, FALSE, 0);
        const LRESULT events = SendMessage(EM_SETEVENTMASK, 0, 0);
        DeletePieces();
        const LONG left = TextLength();
        if (selection.cpMax > left)
            selection = {0, left};
        SendMessage(EM_EXSETSEL, 0, (LPARAM)&selection);
        SendMessage(EM_SETMODIFY, modified != 0, 0);
        SendMessage(EM_SETEVENTMASK, 0, events);
        if (visible)
            SendMessage(WM_SETREDRAW, TRUE, 0);
    }
    // Wine's control records undo steps for the text it inserts, paragraph by paragraph, and
    // frees them before it lays the text out; once the program has freed a document before,
    // the layout's allocations search those freed blocks one by one in Wine's heap: 20,000
    // lines took 2.6 s instead of 0.2 s. Streaming in, as LoadFile does, is not slowed so, nor
    // is the message with undo suspended, which still empties the undo buffer.
    UndoSuspension suspension(this);
    return SWnd::OnMessage(msg, wParam, lParam);
}

void SRichEditCtrl::Paste()
{
    if (GetStyle() & ES_READONLY)
        return;
    const std::string rtf = SClipboard::GetBytes(RegisterClipboardFormatA("Rich Text Format"));
    std::wstring text = SClipboard::GetUnicodeText();
    const std::u16string before = TextBeforeSelection();
    if (!rtf.empty())
    {
        // Pasted as copied: a writer of RTF (Wine's control) puts a character its code page
        // cannot hold as the nearest one it can, and the exact text beside it.
        std::u16string exact;
        try
        {
            exact.assign((const char16_t*)text.data(), text.size());
        }
        catch (const std::bad_alloc&)
        {
            std::u16string().swap(exact);
        }
        std::wstring().swap(text);
        std::string rewritten;
        if (SRtfWriter::Rewrite((const uint8_t*)rtf.data(), rtf.size(), &rewritten, false, exact))
        {
            MemoryCursor cursor = {rewritten.data(), rewritten.size(), 0, 0};
            StreamIn((DWORD_PTR)&cursor, ReadMemory, SF_RTF | SFF_SELECTION);
        }
    }
    else if (!text.empty())
    {
        // Broken where its layout would keep the control busy; as it is where memory runs out.
        std::u16string broken;
        try
        {
            broken.assign((const char16_t*)text.data(), text.size());
            std::wstring().swap(text);
            SRtfWriter::BreakPlainText(&broken, nullptr, before);
        }
        catch (const std::bad_alloc&)
        {
            std::u16string().swap(broken);
        }
        MemoryCursor cursor = broken.empty() ? MemoryCursor{(const char*)text.data(), text.size() * sizeof(wchar_t), 0,
                                                            sizeof(wchar_t)}
                                             : Utf16Cursor(broken);
        StreamIn((DWORD_PTR)&cursor, ReadMemory, SF_TEXT | SF_UNICODE | SFF_SELECTION);
    }
}

bool SRichEditCtrl::StreamIn(DWORD_PTR cookie, EDITSTREAMCALLBACK reader, UINT format, LRESULT* result)
{
    EDITSTREAM stream;
    memset(&stream, 0, sizeof(stream));
    stream.dwCookie = cookie;
    stream.pfnCallback = reader;
    m_streaming = true;
    LRESULT read = SendMessage(EM_STREAMIN, format, (LPARAM)&stream);
    m_streaming = false;
    if (result)
        *result = read;
    return stream.dwError == 0;
}

LRESULT SRichEditCtrl::StreamInRewritten(UINT format, EDITSTREAM* stream)
{
    // Everything the caller's callback gives, then the rewrite of it.
    std::string data;
    char buffer[16384];
    for (;;)
    {
        LONG got = 0;
        stream->dwError = stream->pfnCallback(stream->dwCookie, (LPBYTE)buffer, (LONG)sizeof(buffer), &got);
        if (stream->dwError || got <= 0 || got > (LONG)sizeof(buffer))
            break;
        try
        {
            data.append(buffer, (size_t)got);
        }
        catch (const std::bad_alloc&)
        {
            stream->dwError = ERROR_NOT_ENOUGH_MEMORY;
        }
    }
    if (stream->dwError)
        return 0;
    // Data that is not RTF the system reads as text, and so does the library; RTF whose
    // rewrite does not fit in memory loads nothing.
    const UINT wanted = format & (SF_TEXT | SF_RTF | SF_RTFNOOBJS);
    const bool rtfWanted = wanted == SF_RTF || wanted == SF_RTFNOOBJS;
    const UINT kind = rtfWanted && SRtfReader::IsRtf((const uint8_t*)data.data(), data.size()) ? SF_RTF : SF_TEXT;
    const UINT rest = format & ~(UINT)(SF_TEXT | SF_RTF | SF_RTFNOOBJS);
    const std::u16string before = (format & SFF_SELECTION) ? TextBeforeSelection() : std::u16string();
    LRESULT result = 0;
    if (kind == SF_TEXT)
    {
        // Text goes in decoded whole as UTF-16 (the control decodes each piece on its own), in
        // the code page the format gives, broken where its layout would keep the control busy;
        // the caller hears of the bytes it gave, as the control reports them. Text that does
        // not fit in memory decoded loads nothing.
        size_t skipped = 0;
        const UINT codePage = StreamCodePage(format, data.data(), data.size(), &skipped);
        std::u16string plain;
        if (!Decode(data.data() + skipped, data.size() - skipped, codePage, &plain))
        {
            stream->dwError = ERROR_NOT_ENOUGH_MEMORY;
            return 0;
        }
        const LRESULT given = (LRESULT)data.size();
        std::string().swap(data);
        std::u16string unbroken;
        SRtfWriter::BreakPlainText(&plain, &unbroken, before);
        MemoryCursor cursor = Utf16Cursor(plain);
        const UINT streamed = (rest & ~(UINT)(SF_USECODEPAGE | 0xFFFF0000u)) | SF_TEXT | SF_UNICODE;
        const bool loaded = StreamIn((DWORD_PTR)&cursor, ReadMemory, streamed, &result);
        if (!(format & SFF_SELECTION))
            RememberBreaks(unbroken);
        return loaded ? given : result;
    }
    std::string rewritten;
    if (!SRtfWriter::Rewrite((const uint8_t*)data.data(), data.size(), &rewritten))
    {
        stream->dwError = ERROR_NOT_ENOUGH_MEMORY;
        return 0;
    }
    std::string().swap(data);
    MemoryCursor cursor = {rewritten.data(), rewritten.size(), 0, 0};
    StreamIn((DWORD_PTR)&cursor, ReadMemory, rest | kind, &result);
    return result;
}

void SRichEditCtrl::PrintClient(HDC dc)
{
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    RECT edit = client;
    SendMessage(EM_GETRECT, 0, (LPARAM)&edit);
    FORMATRANGE range;
    memset(&range, 0, sizeof(range));
    range.hdc = dc;
    range.hdcTarget = dc;
    range.rc.left = PixelsToTwips(edit.left, false);
    range.rc.right = PixelsToTwips(edit.right, false);
    range.rc.top = PixelsToTwips(edit.top, true);
    range.rc.bottom = PixelsToTwips(edit.bottom, true);
    range.rcPage = range.rc;
    range.chrg.cpMin = 0;
    range.chrg.cpMax = -1;
    SendMessage(EM_FORMATRANGE, TRUE, (LPARAM)&range);
    // Frees the cached formatting data.
    SendMessage(EM_FORMATRANGE, FALSE, 0);
}

LRESULT SRichEditCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The messages the library's own work sends go to the control as they are.
    if (m_depth > 0)
        return Answer(msg, wParam, lParam);
    const UINT command = ClipboardCommand(msg, wParam);
    if (command == WM_CUT || command == WM_COPY)
        return CutOrCopy(command, msg, wParam, lParam);
    return Edited(msg, wParam, lParam);
}

UINT SRichEditCtrl::ClipboardCommand(UINT msg, WPARAM wParam)
{
    if (msg == WM_CUT || msg == WM_COPY || msg == WM_PASTE)
        return msg;
    if (msg != WM_KEYDOWN || GetKeyState(VK_MENU) < 0)
        return 0;
    // Windows' keys of the clipboard: Ctrl with C, X and V, and the older Ctrl+Insert,
    // Shift+Delete and Shift+Insert.
    const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (control && (wParam == 'C' || wParam == VK_INSERT))
        return WM_COPY;
    if ((control && wParam == 'X') || (shift && !control && wParam == VK_DELETE))
        return WM_CUT;
    if ((control && wParam == 'V') || (shift && !control && wParam == VK_INSERT))
        return WM_PASTE;
    return 0;
}

LRESULT SRichEditCtrl::CutOrCopy(UINT command, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A selection of all the text (Ctrl+A, or up to -1) takes the last paragraph's mark too,
    // which no edit removes: cut, the text before it goes and the mark stays, and the copy
    // ends with it, which put back into text adds a line end (the reader keeps a mark that
    // ends pasted data). So a cut or a copy takes the text up to that mark; a copy leaves the
    // selection as it was.
    CHARRANGE selection = {0, 0};
    SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&selection);
    GETTEXTLENGTHEX length = {GTL_DEFAULT | GTL_NUMCHARS, 1200};
    const LONG end = std::min(selection.cpMax, (LONG)SWnd::OnMessage(EM_GETTEXTLENGTHEX, (WPARAM)&length, 0));
    if (end <= selection.cpMin)
    {
        // Shift+Delete at a caret is a deleting key. Otherwise there is nothing to cut or copy,
        // and what the clipboard holds stays (Wine's control emptied it, losing what another
        // program had put there).
        if (msg == WM_KEYDOWN && wParam == VK_DELETE)
            return Edited(msg, wParam, lParam);
        return 0;
    }
    // Wine's control cuts and copies by Ctrl+X and Ctrl+C alone: each key goes to the control
    // as its command's message, as Windows' control takes every one of them.
    if (end == selection.cpMax)
        return Edited(command, 0, 0);
    SWnd::OnMessage(EM_SETSEL, (WPARAM)selection.cpMin, (LPARAM)end);
    const LRESULT result = Edited(command, 0, 0);
    if (command == WM_COPY && GetHandle())
        SWnd::OnMessage(EM_EXSETSEL, 0, (LPARAM)&selection);
    return result;
}

LRESULT SRichEditCtrl::Edited(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const Edit edit = EditOf(msg, wParam, lParam);
    const bool caller = msg == EM_SETSEL || msg == EM_EXSETSEL;
    const bool moves = msg == WM_KEYDOWN || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK || msg == WM_LBUTTONUP ||
                       (msg == WM_MOUSEMOVE && (wParam & MK_LBUTTON));
    if (edit == EDIT_NONE && !caller && !moves)
    {
        Nesting nesting(&m_depth);
        return Answer(msg, wParam, lParam);
    }
    // The caret rule is for Wine's shaping alone (see KeepSelectionOffClusters): on Windows a
    // caller's caret stays where the caller put it.
    const bool wine = SSystem::IsWine();
    std::u16string marked;
    MarkStep step = {0, 0, 0, false};
    CHARRANGE before = {0, 0};
    SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&before);
    if (wine && MovedByWord(msg, wParam))
    {
        NoteSelectionMove(msg, wParam, lParam, before);
        return 0;
    }
    if (wine && (edit == EDIT_SELECTION || edit == EDIT_OTHER))
    {
        // Wine's control deletes one unit by Delete and Backspace, with Ctrl too, and by
        // Shift+Delete at a caret, which it takes as Delete.
        bool forward = false;
        const bool deletes = DeletesAtCaret(msg, wParam, before, &forward);
        forward = deletes && forward;
        // The cluster selected for a deleting key stays as it is, the rest of one from inside too.
        if (!(deletes && !(GetStyle() & ES_READONLY) && DeleteWholeCluster(before, forward)))
            KeepSelectionOffClusters(before, false);
        SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&before);
        // Delete at a caret takes the unit after it (a whole cluster is selected above); a
        // control character typed edits nothing.
        if ((edit == EDIT_SELECTION || msg == WM_KEYDOWN) && !(GetStyle() & ES_READONLY))
            marked = TakeMarksOffSpaces(before.cpMax + (forward && before.cpMin == before.cpMax ? 1 : 0), &step);
    }
    // An undo or redo over an edit whose marks were taken off goes on to the text before or after it.
    const bool stepping = wine && (edit == EDIT_UNDO || edit == EDIT_REDO) && !m_markSteps.empty();
    const uint64_t from = stepping ? TextHash(HeldText()) : 0;
    LRESULT result = 0;
    {
        Nesting nesting(&m_depth);
        result = Answer(msg, wParam, lParam);
    }
    if (!GetHandle())
        return result;
    if (stepping)
        StepOverMarkSteps(edit == EDIT_UNDO, from);
    CHARRANGE after = {0, 0};
    SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&after);
    if (!marked.empty())
    {
        step.edited = TextHash(HeldText());
        step.putBack = PutMarksBackOnSpaces(after.cpMax, marked);
        if (m_markSteps.size() >= kMaxBreakStates)
            m_markSteps.erase(m_markSteps.begin());
        m_markSteps.push_back(step);
    }
    if (edit != EDIT_NONE && !m_states.empty())
        FollowBreaks(edit, before, after);
    if (wine && (caller || moves))
        KeepSelectionOffClusters(before, moves);
    if (wine && GetHandle())
        NoteSelectionMove(msg, wParam, lParam, before);
    return result;
}

SRichEditCtrl::Edit SRichEditCtrl::EditOf(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const bool control = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0, alt = GetKeyState(VK_MENU) < 0;
    switch (msg)
    {
    case WM_CHAR:
    case WM_IME_CHAR:
        // The control types a character (a paragraph end for CR or LF), and no other control character.
        return wParam >= 0x20 || wParam == '\r' || wParam == '\n' || wParam == '\t' ? EDIT_SELECTION : EDIT_OTHER;
    case WM_UNICHAR:
        return wParam == UNICODE_NOCHAR ? EDIT_NONE : EDIT_SELECTION;
    case WM_IME_COMPOSITION:
    case EM_REPLACESEL:
    case WM_PASTE:
    case EM_PASTESPECIAL:
    case WM_CUT:
    case WM_CLEAR:
        return EDIT_SELECTION;
    case EM_SETTEXTEX:
        return wParam && (((const SETTEXTEX*)wParam)->flags & ST_SELECTION) ? EDIT_SELECTION : EDIT_NONE;
    case EM_STREAMIN:
        return (wParam & SFF_SELECTION) && lParam ? EDIT_SELECTION : EDIT_NONE;
    case EM_UNDO:
    case WM_UNDO:
        return EDIT_UNDO;
    case EM_REDO:
        return EDIT_REDO;
    case WM_SYSKEYDOWN:
        return wParam == VK_BACK ? EDIT_UNDO : EDIT_NONE;
    case WM_KEYDOWN:
        if (alt)
            return EDIT_NONE;
        if (control && wParam == 'Z')
            return shift ? EDIT_REDO : EDIT_UNDO;
        if (control && wParam == 'Y')
            return EDIT_REDO;
        if ((control && (wParam == 'X' || wParam == 'V')) || (shift && !control && (wParam == VK_INSERT || wParam == VK_DELETE)))
            return EDIT_SELECTION;
        if (wParam == VK_RETURN)
            return EDIT_SELECTION;
        if (wParam == VK_BACK || wParam == VK_DELETE)
            return EDIT_OTHER;
        return EDIT_NONE;
    default:
        return EDIT_NONE;
    }
}

LRESULT SRichEditCtrl::Answer(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Text read back, as a program saves it, leaves out the breaks the library put in.
    if (!m_states.empty() && (msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH || msg == EM_GETTEXTEX || msg == EM_STREAMOUT))
    {
        LRESULT result = 0;
        if (ReadBack(msg, wParam, lParam, &result))
            return result;
    }
    // Text set whole replaces the text whose breaks were remembered.
    const bool whole = msg == WM_SETTEXT || (msg == EM_SETTEXTEX && wParam && !(((const SETTEXTEX*)wParam)->flags & ST_SELECTION)) ||
                       (msg == EM_STREAMIN && !m_streaming && !(wParam & SFF_SELECTION));
    if (whole)
    {
        ForgetBreaks();
        std::vector<MarkStep>().swap(m_markSteps);
    }
    // The system reads text set in these ways as RTF when it starts as RTF: it gets the
    // library's rewrite instead, as from LoadFile.
    if (msg == WM_SETTEXT && lParam && SystemReadsAsRtf((const char*)lParam))
    {
        const std::string rewritten = RewriteText((const char*)lParam);
        return SetWholeText(msg, wParam, (LPARAM)rewritten.c_str(), ST_DEFAULT);
    }
    // Plain text set whole goes in broken where its layout would keep the control busy.
    std::u16string broken, unbroken;
    if (msg == WM_SETTEXT && lParam && BreakPlainIn((const char*)lParam, CP_ACP, false, &broken, &unbroken))
    {
        SETTEXTEX options = {ST_DEFAULT, 1200};
        if (!SetWholeText(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)broken.c_str(), options.flags))
            return FALSE;
        RememberBreaks(unbroken);
        // As WM_SETTEXT leaves it: nothing edited, the caret at the start.
        SWnd::OnMessage(EM_SETSEL, 0, 0);
        SWnd::OnMessage(EM_SETMODIFY, FALSE, 0);
        return TRUE;
    }
    if (msg == EM_SETTEXTEX && wParam)
    {
        SETTEXTEX options = *(const SETTEXTEX*)wParam;
        std::string text;
        if (lParam && options.codepage == 1200)
        {
            // RTF is ASCII; a character past it cannot start the RTF mark.
            for (const wchar_t* at = (const wchar_t*)lParam; *at && text.size() < 6; at++)
                text += *at < 0x80 ? (char)*at : '?';
            if (SystemReadsAsRtf(text.c_str()))
                text = RtfFromUtf16((const wchar_t*)lParam);
        }
        else if (lParam && SystemReadsAsRtf((const char*)lParam))
            text = (const char*)lParam;
        const std::u16string before = (options.flags & ST_SELECTION) ? TextBeforeSelection() : std::u16string();
        if (SystemReadsAsRtf(text.c_str()))
        {
            const std::string rewritten = RewriteText(text, options.codepage == 1200);
            options.codepage = CP_ACP;
            return SetWholeText(msg, (WPARAM)&options, (LPARAM)rewritten.c_str(), options.flags);
        }
        if (lParam && BreakPlainIn((const char*)lParam, options.codepage, true, &broken, &unbroken, before))
        {
            options.codepage = 1200;
            const LRESULT set = SetWholeText(msg, (WPARAM)&options, (LPARAM)broken.c_str(), options.flags);
            if (whole)
                RememberBreaks(unbroken);
            return set;
        }
        return SetWholeText(msg, wParam, lParam, options.flags);
    }
    if (msg == WM_SETTEXT)
        return SetWholeText(msg, wParam, lParam, ST_DEFAULT);
    // Pasting reads the clipboard's RTF with the system's reader, and its metafiles with the
    // system's player: the library pastes the RTF rewritten, or else the text, and nothing else.
    const bool textOnly = msg == EM_PASTESPECIAL && (wParam == CF_TEXT || wParam == CF_UNICODETEXT);
    if (ClipboardCommand(msg, wParam) == WM_PASTE || (msg == EM_PASTESPECIAL && !textOnly))
    {
        Paste();
        return 0;
    }
    // RTF that a caller streams in itself is rewritten too.
    const UINT kind = (UINT)wParam & (SF_TEXT | SF_RTF | SF_RTFNOOBJS);
    if (msg == EM_STREAMIN && !m_streaming && lParam && (kind == SF_RTF || kind == SF_RTFNOOBJS || kind == SF_TEXT))
        return StreamInRewritten((UINT)wParam, (EDITSTREAM*)lParam);
    if (msg == WM_PRINTCLIENT)
        PrintClient((HDC)wParam);
    else if (msg != WM_LBUTTONDOWN)
        // The control uses the left press itself; everything else is reported.
        SControlForwardMouse(this, msg, lParam, SBLOCK_RICHEDIT);
    return SWnd::OnMessage(msg, wParam, lParam);
}

std::u16string SRichEditCtrl::HeldText()
{
    GETTEXTLENGTHEX length = {GTL_DEFAULT | GTL_NUMCHARS, 1200};
    const LRESULT count = SWnd::OnMessage(EM_GETTEXTLENGTHEX, (WPARAM)&length, 0);
    if (count <= 0)
        return std::u16string();
    std::u16string text((size_t)count + 1, u'\0');
    GETTEXTEX get = {(DWORD)(text.size() * sizeof(char16_t)), GT_DEFAULT, 1200, nullptr, nullptr};
    const LRESULT copied = SWnd::OnMessage(EM_GETTEXTEX, (WPARAM)&get, (LPARAM)&text[0]);
    text.resize(copied > 0 && (size_t)copied < text.size() ? (size_t)copied : 0);
    return text;
}

void SRichEditCtrl::ForgetBreaks()
{
    std::u16string().swap(m_held);
    std::vector<size_t>().swap(m_breaks);
    std::vector<BreakState>().swap(m_states);
    m_state = 0;
}

void SRichEditCtrl::RememberBreaks(const std::u16string& unbroken)
{
    ForgetBreaks();
    if (unbroken.empty())
        return;
    try
    {
        // The control's text is the text before its breaks with a CR more at each, each CR LF,
        // CR or LF of it one CR and each CR CR LF a space (or two CRs where the control keeps
        // them): where a character differs otherwise, the breaks are not known and stay in
        // what is read back.
        m_held = HeldText();
        size_t next = 0, at = 0;
        for (; at < m_held.size(); at++)
        {
            if (next < unbroken.size())
            {
                if (m_held[at] == u' ' && unbroken.compare(next, 3, u"\r\r\n") == 0)
                {
                    next += 3;
                    continue;
                }
                const bool lineEnd = unbroken[next] == u'\r' || unbroken[next] == u'\n';
                if (m_held[at] == (lineEnd ? u'\r' : unbroken[next]))
                {
                    next += unbroken.compare(next, 2, u"\r\n") == 0 ? 2 : 1;
                    continue;
                }
            }
            if (m_held[at] != u'\r')
                break;
            m_breaks.push_back(at);
        }
        if (at != m_held.size() || next != unbroken.size() || m_breaks.empty())
            ForgetBreaks();
        else
            m_states.push_back({TextHash(m_held), m_held.size(), m_breaks});
    }
    catch (const std::bad_alloc&)
    {
        ForgetBreaks();
    }
}

void SRichEditCtrl::MoveBreaks(std::u16string& text, size_t start, size_t removed)
{
    std::vector<size_t> breaks;
    for (size_t at : m_breaks)
    {
        size_t now = at;
        if (at >= start + removed)
            now = at - m_held.size() + text.size();
        else if (at >= start)
            continue;
        if (now < text.size() && text[now] == u'\r')
            breaks.push_back(now);
    }
    m_breaks.swap(breaks);
    m_held.swap(text);
    // A new text: the ones undone before it cannot be done again.
    m_states.resize(std::min(m_state + 1, m_states.size()));
    m_states.push_back({TextHash(m_held), m_held.size(), m_breaks});
    size_t kept = 0;
    for (const BreakState& state : m_states)
        kept += state.breaks.size();
    size_t dropped = 0;
    while (dropped + 1 < m_states.size() && (m_states.size() - dropped > kMaxBreakStates || kept > kMaxKeptBreaks))
        kept -= m_states[dropped++].breaks.size();
    m_states.erase(m_states.begin(), m_states.begin() + (ptrdiff_t)dropped);
    m_state = m_states.size() - 1;
}

void SRichEditCtrl::FollowBreaks(Edit edit, const CHARRANGE& before, const CHARRANGE& after)
{
    try
    {
        std::u16string text = HeldText();
        const bool same = text == m_held;
        if (edit == EDIT_UNDO || edit == EDIT_REDO)
        {
            // Back or on to a text the edits made: its breaks are as they were then. One step of
            // typing (Backspace over a break, then Enter) may end on the text it started from:
            // an undo or redo that leaves the text as it was goes to the nearest such text whose
            // breaks differ (a step of formatting alone finds none).
            const uint64_t hash = TextHash(text);
            const bool back = edit == EDIT_UNDO;
            for (size_t at = m_state; back ? at-- > 0 : ++at < m_states.size();)
                if (m_states[at].length == text.size() && m_states[at].hash == hash && (!same || m_states[at].breaks != m_breaks))
                {
                    m_state = at;
                    m_breaks = m_states[at].breaks;
                    m_held.swap(text);
                    return;
                }
        }
        // Typing over a selection replaces it, even by the same text (a CR over a break).
        const bool replaced = edit == EDIT_SELECTION && ReplacedSelection(m_held, text, before) &&
                              (!same || before.cpMax > before.cpMin) && !(GetStyle() & ES_READONLY);
        if (same && !replaced)
            return;
        size_t start = (size_t)std::max(before.cpMin, 0L), removed = (size_t)(before.cpMax - before.cpMin);
        if (!replaced)
            Difference(m_held, text, (size_t)std::max(std::min(before.cpMin, after.cpMin), 0L), &start, &removed);
        MoveBreaks(text, start, removed);
    }
    catch (const std::bad_alloc&)
    {
        ForgetBreaks();
    }
}

std::u16string SRichEditCtrl::SavedText()
{
    std::u16string text = HeldText();
    // A change the library did not see (through the text object model) is followed as any edit.
    if (text != m_held)
    {
        size_t start = 0, removed = 0;
        Difference(m_held, text, SIZE_MAX, &start, &removed);
        MoveBreaks(text, start, removed);
    }
    std::u16string saved;
    saved.reserve(m_held.size());
    size_t next = 0;
    for (size_t at = 0; at < m_held.size(); at++)
    {
        if (next < m_breaks.size() && m_breaks[next] == at)
        {
            next++;
            continue;
        }
        saved += m_held[at];
    }
    return saved;
}

std::u16string SRichEditCtrl::TextBetween(LONG from, LONG to)
{
    std::u16string text;
    IRichEditOle* ole = nullptr;
    if (!SWnd::OnMessage(EM_GETOLEINTERFACE, 0, (LPARAM)&ole) || !ole)
        return text;
    ITextDocument* document = nullptr;
    if (FAILED(ole->QueryInterface(kTextDocumentIid, (void**)&document)))
        document = nullptr;
    ole->Release();
    if (!document)
        return text;
    ITextRange* range = nullptr;
    if (SUCCEEDED(document->Range(from, to, &range)) && range)
    {
        BSTR got = nullptr;
        if (SUCCEEDED(range->GetText(&got)) && got)
            text.assign((const char16_t*)got, SysStringLen(got));
        SysFreeString(got);
        range->Release();
    }
    document->Release();
    return text;
}

std::u16string SRichEditCtrl::TextBeforeSelection()
{
    if (!SSystem::IsWine())
        return std::u16string();
    CHARRANGE selection = {0, 0};
    SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&selection);
    return TextBetween(std::max(selection.cpMin - kClusterReach, 0L), selection.cpMin);
}

std::u16string SRichEditCtrl::TakeMarksOffSpaces(LONG at, MarkStep* step)
{
    std::u16string marked = TextBetween(at, at + kClusterReach);
    marked.resize(SRtfWriter::LeadingSpaces(marked));
    // After nothing the spaces are in no letter's run, and every right-to-left mark on them drops.
    std::u16string bare = marked;
    if (marked.empty() || !SRtfWriter::BreakPlainText(&bare))
        return std::u16string();
    step->before = TextHash(HeldText());
    ReplaceWithText(at, marked.size(), bare);
    step->bare = TextHash(HeldText());
    return marked;
}

bool SRichEditCtrl::PutMarksBackOnSpaces(LONG at, const std::u16string& marked)
{
    std::u16string bare = marked, kept = marked;
    SRtfWriter::BreakPlainText(&bare);
    // Where the edit took the spaces too, there is nothing to put back.
    if (TextBetween(at, at + (LONG)bare.size()) != bare)
        return false;
    SRtfWriter::BreakPlainText(&kept, nullptr, TextBetween(std::max(at - kClusterReach, 0L), at));
    if (kept == bare)
        return false;
    ReplaceWithText(at, bare.size(), kept);
    return true;
}

void SRichEditCtrl::StepOverMarkSteps(bool undo, uint64_t from)
{
    Nesting nesting(&m_depth);
    const uint64_t now = TextHash(HeldText());
    // The texts the steps on reach, in order (0 for any), and after how many of them the user's
    // own edit has been taken back or done: the caret stays where that left it, since the marks
    // lie after it (none where the last step is that edit).
    std::vector<uint64_t> path;
    size_t caretAfter = SIZE_MAX;
    for (size_t i = m_markSteps.size(); i-- > 0 && path.empty();)
    {
        const MarkStep& step = m_markSteps[i];
        const bool edited = step.putBack && step.edited != step.bare;
        if (undo && edited && now == step.edited)
        {
            path = {step.bare, step.before};
            caretAfter = 1;
        }
        else if (undo && now == step.bare)
        {
            path = {step.before};
            caretAfter = 0;
        }
        else if (!undo && from == step.before && now == step.bare)
        {
            path = edited ? std::vector<uint64_t>{step.edited, 0} : std::vector<uint64_t>{0};
            caretAfter = edited ? 1 : SIZE_MAX;
        }
    }
    CHARRANGE selection = {0, 0};
    size_t taken = 0;
    for (uint64_t text : path)
    {
        if (taken == caretAfter)
            SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&selection);
        if (!SWnd::OnMessage(undo ? EM_UNDO : EM_REDO, 0, 0))
            break;
        taken++;
        if (text && TextHash(HeldText()) != text)
            break;
        if (taken < path.size())
            continue;
        if (caretAfter != SIZE_MAX)
            SWnd::OnMessage(EM_EXSETSEL, 0, (LPARAM)&selection);
        return;
    }
    // Not the steps of that edit (the user came back to such a text by other edits): back to
    // where the user's own step ended.
    while (taken-- > 0)
        SWnd::OnMessage(undo ? EM_REDO : EM_UNDO, 0, 0);
}

void SRichEditCtrl::ReplaceWithText(LONG at, size_t count, const std::u16string& text)
{
    Nesting nesting(&m_depth);
    CHARRANGE selection = {0, 0};
    SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&selection);
    SWnd::OnMessage(EM_SETSEL, (WPARAM)at, (LPARAM)(at + (LONG)count));
    MemoryCursor cursor = Utf16Cursor(text);
    StreamIn((DWORD_PTR)&cursor, ReadMemory, SF_TEXT | SF_UNICODE | SFF_SELECTION);
    SWnd::OnMessage(EM_EXSETSEL, 0, (LPARAM)&selection);
}

bool SRichEditCtrl::ClusterAround(LONG at, LONG* start, LONG* end)
{
    // A window about the place, from the paragraph's start where it holds one.
    if (at <= 0)
        return false;
    const LONG from = std::max(at - kClusterReach, 0L);
    const std::u16string text = TextBetween(from, at + kClusterReach);
    const size_t offset = (size_t)(at - from);
    if (offset >= text.size())
        return false;
    size_t first = 0;
    for (size_t i = offset; i-- > 0;)
        if (text[i] == u'\r' || text[i] == u'\n')
        {
            first = i + 1;
            break;
        }
    SGraphemeBreaks breaks;
    breaks.Reset();
    size_t last = first;
    for (size_t i = first; i < text.size();)
    {
        char32_t point = 0;
        const size_t units = SGraphemeBreaks::CodePointAt(text.data(), text.size(), i, &point);
        if (breaks.Before(point) || i == first)
        {
            if (i == offset)
                return false;
            if (i > offset)
            {
                *start = from + (LONG)last;
                *end = from + (LONG)i;
                return true;
            }
            last = i;
        }
        i += units;
    }
    *start = from + (LONG)last;
    *end = from + (LONG)text.size();
    return true;
}

bool SRichEditCtrl::DeleteWholeCluster(const CHARRANGE& caret, bool forward)
{
    // Wine's control deletes one unit beside the caret: a letter so deleted left its marks at
    // the place of its own, at a paragraph's start too, where their shaping ended the program,
    // and half a surrogate pair stayed.
    LONG start = 0, end = 0;
    if (caret.cpMin != caret.cpMax)
        return false;
    const LONG at = caret.cpMin;
    if (ClusterAround(at, &start, &end))
    {
        // Typing a letter before a mark leaves the caret inside the cluster it makes. Delete
        // takes what follows the caret to the cluster's end (from a surrogate pair's start, where
        // the caret splits one), which leaves the letter and its marks before the caret whole;
        // Backspace the whole cluster, whose marks after the caret would be left without a letter.
        if (forward)
        {
            const std::u16string pair = TextBetween(at - 1, at + 1);
            start = pair.size() == 2 && SGraphemeBreaks::IsSecondHalf(pair.data(), 1) ? at - 1 : at;
        }
        SWnd::OnMessage(EM_SETSEL, (WPARAM)start, (LPARAM)end);
        return true;
    }
    if (!(forward ? ClusterAround(at + 1, &start, &end) && start == at : ClusterAround(at - 1, &start, &end) && end == at))
        return false;
    SWnd::OnMessage(EM_SETSEL, (WPARAM)start, (LPARAM)end);
    return true;
}

bool SRichEditCtrl::DeletesAtCaret(UINT msg, WPARAM wParam, const CHARRANGE& selection, bool* forward)
{
    *forward = wParam == VK_DELETE;
    if (msg != WM_KEYDOWN || GetKeyState(VK_MENU) < 0 || (wParam != VK_DELETE && wParam != VK_BACK))
        return false;
    // Shift+Delete cuts a selection; at a caret it deletes as Delete does.
    const bool cut = wParam == VK_DELETE && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0;
    return !cut || selection.cpMin == selection.cpMax;
}

bool SRichEditCtrl::MovedByWord(UINT msg, WPARAM wParam)
{
    if (msg != WM_KEYDOWN || (wParam != VK_LEFT && wParam != VK_RIGHT) || GetKeyState(VK_CONTROL) >= 0 ||
        GetKeyState(VK_MENU) < 0)
        return false;
    Nesting nesting(&m_depth);
    const bool forward = wParam == VK_RIGHT, extend = GetKeyState(VK_SHIFT) < 0;
    CHARRANGE selection = {0, 0};
    SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&selection);
    // With Shift the end that moved last moves on (the end, where the selection came otherwise);
    // without, the move starts from the selection's end it goes towards.
    const bool known = m_selection.cpMin == selection.cpMin && m_selection.cpMax == selection.cpMax &&
                       (m_active == selection.cpMin || m_active == selection.cpMax);
    LONG active = extend ? (known ? m_active : selection.cpMax) : (forward ? selection.cpMax : selection.cpMin);
    const LONG anchor = !extend ? -1 : active == selection.cpMax ? selection.cpMin : selection.cpMax;
    active = WordMoveFrom(active, forward);
    // The control makes the second end the one that moves on.
    SWnd::OnMessage(EM_SETSEL, (WPARAM)(extend ? anchor : active), (LPARAM)active);
    SWnd::OnMessage(EM_SCROLLCARET, 0, 0);
    SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&m_selection);
    m_active = active;
    return true;
}

namespace
{
// What a cluster is to a move by words, by its first code point.
enum class WordClass
{
    LINE_END,
    SPACE,
    PUNCTUATION,
    LETTERS,
};

WordClass WordClassOf(char32_t point)
{
    if (point == u'\r' || point == u'\n' || point == 0x0B || point == 0x0C || point == 0x2028 || point == 0x2029)
        return WordClass::LINE_END;
    // No-break spaces hold a word together.
    if (point >= 0x10000 || point == 0x00A0 || point == 0x2007 || point == 0x202F)
        return WordClass::LETTERS;
    const wchar_t unit = (wchar_t)point;
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE1, &unit, 1, &type))
        return WordClass::LETTERS;
    if (type & (C1_SPACE | C1_BLANK))
        return WordClass::SPACE;
    return (type & C1_PUNCT) ? WordClass::PUNCTUATION : WordClass::LETTERS;
}
}

LONG SRichEditCtrl::WordMoveFrom(LONG at, bool forward)
{
    GETTEXTLENGTHEX count = {GTL_DEFAULT | GTL_NUMCHARS, 1200};
    const LONG length = (LONG)SWnd::OnMessage(EM_GETTEXTLENGTHEX, (WPARAM)&count, 0);
    at = std::max(0L, std::min(at, length));
    // A window of the text on the side of the move, wider until the move ends inside it: back,
    // far enough from its start that the clusters found from there are the text's own.
    for (LONG reach = 4 * kClusterReach;; reach *= 2)
    {
        const LONG from = forward ? at : std::max(at - reach, 0L), to = forward ? std::min(at + reach, length) : at;
        const std::u16string text = TextBetween(from, to);
        std::vector<size_t> starts;
        std::vector<WordClass> classes;
        SGraphemeBreaks breaks;
        breaks.Reset();
        for (size_t i = 0; i < text.size();)
        {
            char32_t point = 0;
            const size_t units = SGraphemeBreaks::CodePointAt(text.data(), text.size(), i, &point);
            if (breaks.Before(point) || i == 0)
            {
                starts.push_back(i);
                classes.push_back(WordClassOf(point));
            }
            i += units;
        }
        const size_t clusters = starts.size();
        starts.push_back(text.size());
        size_t next = forward ? 0 : clusters;
        if (forward && clusters > 0)
        {
            const WordClass first = classes[0];
            next = 1;
            if (first != WordClass::LINE_END)
            {
                while (first != WordClass::SPACE && next < clusters && classes[next] == first)
                    next++;
                while (next < clusters && classes[next] == WordClass::SPACE)
                    next++;
            }
        }
        else if (!forward)
        {
            while (next > 0 && classes[next - 1] == WordClass::SPACE)
                next--;
            // Spaces that start a line lead back to its start, as Ctrl+Right leads over them.
            const WordClass last = next > 0 ? classes[next - 1] : WordClass::SPACE;
            if (last == WordClass::LINE_END)
                next -= next == clusters ? 1 : 0;
            else
                while (next > 0 && classes[next - 1] == last)
                    next--;
        }
        const bool inside = forward ? next < clusters || to == length
                                    : from == 0 || (LONG)starts[next] > kClusterReach;
        if (inside || (size_t)reach > (size_t)length)
            return from + (LONG)starts[next];
    }
}

void SRichEditCtrl::NoteSelectionMove(UINT msg, WPARAM wParam, LPARAM lParam, const CHARRANGE& before)
{
    CHARRANGE now = {0, 0};
    SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&now);
    if (now.cpMin == m_selection.cpMin && now.cpMax == m_selection.cpMax)
        return;
    // A caller's EM_SETSEL from a later place to an earlier one moves the start; the keys and the
    // mouse move the end that changed, or that left the caret where it was.
    LONG active = now.cpMax;
    if (msg == EM_SETSEL)
        active = (LONG)lParam >= 0 && (LONG)wParam > (LONG)lParam ? now.cpMin : now.cpMax;
    else if (now.cpMax == before.cpMax && now.cpMin != before.cpMin)
        active = now.cpMin;
    else if (now.cpMin != before.cpMin && before.cpMin == before.cpMax && now.cpMax == before.cpMin)
        active = now.cpMin;
    m_selection = now;
    m_active = active;
}

void SRichEditCtrl::KeepSelectionOffClusters(const CHARRANGE& before, bool moved)
{
    CHARRANGE now = {0, 0};
    SWnd::OnMessage(EM_EXGETSEL, 0, (LPARAM)&now);
    if (moved && now.cpMin == before.cpMin && now.cpMax == before.cpMax)
        return;
    auto outside = [&](LONG at, LONG was, bool toEnd) {
        LONG start = 0, end = 0;
        if (!ClusterAround(at, &start, &end))
            return at;
        if (moved && at != was)
            return at > was ? end : start;
        return toEnd ? end : start;
    };
    LONG low = now.cpMin, high = now.cpMax;
    if (low == high)
        low = high = outside(low, low != before.cpMin ? before.cpMin : before.cpMax, false);
    else
    {
        low = outside(low, before.cpMin, false);
        high = outside(high, before.cpMax, true);
    }
    if (low == now.cpMin && high == now.cpMax)
        return;
    // The end the keys or the mouse moved stays the one that moves.
    if (moved && now.cpMin != before.cpMin && now.cpMax == before.cpMax)
        SWnd::OnMessage(EM_SETSEL, (WPARAM)high, (LPARAM)low);
    else
        SWnd::OnMessage(EM_SETSEL, (WPARAM)low, (LPARAM)high);
}

bool SRichEditCtrl::ReadBack(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // WM_GETTEXT gives paragraph ends as CR LF in the system's code page; EM_GETTEXTEX as its
    // flags and code page ask; EM_STREAMOUT of text as CR LF, in UTF-16 with SF_UNICODE, else
    // in the code page SF_USECODEPAGE names or the system's. A selection and RTF go to the
    // control as they are.
    UINT codePage = CP_ACP;
    bool crlf = true;
    const char* defaultChar = nullptr;
    BOOL* usedDefault = nullptr;
    if (msg == EM_GETTEXTEX)
    {
        const GETTEXTEX* get = (const GETTEXTEX*)wParam;
        if (!get || !lParam || (get->flags & GT_SELECTION))
            return false;
        codePage = get->codepage == 1200 ? kUtf16 : get->codepage;
        crlf = (get->flags & GT_USECRLF) != 0;
        defaultChar = get->lpDefaultChar;
        usedDefault = get->lpUsedDefChar;
    }
    if (msg == EM_STREAMOUT)
    {
        const UINT kind = (UINT)wParam & (SF_TEXT | SF_RTF | SF_RTFNOOBJS | SF_TEXTIZED);
        if (kind != SF_TEXT || (wParam & SFF_SELECTION) || !lParam)
            return false;
        codePage = (wParam & SF_UNICODE) ? kUtf16 : (wParam & SF_USECODEPAGE) ? (UINT)(wParam >> 16) : CP_ACP;
    }
    if (msg == WM_GETTEXT && !lParam)
        return false;
    std::string bytes;
    try
    {
        bytes = Encoded(SavedText(), crlf, codePage, defaultChar, usedDefault);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    const size_t unit = codePage == kUtf16 ? sizeof(char16_t) : 1;
    if (msg == WM_GETTEXTLENGTH)
    {
        *result = (LRESULT)bytes.size();
        return true;
    }
    if (msg == EM_STREAMOUT)
    {
        EDITSTREAM* stream = (EDITSTREAM*)lParam;
        size_t at = 0;
        stream->dwError = 0;
        while (at < bytes.size() && !stream->dwError)
        {
            LONG written = 0;
            const LONG piece = (LONG)std::min(bytes.size() - at, (size_t)4096);
            stream->dwError = stream->pfnCallback(stream->dwCookie, (LPBYTE)&bytes[at], piece, &written);
            if (written <= 0 || written > piece)
                break;
            at += (size_t)written;
        }
        *result = (LRESULT)at;
        return true;
    }
    // As much as fits with its ending zero, in whole units.
    const size_t room = msg == WM_GETTEXT ? (size_t)wParam : (size_t)((const GETTEXTEX*)wParam)->cb;
    if (room < unit)
    {
        *result = 0;
        return true;
    }
    const size_t count = std::min(bytes.size(), (room - unit) / unit * unit);
    char* buffer = (char*)lParam;
    memcpy(buffer, bytes.data(), count);
    memset(buffer + count, 0, unit);
    *result = (LRESULT)(count / unit);
    return true;
}
