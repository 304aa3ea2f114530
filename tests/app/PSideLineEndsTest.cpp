// Side files as other programs and people write them: lines ended by CR LF, LF or CR, even
// mixed in one file, in every encoding the side files are read in. Each end ends a line for
// every reader (playlists, a folder's settings, notes, descriptions); what is written back
// keeps each kept line's own end and its characters, and a line added or edited takes the
// file's end. A playlist's entries that read alike in the code page keep their own
// characters through every edit, and a text that begins like a byte order mark is decoded
// once.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "LibraryTestSupport.h"
#include "PFolderSettings.h"
#include "PSideText.h"
#include "PWndDescription.h"
#include "PWndPlaylist.h"
#include "STextEncoding.h"

using encoded_text_test::System;
using library_test::EditorBytes;
using library_test::Encoded;
using library_test::FileEncoding;
using library_test::InCodePage;
using library_test::kEncodingNames;
using library_test::NoteHost;
using library_test::OpenDescriptions;
using library_test::ReadAll;
using library_test::ScratchFolder;
using library_test::Tracks;
using library_test::TypeOver;

namespace
{
const FileEncoding kAllEncodings[] = {FileEncoding::CodePage, FileEncoding::Utf8, FileEncoding::Utf16Le,
                                      FileEncoding::Utf16Be};

// The ends of a file of five lines: one kind throughout, or mixed (the last line then without
// an end); added: the end that a line added or edited takes, the one most lines have.
struct Ends
{
    const char* name;
    std::wstring end[5];
    std::wstring added;
};
const Ends kEnds[] = {
    {"CR LF", {L"\r\n", L"\r\n", L"\r\n", L"\r\n", L"\r\n"}, L"\r\n"},
    {"LF", {L"\n", L"\n", L"\n", L"\n", L"\n"}, L"\n"},
    {"CR", {L"\r", L"\r", L"\r", L"\r", L"\r"}, L"\r"},
    {"mixed", {L"\r\n", L"\n", L"\r", L"\n", L""}, L"\n"},
};

// The five lines, each with its end of ends.
std::wstring Ended(const Ends& ends, const std::wstring (&lines)[5])
{
    std::wstring text;
    for (int i = 0; i < 5; i++)
        text += lines[i] + ends.end[i];
    return text;
}

std::wstring Replaced(std::wstring text, const std::wstring& from, const std::wstring& to)
{
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

using Pane = library_test::PlaylistPane;
} // namespace

// A playlist in every encoding with each kind of line end: every end ends an entry; a Delete,
// a move and an added track keep the ends (and characters) of the entries left, the added one
// takes the file's.
TEST(PSideLineEnds, PlaylistsReadEveryLineEndAndKeepTheirs)
{
    ScratchFolder root("ends-playlist");
    const std::string path = root + "Playlists\\Mix.lst";
    ASSERT_TRUE(root.File("Glass Harbour\\new.mp3", "ID3"));
    const std::wstring thai = L"Glass Harbour\\\u0E01.mp3";
    const std::wstring lines[5] = {thai, L"b.mp3", L"", L"c.mp3", L"d.mp3"};
    for (FileEncoding encoding : kAllEncodings)
        for (const Ends& ends : kEnds)
        {
            const std::string what = std::string(kEncodingNames[encoding]) + ", " + ends.name;
            const std::wstring& a = ends.added;
            const std::wstring lastEnd = ends.end[4].empty() ? a : ends.end[4];
            ASSERT_TRUE(root.File("Playlists\\Mix.lst", Encoded(encoding, Ended(ends, lines)))) << what;
            Pane pane(root.Path());
            pane.pane.FillPlaylists();
            ASSERT_TRUE(pane.pane.SelectPlaylist("Mix")) << what;
            EXPECT_EQ(System(thai) + "|b.mp3|c.mp3|d.mp3|", Tracks(pane.pane.GetTrackList())) << what;

            pane.Edit(1, 0);
            EXPECT_EQ(Encoded(encoding, thai + ends.end[0] + L"c.mp3" + ends.end[3] + L"d.mp3" + lastEnd),
                      ReadAll(path))
                << what << ": Delete";
            pane.Edit(2, -1);
            EXPECT_EQ(Encoded(encoding, thai + ends.end[0] + L"d.mp3" + lastEnd + L"c.mp3" + ends.end[3]), ReadAll(path))
                << what << ": moved up";
            SStringArray added;
            added.Add((root + "Glass Harbour\\new.mp3").c_str());
            pane.pane.AddPaths(added);
            pane.pane.SavePlaylist("");
            EXPECT_EQ(Encoded(encoding, thai + ends.end[0] + L"d.mp3" + lastEnd + L"c.mp3" + ends.end[3] +
                                            L"Glass Harbour\\new.mp3" + a),
                      ReadAll(path))
                << what << ": added";
        }
}

// A folder's settings with each kind of line end, in every encoding: the site is found
// before any section and in "[]"; OK on Properties changes the site alone, every other line
// keeping its end and characters, and a line added or edited taking the file's end.
TEST(PSideLineEnds, FolderSettingsReadEveryLineEndAndLoseNoLine)
{
    struct Case
    {
        const wchar_t* before;
        const char* read;
        const wchar_t* after;
    };
    // In a case of one kind, each CR LF stands for that kind's end.
    const Case oneKind[] = {
        {L"site=http://old.example/\r\ncomment=hand written \u0E01\r\n[Other]\r\nk=1\r\n", "http://old.example/",
         L"site=http://new.example/\r\ncomment=hand written \u0E01\r\n[Other]\r\nk=1\r\n"},
        {L"[]\r\nsite=http://old.example/\r\n[Other]\r\nk=\u0E01", "http://old.example/",
         L"[]\r\nsite=http://new.example/\r\n[Other]\r\nk=\u0E01"},
        {L"; \u0E01\r\n[Other]\r\nk=1\r\n", "", L"; \u0E01\r\n[Other]\r\nk=1\r\n\r\n[]\r\nsite=http://new.example/\r\n"},
        {L"[]\r\n[Other]\r\nk=1", "", L"[]\r\nsite=http://new.example/\r\n[Other]\r\nk=1"},
    };
    const Case mixed[] = {
        {L"site=http://old.example/\r\ncomment=hand written \u0E01\n[Other]\rk=1\n", "http://old.example/",
         L"site=http://new.example/\ncomment=hand written \u0E01\n[Other]\rk=1\n"},
        {L"[]\nsite=http://old.example/\r\n[Other]\rk=1\n", "http://old.example/",
         L"[]\nsite=http://new.example/\n[Other]\rk=1\n"},
        {L"[Other]\r\nk=\u0E01\n; c\n", "", L"[Other]\r\nk=\u0E01\n; c\n\n[]\nsite=http://new.example/\n"},
        {L"[]\r[Other]\r\nk=1\r", "", L"[]\rsite=http://new.example/\r[Other]\r\nk=1\r"},
    };
    ScratchFolder root("ends-settings");
    const std::string path = root + "Album.ini";
    auto check = [&](FileEncoding encoding, const std::wstring& before, const char* read, const std::wstring& after) {
        const std::string what = std::string(kEncodingNames[encoding]) + ": " + encoded_text_test::Utf8(before);
        ASSERT_TRUE(root.File("Album.ini", Encoded(encoding, before))) << what;
        EXPECT_STREQ(read, PFolderSettings::ReadSite(path.c_str())) << what;
        ASSERT_TRUE(PFolderSettings::WriteSite(path.c_str(), "http://new.example/")) << what;
        EXPECT_EQ(Encoded(encoding, after), ReadAll(path)) << what;
        EXPECT_STREQ("http://new.example/", PFolderSettings::ReadSite(path.c_str())) << what;
    };
    for (FileEncoding encoding : kAllEncodings)
    {
        for (const wchar_t* end : {L"\r\n", L"\n", L"\r"})
            for (const Case& c : oneKind)
                check(encoding, Replaced(c.before, L"\r\n", end), c.read, Replaced(c.after, L"\r\n", end));
        for (const Case& c : mixed)
            check(encoding, c.before, c.read, c.after);
    }
}

// The program's text (lines ended by CR LF) written over a file of mixed ends, in the code
// page and in UTF-16: the lines kept in their order and a line moved keep their ends, a line
// added takes the file's, and no end joins the next line's into one.
TEST(PSideLineEnds, EachKeptLineKeepsItsEndAndNoLineIsJoined)
{
    struct Case
    {
        const char* what;
        const wchar_t* before;
        const char* text;
        const wchar_t* after;
    };
    const Case cases[] = {
        {"an empty line added after a CR", L"a\rb\nc\n", "a\r\n\r\nb\r\nc\r\n", L"a\r\rb\nc\n"},
        {"a line moved first", L"a\r\nb\nc\r\n", "c\r\na\r\nb\r\n", L"c\r\na\r\nb\n"},
        {"a line edited between", L"a\rb\r\nc\n", "a\r\nB\r\nc\r\n", L"a\rB\rc\n"},
        {"a line edited where two ends are as many", L"a\nb\rc\rd\n", "a\r\nb\r\nC\r\nd\r\n", L"a\nb\rC\nd\n"},
        {"the last end removed", L"a\nb\n", "a\r\nb", L"a\nb"},
        {"a last end added", L"a\rb", "a\r\nb\r\n", L"a\rb\r"},
    };
    for (FileEncoding encoding : {FileEncoding::CodePage, FileEncoding::Utf16Le})
        for (const Case& c : cases)
        {
            const std::string previous = Encoded(encoding, c.before);
            SString bytes;
            ASSERT_TRUE(PSideText::Encode(c.text, -1, SString(previous.data(), (int)previous.size()), PSideText::Prose,
                                          &bytes))
                << c.what;
            EXPECT_EQ(Encoded(encoding, c.after), std::string(bytes.GetBuffer(), (size_t)bytes.GetLength()))
                << kEncodingNames[encoding] << ": " << c.what;
        }
}

namespace
{
// An editor of side texts as the user has it: the note view and the description editor.
struct Editor
{
    const char* name;
    // The text's file, below the root.
    const char* file;
    // Leaves the text before its file is replaced, and shows it again, as the user's choosing
    // another track or folder and then this one does; false when it does not show.
    std::function<void()> leave;
    std::function<bool()> open;
    // Saves the user's edits.
    std::function<bool()> save;
    SCodeEditCtrl* view;
};

// Runs check with the note view and with the description editor, each on its own file.
void WithEachEditor(const char* folder, const std::function<void(const Editor&, const ScratchFolder&)>& check)
{
    ScratchFolder root(folder);
    ASSERT_TRUE(root.File("Album\\song.mp3", "ID3"));
    ASSERT_TRUE(root.File("Album\\song.txt", "x"));
    ASSERT_TRUE(root.File("Artist\\Album\\song.mp3", "ID3"));
    ASSERT_TRUE(root.File("Band\\Record\\song.mp3", "ID3"));
    {
        NoteHost host;
        ASSERT_TRUE(host.Open(root + "Album\\"));
        const std::string album = root + "Album\\";
        check({"note view", "Album\\song.txt", [] {}, [&] { return host.note.Load(album.c_str()); },
               [&] { return host.note.Save(); }, &host.view},
              root);
    }
    PWndDescription window;
    HTREEITEM artist = nullptr, band = nullptr;
    ASSERT_TRUE(OpenDescriptions(&window, root.Path(), &artist, &band));
    STreeCtrl* tree = window.GetTree();
    // The other folder has no text: going there saves this one's as it is and writes none.
    check({"description editor", "Artist.txt", [&] { tree->SelectItem(band); },
           [&] { return tree->SelectItem(artist) && window.GetEditor()->HasDocument(); },
           [&] { return window.SaveText(); }, window.GetEditor()},
          root);
    window.Destroy();
}

// Replaces the editor's file with bytes and shows it.
bool Reopen(const Editor& editor, const ScratchFolder& root, const std::string& bytes)
{
    editor.leave();
    return root.File(editor.file, bytes) && editor.open();
}
} // namespace

// A note and a description with each kind of line end, in every encoding: shown line by
// line; an edit keeps the other lines' ends and characters, and the edited and the added
// line take the file's end.
TEST(PSideLineEnds, NotesAndDescriptionsReadEveryLineEndAndKeepTheirs)
{
    const std::wstring lines[5] = {L"first", L"\u0E01 second", L"", L"third", L"fourth"};
    WithEachEditor("ends-texts", [&](const Editor& editor, const ScratchFolder& root) {
        for (FileEncoding encoding : kAllEncodings)
            for (const Ends& ends : kEnds)
            {
                const std::string what = std::string(editor.name) + ", " + kEncodingNames[encoding] + ", " + ends.name;
                const std::wstring& a = ends.added;
                const bool lastEnds = !ends.end[4].empty();
                ASSERT_TRUE(Reopen(editor, root, Encoded(encoding, Ended(ends, lines)))) << what;
                const std::wstring shown = L"first\r\n\u0E01 second\r\n\r\nthird\r\nfourth";
                EXPECT_EQ(System(shown + (lastEnds ? L"\r\n" : L"")), EditorBytes(editor.view)) << what;
                TypeOver(editor.view, System(L"first\r\n\u0E01 second\r\n\r\nthird!\r\nfourth\r\nadded" +
                                             std::wstring(lastEnds ? L"\r\n" : L"")));
                ASSERT_TRUE(editor.save()) << what;
                EXPECT_EQ(Encoded(encoding, L"first" + ends.end[0] + L"\u0E01 second" + ends.end[1] + ends.end[2] +
                                                L"third!" + a + L"fourth" + (lastEnds ? ends.end[4] : a) + L"added" +
                                                (lastEnds ? a : L"")),
                          ReadAll(root + editor.file))
                    << what;
            }
    });
}

namespace
{
// Entries that the code page reads alike ("Glass Harbour\?.mp3" under 1252, 932 and 936),
// removed and moved in the playlists pane: each keeps its own characters, in every marked
// encoding, whichever of them goes or moves.
void AlikeEntriesKeepTheirOwnCharacters()
{
    struct Step
    {
        int track;
        int step; // 0: Delete; -1, 1: moved up, down
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"Delete on the first", {{0, 0}}, {1, 2}},
        {"Delete on the second", {{1, 0}}, {0, 2}},
        {"the first moved down", {{0, 1}}, {1, 0, 2}},
        {"the last moved up", {{2, -1}}, {0, 2, 1}},
        {"the last moved first, then Delete on the second", {{2, -1}, {1, -1}, {1, 0}}, {2, 1}},
        {"the first moved down, then Delete on the first", {{0, 1}, {0, 0}}, {0, 2}},
    };
    const std::wstring entries[] = {L"Glass Harbour\\\u0E01.mp3", L"Glass Harbour\\\u0E02.mp3",
                                    L"Glass Harbour\\\u0E03.mp3"};
    const std::string alike = System(entries[0]);
    ASSERT_EQ(alike, System(entries[2]));
    ScratchFolder root("alike-entries");
    const std::string path = root + "Playlists\\Alike.lst";
    for (FileEncoding encoding : {FileEncoding::Utf8, FileEncoding::Utf16Le, FileEncoding::Utf16Be})
        for (const Case& c : cases)
        {
            const std::string what = std::string(kEncodingNames[encoding]) + ": " + c.what;
            ASSERT_TRUE(root.File("Playlists\\Alike.lst",
                                  Encoded(encoding, entries[0] + L"\r\n" + entries[1] + L"\r\n" + entries[2] + L"\r\n")))
                << what;
            Pane pane(root.Path());
            pane.pane.FillPlaylists();
            ASSERT_TRUE(pane.pane.SelectPlaylist("Alike")) << what;
            ASSERT_EQ(alike + "|" + alike + "|" + alike + "|", Tracks(pane.pane.GetTrackList())) << what;
            for (const Step& step : c.steps)
                pane.Edit(step.track, step.step);
            std::wstring left;
            for (int entry : c.left)
                left += entries[entry] + L"\r\n";
            EXPECT_EQ(Encoded(encoding, left), ReadAll(path)) << what;
        }
}
} // namespace

TEST(PSideLineEnds, PlaylistEntriesThatReadAlikeKeepTheirOwnCharacters)
{
    AlikeEntriesKeepTheirOwnCharacters();
}

TEST(PSideLineEndsCodePage932, PlaylistEntriesThatReadAlikeKeepTheirOwnCharacters)
{
    InCodePage(932, AlikeEntriesKeepTheirOwnCharacters);
}

namespace
{
// Starts of text in the system code page whose bytes are those of a byte order mark, where
// the code page has them: ÿþ, þÿ, ï»¿ in 1252; 锘可是 (EF BB BF C9 CA C7) in 936.
std::vector<std::wstring> MarkLikeStarts()
{
    std::vector<std::wstring> starts;
    for (const wchar_t* start : {L"\u00FF\u00FE", L"\u00FE\u00FF", L"\u00EF\u00BB\u00BF", L"\u9518\u53EF\u662F"})
    {
        const std::string bytes = System(start);
        if (bytes.find('?') == std::string::npos &&
            STextEncoding::Detect(bytes.data(), (int)bytes.size()) != STextEncoding::SystemCodePage)
            starts.push_back(start);
    }
    return starts;
}

// A note or description that the user types beginning like a mark, or that a file holds so
// after its own mark: it shows as typed, reopens as typed, and the next edit is written as
// typed, in the file's encoding (a new text or one in the code page becomes UTF-8).
void TextsThatBeginLikeAMarkReopenAsThemselves()
{
    const std::vector<std::wstring> starts = MarkLikeStarts();
    if (starts.empty())
        GTEST_SKIP() << "code page " << GetACP() << " has no text that begins like a byte order mark";
    WithEachEditor("mark-like", [&](const Editor& editor, const ScratchFolder& root) {
        for (const std::wstring& start : starts)
        {
            const std::wstring text = start + L"note\r\nline";
            const std::string what = std::string(editor.name) + ": " + encoded_text_test::Utf8(start);
            // Typed over a note in the code page.
            ASSERT_TRUE(Reopen(editor, root, "old")) << what;
            TypeOver(editor.view, System(text));
            ASSERT_TRUE(editor.save()) << what;
            editor.leave();
            ASSERT_TRUE(editor.open()) << what;
            EXPECT_EQ(System(text), EditorBytes(editor.view)) << what << ", typed";
            TypeOver(editor.view, System(text + L"!"));
            ASSERT_TRUE(editor.save()) << what;
            EXPECT_EQ(Encoded(FileEncoding::Utf8, text + L"!"), ReadAll(root + editor.file)) << what << ", typed";

            for (FileEncoding encoding : {FileEncoding::Utf8, FileEncoding::Utf16Le, FileEncoding::Utf16Be})
            {
                const std::string in = what + ", " + kEncodingNames[encoding];
                ASSERT_TRUE(Reopen(editor, root, Encoded(encoding, text))) << in;
                EXPECT_EQ(System(text), EditorBytes(editor.view)) << in;
                TypeOver(editor.view, System(text + L"!"));
                ASSERT_TRUE(editor.save()) << in;
                EXPECT_EQ(Encoded(encoding, text + L"!"), ReadAll(root + editor.file)) << in;
            }
        }
    });
}
} // namespace

TEST(PSideLineEnds, TextsThatBeginLikeAMarkReopenAsThemselvesInCodePage1252)
{
    InCodePage(1252, TextsThatBeginLikeAMarkReopenAsThemselves);
}

TEST(PSideLineEndsCodePage936, TextsThatBeginLikeAMarkReopenAsThemselves)
{
    InCodePage(936, TextsThatBeginLikeAMarkReopenAsThemselves);
}

namespace
{
// Settings whose text, after the file's own mark, begins like the UTF-8 mark: the site of
// "[]" is read and written as the code page's text, not taken for UTF-8 a second time.
void SettingsThatBeginLikeAMarkAreDecodedOnce(wchar_t letter)
{
    std::vector<std::wstring> starts;
    for (const std::wstring& start : MarkLikeStarts())
    {
        const std::string bytes = System(start);
        if (STextEncoding::Detect(bytes.data(), (int)bytes.size()) == STextEncoding::Utf8)
            starts.push_back(start);
    }
    ASSERT_FALSE(starts.empty());
    const std::wstring site = std::wstring(L"http://example.org/") + letter;
    ScratchFolder root("mark-like-settings");
    const std::string path = root + "Album.ini";
    for (const std::wstring& start : starts)
        for (FileEncoding encoding : {FileEncoding::Utf8, FileEncoding::Utf16Le, FileEncoding::Utf16Be})
        {
            const std::string what = encoded_text_test::Utf8(start) + ", " + kEncodingNames[encoding];
            ASSERT_TRUE(root.File("Album.ini", Encoded(encoding, start + L"\r\n[]\r\nsite=" + site + L"\r\n"))) << what;
            EXPECT_STREQ(System(site).c_str(), PFolderSettings::ReadSite(path.c_str())) << what;
            ASSERT_TRUE(PFolderSettings::WriteSite(path.c_str(), System(site + L"/new").c_str())) << what;
            EXPECT_EQ(Encoded(encoding, start + L"\r\n[]\r\nsite=" + site + L"/new\r\n"), ReadAll(path)) << what;
        }
}
} // namespace

TEST(PSideLineEnds, SettingsThatBeginLikeAMarkAreDecodedOnceInCodePage1252)
{
    InCodePage(1252, [] { SettingsThatBeginLikeAMarkAreDecodedOnce(L'\u00E9'); });
}

TEST(PSideLineEndsCodePage936, SettingsThatBeginLikeAMarkAreDecodedOnce)
{
    InCodePage(936, [] { SettingsThatBeginLikeAMarkAreDecodedOnce(L'\u53EF'); });
}
