// Acting on the program: posted messages and keys, real key input, clicks on other
// windows' controls, the tray icon's mouse messages, the open popup menu and the focus.
//
//   app_driver post MSG WPARAM LPARAM    posts a message to the main window
//   app_driver key VK                    posts WM_KEYDOWN to the main window
//   app_driver keys VK...                types keys with real input, 50 ms apart
//   app_driver mouse HWND MSG X Y [WP]   posts a mouse message to any window
//   app_driver post-top CAPTION MSG W L  posts a message to a top-level window
//   app_driver navigate CAPTION URL      asks that window's browser to navigate (WM_COPYDATA 1)
//   app_driver click-top CAPTION ID      clicks the control ID of that window with the mouse messages
//   app_driver click-text CAPTION TEXT   clicks the button of that window with that caption
//   app_driver dlg-text CAPTION ID TEXT  sets a control's text in that window
//   app_driver dlg-click CAPTION ID      clicks a button in that window
//   app_driver dlg-read CAPTION ID       prints a control's text in that window (WM_GETTEXT)
//   app_driver dlg-close CAPTION         posts WM_CLOSE to that window
//   app_driver child-send ID MSG W L     sends a message to a child by control id; prints its result
//   app_driver child-post ID MSG W L     posts a message to a child by control id
//   app_driver child-text ID TEXT        sets a child's text by control id
//   app_driver child-type ID TEXT        posts the text's characters to a child window as WM_CHAR
//   app_driver tray MOUSEMSG             the shell's report of a mouse message on the tray icon
//   app_driver popup-menu MS             whether a popup menu of the program shows within MS
//   app_driver menu-keys VK...           presses keys in the program's open popup menu
//   app_driver focus ID                  gives the focus to a child (0: the main window); prints the focused id
#include "AppDriver.h"
#include "../TestTime.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{

UINT MessageArg(const char* text)
{
    return (UINT)strtoul(text, nullptr, 0);
}

WPARAM WParamArg(const char* text)
{
    return (WPARAM)strtoull(text, nullptr, 0);
}

LPARAM LParamArg(const char* text)
{
    return (LPARAM)strtoll(text, nullptr, 0);
}

// post MSG WPARAM LPARAM [TIMES]: the message, or TIMES of it back to back (commands
// that arrive while the program is still busy with the first).
int Post(const DriverArgs& args)
{
    const int times = args.argc > 5 ? atoi(args.argv[5]) : 1;
    for (int i = 0; i < times; i++)
        if (!PostMessageA(args.main, MessageArg(args.argv[2]), WParamArg(args.argv[3]), LParamArg(args.argv[4])))
            return 1;
    return 0;
}

int Key(const DriverArgs& args)
{
    return PostMessageA(args.main, WM_KEYDOWN, (WPARAM)strtoul(args.argv[2], nullptr, 0), 1) ? 0 : 1;
}

int Keys(const DriverArgs& args)
{
    for (int i = 2; i < args.argc; i++)
    {
        BYTE key = (BYTE)strtoul(args.argv[i], nullptr, 0);
        keybd_event(key, 0, 0, 0);
        Sleep(30);
        keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
        Sleep(50);
    }
    return 0;
}

int Mouse(const DriverArgs& args)
{
    HWND window = (HWND)(ULONG_PTR)strtoull(args.argv[2], nullptr, 0);
    LPARAM point = MAKELPARAM(atoi(args.argv[4]), atoi(args.argv[5]));
    WPARAM keys = args.argc > 6 ? WParamArg(args.argv[6]) : 0;
    return PostMessageA(window, MessageArg(args.argv[3]), keys, point) ? 0 : 1;
}

int PostTop(const DriverArgs& args)
{
    HWND window = WaitTop(args.argv[2], ScaledWait(5000));
    return window && PostMessageA(window, MessageArg(args.argv[3]), WParamArg(args.argv[4]), LParamArg(args.argv[5]))
               ? 0 : 1;
}

int Navigate(const DriverArgs& args)
{
    HWND window = WaitTop(args.argv[2], ScaledWait(5000));
    COPYDATASTRUCT data = {1, (DWORD)strlen(args.argv[3]) + 1, args.argv[3]};
    DWORD_PTR answer = 0;
    return window &&
           SendMessageTimeoutA(window, WM_COPYDATA, 0, (LPARAM)&data, SMTO_ABORTIFHUNG, ScaledWait(10000), &answer)
               ? 0 : 1;
}

int ClickTop(const DriverArgs& args)
{
    HWND window = WaitTop(args.argv[2], ScaledWait(5000));
    if (!window)
        return 1;
    HWND control = DirectChild(window, atoi(args.argv[3]));
    if (!control)
        return 1;
    ClickControl(control);
    return 0;
}

int ClickText(const DriverArgs& args)
{
    HWND window = WaitTop(args.argv[2], ScaledWait(5000));
    for (HWND child = window ? GetWindow(window, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT))
    {
        char text[256] = "";
        GetWindowTextA(child, text, sizeof(text));
        if (strcmp(text, args.argv[3]) == 0)
            return PostMessageA(child, BM_CLICK, 0, 0) ? 0 : 1;
    }
    return 1;
}

int DialogClose(const DriverArgs& args)
{
    HWND dialog = WaitTop(args.argv[2], ScaledWait(5000));
    if (!dialog)
        return 1;
    return PostMessageA(dialog, WM_CLOSE, 0, 0) ? 0 : 1;
}

// The control ID of the window with the caption, at any depth.
HWND DialogControl(const DriverArgs& args)
{
    HWND dialog = WaitTop(args.argv[2], ScaledWait(5000));
    return dialog ? Child(dialog, atoi(args.argv[3])) : nullptr;
}

int DialogText(const DriverArgs& args)
{
    HWND control = DialogControl(args);
    if (!control)
        return 1;
    return SendMessageA(control, WM_SETTEXT, 0, (LPARAM)args.argv[4]) ? 0 : 1;
}

// Asked by message: another process's GetWindowText gives an edit control's creation
// caption, not the text it holds.
int DialogRead(const DriverArgs& args)
{
    HWND control = DialogControl(args);
    if (!control)
        return 1;
    char text[1024] = "";
    SendMessageA(control, WM_GETTEXT, sizeof(text), (LPARAM)text);
    printf("text=%s\n", text);
    return 0;
}

int DialogClick(const DriverArgs& args)
{
    HWND control = DialogControl(args);
    if (!control)
        return 1;
    PostMessageA(control, BM_CLICK, 0, 0);
    return 0;
}

int ChildSend(const DriverArgs& args)
{
    HWND child = Child(args.main, atoi(args.argv[2]));
    if (!child)
        return 1;
    printf("result=%lld\n",
           (long long)SendMessageA(child, MessageArg(args.argv[3]), WParamArg(args.argv[4]), LParamArg(args.argv[5])));
    return 0;
}

int ChildPost(const DriverArgs& args)
{
    HWND child = Child(args.main, atoi(args.argv[2]));
    if (!child)
        return 1;
    return PostMessageA(child, MessageArg(args.argv[3]), WParamArg(args.argv[4]), LParamArg(args.argv[5])) ? 0 : 1;
}

int ChildText(const DriverArgs& args)
{
    HWND child = Child(args.main, atoi(args.argv[2]));
    return child && SendMessageA(child, WM_SETTEXT, 0, (LPARAM)args.argv[3]) ? 0 : 1;
}

int ChildType(const DriverArgs& args)
{
    HWND child = Child(args.main, atoi(args.argv[2]));
    if (!child)
        return 1;
    for (const char* c = args.argv[3]; *c; c++)
        PostMessageA(child, WM_CHAR, (WPARAM)(unsigned char)*c, 1);
    return 0;
}

int Tray(const DriverArgs& args)
{
    // The icon's window is a popup owned by the main window; only it answers the tray message.
    OwnedSearch search = {args.main, {}, 0};
    EnumWindows(FindOwned, (LPARAM)&search);
    for (int i = 0; i < search.count; i++)
        PostMessageA(search.windows[i], WM_APP + 1025, 0, (LPARAM)strtol(args.argv[2], nullptr, 0));
    return search.count ? 0 : 1;
}

int PopupMenu(const DriverArgs& args)
{
    HWND menu = WaitPopupMenu(args.main, (DWORD)atoi(args.argv[2]));
    printf("menu=%d\n", menu ? 1 : 0);
    return 0;
}

int MenuKeys(const DriverArgs& args)
{
    HWND menu = WaitPopupMenu(args.main, 2000);
    if (!menu)
        return 1;
    for (int i = 2; i < args.argc; i++)
    {
        WPARAM key = (WPARAM)strtoul(args.argv[i], nullptr, 0);
        PostMessageA(menu, WM_KEYDOWN, key, 1);
        PostMessageA(menu, WM_KEYUP, key, 0xC0000001);
        Sleep(100);
    }
    return 0;
}

// The focus of another program's thread is read and set with the input states joined.
int Focus(const DriverArgs& args)
{
    const int id = atoi(args.argv[2]);
    HWND main = args.main;
    HWND target = id ? Child(main, id) : main;
    if (!target)
        return 1;
    DWORD thread = GetWindowThreadProcessId(main, nullptr);
    DWORD own = GetCurrentThreadId();
    if (!AttachThreadInput(own, thread, TRUE))
        return 1;
    SetForegroundWindow(main);
    SetFocus(target);
    Sleep(200);
    HWND focus = GetFocus();
    AttachThreadInput(own, thread, FALSE);
    printf("focused=%d\n", focus == main ? 0 : focus ? GetDlgCtrlID(focus) : -1);
    return 0;
}

} // namespace

const DriverEntry kInputCommands[] = {
    {"post", 5, true, Post},
    {"key", 3, true, Key},
    {"keys", 2, true, Keys},
    {"mouse", 6, false, Mouse},
    {"post-top", 6, false, PostTop},
    {"navigate", 4, false, Navigate},
    {"click-top", 4, false, ClickTop},
    {"click-text", 4, false, ClickText},
    {"dlg-close", 3, false, DialogClose},
    {"dlg-text", 5, false, DialogText},
    {"dlg-click", 4, false, DialogClick},
    {"dlg-read", 4, false, DialogRead},
    {"child-send", 6, true, ChildSend},
    {"child-post", 6, true, ChildPost},
    {"child-text", 4, true, ChildText},
    {"child-type", 4, true, ChildType},
    {"tray", 3, true, Tray},
    {"popup-menu", 3, true, PopupMenu},
    {"menu-keys", 2, true, MenuKeys},
    {"focus", 3, true, Focus},
    {nullptr, 0, false, nullptr},
};

void ClickControl(HWND control)
{
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}
