#pragma once
// Watches a long fill of a list control on screen: the items sent to it, the items its parent
// is asked to measure and how often its scroll bar changes while they go in. A list box that
// is drawn moves its scroll bar at every item added, and one whose items have heights of their
// own has each measured: the cases count that work, not seconds.
#include <windows.h>

#include <functional>

#include "SListCtrl.h"

namespace list_fill
{

// What the thread's sent-message hook saw of one list's fill: the items sent to the list, the
// items its parent was asked to measure, and how often the list's scroll bar changed, read
// before each item goes in and once after the fill.
struct FillWatch
{
    HWND list = nullptr;
    UINT listId = 0;
    int inserted = 0;
    int measured = 0;
    int scrollChanges = 0;
    SCROLLINFO last = {};

    SCROLLINFO Scroll() const
    {
        SCROLLINFO info = {};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_PAGE;
        GetScrollInfo(list, SB_VERT, &info);
        return info;
    }
    void ReadScroll()
    {
        const SCROLLINFO info = Scroll();
        if (info.nMin != last.nMin || info.nMax != last.nMax || info.nPage != last.nPage)
            scrollChanges++;
        last = info;
    }
};
inline FillWatch* s_watch = nullptr;

inline LRESULT CALLBACK WatchSent(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = (const CWPSTRUCT*)lParam;
    if (code == HC_ACTION && s_watch && sent)
    {
        if (sent->hwnd == s_watch->list && (sent->message == LB_ADDSTRING || sent->message == LB_INSERTSTRING))
        {
            s_watch->inserted++;
            s_watch->ReadScroll();
        }
        const MEASUREITEMSTRUCT* measure = (const MEASUREITEMSTRUCT*)sent->lParam;
        if (sent->message == WM_MEASUREITEM && sent->hwnd == ::GetParent(s_watch->list) && measure &&
            measure->CtlType == ODT_LISTBOX && measure->CtlID == s_watch->listId)
            s_watch->measured++;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs the work with the hook watching the list's fill.
inline FillWatch Watch(SListCtrl* list, const std::function<void()>& work)
{
    FillWatch watch;
    watch.list = list->GetHandle();
    watch.listId = (UINT)list->GetId();
    watch.last = watch.Scroll();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, WatchSent, nullptr, GetCurrentThreadId());
    s_watch = &watch;
    work();
    s_watch = nullptr;
    if (hook)
        UnhookWindowsHookEx(hook);
    watch.ReadScroll();
    return watch;
}

} // namespace list_fill
