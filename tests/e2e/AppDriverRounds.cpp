// The long loops of the leak test: one driver process goes round many times, since
// one driver start per step would take minutes. Each step is a message sent to the
// program (so it is handled before the next one), not input.
//
//   app_driver browse-rounds N ENTER     N rounds over every folder of the root and of its folder ENTER
//   app_driver play-rounds N             N times: play the selected folder, stop once playing
//   app_driver cycle-top N MSG W L CAPTION  N times: post MSG to the main window, wait for the window
//                                        CAPTION to show painted, close it with its close box's command
//   app_driver playlist-rounds N         N rounds over the playlists, their tracks, the drop-down
//                                        and the rename dialog of the playlists pane
#include "AppDriver.h"
#include "../TestTime.h"

#include <commctrl.h>

#include <stdio.h>
#include <stdlib.h>

namespace
{

// Whether the window has handled what came before, at most milliseconds.
bool Settled(HWND window, UINT milliseconds)
{
    // A modal loop notices its end only at the next posted message; a user's mouse
    // makes one at once, this one stands in for it.
    PostMessageA(window, WM_NULL, 0, 0);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, milliseconds, &answer) != 0;
}

// Waits until the condition holds, at most milliseconds.
template <typename Condition>
bool WaitFor(Condition condition, DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (!condition())
    {
        if (GetTickCount() - start >= milliseconds)
            return false;
        Sleep(10);
    }
    return true;
}

// Selects every folder of the root, enters the folder at index enter, selects each of
// its folders and goes back, rounds times; the root must list the same folders after.
int BrowseRounds(HWND main, int rounds, int enter)
{
    HWND folders = Child(main, 1001);
    const int rootCount = folders ? (int)SendMessageA(folders, LB_GETCOUNT, 0, 0) : 0;
    if (rootCount <= enter)
    {
        printf("error=the root lists %d folders, none at %d\n", rootCount, enter);
        return 1;
    }
    const DWORD start = GetTickCount();
    for (int round = 0; round < rounds; round++)
    {
        for (int i = 0; i < rootCount; i++)
            SelectByKey(folders, i, false);
        SelectByKey(folders, enter, false);
        SendMessageA(folders, WM_KEYDOWN, VK_RETURN, 1);
        SendMessageA(folders, WM_KEYUP, VK_RETURN, 0xC0000001);
        const int inner = (int)SendMessageA(folders, LB_GETCOUNT, 0, 0);
        for (int i = 0; i < inner; i++)
            SelectByKey(folders, i, false);
        SendMessageA(main, WM_KEYDOWN, VK_BACK, 1);
        Settled(main, 10000);
        const int back = (int)SendMessageA(folders, LB_GETCOUNT, 0, 0);
        if (back != rootCount)
        {
            printf("error=round %d came back to %d folders, not %d\n", round, back, rootCount);
            return 1;
        }
    }
    printf("rounds=%d\nelapsed_ms=%lu\n", rounds, GetTickCount() - start);
    return 0;
}

// Plays the selected folder with the toolbar's play command and stops it once the
// Stop button is enabled, rounds times.
int PlayRounds(HWND main, int rounds)
{
    const UINT toolbarCommand = WM_APP + 3300;
    HWND toolbar = ChildOfClass(main, TOOLBARCLASSNAMEA);
    if (!toolbar)
    {
        printf("error=no toolbar\n");
        return 1;
    }
    auto stoppable = [toolbar] { return SendMessageA(toolbar, TB_ISBUTTONENABLED, 11, 0) != 0; };
    const DWORD start = GetTickCount();
    for (int round = 0; round < rounds; round++)
    {
        PostMessageA(main, toolbarCommand, 0, 3);
        if (!WaitFor(stoppable, ScaledWait(15000)))
        {
            printf("error=round %d: nothing plays\n", round);
            return 1;
        }
        PostMessageA(main, toolbarCommand, 0, 11);
        if (!WaitFor([&] { return !stoppable(); }, ScaledWait(15000)))
        {
            printf("error=round %d: the playing does not stop\n", round);
            return 1;
        }
    }
    printf("rounds=%d\nelapsed_ms=%lu\n", rounds, GetTickCount() - start);
    return 0;
}

// Opens a window through open() and closes it as its close box would, rounds times;
// each round waits for the window to show and to go.
template <typename Open>
int CycleTop(HWND main, int rounds, const char* caption, Open open, bool report = true)
{
    const DWORD start = GetTickCount();
    for (int round = 0; round < rounds; round++)
    {
        open();
        HWND window = nullptr;
        auto shown = [&] {
            window = FindTopWindows(caption).window;
            return window && IsWindowVisible(window);
        };
        if (!WaitFor(shown, ScaledWait(20000)))
        {
            printf("error=round %d: no window \"%s\"\n", round, caption);
            return 1;
        }
        // What painting the window makes belongs to the round; a close posted at once
        // would be handled before the paint, which comes only when nothing else is queued.
        if (!WaitPainted(window, ScaledWait(20000)))
        {
            printf("error=round %d: \"%s\" is not painted\n", round, caption);
            return 1;
        }
        Settled(window, 10000);
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        if (!WaitFor([&] { return !IsWindow(window) || !IsWindowVisible(window); }, ScaledWait(20000)))
        {
            printf("error=round %d: \"%s\" stays open\n", round, caption);
            return 1;
        }
        Settled(main, 10000);
    }
    if (report)
        printf("rounds=%d\nelapsed_ms=%lu\n", rounds, GetTickCount() - start);
    return 0;
}

// Goes through the playlists pane: each playlist of the drop-down, each of its tracks
// (their covers show), the drop-down opened and closed, and the rename dialog opened
// with its button and closed, rounds times.
int PlaylistRounds(HWND main, int rounds)
{
    HWND pane = PlaylistPane(main);
    HWND names = pane ? DirectChild(pane, 1000) : nullptr;
    HWND tracks = pane ? DirectChild(pane, 1001) : nullptr;
    HWND rename = pane ? DirectChild(pane, 1006) : nullptr;
    if (!names || !tracks || !rename)
    {
        printf("error=no playlists pane\n");
        return 1;
    }
    const DWORD start = GetTickCount();
    for (int round = 0; round < rounds; round++)
    {
        const int count = (int)SendMessageA(names, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; i++)
        {
            SendMessageA(names, CB_SETCURSEL, (WPARAM)i, 0);
            SendMessageA(pane, WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE), (LPARAM)names);
            const int trackCount = (int)SendMessageA(tracks, LB_GETCOUNT, 0, 0);
            for (int t = 0; t < trackCount; t++)
            {
                SendMessageA(tracks, LB_SETCURSEL, (WPARAM)t, 0);
                SendMessageA(pane, WM_COMMAND, MAKEWPARAM(1001, LBN_SELCHANGE), (LPARAM)tracks);
            }
        }
        SendMessageA(names, CB_SHOWDROPDOWN, TRUE, 0);
        SendMessageA(names, CB_SHOWDROPDOWN, FALSE, 0);
        const int result = CycleTop(main, 1, "Playlist", [rename] { ClickControl(rename); }, false);
        if (result != 0)
            return result;
    }
    printf("rounds=%d\nelapsed_ms=%lu\n", rounds, GetTickCount() - start);
    return 0;
}


// The main window and the number of rounds of a rounds command; nullptr when either is missing.
HWND RoundsProgram(const DriverArgs& args, int* rounds)
{
    HWND program = FindTopWindows(kCaption).window;
    *rounds = args.argc > 2 ? atoi(args.argv[2]) : 0;
    if (!program)
        printf("error=no main window\n");
    else if (*rounds <= 0)
        printf("error=no rounds\n");
    return program && *rounds > 0 ? program : nullptr;
}

int BrowseRoundsCommand(const DriverArgs& args)
{
    int rounds = 0;
    HWND program = RoundsProgram(args, &rounds);
    return program ? BrowseRounds(program, rounds, args.argc > 3 ? atoi(args.argv[3]) : 0) : 1;
}

int PlayRoundsCommand(const DriverArgs& args)
{
    int rounds = 0;
    HWND program = RoundsProgram(args, &rounds);
    return program ? PlayRounds(program, rounds) : 1;
}

int PlaylistRoundsCommand(const DriverArgs& args)
{
    int rounds = 0;
    HWND program = RoundsProgram(args, &rounds);
    return program ? PlaylistRounds(program, rounds) : 1;
}

int CycleTopCommand(const DriverArgs& args)
{
    int rounds = 0;
    HWND program = RoundsProgram(args, &rounds);
    if (!program)
        return 1;
    if (args.argc < 7)
        return 2;
    const UINT msg = (UINT)strtoul(args.argv[3], nullptr, 0);
    const WPARAM wParam = (WPARAM)strtoull(args.argv[4], nullptr, 0);
    const LPARAM lParam = (LPARAM)strtoll(args.argv[5], nullptr, 0);
    return CycleTop(program, rounds, args.argv[6], [=] { PostMessageA(program, msg, wParam, lParam); });
}

} // namespace

const DriverEntry kRoundCommands[] = {
    {"browse-rounds", 2, false, BrowseRoundsCommand},
    {"play-rounds", 2, false, PlayRoundsCommand},
    {"cycle-top", 2, false, CycleTopCommand},
    {"playlist-rounds", 2, false, PlaylistRoundsCommand},
    {nullptr, 0, false, nullptr},
};
