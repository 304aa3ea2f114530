// Selecting in the program's lists as a user would: the folder and file lists, a
// window's tree, the toolbar's pressed buttons, the volume slider and the playlists pane.
//
//   app_driver select-folder INDEX       selects a folder-list item as a click would
//   app_driver select-file INDEX         selects one file-list item as a click would
//   app_driver select-file-key INDEX     selects one file-list item as the arrow keys would
//   app_driver tree-select CAPTION INDEX [post] selects the INDEX-th item (in display order) of that window's tree;
//                                      with post, after every message posted to the window before it
//   app_driver toolbar-check ID 0|1      sets a toolbar button's pressed state
//   app_driver set-volume POS            moves the volume slider
//   app_driver playlist                  prints the playlists pane: names, selection, tracks, count
//   app_driver playlist-select NAME      selects a playlist in the drop-down as the user would
//   app_driver playlist-track INDEX      selects a track of the playlist as a click would
//   app_driver playlist-key VK           sends a key to the playlist's track list
//   app_driver playlist-click ID         clicks a button of the playlists pane (1002-1009)
#include "AppDriver.h"
#include "../TestTime.h"

#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{

int SelectFolder(const DriverArgs& args)
{
    return SelectByKey(Child(args.main, 1001), atoi(args.argv[2]), false) ? 0 : 1;
}

int SelectFileByKey(const DriverArgs& args)
{
    return SelectByKey(Child(args.main, 1002), atoi(args.argv[2]), true) ? 0 : 1;
}

int SelectFile(const DriverArgs& args)
{
    HWND files = Child(args.main, 1002);
    if (!files)
        return 1;
    SendMessageA(files, LB_SETSEL, FALSE, -1);
    SendMessageA(files, LB_SETSEL, TRUE, atoi(args.argv[2]));
    SendMessageA(files, LB_SETCARETINDEX, atoi(args.argv[2]), FALSE);
    SendMessageA(GetParent(files), WM_COMMAND, MAKEWPARAM(1002, LBN_SELCHANGE), (LPARAM)files);
    return 0;
}

int TreeSelect(const DriverArgs& args)
{
    HWND window = WaitTop(args.argv[2], ScaledWait(5000));
    HWND tree = window ? ChildOfClass(window, WC_TREEVIEWA) : nullptr;
    if (!tree)
        return 1;
    // Items are walked in display order: each item, then its children.
    HTREEITEM item = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
    for (int index = atoi(args.argv[3]); item && index > 0; index--)
    {
        HTREEITEM next = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)item);
        while (!next && item)
        {
            next = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item);
            if (!next)
                item = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_PARENT, (LPARAM)item);
        }
        item = next;
    }
    if (!item)
        return 1;
    // A sent message is handled before the messages already posted to the window's thread;
    // a posted one comes after them.
    if (args.argc > 4 && strcmp(args.argv[4], "post") == 0)
        return PostMessageA(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item) ? 0 : 1;
    return SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, (LPARAM)item) ? 0 : 1;
}

int ToolbarCheck(const DriverArgs& args)
{
    HWND toolbar = ChildOfClass(args.main, TOOLBARCLASSNAMEA);
    return toolbar && SendMessageA(toolbar, TB_CHECKBUTTON, atoi(args.argv[2]), MAKELONG(atoi(args.argv[3]) != 0, 0))
               ? 0 : 1;
}

int SetVolume(const DriverArgs& args)
{
    HWND volume = Child(args.main, 1007);
    return volume && SendMessageA(volume, TBM_SETPOS, TRUE, atoi(args.argv[2])) >= 0 ? 0 : 1;
}

// The playlists pane's drop-down of names and its track list.
struct PlaylistParts
{
    HWND pane;
    HWND names;
    HWND tracks;
};

PlaylistParts FindPlaylistParts(HWND main)
{
    PlaylistParts parts = {PlaylistPane(main), nullptr, nullptr};
    parts.names = parts.pane ? DirectChild(parts.pane, 1000) : nullptr;
    parts.tracks = parts.pane ? DirectChild(parts.pane, 1001) : nullptr;
    if (!parts.names || !parts.tracks)
        printf("error=no playlists pane\n");
    return parts;
}

int Playlist(const DriverArgs& args)
{
    const PlaylistParts parts = FindPlaylistParts(args.main);
    if (!parts.names || !parts.tracks)
        return 1;
    char text[1024];
    long count = (long)SendMessageA(parts.names, CB_GETCOUNT, 0, 0);
    printf("names=");
    for (long i = 0; i < count; i++)
    {
        // The drop-down is a Unicode window: its texts cross processes intact only as UTF-16.
        WCHAR wide[512] = L"";
        text[0] = 0;
        if (SendMessageW(parts.names, CB_GETLBTEXTLEN, i, 0) < 512)
            SendMessageW(parts.names, CB_GETLBTEXT, i, (LPARAM)wide);
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
        printf("%s%s", i ? "|" : "", text);
    }
    printf("\nselected=%ld\n", (long)SendMessageA(parts.names, CB_GETCURSEL, 0, 0));
    // The track list draws its own items: their texts stay in the program.
    printf("track_count=%ld\n", (long)SendMessageA(parts.tracks, LB_GETCOUNT, 0, 0));
    printf("track_sel=%ld\n", (long)SendMessageA(parts.tracks, LB_GETCURSEL, 0, 0));
    HWND label = nullptr;
    for (HWND child = GetWindow(parts.pane, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetDlgCtrlID(child) == 0)
            label = child;
    text[0] = 0;
    if (label)
        GetWindowTextA(label, text, sizeof(text));
    printf("count=%s\n", text);
    return 0;
}

int PlaylistSelect(const DriverArgs& args)
{
    const PlaylistParts parts = FindPlaylistParts(args.main);
    if (!parts.names || !parts.tracks)
        return 1;
    if (SendMessageA(parts.names, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)args.argv[2]) == CB_ERR)
        return 1;
    SendMessageA(parts.pane, WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE), (LPARAM)parts.names);
    return 0;
}

int PlaylistTrack(const DriverArgs& args)
{
    const PlaylistParts parts = FindPlaylistParts(args.main);
    if (!parts.names || !parts.tracks)
        return 1;
    SendMessageA(parts.tracks, LB_SETCURSEL, (WPARAM)atoi(args.argv[2]), 0);
    SendMessageA(parts.pane, WM_COMMAND, MAKEWPARAM(1001, LBN_SELCHANGE), (LPARAM)parts.tracks);
    return 0;
}

int PlaylistKey(const DriverArgs& args)
{
    const PlaylistParts parts = FindPlaylistParts(args.main);
    if (!parts.names || !parts.tracks)
        return 1;
    return SendMessageA(parts.tracks, WM_KEYDOWN, (WPARAM)strtoul(args.argv[2], nullptr, 0), 1) >= 0 ? 0 : 1;
}

int PlaylistClick(const DriverArgs& args)
{
    const PlaylistParts parts = FindPlaylistParts(args.main);
    if (!parts.names || !parts.tracks)
        return 1;
    HWND button = DirectChild(parts.pane, atoi(args.argv[2]));
    if (!button)
        return 1;
    ClickControl(button);
    return 0;
}

} // namespace

const DriverEntry kListCommands[] = {
    {"select-folder", 3, true, SelectFolder},
    {"select-file", 3, true, SelectFile},
    {"select-file-key", 3, true, SelectFileByKey},
    {"tree-select", 4, false, TreeSelect},
    {"toolbar-check", 4, true, ToolbarCheck},
    {"set-volume", 3, true, SetVolume},
    {"playlist", 2, true, Playlist},
    {"playlist-select", 3, true, PlaylistSelect},
    {"playlist-track", 3, true, PlaylistTrack},
    {"playlist-key", 3, true, PlaylistKey},
    {"playlist-click", 3, true, PlaylistClick},
    {nullptr, 0, false, nullptr},
};

// The item next to it is selected first, then an arrow key moves the selection, so
// the list tells its parent.
bool SelectByKey(HWND list, int index, bool extended)
{
    const int count = list ? (int)SendMessageA(list, LB_GETCOUNT, 0, 0) : 0;
    if (index < 0 || index >= count)
        return false;
    int from = index > 0 ? index - 1 : (count > 1 ? 1 : -1);
    WPARAM key = index > 0 ? VK_DOWN : (count > 1 ? VK_UP : VK_HOME);
    if (extended)
    {
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        if (from >= 0)
        {
            SendMessageA(list, LB_SETSEL, TRUE, from);
            SendMessageA(list, LB_SETCARETINDEX, from, 0);
        }
    }
    else
        SendMessageA(list, LB_SETCURSEL, (WPARAM)from, 0);
    SendMessageA(list, WM_KEYDOWN, key, 1);
    SendMessageA(list, WM_KEYUP, key, 0xC0000001);
    return true;
}
