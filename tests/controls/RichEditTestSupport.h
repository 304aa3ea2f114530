#pragma once
// Reading back what a rich edit control shows, for the tests of its loading.
#include <richedit.h>
#include <richole.h>
#include <stdint.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InactiveParent.h"
#include "SRichEditCtrl.h"
#include "SWnd.h"

// The control's whole text as UTF-16, each paragraph end one character, as a program reads
// it back to save it: without the paragraph breaks the library put in.
inline std::wstring RichEditText(SWnd& edit)
{
    GETTEXTLENGTHEX length = {GTL_DEFAULT | GTL_NUMCHARS, 1200};
    LRESULT count = edit.SendMessage(EM_GETTEXTLENGTHEX, (WPARAM)&length, 0);
    if (count <= 0)
        return std::wstring();
    std::vector<wchar_t> buffer((size_t)count + 1);
    GETTEXTEX get = {(DWORD)(buffer.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
    LRESULT copied = edit.SendMessage(EM_GETTEXTEX, (WPARAM)&get, (LPARAM)buffer.data());
    return std::wstring(buffer.data(), (size_t)(copied > 0 ? copied : 0));
}

// The text the control shows as UTF-16, each paragraph end one character, with the paragraph
// breaks the library put in (which the whole text read back leaves out): the text of a
// selection of all of it, the selection then put back.
inline std::wstring RichEditShownText(SWnd& edit)
{
    CHARRANGE selection = {0, 0}, all = {0, -1};
    edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&selection);
    edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&all);
    GETTEXTLENGTHEX length = {GTL_DEFAULT | GTL_NUMCHARS, 1200};
    const LRESULT count = edit.SendMessage(EM_GETTEXTLENGTHEX, (WPARAM)&length, 0);
    std::vector<wchar_t> buffer((size_t)(count > 0 ? count : 0) + 1);
    GETTEXTEX get = {(DWORD)(buffer.size() * sizeof(wchar_t)), GT_SELECTION, 1200, nullptr, nullptr};
    const LRESULT copied = edit.SendMessage(EM_GETTEXTEX, (WPARAM)&get, (LPARAM)buffer.data());
    edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&selection);
    return std::wstring(buffer.data(), (size_t)(copied > 0 ? copied : 0));
}

// The character format the control reports over a range (it selects the range), for the
// properties of the mask; a property left out of the returned mask is mixed over the range.
inline CHARFORMAT2W RichEditFormatOver(SWnd& edit, CHARRANGE range, DWORD mask)
{
    edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&range);
    CHARFORMAT2W format;
    memset(&format, 0, sizeof(format));
    format.cbSize = sizeof(format);
    format.dwMask = mask;
    edit.SendMessage(EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&format);
    return format;
}

// The embedded objects the control holds: each picture is one (the text has a blank for it).
inline int RichEditObjectCount(SWnd& edit)
{
    IRichEditOle* ole = nullptr;
    if (!edit.SendMessage(EM_GETOLEINTERFACE, 0, (LPARAM)&ole) || !ole)
        return -1;
    const int count = (int)ole->GetObjectCount();
    ole->Release();
    return count;
}

// The size of an embedded object of the control, in hundredths of a millimetre; 0 x 0 when
// there is none at the index.
inline SIZEL RichEditObjectSize(SWnd& edit, int index)
{
    SIZEL size = {0, 0};
    IRichEditOle* ole = nullptr;
    if (!edit.SendMessage(EM_GETOLEINTERFACE, 0, (LPARAM)&ole) || !ole)
        return size;
    REOBJECT object;
    memset(&object, 0, sizeof(object));
    object.cbStruct = sizeof(object);
    if (SUCCEEDED(ole->GetObject(index, &object, REO_GETOBJ_NO_INTERFACES)))
        size = object.sizel;
    ole->Release();
    return size;
}

// The pixels a window shows on the screen, read back from its device context after it
// has painted, as 0xRRGGBB, top row first.
struct ShownPixels
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

inline ShownPixels ReadShownPixels(HWND window)
{
    ShownPixels shown;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client;
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return shown;
    HDC windowDc = GetDC(window);
    if (!windowDc)
        return shown;
    BITMAPINFO info;
    memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = memory ? CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (bitmap && bits)
    {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, client.right, client.bottom, windowDc, 0, 0, SRCCOPY))
        {
            GdiFlush();
            shown.width = client.right;
            shown.height = client.bottom;
            const uint32_t* from = (const uint32_t*)bits;
            shown.pixels.assign(from, from + (size_t)shown.width * shown.height);
            for (uint32_t& pixel : shown.pixels)
                pixel &= 0xffffff;
        }
        SelectObject(memory, old);
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
    ReleaseDC(window, windowDc);
    return shown;
}

// The processor time this thread has taken, in seconds: unlike the wall clock, what other
// processes do leaves it alone.
inline double ThreadSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    auto seconds = [](const FILETIME& time) {
        return (double)(((unsigned long long)time.dwHighDateTime << 32) | time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Bytes a caller streams into a control with EM_STREAMIN.
struct StreamSource
{
    const std::string* bytes;
    size_t at;
};

inline DWORD CALLBACK ReadStreamSource(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
{
    StreamSource* source = (StreamSource*)cookie;
    const size_t count = std::min(source->bytes->size() - source->at, (size_t)(wanted > 0 ? wanted : 0));
    memcpy(buffer, source->bytes->data() + source->at, count);
    source->at += count;
    *got = (LONG)count;
    return 0;
}

// A visible, empty rich edit control of the given size in a parent that is never active.
struct RichEditFixture
{
    explicit RichEditFixture(int width = 300, int height = 200)
    {
        RECT rect = {0, 0, width, height};
        created = CreateInactiveParent(parent) && edit.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle());
    }
    SRecordingParent parent;
    SRichEditCtrl edit;
    bool created = false;
};
