// Names under a double-byte code page (932): many characters have 0x5C ('\'), 0x7C ('|')
// or 0x7B ('{') as their second byte (表 95 5C, ソ 83 5C, ポ 83 7C, 本 96 7B). The program
// searches paths and names by characters, so such a byte is never taken for a separator:
// the playlists pane lists and loads such playlists, a folder finds its cover and side
// files, the panes show the album and parent names, the book links them. Each case runs
// where the system code page is 932 (the app_cp932 entry); ordinary names in code page
// 1252 are the other cases' business, and the last case here checks that a byte that is
// a lead byte in code page 932 changes nothing in 1252.
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "LibraryTestSupport.h"
#include "PBookWriter.h"
#include "PFileLister.h"
#include "PFolderSettings.h"
#include "PLibraryStats.h"
#include "PPlayQueue.h"
#include "PPlaylistFile.h"
#include "PWndApp.h"
#include "PWndDescription.h"
#include "PWndPlay.h"
#include "PWndPlaylist.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SListCtrl.h"
#include "SPath.h"

using library_test::Exists;
using library_test::ReadAll;
using library_test::ScratchFolder;
using library_test::Tracks;

// Code page 932 bytes of the characters used (escapes, whatever the compiler's character set).
#define HYO "\x95\x5C"    // 表
#define DAI "\x91\xE3"    // 代
#define SO "\x83\x5C"     // ソ
#define FU "\x83\x74"     // フ
#define TO "\x83\x67"     // ト
#define PO "\x83\x7C"     // ポ
#define XTU "\x83\x62"    // ッ
#define PU "\x83\x76"     // プ
#define SU "\x83\x58"     // ス
#define JU "\x8F\x5C"     // 十
#define YO "\x97\x5C"     // 予
#define SHIN "\x90\x5C"   // 申
#define NOU "\x94\x5C"    // 能
#define CHOU "\x93\x5C"   // 貼
#define KOU "\x8D\x5C"    // 構
#define NICHI "\x93\xFA"  // 日
#define HON "\x96\x7B"    // 本
#define A_ "\x82\xA0"     // あ
#define I_ "\x82\xA2"     // い
#define TEI "\x92\xE8"    // 定

namespace
{
const char kPops[] = PO XTU PU SU;  // ポップス
const char kSoft[] = SO FU TO;      // ソフト
const char kDaihyo[] = DAI HYO;     // 代表

bool InCodePage932()
{
    return GetACP() == 932;
}

// A one-colour picture file of the given format.
bool WritePicture(const std::string& path, uint32_t argb, int format)
{
    SImage picture;
    SFileMem bytes;
    return picture.Create(8, 8) && picture.Fill(argb) && bytes.Allocate(0) && picture.Save(&bytes, format) &&
           bytes.SaveToFile(path.c_str());
}

std::set<std::string> Items(SComboCtrl* names)
{
    std::set<std::string> items;
    for (int i = 0; i < names->GetCount(); i++)
        items.insert((const char*)names->GetLBText(i));
    return items;
}

// A parent for a pane, hidden: a shown one takes Wine seconds to go.
struct Parent
{
    SWnd window;
    Parent()
    {
        RECT rect = {0, 0, 700, 300};
        window.Create("names", WS_POPUP, 0, &rect, nullptr);
    }
};
} // namespace

// The playlists pane: ポップス.lst, 表.lst and ソフト.lst are listed by their whole names
// (read back from the drop-down), load their tracks, save and rename.
TEST(PWndPlaylistCodePage932, ThePaneListsLoadsSavesAndRenamesPlaylistsOfSuchNames)
{
    if (!InCodePage932())
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ScratchFolder root("cp932-playlists");
    const std::string entry = std::string(kDaihyo) + "\\" SO "\\01 " HYO ".mp3";
    ASSERT_TRUE(root.File((std::string("Playlists\\") + kPops + ".lst").c_str(), entry + "\r\n"));
    ASSERT_TRUE(root.File("Playlists\\" HYO ".lst", "a.mp3\r\n" HON "\\b.mp3\r\n"));
    ASSERT_TRUE(root.File((std::string("Playlists\\") + kSoft + ".lst").c_str(), "x.mp3\r\n"));
    ASSERT_TRUE(root.File("Playlists\\Plain.lst", ""));

    Parent parent;
    PWndPlaylist pane;
    pane.SetRootFolder(root.Path().c_str());
    RECT rect = {0, 0, 600, 200};
    ASSERT_TRUE(pane.Create(nullptr, &rect, parent.window.GetHandle()));
    pane.FillPlaylists();
    EXPECT_EQ(Items(pane.GetNameList()), (std::set<std::string>{kPops, HYO, kSoft, "Plain"}));

    ASSERT_TRUE(pane.SelectPlaylist(HYO));
    EXPECT_STREQ(HYO, pane.GetSelectedName());
    EXPECT_EQ(Tracks(pane.GetTrackList()), "a.mp3|" HON "\\b.mp3|");
    ASSERT_TRUE(pane.SelectPlaylist(kPops));
    EXPECT_EQ(Tracks(pane.GetTrackList()), entry + "|");

    // A track added by its full path is kept below the root, and the playlist saved.
    SStringArray added;
    added.Add((root.Path() + kDaihyo + "\\" SO "\\02 " NOU ".mp3").c_str());
    pane.AddPaths(added);
    pane.SavePlaylist("");
    const std::string second = std::string(kDaihyo) + "\\" SO "\\02 " NOU ".mp3";
    EXPECT_EQ(ReadAll(root + "Playlists\\" + kPops + ".lst"), entry + "\r\n" + second + "\r\n");

    // Renamed to a name of such characters only: the file follows, the list shows it.
    ASSERT_TRUE(pane.SelectPlaylist(kSoft));
    ASSERT_TRUE(pane.RenamePlaylistTo(JU YO SHIN CHOU KOU));
    EXPECT_TRUE(Exists(root + "Playlists\\" JU YO SHIN CHOU KOU ".lst"));
    EXPECT_FALSE(Exists(root + "Playlists\\" + kSoft + ".lst"));
    EXPECT_EQ(Items(pane.GetNameList()), (std::set<std::string>{kPops, HYO, JU YO SHIN CHOU KOU, "Plain"}));
    EXPECT_STREQ(JU YO SHIN CHOU KOU, pane.GetSelectedName());
    EXPECT_EQ(Tracks(pane.GetTrackList()), "x.mp3|");
}

// The name rule takes such characters whole: only a '|' or '\' of its own is refused.
TEST(PPlaylistFileCodePage932, NamesAreCheckedByCharacters)
{
    if (!InCodePage932())
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    for (const char* name : {kPops, HYO, kSoft, NOU, JU YO SHIN CHOU KOU, NICHI HON, HYO ".x", "a" HYO " b"})
        EXPECT_TRUE(PPlaylistFile::IsValidName(name)) << name;
    for (const char* name : {HYO "|", HYO "\\x", HYO "/", HYO ".", HYO " ", "|" HYO, HYO ":", HYO "*"})
        EXPECT_FALSE(PPlaylistFile::IsValidName(name)) << name;
    // The file's entries keep their second bytes.
    ScratchFolder folder("cp932-playlist-file");
    SStringArray entries;
    entries.Add(DAI HYO "\\" SO "\\" PO ".mp3");
    ASSERT_TRUE(PPlaylistFile::Write((folder + HYO ".lst").c_str(), entries));
    SStringArray read;
    ASSERT_TRUE(PPlaylistFile::Read((folder + HYO ".lst").c_str(), &read));
    ASSERT_EQ(1, read.GetCount());
    EXPECT_STREQ(DAI HYO "\\" SO "\\" PO ".mp3", read.GetAt(0));
    SPath root;
    root.SetFolder("C:\\" DAI HYO "\\");
    EXPECT_STREQ(SO "\\" HYO ".mp3", PPlaylistFile::EntryOf(root, "C:\\" DAI HYO "\\" SO "\\" HYO ".mp3"));
}

// The folder 代表, whose name ends with 0x5C, with 代表.png beside it shows that cover, and
// its side files (.png, .txt, .htm) and its ".ini" are found; the same for ソ below it.
TEST(PFolderSideFilesCodePage932, AFolderEndingInTheByte5CFindsItsCoverAndSideFiles)
{
    if (!InCodePage932())
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ScratchFolder root("cp932-side-files");
    const std::string daihyo = root + kDaihyo;
    ASSERT_TRUE(root.File(DAI HYO "\\" SO "\\song.mp3", "ID3"));
    ASSERT_TRUE(root.File(DAI HYO "\\" SO "\\" HYO ".mp3", "ID3"));
    ASSERT_TRUE(root.File(DAI HYO "\\" SO "\\" HYO ".txt", "note"));
    ASSERT_TRUE(root.File(DAI HYO ".txt", "about"));
    ASSERT_TRUE(root.File(DAI HYO ".ini", "site=http://example.org/" HYO "\r\n"));
    ASSERT_TRUE(root.File(DAI HYO "\\" SO ".txt", "about"));
    ASSERT_TRUE(root.File(DAI HYO "\\" SO ".htm", "<html>"));
    ASSERT_TRUE(WritePicture(daihyo + ".png", 0xFFFF0000, IMAGE_FORMAT_PNG));
    ASSERT_TRUE(WritePicture(daihyo + "\\" SO ".png", 0xFF0000FF, IMAGE_FORMAT_PNG));

    // The folders' own covers, not the default one, with or without the separator.
    PWndApp app;
    for (const std::string& folder : {daihyo + "\\", daihyo})
    {
        SImage cover;
        app.LoadCover(&cover, folder.c_str());
        ASSERT_EQ(150, cover.GetWidth()) << folder;
        EXPECT_EQ(0xFFFF0000u, cover.GetPixelColor(75, 75)) << folder;
    }
    SImage inner;
    app.LoadCover(&inner, (daihyo + "\\" SO "\\").c_str());
    ASSERT_EQ(150, inner.GetWidth());
    EXPECT_EQ(0xFF0000FFu, inner.GetPixelColor(75, 75));
    EXPECT_STREQ(daihyo.c_str(), PFileLister::WithoutSeparator((daihyo + "\\").c_str()));
    EXPECT_STREQ(daihyo.c_str(), PFileLister::WithoutSeparator(daihyo.c_str()));
    EXPECT_STREQ(daihyo.c_str(), PFileLister::WithoutSeparator((daihyo + "\\/\\").c_str()));

    // Playing the folder with its side files, given without its separator.
    SStringArray files;
    PPlayQueue::CollectFiles(&files, daihyo.c_str(), true, true, false, false, true, false);
    std::set<std::string> found;
    for (int i = 0; i < files.GetCount(); i++)
        found.insert(std::string(files.GetAt(i)).substr(root.Path().size()));
    const std::string d(kDaihyo);
    EXPECT_EQ(found, (std::set<std::string>{d + ".png", d + ".txt", d + "\\" SO ".png", d + "\\" SO ".txt",
                                            d + "\\" SO ".htm", d + "\\" SO "\\song.mp3",
                                            d + "\\" SO "\\" HYO ".mp3"}));

    // The file list of ソ: whole titles, and the note beside 表.mp3 marked.
    Parent parent;
    SListCtrl list;
    RECT rect = {0, 0, 300, 200};
    ASSERT_TRUE(list.Create(WS_VISIBLE, 0, &rect, parent.window.GetHandle()));
    SStringArray paths, notes;
    ASSERT_EQ(2, PFileLister::CollectFolder((daihyo + "\\" SO).c_str(), &paths, &notes));
    ASSERT_EQ(2, PFileLister::Fill(&list, &paths, paths, notes));
    EXPECT_EQ(Tracks(&list), "song|" HYO "|");
    EXPECT_EQ(PFileLister::ImageNote, list.GetItemRightImage(1));
    EXPECT_EQ(-1, list.GetItemRightImage(0));
    EXPECT_STREQ(kSoft, PFileLister::TitleOf("C:\\" SO "\\" SO FU TO ".mp3"));
    EXPECT_STREQ(HYO, PFileLister::TitleOf("C:\\" DAI HYO "\\" HYO ".mp3"));
    EXPECT_EQ(PFileLister::ImageSong, PFileLister::MediaImage(HYO ".mp3"));

    // The folder's ".ini" gives its site; the statistics count the folder given without separator.
    EXPECT_STREQ("http://example.org/" HYO, PFolderSettings::ReadSite((daihyo + ".ini").c_str()));
    PLibraryStats stats;
    ASSERT_TRUE(stats.Count(daihyo.c_str()));
    EXPECT_EQ(2, stats.GetTotalSongs());
    EXPECT_GE(stats.Find((daihyo + "\\" SO "\\").c_str()), 0);
}

// The album (the song's folder) and artist names of a song in ソ, as the play pane shows
// them, and the parent name the main window shows for a folder inside ソ.
TEST(PMediaNamesCodePage932, TheAlbumAndParentOfASongInSoAreTheirNames)
{
    if (!InCodePage932())
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    PMediaNames names;
    names.FromPath(SPath("C:\\Lib\\" SO "\\" HYO "\\" SO FU TO ".mp3"));
    EXPECT_STREQ(SO, names.artist);
    EXPECT_STREQ(HYO, names.album);
    EXPECT_STREQ(kSoft, names.title);
    names.FromPath(SPath("C:\\Lib\\" DAI HYO "\\" SO "\\song.mp3"));
    EXPECT_STREQ(DAI HYO, names.artist);
    EXPECT_STREQ(SO, names.album);
    SPath current;
    current.SetFolder("C:\\Lib\\" DAI HYO "\\" SO "\\");
    EXPECT_STREQ(SO, current.GetLastFolder(true));
}

// The description editor's tree shows 代表 and ソ by their names and writes ソ's page
// beside it, with its links below the root.
TEST(PWndDescriptionCodePage932, TheTreeAndPagesOfFoldersEndingInTheByte5C)
{
    if (!InCodePage932())
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ScratchFolder root("cp932-descriptions");
    ASSERT_TRUE(root.File(DAI HYO "\\" SO "\\" HYO "\\song.mp3", "ID3"));
    ASSERT_TRUE(root.File(DAI HYO "\\" SO ".txt", "{" YO TEI HYO "}\r\n. #name " DAI HYO "#\r\n"));
    PWndDescription window;
    window.SetRootFolder(root.Path().c_str());
    ASSERT_TRUE(window.Create(nullptr));
    window.Reload();
    STreeCtrl* tree = window.GetTree();
    HTREEITEM daihyo = tree->GetRootItem();
    ASSERT_TRUE(daihyo);
    EXPECT_STREQ(DAI HYO, tree->GetItemText(daihyo));
    HTREEITEM so = tree->GetChildItem(daihyo);
    ASSERT_TRUE(so);
    EXPECT_STREQ(SO, tree->GetItemText(so));
    EXPECT_STREQ(DAI HYO "\\" SO, tree->GetItemPath(so));
    ASSERT_TRUE(window.GeneratePage(so));
    const std::string page = ReadAll(root + DAI HYO "\\" SO ".htm");
    EXPECT_NE(std::string::npos, page.find("align=absmiddle> " YO TEI HYO "</font>")) << page;
    // The name links to the folder's path below the root, its last byte kept.
    EXPECT_NE(std::string::npos, page.find("&#8226; <a href=\"" DAI HYO ".link\" class=txtName>" DAI HYO "</a><br>"))
        << page;
    window.Destroy();
}

// Description pages: the bullet is a character reference, so that the character after a
// leading '.' stays whole; headings are found by characters.
TEST(PDescriptionPageCodePage932, BulletsAndHeadingsKeepDoubleByteText)
{
    if (!InCodePage932())
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    PDescriptionPage page;
    EXPECT_STREQ("&#8226; item<br>", page.ConvertLine(". item"));
    EXPECT_STREQ("&#8226;" A_ I_ "<br>", page.ConvertLine("." A_ I_));
    EXPECT_STREQ("<div class=txtTab>&#8226;" HYO "</div>", page.ConvertLine("\t." HYO));
    EXPECT_STREQ(SO "." HYO "<br>", page.ConvertLine(SO "." HYO));
    SString heading;
    EXPECT_FALSE(PDescriptionPage::GetHeading(NICHI HON "}", &heading)) << "the 0x7B of 本 is no '{'";
    EXPECT_FALSE(PDescriptionPage::GetHeading(HON HON, &heading));
    ASSERT_TRUE(PDescriptionPage::GetHeading("{" NICHI HON "}", &heading));
    EXPECT_STREQ(NICHI HON, heading);
    ASSERT_TRUE(PDescriptionPage::GetHeading(HON "{" YO TEI HYO "} " HON, &heading));
    EXPECT_STREQ(YO TEI HYO, heading);

    // A whole page: no bullet byte left before a blank, the text whole.
    const SString html =
        page.MakePage("{" YO TEI HYO "}\r\n. " SO FU TO "\r\n." A_ I_ "\r\n" NICHI HON "}\r\n", "C:\\");
    const std::string text(html);
    EXPECT_NE(std::string::npos, text.find("absmiddle> " YO TEI HYO "</font>"));
    EXPECT_NE(std::string::npos, text.find("&#8226; " SO FU TO "<br>\r\n&#8226;" A_ I_ "<br>\r\n" NICHI HON "}<br>"));
    EXPECT_EQ(std::string::npos, text.find("\x95 "));
}

// The book links the folders and files of such names with their second bytes kept.
TEST(PBookWriterCodePage932, LinksKeepTheSecondBytes)
{
    if (!InCodePage932())
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    EXPECT_STREQ(DAI HYO "/" SO "/" HYO ".mp3", PBookWriter::EncodeLink(DAI HYO "\\" SO "\\" HYO ".mp3"));
    EXPECT_STREQ(HYO "%23" PO "%25", PBookWriter::EncodeLink(HYO "#" PO "%"));
    ScratchFolder root("cp932-book");
    ASSERT_TRUE(root.File(DAI HYO "\\" SO "\\" HYO ".mp3", "ID3"));
    ASSERT_TRUE(root.File(DAI HYO "\\" SO "\\" PO ".mp3", "ID3"));
    PBookWriter writer;
    ASSERT_TRUE(writer.Write(root.Path().c_str(), (root + "Book.htm").c_str(), false));
    const std::string page = ReadAll(root + "Book.htm");
    EXPECT_NE(std::string::npos, page.find("<a href=\"" DAI HYO "/" SO ".album\" class=txtRow2>" SO "</a>")) << page;
    EXPECT_NE(std::string::npos, page.find("<a href=\"" DAI HYO "/" SO "/" PO ".mp3\">" PO "</a> &#8226; "
                                           "<a href=\"" DAI HYO "/" SO "/" HYO ".mp3\">" HYO "</a>"))
        << page;
}

// In code page 1252 nothing changes: é (0xE9, a lead byte in code page 932) is a letter of
// its own, and the '\' after it a separator.
TEST(PDoubleByteNames, ASingleByteCodePageKeepsEveryByteACharacter)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    EXPECT_STREQ("C:\\Caf\xE9", PFileLister::WithoutSeparator("C:\\Caf\xE9\\"));
    EXPECT_STREQ("Caf\xE9", PFileLister::TitleOf("C:\\Caf\xE9\\Caf\xE9.mp3"));
    EXPECT_STREQ("\xE9", PFileLister::TitleOf("C:\\Caf\xE9\\\xE9.mp3"));
    EXPECT_STREQ("Caf\xE9/\xE9.mp3", PBookWriter::EncodeLink("Caf\xE9\\\xE9.mp3"));
    EXPECT_TRUE(PPlaylistFile::IsValidName("Caf\xE9"));
    EXPECT_FALSE(PPlaylistFile::IsValidName("Caf\xE9|"));
    EXPECT_FALSE(PPlaylistFile::IsValidName("\x95\\"));
    EXPECT_FALSE(PPlaylistFile::IsValidName("\x83|"));
    PMediaNames names;
    names.FromPath(SPath("C:\\Lib\\\xC9t\xE9\\Caf\xE9\\song.mp3"));
    EXPECT_STREQ("\xC9t\xE9", names.artist);
    EXPECT_STREQ("Caf\xE9", names.album);

    ScratchFolder root("cp1252-side-files");
    ASSERT_TRUE(root.File("Caf\xE9\\song.mp3", "ID3"));
    ASSERT_TRUE(root.File("Caf\xE9.txt", "about"));
    ASSERT_TRUE(WritePicture(root + "Caf\xE9.png", 0xFF00FF00, IMAGE_FORMAT_PNG));
    PWndApp app;
    SImage cover;
    app.LoadCover(&cover, (root + "Caf\xE9\\").c_str());
    ASSERT_EQ(150, cover.GetWidth());
    EXPECT_EQ(0xFF00FF00u, cover.GetPixelColor(75, 75));
    SStringArray files;
    PPlayQueue::CollectFiles(&files, (root + "Caf\xE9").c_str(), true, true, false, false, true, false);
    ASSERT_EQ(3, files.GetCount());
    EXPECT_STREQ((root + "Caf\xE9.png").c_str(), files.GetAt(0));
    EXPECT_STREQ((root + "Caf\xE9.txt").c_str(), files.GetAt(1));
    EXPECT_STREQ((root + "Caf\xE9\\song.mp3").c_str(), files.GetAt(2));
}
