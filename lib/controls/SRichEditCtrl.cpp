#include "SRichEditCtrl.h"

#include <richedit.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "SClipboard.h"
#include "SControl.h"
#include "SDraw.h"
#include "SFile.h"
#include "SFileMem.h"
#include "SRtfReader.h"
#include "SRtfWriter.h"

namespace
{
// Hands the rich edit control the next bytes of the stream; a read error ends the streaming.
DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
{
    SFile* source = (SFile*)cookie;
    *got = 0;
    if (wanted <= 0)
        return 0;
    int read = source->ReadBounded(buffer, (int)wanted);
    if (read < 0 || read > wanted)
        return 1;
    *got = read;
    return 0;
}

// Text in memory handed to the control piece by piece.
struct MemoryCursor
{
    const char* data;
    size_t size;
    size_t at;
};

DWORD CALLBACK ReadMemory(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
{
    MemoryCursor* cursor = (MemoryCursor*)cookie;
    size_t count = cursor->size - cursor->at;
    if (wanted <= 0)
        count = 0;
    else if (count > (size_t)wanted)
        count = (size_t)wanted;
    memcpy(buffer, cursor->data + cursor->at, count);
    cursor->at += count;
    *got = (LONG)count;
    return 0;
}

// Characters one message deletes when the control empties itself piece by piece.
const LONG kEmptyPiece = 8192;

// Whether the system control reads text it is given to show as RTF.
bool SystemReadsAsRtf(const char* text)
{
    return strncmp(text, "{\\rtf", 5) == 0 || strncmp(text, "{\\urtf", 6) == 0;
}

// RTF given as UTF-16 in the byte form the reader takes: every character past ASCII is
// written as a \uN escape (N signed 16-bit, each unit of a surrogate pair on its own, "?"
// its one-character fallback), so that no character is lost to a code page.
std::string RtfFromUtf16(const wchar_t* text)
{
    std::string rtf;
    for (const wchar_t* at = text; *at; at++)
    {
        if (*at < 0x80)
            rtf += (char)*at;
        else
        {
            char escape[16];
            snprintf(escape, sizeof(escape), "\\u%d?", (int)(int16_t)*at);
            rtf += escape;
        }
    }
    return rtf;
}

// The library's rewrite of text the system would read as RTF.
std::string RewriteText(const std::string& text)
{
    std::string rewritten;
    SRtfWriter::Rewrite((const uint8_t*)text.data(), text.size(), &rewritten);
    return rewritten;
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
    if (!rtf)
        return StreamIn((DWORD_PTR)source, ReadStream, SF_TEXT);
    // The system's RTF reader trusts what it reads: it only sees the library's own rewrite.
    SFileMem text;
    std::string plain;
    if (!ReadRest(source, &text) || !SRtfWriter::Rewrite(text.GetBuffer(), (size_t)text.GetSize(), &plain))
        return false;
    text.FreeBuffer();
    MemoryCursor cursor = {plain.data(), plain.size(), 0};
    return StreamIn((DWORD_PTR)&cursor, ReadMemory, SF_RTF);
}

LONG SRichEditCtrl::TextLength()
{
    GETTEXTLENGTHEX length = {GTL_DEFAULT | GTL_NUMCHARS, 1200};
    return (LONG)SendMessage(EM_GETTEXTLENGTHEX, (WPARAM)&length, 0);
}

void SRichEditCtrl::Empty()
{
    // Wine's control deletes text one run at a time, and for each run walks the paragraphs
    // from the first and the lines deleted so far by the same message: emptying a document of
    // 12,000 paragraphs at once took over a minute. Pieces from the end, each its own message,
    // let the control drop the lines of one piece before the next. Each run still costs a walk
    // over every paragraph, whatever the order (those before it to find it, those after it to
    // shift them): pieces from the start, of 2,048 to 32,768 characters, one format over the
    // whole text or no wrapping first were measured and gain nothing beyond the noise.
    const LRESULT events = SendMessage(EM_SETEVENTMASK, 0, 0);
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
    SendMessage(EM_SETEVENTMASK, 0, events);
    // The rest at once, which also empties the undo buffer and clears the modified flag.
    SetWindowText("");
}

void SRichEditCtrl::Paste()
{
    if (GetStyle() & ES_READONLY)
        return;
    const std::string rtf = SClipboard::GetBytes(RegisterClipboardFormatA("Rich Text Format"));
    const std::wstring text = rtf.empty() ? SClipboard::GetUnicodeText() : std::wstring();
    std::string rewritten;
    if (!rtf.empty() && SRtfWriter::Rewrite((const uint8_t*)rtf.data(), rtf.size(), &rewritten))
    {
        MemoryCursor cursor = {rewritten.data(), rewritten.size(), 0};
        StreamIn((DWORD_PTR)&cursor, ReadMemory, SF_RTF | SFF_SELECTION);
    }
    else if (!text.empty())
    {
        MemoryCursor cursor = {(const char*)text.data(), text.size() * sizeof(wchar_t), 0};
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
    const UINT kind = SRtfReader::IsRtf((const uint8_t*)data.data(), data.size()) ? SF_RTF : SF_TEXT;
    if (kind == SF_RTF && !SRtfWriter::Rewrite((const uint8_t*)data.data(), data.size(), &rewritten))
    {
        stream->dwError = ERROR_NOT_ENOUGH_MEMORY;
        return 0;
    }
    const std::string& streamed = kind == SF_RTF ? rewritten : data;
    MemoryCursor cursor = {streamed.data(), streamed.size(), 0};
    LRESULT result = 0;
    StreamIn((DWORD_PTR)&cursor, ReadMemory, (format & ~(UINT)(SF_TEXT | SF_RTF | SF_RTFNOOBJS)) | kind, &result);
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
        return SWnd::OnMessage(msg, wParam, (LPARAM)rewritten.c_str());
    }
    if (msg == EM_SETTEXTEX && wParam && lParam)
    {
        SETTEXTEX options = *(const SETTEXTEX*)wParam;
        std::string text;
        if (options.codepage == 1200)
        {
            // RTF is ASCII; a character past it cannot start the RTF mark.
            for (const wchar_t* at = (const wchar_t*)lParam; *at && text.size() < 6; at++)
                text += *at < 0x80 ? (char)*at : '?';
            if (SystemReadsAsRtf(text.c_str()))
                text = RtfFromUtf16((const wchar_t*)lParam);
        }
        else if (SystemReadsAsRtf((const char*)lParam))
            text = (const char*)lParam;
        if (SystemReadsAsRtf(text.c_str()))
        {
            const std::string rewritten = RewriteText(text);
            options.codepage = CP_ACP;
            return SWnd::OnMessage(msg, (WPARAM)&options, (LPARAM)rewritten.c_str());
        }
    }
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
    if (msg == EM_STREAMIN && !m_streaming && lParam && (kind == SF_RTF || kind == SF_RTFNOOBJS))
        return StreamInRewritten((UINT)wParam, (EDITSTREAM*)lParam);
    if (msg == WM_PRINTCLIENT)
        PrintClient((HDC)wParam);
    else if (msg != WM_LBUTTONDOWN)
        // The control uses the left press itself; everything else is reported.
        SControlForwardMouse(this, msg, lParam, SBLOCK_RICHEDIT);
    return SWnd::OnMessage(msg, wParam, lParam);
}
