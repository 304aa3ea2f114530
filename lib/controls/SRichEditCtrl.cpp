#include "SRichEditCtrl.h"

#include <richedit.h>

#include "SControl.h"
#include "SDraw.h"
#include "SFile.h"
#include "SFileMem.h"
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
    return CreateRichEdit(caption, style, exStyle, rect, parent, id, creationParam);
}

bool SRichEditCtrl::LoadFile(SFile* source, bool rtf)
{
    if (!source || !GetHandle())
        return false;
    SetWindowText("");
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

bool SRichEditCtrl::StreamIn(DWORD_PTR cookie, EDITSTREAMCALLBACK reader, UINT format)
{
    EDITSTREAM stream;
    memset(&stream, 0, sizeof(stream));
    stream.dwCookie = cookie;
    stream.pfnCallback = reader;
    SendMessage(EM_STREAMIN, format, (LPARAM)&stream);
    return stream.dwError == 0;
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
    if (msg == WM_PRINTCLIENT)
        PrintClient((HDC)wParam);
    else if (msg != WM_LBUTTONDOWN)
        // The control uses the left press itself; everything else is reported.
        SControlForwardMouse(this, msg, lParam, SBLOCK_RICHEDIT);
    return SWnd::OnMessage(msg, wParam, lParam);
}
