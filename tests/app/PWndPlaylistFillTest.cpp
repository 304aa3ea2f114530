// Long fills of the playlists pane's track list on screen. A list box that is drawn
// moves its scroll bar (and redraws it) at every item added, which made a playlist of
// thousands of entries take a minute to show; one whose items each have a height of
// their own has each measured, and finds an item's place by adding up the heights
// before it (Wine's list box), which grows with the square of the count. The cases
// count that work while the items go in, not seconds.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "../controls/ListFillWatch.h"
#include "LibraryTestSupport.h"
#include "PWndPlaylist.h"

using library_test::ScratchFolder;
using list_fill::FillWatch;
using list_fill::Watch;

namespace
{

std::string Entry(int i)
{
    return "Artist " + std::to_string(i / 100) + "\\Album\\" + std::to_string(i) + ".mp3";
}

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The last entry can be scrolled to and is drawn inside the list.
bool LastEntryReachable(SListCtrl* list)
{
    const int count = list->GetCount();
    list->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    RECT client, item;
    list->GetClientRect(&client);
    return count > 0 && list->GetTopIndex() > 0 && list->GetItemRect(count - 1, &item) && item.top >= client.top &&
           item.bottom <= client.bottom;
}

// The text of the count label, the pane's child at the top of its side panel.
std::string CountText(PWndPlaylist& pane)
{
    POINT inside = {10, 35};
    HWND label = ChildWindowFromPointEx(pane.GetHandle(), inside, CWP_ALL);
    char text[64] = "";
    if (label && label != pane.GetHandle())
        GetWindowTextA(label, text, sizeof(text));
    return text;
}

} // namespace

// Selecting a playlist of hundreds of entries and adding hundreds of tracks to it, in a pane on
// screen: the scroll bar changes at most once while the items go in and no item is measured on its
// own; afterwards the list shows every entry, in order, at the list's item height, down to the last
// one.
TEST(PWndPlaylistFill, LongFillsOnScreenMoveTheScrollBarOnceNotPerEntry)
{
    const int kEntries = 600, kAdded = 300;
    ScratchFolder root("playlist-fill");
    std::string lines;
    for (int i = 0; i < kEntries; i++)
        lines += Entry(i) + "\r\n";
    ASSERT_TRUE(root.File("Playlists\\Big.lst", lines));
    ASSERT_TRUE(root.File("Playlists\\Another.lst", "one.mp3\r\n"));

    SWnd parent;
    RECT rect = {0, 0, 700, 300};
    ASSERT_TRUE(parent.Create("playlists", WS_POPUP | WS_VISIBLE, 0, &rect, nullptr));
    PWndPlaylist pane;
    pane.SetRootFolder(root.Path().c_str());
    RECT place = {0, 0, 600, 200};
    ASSERT_TRUE(pane.Create(nullptr, &place, parent.GetHandle()));
    pane.FillPlaylists();
    ASSERT_TRUE(pane.SelectPlaylist("Another"));
    parent.UpdateWindow();
    Pump();
    SListCtrl* tracks = pane.GetTrackList();
    ASSERT_TRUE(::IsWindowVisible(tracks->GetHandle()));

    SStringArray added;
    for (int i = kEntries; i < kEntries + kAdded; i++)
        added.Add((root.Path() + Entry(i)).c_str());
    struct Case
    {
        const char* what;
        std::function<void()> work;
        int inserted;
        int count;
        const char* countText; // the count label's text afterwards
    };
    const Case cases[] = {
        {"selecting the playlist", [&] { EXPECT_TRUE(pane.SelectPlaylist("Big")); }, kEntries, kEntries, "600 files"},
        {"adding tracks", [&] { pane.AddPaths(added); }, kAdded, kEntries + kAdded, "600 files"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const FillWatch watch = Watch(tracks, c.work);
        // Every item was seen going in: the hook watched the whole fill.
        EXPECT_EQ(c.inserted, watch.inserted);
        EXPECT_LE(watch.scrollChanges, 1);
        // Every track takes the list's one height: none is measured on its own as it goes in.
        EXPECT_EQ(0, watch.measured);
        parent.UpdateWindow();
        Pump();
        ASSERT_EQ(c.count, tracks->GetCount());
        RECT first;
        ASSERT_TRUE(tracks->GetItemRect(tracks->GetTopIndex(), &first));
        EXPECT_GT(tracks->GetItemHeight(), 0);
        EXPECT_EQ(tracks->GetItemHeight(), first.bottom - first.top);
        EXPECT_STREQ(Entry(0).c_str(), tracks->GetItemText(0));
        EXPECT_STREQ(Entry(c.count - 1).c_str(), tracks->GetItemText(c.count - 1));
        EXPECT_TRUE(LastEntryReachable(tracks));
        EXPECT_EQ(c.countText, CountText(pane));
    }
    pane.Destroy();
    parent.Destroy();
}
