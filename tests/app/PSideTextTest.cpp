// The side files the program reads (a folder's ".ini", the playlists' ".lst", the
// descriptions' and notes' ".txt") in the system code page, or in UTF-8 after a UTF-8
// byte order mark: the mark is no part of the first line, the UTF-8 is read in the system
// code page, and a file that began with the mark is written back as the mark and UTF-8.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "LibraryTestSupport.h"
#include "PDescriptionPage.h"
#include "PFileLister.h"
#include "PFolderSettings.h"
#include "PMarkup.h"
#include "PPlaylistFile.h"
#include "PSideText.h"
#include "PTrackNote.h"
#include "PWndApp.h"
#include "PWndDescription.h"
#include "SCodeEditCtrl.h"
#include "SControl.h"
#include "SFileMem.h"
#include "SListCtrl.h"
#include "SMessages.h"

using library_test::EditorBytes;
using library_test::Encoded;
using library_test::FileEncoding;
using library_test::InCodePage;
using library_test::NoteHost;
using library_test::OpenDescriptions;
using library_test::kEncodingNames;
using library_test::ReadAll;
using library_test::ScratchFolder;
using library_test::TypeOver;

namespace
{
const std::string kMark = "\xEF\xBB\xBF";



// Texts of both code pages the cases run in: the folder site, a playlist entry, a
// description and a note, as UTF-8 bytes and as the system code page's bytes.
struct Texts
{
    std::string siteUtf8, site, entryUtf8, entry, wordUtf8, word;
};

bool TextsOfThisCodePage(Texts* texts)
{
    if (GetACP() == 1252)
    {
        // é: C3 A9 in UTF-8, E9 in code page 1252.
        *texts = {"http://example.org/caf\xC3\xA9", "http://example.org/caf\xE9", "Caf\xC3\xA9\\na\xC3\xAFve.mp3",
                  "Caf\xE9\\na\xEFve.mp3", "Caf\xC3\xA9", "Caf\xE9"};
        return true;
    }
    if (GetACP() == 932)
    {
        // 表: E8 A1 A8 in UTF-8, 95 5C in code page 932; ソ E3 82 BD / 83 5C; ポ E3 83 9D / 83 7C.
        *texts = {"http://example.org/\xE8\xA1\xA8", "http://example.org/\x95\x5C",
                  "\xE4\xBB\xA3\xE8\xA1\xA8\\\xE3\x82\xBD\\\xE3\x83\x9D.mp3",
                  "\x91\xE3\x95\x5C\\\x83\x5C\\\x83\x7C.mp3",
                  "\xE4\xBB\xA3\xE8\xA1\xA8", "\x91\xE3\x95\x5C"};
        return true;
    }
    return false;
}
} // namespace

// The decoding itself: the mark goes, marked text is converted, other bytes stay.
TEST(PSideText, TheMarkIsNoPartOfTheTextAndOnlyMarkedTextIsConverted)
{
    struct Case
    {
        const char* bytes;
        int size;
        const char* text;
        STextEncoding::Encoding encoding;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBFsite=x", 9, "site=x", STextEncoding::Utf8},
        {"site=x", 6, "site=x", STextEncoding::SystemCodePage},
        {"\xEF\xBB\xBF", 3, "", STextEncoding::Utf8},
        {"\xEF\xBB", 2, "\xEF\xBB", STextEncoding::SystemCodePage}, // a mark cut short is no mark
        {"a\xEF\xBB\xBF" "b", 5, "a\xEF\xBB\xBF" "b", STextEncoding::SystemCodePage}, // only at the start
        {"\xFF\xFEs\0=\0x\0", 8, "s=x", STextEncoding::Utf16Le},
        {"\xFE\xFF\0s\0=\0x", 8, "s=x", STextEncoding::Utf16Be},
    };
    for (const Case& c : cases)
    {
        STextEncoding::Encoding found = STextEncoding::Utf16Be;
        EXPECT_STREQ(c.text, PSideText::Decode(c.bytes, c.size, &found)) << c.text;
        EXPECT_EQ(c.encoding, found) << c.text;
    }
}

// The case: Café.ini of the mark and "site=http://example.org/cafe" shows its
// link, as the same file without the mark does; with a "[]" section line first too.
TEST(PSideText, AFolderSiteAfterTheMarkIsFound)
{
    ScratchFolder root("side-site");
    const char* bodies[] = {"site=http://example.org/cafe\r\n", "[]\r\nsite=http://example.org/cafe\r\n",
                            "site=http://example.org/cafe"};
    for (const char* body : bodies)
    {
        for (const std::string& start : {std::string(), kMark})
        {
            ASSERT_TRUE(root.File("Cafe.ini", start + body));
            EXPECT_STREQ("http://example.org/cafe", PFolderSettings::ReadSite((root + "Cafe.ini").c_str()))
                << (start.empty() ? "plain " : "marked ") << body;
        }
    }
    EXPECT_STREQ("Cafe\r\n\r\n<link>example.org/cafe</link>",
                 PMarkup::FolderTitle("Cafe", PFolderSettings::ReadSite((root + "Cafe.ini").c_str())));
    ASSERT_TRUE(root.File("Bare.ini", kMark));
    EXPECT_STREQ("", PFolderSettings::ReadSite((root + "Bare.ini").c_str()));
}

namespace
{
// UTF-8 after the mark in the system code page: the folder's site, a playlist's entries
// and a description's page, each in that code page, and a playlist written back keeps
// the mark and UTF-8.
void ReadsUtf8InTheSystemCodePage(const Texts& t)
{
    ScratchFolder root("side-utf8");
    ASSERT_TRUE(root.File("Folder.ini", kMark + "site=" + t.siteUtf8 + "\r\n"));
    EXPECT_STREQ(t.site.c_str(), PFolderSettings::ReadSite((root + "Folder.ini").c_str()));
    // Without the mark the bytes are the system code page's, as they are.
    ASSERT_TRUE(root.File("Plain.ini", "site=" + t.site + "\r\n"));
    EXPECT_STREQ(t.site.c_str(), PFolderSettings::ReadSite((root + "Plain.ini").c_str()));

    ASSERT_TRUE(root.File("Playlists\\Mix.lst", kMark + t.entryUtf8 + "\r\nsecond.mp3\r\n"));
    SStringArray entries;
    ASSERT_TRUE(PPlaylistFile::Read((root + "Playlists\\Mix.lst").c_str(), &entries));
    ASSERT_EQ(2, entries.GetCount());
    EXPECT_STREQ(t.entry.c_str(), entries.GetAt(0));
    EXPECT_STREQ("second.mp3", entries.GetAt(1));
    entries.Add("third.mp3");
    ASSERT_TRUE(PPlaylistFile::Write((root + "Playlists\\Mix.lst").c_str(), entries));
    EXPECT_EQ(kMark + t.entryUtf8 + "\r\nsecond.mp3\r\nthird.mp3\r\n", ReadAll(root + "Playlists\\Mix.lst"));
    // A playlist without the mark is written in the system code page.
    ASSERT_TRUE(PPlaylistFile::Write((root + "Playlists\\New.lst").c_str(), entries));
    EXPECT_EQ(t.entry + "\r\nsecond.mp3\r\nthird.mp3\r\n", ReadAll(root + "Playlists\\New.lst"));

    // The first line of a description is a heading or a paragraph whatever the mark.
    ASSERT_TRUE(root.File("Artist.txt", kMark + "{" + t.wordUtf8 + "}\r\nAbout\r\n"));
    ASSERT_TRUE(root.File("Band.txt", kMark + ". " + t.wordUtf8 + "\r\n"));
    PDescriptionPage page;
    ASSERT_TRUE(page.Generate(root.Path().c_str(), "Artist"));
    ASSERT_TRUE(page.Generate(root.Path().c_str(), "Band"));
    const std::string artist = ReadAll(root + "Artist.htm");
    const std::string band = ReadAll(root + "Band.htm");
    EXPECT_NE(std::string::npos, artist.find("absmiddle> " + t.word + "</font>")) << artist;
    EXPECT_NE(std::string::npos, band.find("<div class=txt>\r\n&#8226; " + t.word + "<br>\r\n")) << band;
    EXPECT_EQ(std::string::npos, (artist + band).find(kMark));
}

// The note view and the description editor show a UTF-8 text without its mark, in the
// system code page, and save the user's edits back as the mark and UTF-8; a text without
// the mark stays in the system code page.
void EditsKeepTheirEncoding(const Texts& t)
{
    ScratchFolder root("side-edits");
    ASSERT_TRUE(root.File("Album\\song.mp3", "ID3"));
    ASSERT_TRUE(root.File("Album\\song.txt", kMark + t.wordUtf8 + "\r\nline"));
    {
        NoteHost host;
        ASSERT_TRUE(host.Open(root + "Album\\"));
        EXPECT_EQ(t.word + "\r\nline", EditorBytes(&host.view));
        TypeOver(&host.view, "new " + t.word);
        ASSERT_TRUE(host.note.Save());
        EXPECT_EQ(kMark + "new " + t.wordUtf8, ReadAll(root + "Album\\song.txt"));
        // The same note without the mark: saved as the view holds it.
        ASSERT_TRUE(root.File("Album\\song.txt", t.word));
        ASSERT_TRUE(host.note.Load((root + "Album\\").c_str()));
        EXPECT_EQ(t.word, EditorBytes(&host.view));
        TypeOver(&host.view, t.word + "!");
        ASSERT_TRUE(host.note.Save());
        EXPECT_EQ(t.word + "!", ReadAll(root + "Album\\song.txt"));
        // A UTF-16 note: the line the user left as read keeps the character that the code
        // page lacks, and the file its encoding.
        using encoded_text_test::System;
        ASSERT_TRUE(root.File("Album\\song.txt", Encoded(FileEncoding::Utf16Be, L"\u0E01 line\r\nsecond")));
        ASSERT_TRUE(host.note.Load((root + "Album\\").c_str()));
        EXPECT_EQ(System(L"\u0E01 line\r\nsecond"), EditorBytes(&host.view));
        TypeOver(&host.view, System(L"\u0E01 line\r\nsecond!"));
        ASSERT_TRUE(host.note.Save());
        EXPECT_EQ(Encoded(FileEncoding::Utf16Be, L"\u0E01 line\r\nsecond!"), ReadAll(root + "Album\\song.txt"));
    }

    ASSERT_TRUE(root.File("Artist\\Album\\song.mp3", "ID3"));
    ASSERT_TRUE(root.File("Band\\Record\\song.mp3", "ID3"));
    ASSERT_TRUE(root.File("Artist.txt", kMark + "{" + t.wordUtf8 + "}\r\n"));
    ASSERT_TRUE(root.File("Band.txt", "{" + t.word + "}\r\n"));
    PWndDescription window;
    HTREEITEM artist = nullptr, band = nullptr;
    ASSERT_TRUE(OpenDescriptions(&window, root.Path(), &artist, &band));
    STreeCtrl* tree = window.GetTree();
    ASSERT_TRUE(tree->SelectItem(artist));
    EXPECT_EQ("{" + t.word + "}\r\n", EditorBytes(window.GetEditor()));
    TypeOver(window.GetEditor(), "{" + t.word + "}\r\n. " + t.word);
    ASSERT_TRUE(window.SaveText());
    EXPECT_EQ(kMark + "{" + t.wordUtf8 + "}\r\n. " + t.wordUtf8, ReadAll(root + "Artist.txt"));
    ASSERT_TRUE(tree->SelectItem(band));
    EXPECT_EQ("{" + t.word + "}\r\n", EditorBytes(window.GetEditor()));
    TypeOver(window.GetEditor(), t.word);
    ASSERT_TRUE(window.SaveText());
    EXPECT_EQ(t.word, ReadAll(root + "Band.txt"));
    window.Destroy();
}
} // namespace

namespace
{
// Text of a case: '%' stands for the entry (or site) of the code page's texts, '0' for a
// zero byte.
std::string Filled(const char* pattern, const std::string& entry)
{
    std::string text;
    for (const char* c = pattern; *c; c++)
        text += *c == '%' ? entry : *c == '0' ? std::string(1, '\0') : std::string(1, *c);
    return text;
}

// Damaged playlists and folder settings, in the system code page and in UTF-8 after the
// mark: a zero byte in a line is dropped, then the line trimmed of blanks and tabs; a line
// left empty is no entry. A list read so and written back reads the same.
void ZeroBytesInLinesAreDropped(const Texts& t)
{
    struct Case
    {
        const char* what;
        const char* bytes;
        std::vector<const char*> entries;
    };
    const Case cases[] = {
        {"a line of one zero", "0", {}},
        {"a zero, then an entry", "0\r\n%\r\n", {"%"}},
        {"a blank before a zero", "ok.mp3 0\r\n% \t0", {"ok.mp3", "%"}},
        {"a zero-filled tail", "a.mp3\r\n0000", {"a.mp3"}},
        {"a zero-filled tail after an entry", "%\r\n00000000", {"%"}},
        {"zeros inside and around", "0 %0 \t0\r\n0a0.mp30\r\n", {"%", "a.mp3"}},
        {"lines of zeros and blanks", "0000\r\n0 0\t\r\n\r\n", {}},
    };
    ScratchFolder root("side-zeros");
    for (const Case& c : cases)
        for (bool marked : {false, true})
        {
            const std::string what = std::string(c.what) + (marked ? ", UTF-8 after the mark" : "");
            const std::string path = root + "Playlists\\Mix.lst";
            ASSERT_TRUE(root.File("Playlists\\Mix.lst",
                                  (marked ? kMark : std::string()) + Filled(c.bytes, marked ? t.entryUtf8 : t.entry)));
            std::vector<std::string> expected;
            for (const char* entry : c.entries)
                expected.push_back(Filled(entry, t.entry));
            SStringArray entries;
            ASSERT_TRUE(PPlaylistFile::Read(path.c_str(), &entries)) << what;
            std::vector<std::string> read;
            for (int i = 0; i < entries.GetCount(); i++)
                read.push_back(std::string(entries.GetAt(i), (size_t)entries.GetAt(i).GetLength()));
            EXPECT_EQ(expected, read) << what;
            ASSERT_TRUE(PPlaylistFile::Write(path.c_str(), entries)) << what;
            SStringArray again;
            ASSERT_TRUE(PPlaylistFile::Read(path.c_str(), &again)) << what;
            EXPECT_EQ(entries.GetCount(), again.GetCount()) << what;
            for (int i = 0; i < entries.GetCount() && i < again.GetCount(); i++)
                EXPECT_STREQ(entries.GetAt(i), again.GetAt(i)) << what;
        }

    // The folder's site, whether its settings name it in the unnamed section or in lines
    // before any section.
    const char* const sites[] = {"site=%0000", "si0te=%\r\n", "0\r\nsite=0%\r\n", "[]\r\nsite=%0\r\n",
                                 "site=%\r\n00\r\n[x]\r\nsite=other", "00 \r\nsite=%"};
    for (const char* site : sites)
        for (bool marked : {false, true})
        {
            ASSERT_TRUE(root.File("Folder.ini", (marked ? kMark : std::string()) + Filled(site, marked ? t.siteUtf8 : t.site)));
            const SString read = PFolderSettings::ReadSite((root + "Folder.ini").c_str());
            EXPECT_EQ(t.site, std::string(read.GetBuffer(), (size_t)read.GetLength()))
                << site << (marked ? ", UTF-8 after the mark" : "");
        }
}
} // namespace

// The cases above in code page 1252 (app_tests) and in code page 932 (app_cp932).
TEST(PSideText, Utf8TextIsReadInCodePage1252)
{
    Texts t;
    if (GetACP() != 1252 || !TextsOfThisCodePage(&t))
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    ReadsUtf8InTheSystemCodePage(t);
}

TEST(PSideText, EditedNotesAndDescriptionsKeepTheirEncodingInCodePage1252)
{
    Texts t;
    if (GetACP() != 1252 || !TextsOfThisCodePage(&t))
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    EditsKeepTheirEncoding(t);
}

TEST(PSideTextCodePage932, Utf8TextIsReadInCodePage932)
{
    Texts t;
    if (GetACP() != 932 || !TextsOfThisCodePage(&t))
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ReadsUtf8InTheSystemCodePage(t);
}

TEST(PSideTextCodePage932, EditedNotesAndDescriptionsKeepTheirEncodingInCodePage932)
{
    Texts t;
    if (GetACP() != 932 || !TextsOfThisCodePage(&t))
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    EditsKeepTheirEncoding(t);
}

TEST(PSideText, ZeroBytesInLinesAreDroppedInCodePage1252)
{
    Texts t;
    if (GetACP() != 1252 || !TextsOfThisCodePage(&t))
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    ZeroBytesInLinesAreDropped(t);
}

TEST(PSideTextCodePage932, ZeroBytesInLinesAreDroppedInCodePage932)
{
    Texts t;
    if (GetACP() != 932 || !TextsOfThisCodePage(&t))
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ZeroBytesInLinesAreDropped(t);
}

namespace
{
std::vector<std::string> Entries(const std::string& path)
{
    SStringArray entries;
    std::vector<std::string> read;
    if (PPlaylistFile::Read(path.c_str(), &entries))
        for (int i = 0; i < entries.GetCount(); i++)
            read.push_back(std::string(entries.GetAt(i), (size_t)entries.GetAt(i).GetLength()));
    return read;
}

// Writes the entries; origins (may be null) as PPlaylistFile::Write takes them.
bool WriteEntries(const std::string& path, const std::vector<std::string>& entries,
                  const std::vector<int>* origins = nullptr)
{
    SStringArray list;
    for (const std::string& entry : entries)
        list.Add(SString(entry.data(), (int)entry.size()));
    return PPlaylistFile::Write(path.c_str(), list, origins);
}

// A playlist in each encoding, read, reordered, grown by an entry and written: the same
// encoding and mark, and the entries as read keep the characters the code page lacks (a Thai
// letter, a character beyond U+FFFF) wherever they move; it reads back as it was written.
void PlaylistsKeepTheirEncoding()
{
    using encoded_text_test::System;
    ScratchFolder root("side-round-trip");
    const std::string path = root + "Playlists\\Mix.lst";
    const std::wstring thai = L"Artist\\\u0E01.mp3", beyond = L"\U0001F3B5\\x.mp3", plain = L"Album\\song.mp3";
    for (FileEncoding encoding : {FileEncoding::CodePage, FileEncoding::Utf8, FileEncoding::Utf16Le, FileEncoding::Utf16Be})
    {
        const char* name = kEncodingNames[encoding];
        ASSERT_TRUE(root.File("Playlists\\Mix.lst", Encoded(encoding, L"  " + thai + L"\t\r\n" + plain + L"\r\n" + beyond)));
        std::vector<std::string> entries = Entries(path);
        // A character beyond U+FFFF reads as one '?'; the file in the code page holds what the
        // system's conversion made of it.
        const std::string beyondRead = encoding == FileEncoding::CodePage ? System(beyond) : "?\\x.mp3";
        ASSERT_EQ((std::vector<std::string>{System(thai), System(plain), beyondRead}), entries) << name;
        std::swap(entries[0], entries[2]);
        entries.push_back("new.mp3");
        const std::vector<int> origins = {2, 1, 0, -1};
        ASSERT_TRUE(WriteEntries(path, entries, &origins)) << name;
        EXPECT_EQ(Encoded(encoding, beyond + L"\r\n" + plain + L"\r\n" + thai + L"\r\nnew.mp3\r\n"), ReadAll(path)) << name;
        EXPECT_EQ(entries, Entries(path)) << name;
    }

    // Damaged lists read with '?' where they are cut and are written whole in their encoding.
    const struct
    {
        const char* what;
        FileEncoding encoding;
        std::string tail;
    } damaged[] = {
        {"UTF-16 LE of odd length", FileEncoding::Utf16Le, "A"},
        {"UTF-16 BE of odd length", FileEncoding::Utf16Be, "A"},
        {"a cut UTF-8 sequence", FileEncoding::Utf8, "\xE0\xB8"},
    };
    for (const auto& d : damaged)
    {
        ASSERT_TRUE(root.File("Playlists\\Mix.lst", Encoded(d.encoding, L"a.mp3\r\n" + thai) + d.tail));
        const std::vector<std::string> entries = Entries(path);
        EXPECT_EQ((std::vector<std::string>{"a.mp3", System(thai + L"\uFFFD")}), entries) << d.what;
        const std::vector<int> origins = {0, 1};
        ASSERT_TRUE(WriteEntries(path, entries, &origins)) << d.what;
        EXPECT_EQ(Encoded(d.encoding, L"a.mp3\r\n" + thai + L"\uFFFD\r\n"), ReadAll(path)) << d.what;
        EXPECT_EQ(entries, Entries(path)) << d.what;
    }
}
} // namespace

TEST(PSideText, PlaylistsWrittenBackKeepTheirEncoding)
{
    PlaylistsKeepTheirEncoding();
}

TEST(PSideTextCodePage932, PlaylistsWrittenBackKeepTheirEncoding)
{
    InCodePage(932, PlaylistsKeepTheirEncoding);
}

// Text in the code page whose first bytes are those of a byte order mark (þÿ, ÿþ, ï»¿ in
// 1252) reads back as itself: a playlist stays in the code page behind an empty line, which
// every reader of playlists skips; a note or description, whose every line counts, becomes
// the UTF-8 mark and UTF-8.
TEST(PSideText, TextThatBeginsLikeAMarkReadsBackAsItself)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    struct Case
    {
        const char* start;
        const wchar_t* characters;
    };
    const Case cases[] = {{"\xFE\xFF", L"\u00FE\u00FF"}, {"\xFF\xFE", L"\u00FF\u00FE"}, {"\xEF\xBB\xBF", L"\u00EF\u00BB\u00BF"}};
    ScratchFolder root("side-look-alike");
    const std::string path = root + "Playlists\\Mix.lst";
    for (const Case& c : cases)
    {
        const std::string first = std::string(c.start) + "Album\\song.mp3";
        for (bool existing : {true, false})
        {
            if (existing)
                ASSERT_TRUE(root.File("Playlists\\Mix.lst", "old.mp3\r\n"));
            else
                DeleteFileA(path.c_str());
            ASSERT_TRUE(WriteEntries(path, {first, "b.mp3"})) << c.start;
            EXPECT_EQ("\r\n" + first + "\r\nb.mp3\r\n", ReadAll(path)) << c.start;
            EXPECT_EQ((std::vector<std::string>{first, "b.mp3"}), Entries(path)) << c.start;
        }

        const std::string note = std::string(c.start) + "note\r\nline";
        SString bytes;
        ASSERT_TRUE(PSideText::Encode(note.c_str(), (int)note.size(), SString(""), PSideText::Prose, &bytes));
        EXPECT_EQ(Encoded(FileEncoding::Utf8, std::wstring(c.characters) + L"note\r\nline"),
                  std::string(bytes.GetBuffer(), (size_t)bytes.GetLength()));
        EXPECT_STREQ(note.c_str(), PSideText::Decode(bytes.GetBuffer(), bytes.GetLength()));
    }
}
