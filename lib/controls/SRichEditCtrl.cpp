#include "SRichEditCtrl.h"

#include <limits.h>
#include <richedit.h>
#include <richole.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <tom.h>

#include <new>
#include <string>

#include "SClipboard.h"
#include "SControl.h"
#include "SDraw.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SGraphemeBreaks.h"
#include "SRtfReader.h"
#include "SRtfWriter.h"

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
        // on a whole character.
        const size_t unit = cursor->unit;
        if (unit && count >= unit)
        {
            count -= count % unit;
            const char* start = cursor->data + cursor->at;
            for (int held = 0; held < 2 && count > unit && IsCarriageReturn(start + count - unit, unit); held++)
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

// Suspends the undo of a rich edit control for as long as it lives (the control's text object
// model document); does nothing where the control has none.
class UndoSuspension
{
public:
    explicit UndoSuspension(SWnd* edit)
    {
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

// Bytes in a code page as UTF-16; false when they do not decode or memory runs out.
bool Decode(const char* bytes, size_t count, UINT codePage, std::u16string* text)
{
    text->clear();
    if (count == 0 || count > (size_t)INT_MAX / 2)
        return false;
    try
    {
        const int length = MultiByteToWideChar(codePage, 0, bytes, (int)count, nullptr, 0);
        if (length <= 0)
            return false;
        text->resize((size_t)length);
        return MultiByteToWideChar(codePage, 0, bytes, (int)count, (wchar_t*)&(*text)[0], length) == length;
    }
    catch (const std::bad_alloc&)
    {
        std::u16string().swap(*text);
        return false;
    }
}

// Plain text the control would read from these bytes, decoded as the control decodes text
// (UTF-16 when the format says so, else UTF-8 after its byte order mark, else the ANSI code
// page whatever SF_USECODEPAGE says) and broken into paragraphs it lays out in bounded time
// (see SRtfWriter::BreakPlainText); false when it needs no break or memory runs out, and the
// bytes then go to the control as they are.
bool BreakPlain(const char* data, size_t size, UINT format, std::u16string* text)
{
    if (format & SF_UNICODE)
    {
        try
        {
            text->assign((const char16_t*)data, size / sizeof(char16_t));
        }
        catch (const std::bad_alloc&)
        {
            std::u16string().swap(*text);
            return false;
        }
    }
    else
    {
        const bool utf8 = size >= 3 && memcmp(data, "\xEF\xBB\xBF", 3) == 0;
        if (!Decode(utf8 ? data + 3 : data, utf8 ? size - 3 : size, utf8 ? CP_UTF8 : CP_ACP, text))
            return false;
    }
    return SRtfWriter::BreakPlainText(text);
}

// The same for a zero-ended text set whole in the given code page (1200: UTF-16).
bool BreakPlainIn(const char* text, UINT codePage, std::u16string* broken)
{
    if (codePage == 1200)
        return BreakPlain(text, wcslen((const wchar_t*)text) * sizeof(wchar_t), SF_UNICODE, broken);
    return Decode(text, strlen(text), codePage, broken) && SRtfWriter::BreakPlainText(broken);
}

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
    Empty();
    SFileMem text;
    if (!rtf)
    {
        // The control lays out a long paragraph of plain text in time and memory that grow
        // with its length times its lines too: such text goes in broken, as UTF-16.
        std::u16string broken;
        if (!ReadRest(source, &text))
            return false;
        if (BreakPlain((const char*)text.GetBuffer(), (size_t)text.GetSize(), SF_TEXT, &broken))
        {
            text.FreeBuffer();
            MemoryCursor cursor = {(const char*)broken.data(), broken.size() * sizeof(char16_t), 0, sizeof(char16_t)};
            return StreamIn((DWORD_PTR)&cursor, ReadMemory, SF_TEXT | SF_UNICODE);
        }
        MemoryCursor cursor = {(const char*)text.GetBuffer(), (size_t)text.GetSize(), 0, 1};
        return StreamIn((DWORD_PTR)&cursor, ReadMemory, SF_TEXT);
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
    std::wstring text = rtf.empty() ? SClipboard::GetUnicodeText() : std::wstring();
    std::string rewritten;
    if (!rtf.empty() && SRtfWriter::Rewrite((const uint8_t*)rtf.data(), rtf.size(), &rewritten))
    {
        MemoryCursor cursor = {rewritten.data(), rewritten.size(), 0, 0};
        StreamIn((DWORD_PTR)&cursor, ReadMemory, SF_RTF | SFF_SELECTION);
    }
    else if (!text.empty())
    {
        std::u16string broken;
        const bool wasBroken = BreakPlain((const char*)text.data(), text.size() * sizeof(wchar_t), SF_UNICODE, &broken);
        const char* data = wasBroken ? (const char*)broken.data() : (const char*)text.data();
        const size_t units = wasBroken ? broken.size() : text.size();
        MemoryCursor cursor = {data, units * sizeof(char16_t), 0, sizeof(char16_t)};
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
        data.append(buffer, (size_t)got);
    }
    if (stream->dwError)
        return 0;
    std::string rewritten;
    // Data that is not RTF the system reads as text, and so does the library; RTF whose
    // rewrite does not fit in memory loads nothing.
    const UINT wanted = format & (SF_TEXT | SF_RTF | SF_RTFNOOBJS);
    const bool rtfWanted = wanted == SF_RTF || wanted == SF_RTFNOOBJS;
    const UINT kind = rtfWanted && SRtfReader::IsRtf((const uint8_t*)data.data(), data.size()) ? SF_RTF : SF_TEXT;
    if (kind == SF_RTF && !SRtfWriter::Rewrite((const uint8_t*)data.data(), data.size(), &rewritten))
    {
        stream->dwError = ERROR_NOT_ENOUGH_MEMORY;
        return 0;
    }
    const UINT rest = format & ~(UINT)(SF_TEXT | SF_RTF | SF_RTFNOOBJS);
    std::u16string broken;
    if (kind == SF_TEXT && BreakPlain(data.data(), data.size(), format, &broken))
    {
        std::string().swap(data);
        MemoryCursor cursor = {(const char*)broken.data(), broken.size() * sizeof(char16_t), 0, sizeof(char16_t)};
        LRESULT result = 0;
        StreamIn((DWORD_PTR)&cursor, ReadMemory, (rest & ~(UINT)(SF_USECODEPAGE | 0xFFFF0000u)) | SF_TEXT | SF_UNICODE, &result);
        return result;
    }
    const std::string& streamed = kind == SF_RTF ? rewritten : data;
    const size_t unit = kind == SF_RTF ? 0 : (format & SF_UNICODE) ? sizeof(char16_t) : 1;
    MemoryCursor cursor = {streamed.data(), streamed.size(), 0, unit};
    LRESULT result = 0;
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
    // The system reads text set in these ways as RTF when it starts as RTF: it gets the
    // library's rewrite instead, as from LoadFile.
    if (msg == WM_SETTEXT && lParam && SystemReadsAsRtf((const char*)lParam))
    {
        const std::string rewritten = RewriteText((const char*)lParam);
        return SetWholeText(msg, wParam, (LPARAM)rewritten.c_str(), ST_DEFAULT);
    }
    // Plain text set whole goes in broken where its layout would keep the control busy.
    std::u16string broken;
    if (msg == WM_SETTEXT && lParam && BreakPlainIn((const char*)lParam, CP_ACP, &broken))
    {
        SETTEXTEX options = {ST_DEFAULT, 1200};
        if (!SetWholeText(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)broken.c_str(), options.flags))
            return FALSE;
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
        if (SystemReadsAsRtf(text.c_str()))
        {
            const std::string rewritten = RewriteText(text, options.codepage == 1200);
            options.codepage = CP_ACP;
            return SetWholeText(msg, (WPARAM)&options, (LPARAM)rewritten.c_str(), options.flags);
        }
        if (lParam && BreakPlainIn((const char*)lParam, options.codepage, &broken))
        {
            options.codepage = 1200;
            return SetWholeText(msg, (WPARAM)&options, (LPARAM)broken.c_str(), options.flags);
        }
        return SetWholeText(msg, wParam, lParam, options.flags);
    }
    if (msg == WM_SETTEXT)
        return SetWholeText(msg, wParam, lParam, ST_DEFAULT);
    // Pasting reads the clipboard's RTF with the system's reader, and its metafiles with the
    // system's player: the library pastes the RTF rewritten, or else the text, and nothing else.
    const bool pasteKey = msg == WM_KEYDOWN && GetKeyState(VK_MENU) >= 0 &&
                          ((wParam == 'V' && GetKeyState(VK_CONTROL) < 0) ||
                           (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0));
    const bool textOnly = msg == EM_PASTESPECIAL && (wParam == CF_TEXT || wParam == CF_UNICODETEXT);
    if (msg == WM_PASTE || pasteKey || (msg == EM_PASTESPECIAL && !textOnly))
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
