// What the playlists pane writes when its file does not behave: a playlist that another
// program holds while it is selected, a playlist the user cannot write, and a playlist that
// another program changed after the pane read it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../HeldFile.h"
#include "LibraryTestSupport.h"
#include "PLibraryPrompt.h"
#include "PWndPlaylist.h"

using library_test::Encoded;
using library_test::FileEncoding;
using library_test::PlaylistPane;
using library_test::ReadAll;
using library_test::ScratchFolder;
using library_test::Tracks;

namespace
{
// Answers the library's notices without a message box.
struct QuietNotices
{
    QuietNotices() { SetEnvironmentVariableA("MELVORA_LIBRARY_ANSWER", "yes"); }
    ~QuietNotices() { SetEnvironmentVariableA("MELVORA_LIBRARY_ANSWER", nullptr); }
};

const char kAdded[] = "Glass Harbour\\new.mp3";

// The user's Add to playlist of the track kAdded names, as the main window runs it.
void AddTrack(PWndPlaylist* pane, const ScratchFolder& root)
{
    SStringArray paths;
    paths.Add((root + kAdded).c_str());
    pane->AddPaths(paths);
    pane->SavePlaylist("");
    pane->UpdateCount();
}
} // namespace

// A playlist that another program holds while it is selected is not empty: the pane says it
// could not be read, and Add to playlist never writes it as the added track alone. Let go
// before the Add, it is read then and the track goes after its entries, each entry keeping its
// bytes; still held, the user is told and the file stays as it was. Selected again once free,
// it shows its entries.
TEST(PPlaylistPaneSaves, APlaylistHeldWhileSelectedIsNeverWrittenUnread)
{
    QuietNotices quiet;
    ScratchFolder root("pane-held");
    const std::string path = root + "Playlists\\Mix.lst";
    // As another program wrote it: UTF-16 with LF ends.
    const std::string bytes = Encoded(FileEncoding::Utf16Le, L"A\\1.mp3\nB\\2.mp3\nC\\3.mp3\n");
    for (bool releasedFirst : {true, false})
    {
        SCOPED_TRACE(releasedFirst ? "let go before the Add" : "held at the Add");
        ASSERT_TRUE(root.File("Playlists\\Mix.lst", bytes));
        ASSERT_TRUE(root.File("Playlists\\Other.lst", "x.mp3\r\n"));
        PlaylistPane pane(root.Path());
        pane.pane.FillPlaylists();
        ASSERT_TRUE(pane.pane.SelectPlaylist("Other"));
        const int asked = PLibraryPromptCount();
        {
            HeldFile held(path);
            ASSERT_TRUE(held.Holding());
            ASSERT_TRUE(pane.pane.SelectPlaylist("Mix"));
            EXPECT_EQ("", Tracks(pane.pane.GetTrackList()));
            EXPECT_EQ("Cannot read the playlist", pane.CountText());
            if (releasedFirst)
            {
                ASSERT_TRUE(held.Release());
            }
            AddTrack(&pane.pane, root);
            if (releasedFirst)
            {
                EXPECT_EQ(Encoded(FileEncoding::Utf16Le, L"A\\1.mp3\nB\\2.mp3\nC\\3.mp3\nGlass Harbour\\new.mp3\n"),
                          ReadAll(path));
                EXPECT_EQ("A\\1.mp3|B\\2.mp3|C\\3.mp3|Glass Harbour\\new.mp3|", Tracks(pane.pane.GetTrackList()));
                EXPECT_EQ("4 files", pane.CountText());
                EXPECT_EQ(asked, PLibraryPromptCount()) << PLibraryLastPrompt();
                continue;
            }
            EXPECT_EQ(asked + 1, PLibraryPromptCount());
            EXPECT_EQ("Cannot read the playlist\r\n" + path, std::string(PLibraryLastPrompt()));
            EXPECT_EQ("", Tracks(pane.pane.GetTrackList()));
            EXPECT_EQ("Cannot read the playlist", pane.CountText());
        }
        EXPECT_EQ(bytes, ReadAll(path));
        ASSERT_TRUE(pane.pane.SelectPlaylist("Other"));
        ASSERT_TRUE(pane.pane.SelectPlaylist("Mix"));
        EXPECT_EQ("A\\1.mp3|B\\2.mp3|C\\3.mp3|", Tracks(pane.pane.GetTrackList()));
        EXPECT_EQ("3 files", pane.CountText());
    }
}

// A playlist the user made read-only: each edit of the list is told as not saved, the file
// keeps its bytes and the list shows again what the file holds.
TEST(PPlaylistPaneSaves, AnEditThatCannotBeSavedIsToldAndTheListShowsTheFile)
{
    QuietNotices quiet;
    ScratchFolder root("pane-read-only");
    const std::string path = root + "Playlists\\Mix.lst";
    const std::string bytes = "a.mp3\r\nb.mp3\nc.mp3\r\n";
    const struct
    {
        const char* what;
        int track;
        int step; // 0 Delete, -1 move up, 1 move down, 2 Add to playlist
    } edits[] = {{"Delete", 1, 0}, {"move up", 2, -1}, {"move down", 0, 1}, {"Add to playlist", -1, 2}};
    for (const auto& edit : edits)
    {
        SCOPED_TRACE(edit.what);
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(root.File("Playlists\\Mix.lst", bytes));
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
        PlaylistPane pane(root.Path());
        pane.pane.FillPlaylists();
        ASSERT_EQ("a.mp3|b.mp3|c.mp3|", Tracks(pane.pane.GetTrackList()));
        const int asked = PLibraryPromptCount();
        if (edit.step == 2)
            AddTrack(&pane.pane, root);
        else
            pane.Edit(edit.track, edit.step);
        EXPECT_EQ(bytes, ReadAll(path));
        EXPECT_EQ(asked + 1, PLibraryPromptCount());
        EXPECT_EQ("Cannot save the playlist\r\n" + path, std::string(PLibraryLastPrompt()));
        EXPECT_EQ("a.mp3|b.mp3|c.mp3|", Tracks(pane.pane.GetTrackList()));
        EXPECT_EQ("3 files", pane.CountText());
    }
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Two entries that the code page reads alike, shown; another program then changes the file.
// The user's edit is written against the file as the pane read it: each track keeps the
// characters of its own entry, the entry the user removed is never the one written, and what
// the other program wrote is replaced (the last writer wins). The next edit goes on from what
// was written.
TEST(PPlaylistPaneSaves, EachTrackIsItsEntryOfTheFileAsItWasRead)
{
    QuietNotices quiet;
    ScratchFolder root("pane-origins");
    const std::string path = root + "Playlists\\Mix.lst";
    const std::wstring one = L"G\\\u0E01.mp3", two = L"G\\\u0E02.mp3";
    const std::wstring added = L"Glass Harbour\\new.mp3\r\n";
    const struct
    {
        const char* what;
        std::string meanwhile;
        int track;
        int step; // 0 Delete, -1 move up, 1 move down, 2 Add to playlist
        std::wstring written;
    } cases[] = {
        {"an entry put first, then Delete", Encoded(FileEncoding::Utf16Le, L"hand.mp3\r\n" + one + L"\r\n" + two + L"\r\n"),
         0, 0, two + L"\r\n"},
        {"the second entry removed, then Delete", Encoded(FileEncoding::Utf16Le, one + L"\r\n"), 0, 0, two + L"\r\n"},
        {"the entries swapped, then Delete", Encoded(FileEncoding::Utf16Le, two + L"\r\n" + one + L"\r\n"), 0, 0,
         two + L"\r\n"},
        {"written again in UTF-8, then Delete", Encoded(FileEncoding::Utf8, L"hand.mp3\r\n" + one + L"\r\n" + two),
         0, 0, two + L"\r\n"},
        {"an entry put first, then move down",
         Encoded(FileEncoding::Utf16Le, L"hand.mp3\r\n" + one + L"\r\n" + two + L"\r\n"), 0, 1,
         two + L"\r\n" + one + L"\r\n"},
        {"an entry put first, then Add to playlist",
         Encoded(FileEncoding::Utf16Le, L"hand.mp3\r\n" + one + L"\r\n" + two + L"\r\n"), -1, 2,
         one + L"\r\n" + two + L"\r\n" + added},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(root.File("Playlists\\Mix.lst", Encoded(FileEncoding::Utf16Le, one + L"\r\n" + two + L"\r\n")));
        PlaylistPane pane(root.Path());
        pane.pane.FillPlaylists();
        ASSERT_EQ(2, pane.pane.GetTrackList()->GetCount());
        ASSERT_TRUE(root.File("Playlists\\Mix.lst", c.meanwhile));
        if (c.step == 2)
            AddTrack(&pane.pane, root);
        else
            pane.Edit(c.track, c.step);
        EXPECT_EQ(Encoded(FileEncoding::Utf16Le, c.written), ReadAll(path));
        AddTrack(&pane.pane, root);
        EXPECT_EQ(Encoded(FileEncoding::Utf16Le, c.written + added), ReadAll(path)) << "the next edit";
    }
}
