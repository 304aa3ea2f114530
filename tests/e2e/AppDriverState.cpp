// Reading what the program shows, as "key=value" lines: the main window's state, the
// screen places a user clicks, the now-playing pane, other windows' children and the
// clipboard.
//
//   app_driver state                     visibility, rectangles, list counts, texts
//   app_driver rects                     screen rectangles of what a user clicks, and what clicks change
//   app_driver play                      the now-playing pane, docked bar and video window
//   app_driver watch MS [1|2]            every change of the now-playing title for MS ms
//                                        (1: until it empties again, 2: until the first
//                                        title shows again)
//   app_driver children-top CAPTION      that window's rectangle and those of the windows inside it
//   app_driver texts-top CAPTION         prints id, visible, enabled and text of that window's children
//   app_driver status-top CAPTION        the length of that window's status bar text
//   app_driver clipboard                 the clipboard's text
//   app_driver pointer                   where the system has the pointer, the control under it, and
//                                        the main window's thread's capture and active windows
//   app_driver code-page                 the system code page of the driver, which the program started
//                                        in the same environment shares
#include "AppDriver.h"
#include "../TestTime.h"

#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{

int State(const DriverArgs& args)
{
    HWND main = args.main;
    RECT window, client;
    GetWindowRect(main, &window);
    GetClientRect(main, &client);
    printf("visible=%d\n", IsWindowVisible(main) ? 1 : 0);
    // The display's window that Wine shows the main window in, for the scripts to watch its
    // map and unmap events.
    printf("x11_window=%lu\n", (unsigned long)(ULONG_PTR)GetPropA(main, "__wine_x11_whole_window"));
    printf("window=%ld,%ld,%ld,%ld\n", window.left, window.top, window.right, window.bottom);
    printf("client=%ld,%ld\n", client.right, client.bottom);
    POINT origin = {0, 0};
    ClientToScreen(main, &origin);
    printf("client_origin=%ld,%ld\n", origin.x, origin.y);
    static const struct { int id; const char* name; } children[] = {
        {1000, "controlbar"}, {1001, "folders"}, {1002, "files"}, {1003, "note"}, {1004, "web"},
        {1006, "header"}, {1007, "volume"}, {1008, "thumbs"}, {1020, "cover"}, {1021, "title"},
        {1022, "parent_name"}, {1023, "parent_cover"}};
    for (const auto& child : children)
        PrintRect(child.name, main, Child(main, child.id));
    // Window texts are read without a message: a markup view keeps its text as its caption.
    static const struct { int id; const char* name; } texts[] = {
        {1006, "header_text"}, {1021, "title_text"}, {1022, "parent_name_text"}};
    for (const auto& text : texts)
    {
        HWND child = Child(main, text.id);
        WCHAR wide[1024] = L"";
        if (child)
            InternalGetWindowText(child, wide, 1024);
        char narrow[2048] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof(narrow), nullptr, nullptr);
        // One line per value: each line break (CR LF, CR or LF) becomes "|".
        char* out = narrow;
        for (const char* c = narrow; *c; c++)
        {
            if (*c == '\r' && c[1] == '\n')
                continue;
            *out++ = (*c == '\r' || *c == '\n') ? '|' : *c;
        }
        *out = 0;
        printf("%s=%s\n", text.name, narrow);
    }
    HWND folders = Child(main, 1001);
    HWND files = Child(main, 1002);
    printf("folder_count=%ld\n", folders ? (long)SendMessageA(folders, LB_GETCOUNT, 0, 0) : -1L);
    printf("folder_sel=%ld\n", folders ? (long)SendMessageA(folders, LB_GETCURSEL, 0, 0) : -1L);
    printf("file_count=%ld\n", files ? (long)SendMessageA(files, LB_GETCOUNT, 0, 0) : -1L);
    printf("file_sel_count=%ld\n", files ? (long)SendMessageA(files, LB_GETSELCOUNT, 0, 0) : -1L);
    printf("folder_focus=%d\n", folders && GetFocusOf(main) == folders ? 1 : 0);
    HWND volume = Child(main, 1007);
    printf("volume_pos=%ld\n", volume ? (long)SendMessageA(volume, TBM_GETPOS, 0, 0) : -1L);
    HWND status = ChildOfClass(main, STATUSCLASSNAMEA);
    char text[512] = "";
    if (status)
        GetWindowTextA(status, text, sizeof(text));
    printf("status=%s\n", text);
    printf("status_length=%ld\n", status ? (long)LOWORD(SendMessageA(status, SB_GETTEXTLENGTHA, 0, 0)) : -1L);
    printf("status_parts=%ld\n", status ? (long)SendMessageA(status, SB_GETPARTS, 0, 0) : -1L);
    printf("status1_length=%ld\n", status ? (long)LOWORD(SendMessageA(status, SB_GETTEXTLENGTHA, 1, 0)) : -1L);
    HWND toolbar = ChildOfClass(main, TOOLBARCLASSNAMEA);
    printf("buttons=%ld\n", toolbar ? (long)SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0) : -1L);
    if (toolbar)
    {
        for (int id = 1; id <= 21; id++)
            printf("button_%d=%d,%d\n", id, SendMessageA(toolbar, TB_ISBUTTONENABLED, id, 0) ? 1 : 0,
                   SendMessageA(toolbar, TB_ISBUTTONCHECKED, id, 0) ? 1 : 0);
    }
    return 0;
}

// The children of a window, one line each: handle, id, visible, enabled, the rectangle
// in screen coordinates and the text.
void PrintChildren(const char* prefix, HWND parent)
{
    int n = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), n++)
    {
        RECT rect;
        GetWindowRect(child, &rect);
        char text[256] = "";
        GetWindowTextA(child, text, sizeof(text));
        printf("%s_%d=%llu,%d,%d,%d,%ld,%ld,%ld,%ld,%s\n", prefix, n, (unsigned long long)(ULONG_PTR)child,
               GetDlgCtrlID(child), IsWindowVisible(child) ? 1 : 0, IsWindowEnabled(child) ? 1 : 0, rect.left,
               rect.top, rect.right, rect.bottom, text);
    }
}

struct Descendants
{
    int count;
};

BOOL CALLBACK PrintDescendant(HWND child, LPARAM param)
{
    Descendants* found = (Descendants*)param;
    RECT rect;
    GetWindowRect(child, &rect);
    char text[256] = "";
    GetWindowTextA(child, text, sizeof(text));
    printf("child_%d=%llu,%d,%d,%d,%ld,%ld,%ld,%ld,%s\n", found->count++, (unsigned long long)(ULONG_PTR)child,
           GetDlgCtrlID(child), IsWindowVisible(child) ? 1 : 0, IsWindowEnabled(child) ? 1 : 0, rect.left, rect.top,
           rect.right, rect.bottom, text);
    return TRUE;
}

struct PopupSearch
{
    DWORD thread;
    HWND main;
    HWND bar;
    HWND video;
};

BOOL CALLBACK FindPopups(HWND window, LPARAM param)
{
    PopupSearch* search = (PopupSearch*)param;
    if (window == search->main || GetWindowThreadProcessId(window, nullptr) != search->thread)
        return TRUE;
    LONG style = GetWindowLongA(window, GWL_STYLE);
    LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    if (!(exStyle & WS_EX_TOOLWINDOW) || !(style & WS_POPUP))
        return TRUE;
    // The bar is the one with the show/hide button; the splash is another tool popup.
    if (style & WS_THICKFRAME)
        search->video = window;
    else if (!search->bar && GetDlgItem(window, 1009))
        search->bar = window;
    return TRUE;
}

// The now-playing pane (the main window's 65-pixel child strip), the docked bar and the
// video window (the program's two tool popups, told apart by the sizing frame).
// Polls the title label without sending it a message, so a busy program cannot hold
// the watch up; prints "title_N=milliseconds,text" at every change.
int Watch(const DriverArgs& args)
{
    const DWORD milliseconds = (DWORD)atoi(args.argv[2]);
    const int until = args.argc > 3 ? atoi(args.argv[3]) : 0;
    HWND pane = FindPane(args.main);
    HWND title = nullptr;
    for (HWND child = pane ? GetWindow(pane, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == 1004)
            title = child;
    if (!title)
        return 1;
    char last[256] = "\x01";
    char first[256] = "";
    int n = 0;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds)
    {
        WCHAR wide[256] = L"";
        InternalGetWindowText(title, wide, 256);
        char text[256] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
        if (strcmp(text, last) != 0)
        {
            printf("title_%d=%lu,%s\n", n++, GetTickCount() - start, text);
            fflush(stdout);
            if (until == 1 && !text[0] && last[0] && last[0] != '\x01')
                break;
            if (until == 2 && text[0] && !first[0])
                strcpy(first, text);
            else if (until == 2 && text[0] && strcmp(text, first) == 0)
                break;
            strcpy(last, text);
        }
        Sleep(5);
    }
    printf("titles=%d\n", n);
    return 0;
}

int Play(const DriverArgs& args)
{
    HWND main = args.main;
    HWND pane = FindPane(main);
    printf("pane=%llu\n", (unsigned long long)(ULONG_PTR)pane);
    if (pane)
        PrintChildren("pane", pane);
    PopupSearch search = {GetWindowThreadProcessId(main, nullptr), main, nullptr, nullptr};
    EnumWindows(FindPopups, (LPARAM)&search);
    RECT rect = {0, 0, 0, 0};
    if (search.bar)
        GetWindowRect(search.bar, &rect);
    printf("bar=%llu,%d,%ld,%ld,%ld,%ld\n", (unsigned long long)(ULONG_PTR)search.bar,
           search.bar && IsWindowVisible(search.bar) ? 1 : 0, rect.left, rect.top, rect.right, rect.bottom);
    if (search.bar)
        PrintChildren("bar", search.bar);
    printf("video=%d\n", search.video && IsWindowVisible(search.video) ? 1 : 0);
    HWND thumbs = Child(main, 1008);
    printf("thumbs=%llu,%d\n", (unsigned long long)(ULONG_PTR)thumbs, thumbs && IsWindowVisible(thumbs) ? 1 : 0);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    printf("work=%ld,%ld,%ld,%ld\n", work.left, work.top, work.right, work.bottom);
    printf("screen=%d,%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return 0;
}

// The common controls' messages that answer through a pointer are not carried
// between processes: the driver lends the control a buffer of its own in the
// program's address space for the answer and reads that back; nothing of the
// program's own data is read.
bool RemoteQuery(HWND window, UINT msg, WPARAM wParam, void* data, SIZE_T size, LRESULT* result)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (!process)
        return false;
    bool ok = false;
    void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote)
    {
        SIZE_T done = 0;
        DWORD_PTR answer = 0;
        if (WriteProcessMemory(process, remote, data, size, &done) &&
            SendMessageTimeoutA(window, msg, wParam, (LPARAM)remote, SMTO_ABORTIFHUNG, ScaledWait(5000), &answer))
        {
            ok = ReadProcessMemory(process, remote, data, size, &done) && done == size;
            if (result)
                *result = (LRESULT)answer;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return ok;
}

// The items of a list box that show, in screen coordinates ("name_INDEX").
void PrintListItems(const char* name, HWND list)
{
    if (!list || !IsWindowVisible(list))
        return;
    RECT client;
    GetClientRect(list, &client);
    const int count = (int)SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (int i = (int)SendMessageA(list, LB_GETTOPINDEX, 0, 0); i >= 0 && i < count; i++)
    {
        // LB_GETITEMRECT is one of the messages the system carries between processes.
        RECT item;
        if (SendMessageA(list, LB_GETITEMRECT, i, (LPARAM)&item) == LB_ERR || item.top >= client.bottom)
            break;
        char key[64];
        snprintf(key, sizeof(key), "%s_%d", name, i);
        PrintScreenRect(key, list, item);
    }
}

// Where every control a user touches lies on the screen, and the values those
// touches change: toolbar buttons, list items, the volume slider's thumb and
// channel, the seek bar, the grid, the title view and the playlists pane.
int Rects(const DriverArgs& args)
{
    HWND main = args.main;
    PrintWindowRect("main", main);
    HWND toolbar = ChildOfClass(main, TOOLBARCLASSNAMEA);
    for (int id = 1; toolbar && id <= 40; id++)
    {
        RECT rect = {0, 0, 0, 0};
        LRESULT found = 0;
        if (RemoteQuery(toolbar, TB_GETRECT, id, &rect, sizeof(rect), &found) && found)
        {
            char key[32];
            snprintf(key, sizeof(key), "tb_%d", id);
            PrintScreenRect(key, toolbar, rect);
        }
    }
    PrintListItems("folder", Child(main, 1001));
    PrintListItems("file", Child(main, 1002));
    HWND volume = Child(main, 1007);
    if (volume)
    {
        PrintWindowRect("volume", volume);
        RECT thumb = {0, 0, 0, 0}, channel = {0, 0, 0, 0};
        if (RemoteQuery(volume, TBM_GETTHUMBRECT, 0, &thumb, sizeof(thumb), nullptr))
            PrintScreenRect("volume_thumb", volume, thumb);
        if (RemoteQuery(volume, TBM_GETCHANNELRECT, 0, &channel, sizeof(channel), nullptr))
            PrintScreenRect("volume_channel", volume, channel);
        printf("volume_pos=%ld\n", (long)SendMessageA(volume, TBM_GETPOS, 0, 0));
        printf("volume_max=%ld\n", (long)SendMessageA(volume, TBM_GETRANGEMAX, 0, 0));
    }
    HWND pane = FindPane(main);
    HWND seek = pane ? FindChildOfClass(pane, PROGRESS_CLASSA) : nullptr;
    if (seek)
    {
        PrintWindowRect("seek", seek);
        printf("seek_pos=%ld\n", (long)SendMessageA(seek, PBM_GETPOS, 0, 0));
        printf("seek_max=%ld\n", (long)SendMessageA(seek, PBM_GETRANGE, FALSE, 0));
    }
    static const struct { int id; const char* name; } views[] = {
        {1003, "note"}, {1004, "web"}, {1008, "thumbs"}, {1020, "cover"}, {1021, "title"}};
    for (const auto& view : views)
        PrintWindowRect(view.name, Child(main, view.id));
    HWND names = ChildOfClass(main, WC_COMBOBOXA);
    HWND playlists = names ? GetParent(names) : nullptr;
    if (playlists)
    {
        PrintWindowRect("pl_names", names);
        for (int id = 1002; id <= 1008; id++)
        {
            char key[32];
            snprintf(key, sizeof(key), "pl_%d", id);
            PrintWindowRect(key, DirectChild(playlists, id));
        }
        PrintListItems("track", DirectChild(playlists, 1001));
    }
    // The open drop-down list of a combo box is a top-level list box of the program.
    PrintListItems("drop", FindShownOf(main, "ComboLBox"));
    HWND menu = WaitPopupMenu(main, 0);
    if (menu)
        PrintWindowRect("menu", menu);
    // Without a system tray on the display, Wine shows the icons in a window of its own.
    HWND tray = FindTopWindows("Wine System Tray").window;
    if (tray && IsWindowVisible(tray))
    {
        RECT client;
        GetClientRect(tray, &client);
        PrintScreenRect("tray", tray, client);
    }
    HWND focus = GetFocusOf(main);
    printf("focus=%d\n", focus == main ? 0 : focus ? GetDlgCtrlID(focus) : -1);
    printf("foreground=%d\n", GetForegroundWindow() == main ? 1 : 0);
    printf("highlight=%06lx\n", (unsigned long)GetSysColor(COLOR_HIGHLIGHT));
    return 0;
}

int ChildrenTop(const DriverArgs& args)
{
    HWND window = WaitTop(args.argv[2], ScaledWait(5000));
    if (!window)
        return 1;
    PrintWindowRect("window", window);
    PrintDescendants(window);
    return 0;
}

// The length of the text of the first part of a top-level window's status bar: its text
// stays in the program (-1 without a status bar).
int StatusTop(const DriverArgs& args)
{
    HWND window = WaitTop(args.argv[2], ScaledWait(5000));
    if (!window)
        return 1;
    HWND status = ChildOfClass(window, STATUSCLASSNAMEA);
    printf("status_length=%ld\n", status ? (long)LOWORD(SendMessageA(status, SB_GETTEXTLENGTHA, 0, 0)) : -1L);
    return 0;
}

int TextsTop(const DriverArgs& args)
{
    HWND window = WaitTop(args.argv[2], ScaledWait(5000));
    if (!window)
        return 1;
    int index = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), index++)
    {
        char text[256] = "";
        GetWindowTextA(child, text, sizeof(text));
        printf("child_%d=%d,%d,%d,%s\n", index, GetDlgCtrlID(child), IsWindowVisible(child) ? 1 : 0,
               IsWindowEnabled(child) ? 1 : 0, text);
    }
    return 0;
}

// The id of a window of the program as the other commands print it: 0 the main window,
// -1 none or another window.
int ControlId(HWND main, HWND window)
{
    return window == main ? 0 : window && IsChild(main, window) ? GetDlgCtrlID(window) : -1;
}

int Pointer(const DriverArgs& args)
{
    POINT point = {0, 0};
    if (!GetCursorPos(&point))
        return 1;
    printf("pointer=%ld,%ld\n", point.x, point.y);
    printf("under=%d\n", ControlId(args.main, WindowFromPoint(point)));
    GUITHREADINFO info;
    memset(&info, 0, sizeof(info));
    info.cbSize = sizeof(info);
    if (GetGUIThreadInfo(GetWindowThreadProcessId(args.main, nullptr), &info))
    {
        printf("capture=%d\n", ControlId(args.main, info.hwndCapture));
        printf("active=%d\n", ControlId(args.main, info.hwndActive));
        printf("menu_mode=%d\n", (info.flags & GUI_INMENUMODE) ? 1 : 0);
    }
    printf("enabled=%d\n", IsWindowEnabled(args.main) ? 1 : 0);
    return 0;
}

int Clipboard(const DriverArgs&)
{
    if (!OpenClipboard(nullptr))
        return 1;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* text = data ? (const char*)GlobalLock(data) : nullptr;
    printf("text=%s\n", text ? text : "");
    if (data)
        GlobalUnlock(data);
    CloseClipboard();
    return 0;
}

int CodePage(const DriverArgs&)
{
    printf("acp=%u\n", GetACP());
    return 0;
}

} // namespace

const DriverEntry kStateCommands[] = {
    {"state", 2, true, State},
    {"rects", 2, true, Rects},
    {"play", 2, true, Play},
    {"watch", 3, true, Watch},
    {"children-top", 3, false, ChildrenTop},
    {"texts-top", 3, false, TextsTop},
    {"status-top", 3, false, StatusTop},
    {"clipboard", 2, false, Clipboard},
    {"pointer", 2, true, Pointer},
    {"code-page", 2, false, CodePage},
    {nullptr, 0, false, nullptr},
};

void PrintRect(const char* name, HWND main, HWND window)
{
    if (!window)
    {
        printf("%s=missing\n", name);
        return;
    }
    RECT rect;
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, main, (POINT*)&rect, 2);
    printf("%s=%d,%ld,%ld,%ld,%ld\n", name, IsWindowVisible(window) ? 1 : 0, rect.left, rect.top, rect.right,
           rect.bottom);
}

void PrintDescendants(HWND parent)
{
    Descendants found = {0};
    EnumChildWindows(parent, PrintDescendant, (LPARAM)&found);
}

void PrintScreenRect(const char* name, HWND window, RECT rect)
{
    MapWindowPoints(window, nullptr, (POINT*)&rect, 2);
    printf("%s=%ld,%ld,%ld,%ld\n", name, rect.left, rect.top, rect.right, rect.bottom);
}

void PrintWindowRect(const char* name, HWND window)
{
    if (!window)
        return;
    RECT rect;
    GetWindowRect(window, &rect);
    printf("%s=%d,%ld,%ld,%ld,%ld\n", name, IsWindowVisible(window) ? 1 : 0, rect.left, rect.top, rect.right,
           rect.bottom);
}

