#pragma once
// Reading back what a rich edit control shows, for the tests of its loading.
#include <richedit.h>
#include <richole.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "SWnd.h"

// The control's whole text as UTF-16, each paragraph end one character as in the
// control's character positions.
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
