// Finding the program's windows: the main window by its caption, top-level windows by
// caption or class, children by control id or class.
//
//   app_driver wait-window MS            the main window's handle once it exists
//   app_driver count-windows             number of main windows
//   app_driver wait-top CAPTION MS       waits for a top-level window with that caption
//   app_driver wait-painted MS           waits until every shown window of the program is painted
//                                        (what a paint makes once and keeps is made by then)
//   app_driver wait-dialog CAPTION MS    waits for a shown system dialog (class "#32770": a message
//                                        box or a common dialog) with that caption; prints its owner's
//                                        caption, the program it belongs to, its rectangle and the
//                                        windows inside it
//   app_driver answers CAPTION MS        whether the top-level window with that caption handles a
//                                        message within MS
#include "AppDriver.h"
#include "../TestTime.h"

#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

const char* const kCaption = "Melvora Browser 1.0.3.0";

namespace
{

// A window's caption (empty for none); read without a message, so that a busy window
// cannot hold the driver up.
void CaptionOf(HWND window, char* text, int size)
{
    WCHAR wide[256] = L"";
    if (window)
        InternalGetWindowText(window, wide, 256);
    if (!WideCharToMultiByte(CP_ACP, 0, wide, -1, text, size, nullptr, nullptr))
        text[0] = 0;
}

BOOL CALLBACK FindTop(HWND window, LPARAM param)
{
    Found* found = (Found*)param;
    char text[256];
    CaptionOf(window, text, sizeof(text));
    if (strcmp(text, found->caption) == 0)
    {
        // A shown window wins over a hidden one of the same caption (one being made or destroyed).
        if (!found->window || (!IsWindowVisible(found->window) && IsWindowVisible(window)))
            found->window = window;
        found->count++;
    }
    return TRUE;
}

struct ById
{
    int id;
    HWND window;
    HWND skip;
};

BOOL CALLBACK FindChild(HWND window, LPARAM param)
{
    ById* search = (ById*)param;
    if (GetDlgCtrlID(window) == search->id && (!search->skip || GetParent(window) != search->skip))
    {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindClass(HWND window, LPARAM param)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof(name));
    HWND* out = (HWND*)param;
    if (lstrcmpiA(name, (const char*)out[1]) == 0)
    {
        out[0] = window;
        return FALSE;
    }
    return TRUE;
}

// A shown top-level window of a class that belongs to a process: the open popup
// menu ("#32768"), the open drop-down list of a combo box ("ComboLBox").
struct ShownSearch
{
    const char* className;
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindShown(HWND window, LPARAM param)
{
    ShownSearch* search = (ShownSearch*)param;
    char name[16] = "";
    GetClassNameA(window, name, sizeof(name));
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (lstrcmpiA(name, search->className) == 0 && process == search->process && IsWindowVisible(window))
    {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

int WaitWindow(const DriverArgs& args)
{
    HWND main = WaitTop(kCaption, args.argc > 2 ? (DWORD)atoi(args.argv[2]) : ScaledWait(10000));
    printf("hwnd=%llu\n", (unsigned long long)(ULONG_PTR)main);
    return main ? 0 : 1;
}

int CountWindows(const DriverArgs&)
{
    printf("count=%d\n", FindTopWindows(kCaption).count);
    return 0;
}

int WaitTopCommand(const DriverArgs& args)
{
    HWND window = WaitTop(args.argv[2], atoi(args.argv[3]));
    printf("hwnd=%llu\nvisible=%d\n", (unsigned long long)(ULONG_PTR)window,
           window && IsWindowVisible(window) ? 1 : 0);
    return window ? 0 : 1;
}

int WaitPaintedCommand(const DriverArgs& args)
{
    const DWORD milliseconds = (DWORD)atoi(args.argv[2]);
    const DWORD start = GetTickCount();
    HWND left = UnpaintedOf(args.main);
    while (left && GetTickCount() - start < milliseconds)
    {
        Sleep(20);
        left = UnpaintedOf(args.main);
    }
    char name[64] = "";
    if (left)
        GetClassNameA(left, name, sizeof(name));
    printf("painted=%d\nunpainted=%s\n", left ? 0 : 1, name);
    return 0;
}

struct DialogSearch
{
    const char* caption;
    HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM param)
{
    DialogSearch* search = (DialogSearch*)param;
    char name[16] = "";
    GetClassNameA(window, name, sizeof(name));
    if (strcmp(name, "#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    char text[256];
    CaptionOf(window, text, sizeof(text));
    if (strcmp(text, search->caption) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The file name of the program a window belongs to, without its folder.
void PrintProgram(HWND window)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    char path[MAX_PATH] = "";
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process)
    {
        DWORD size = sizeof(path);
        if (!QueryFullProcessImageNameA(process, 0, path, &size))
            path[0] = 0;
        CloseHandle(process);
    }
    const char* name = strrchr(path, '\\');
    printf("program=%s\n", name ? name + 1 : path);
}

int WaitDialog(const DriverArgs& args)
{
    const DWORD milliseconds = (DWORD)atoi(args.argv[3]);
    const DWORD start = GetTickCount();
    DialogSearch search = {args.argv[2], nullptr};
    for (;;)
    {
        EnumWindows(FindDialog, (LPARAM)&search);
        if (search.found || GetTickCount() - start >= milliseconds)
            break;
        Sleep(50);
    }
    printf("hwnd=%llu\n", (unsigned long long)(ULONG_PTR)search.found);
    if (!search.found)
        return 1;
    char owner[256];
    CaptionOf(GetWindow(search.found, GW_OWNER), owner, sizeof(owner));
    printf("owner=%s\n", owner);
    PrintProgram(search.found);
    PrintWindowRect("window", search.found);
    PrintDescendants(search.found);
    return 0;
}

int Answers(const DriverArgs& args)
{
    HWND window = FindTopWindows(args.argv[2]).window;
    DWORD_PTR answer = 0;
    const bool answered =
        window && SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, (UINT)atoi(args.argv[3]), &answer) != 0;
    printf("answers=%d\n", answered ? 1 : 0);
    return window ? 0 : 1;
}

} // namespace

const DriverEntry kWindowCommands[] = {
    {"wait-window", 2, false, WaitWindow},
    {"count-windows", 2, false, CountWindows},
    {"wait-top", 4, false, WaitTopCommand},
    {"wait-painted", 3, true, WaitPaintedCommand},
    {"wait-dialog", 4, false, WaitDialog},
    {"answers", 4, false, Answers},
    {nullptr, 0, false, nullptr},
};

Found FindTopWindows(const char* caption)
{
    Found found = {caption, nullptr, 0};
    EnumWindows(FindTop, (LPARAM)&found);
    return found;
}

HWND WaitTop(const char* caption, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;)
    {
        HWND window = FindTopWindows(caption).window;
        if (window || GetTickCount() - start >= milliseconds)
            return window;
        Sleep(50);
    }
}

// Its controls take ids that main-window controls have too (1000 to 1004).
HWND FindPane(HWND main)
{
    HWND pane = nullptr;
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        RECT client;
        GetClientRect(child, &client);
        if (GetDlgCtrlID(child) == 0 && client.bottom == 65)
            pane = child;
    }
    return pane;
}

HWND Child(HWND parent, int id)
{
    ById search = {id, nullptr, FindPane(parent)};
    EnumChildWindows(parent, FindChild, (LPARAM)&search);
    return search.window;
}

HWND ChildOfClass(HWND parent, const char* className)
{
    HWND search[2] = {nullptr, (HWND)className};
    EnumChildWindows(parent, FindClass, (LPARAM)search);
    return search[0];
}

HWND DirectChild(HWND parent, int id)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == id)
            return child;
    return nullptr;
}

HWND FindChildOfClass(HWND parent, const char* className)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    {
        char name[64] = "";
        GetClassNameA(child, name, sizeof(name));
        if (lstrcmpiA(name, className) == 0)
            return child;
    }
    return nullptr;
}

HWND GetFocusOf(HWND main)
{
    GUITHREADINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(main, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

HWND FindShownOf(HWND main, const char* className)
{
    ShownSearch search = {className, 0, nullptr};
    GetWindowThreadProcessId(main, &search.process);
    EnumWindows(FindShown, (LPARAM)&search);
    return search.found;
}

HWND WaitPopupMenu(HWND main, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;)
    {
        HWND menu = FindShownOf(main, "#32768");
        if (menu || GetTickCount() - start >= milliseconds)
            return menu;
        Sleep(50);
    }
}

HWND PlaylistPane(HWND main)
{
    HWND names = ChildOfClass(main, WC_COMBOBOXA);
    return names ? GetParent(names) : nullptr;
}

namespace
{

struct PaintSearch
{
    DWORD process;                // 0: any window
    HWND found;
};

BOOL CALLBACK FindUnpainted(HWND window, LPARAM param)
{
    PaintSearch* search = (PaintSearch*)param;
    if (search->process)
    {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != search->process)
            return TRUE;
        search->found = Unpainted(window);
    }
    else if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE))
        search->found = window;
    return search->found ? FALSE : TRUE;
}

} // namespace

HWND Unpainted(HWND top)
{
    // The system keeps a window's update region, so another process can read it.
    if (IsWindowVisible(top) && GetUpdateRect(top, nullptr, FALSE))
        return top;
    // Every window inside, at any depth; a hidden parent hides its children too.
    PaintSearch search = {0, nullptr};
    EnumChildWindows(top, FindUnpainted, (LPARAM)&search);
    return search.found;
}

HWND UnpaintedOf(HWND main)
{
    PaintSearch search = {0, nullptr};
    GetWindowThreadProcessId(main, &search.process);
    EnumWindows(FindUnpainted, (LPARAM)&search);
    return search.found;
}

bool WaitPainted(HWND top, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (Unpainted(top))
    {
        if (GetTickCount() - start >= milliseconds)
            return false;
        Sleep(20);
    }
    return true;
}

BOOL CALLBACK FindOwned(HWND window, LPARAM param)
{
    OwnedSearch* search = (OwnedSearch*)param;
    if (GetWindow(window, GW_OWNER) == search->owner && search->count < 16)
        search->windows[search->count++] = window;
    return TRUE;
}
