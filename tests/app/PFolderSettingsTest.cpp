// A folder's settings file, read by the folder display and written by the Properties dialog
// through one reader and writer: the site is written where it is read, and the file keeps
// its encoding, its mark and the lines the program does not change.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "../HeldFile.h"
#include "LibraryTestSupport.h"
#include "PFolderSettings.h"

using library_test::Encoded;
using library_test::FileEncoding;
using library_test::kEncodingNames;
using library_test::ReadAll;
using library_test::ScratchFolder;

namespace
{
const FileEncoding kAllEncodings[] = {FileEncoding::CodePage, FileEncoding::Utf8, FileEncoding::Utf16Le,
                                      FileEncoding::Utf16Be};

std::string Text(const SString& text)
{
    return std::string(text.GetBuffer() ? text.GetBuffer() : "", (size_t)text.GetLength());
}

// Settings in each encoding read, written and read again: the other lines keep the
// characters the code page lacks (a Thai letter, a character beyond U+FFFF).
void SettingsKeepTheirEncoding()
{
    ScratchFolder root("folder-settings");
    const std::string path = root + "Album.ini";
    for (FileEncoding encoding : {FileEncoding::CodePage, FileEncoding::Utf8, FileEncoding::Utf16Le, FileEncoding::Utf16Be})
    {
        const char* name = kEncodingNames[encoding];
        ASSERT_TRUE(root.File("Album.ini", Encoded(encoding, L"[]\r\nsite=http://old.example/\r\n[Notes]\r\n"
                                                             L"label=\u0E01 \U0001F3B5\r\n")));
        EXPECT_EQ("http://old.example/", Text(PFolderSettings::ReadSite(path.c_str()))) << name;
        ASSERT_TRUE(PFolderSettings::WriteSite(path.c_str(), "http://new.example/")) << name;
        EXPECT_EQ(Encoded(encoding, L"[]\r\nsite=http://new.example/\r\n[Notes]\r\nlabel=\u0E01 \U0001F3B5\r\n"),
                  ReadAll(path))
            << name;
        EXPECT_EQ("http://new.example/", Text(PFolderSettings::ReadSite(path.c_str()))) << name;
    }
}
} // namespace

TEST(PFolderSettings, SettingsWrittenBackKeepTheirEncodingAndTheirOtherLines)
{
    SettingsKeepTheirEncoding();
}

TEST(PFolderSettingsCodePage932, SettingsWrittenBackKeepTheirEncodingAndTheirOtherLines)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    SettingsKeepTheirEncoding();
}

// The site is written where the reader takes it: a line before any section as well as the
// unnamed section's key, in the key's own letter case; a file with neither gets the key.
TEST(PFolderSettings, TheSiteIsWrittenWhereItIsRead)
{
    struct Case
    {
        const wchar_t* before;
        const char* read;
        const char* site;
        const wchar_t* after;
    };
    const Case cases[] = {
        {L"site=http://loose/\r\n[Other]\r\nx=1\r\n", "http://loose/", "http://new/",
         L"site=http://new/\r\n[Other]\r\nx=1\r\n"},
        {L"Site=http://loose/", "http://loose/", "http://new/", L"Site=http://new/"},
        {L"site=a\r\n[]\r\nsite=b\r\n", "b", "http://new/", L"site=http://new/\r\n[]\r\nsite=http://new/\r\n"},
        {L"site=a\r\n[]\r\nsite=\r\n", "a", "http://new/", L"site=http://new/\r\n[]\r\nsite=http://new/\r\n"},
        {L"site=a\r\n[]\r\nsite=b\r\n", "b", "", L"site=\r\n[]\r\nsite=\r\n"},
        {L"[Other]\r\nx=1\r\n", "", "http://new/", L"[Other]\r\nx=1\r\n\r\n[]\r\nsite=http://new/\r\n"},
        {L"", "", "http://new/", L"[]\r\nsite=http://new/\r\n"},
    };
    ScratchFolder root("folder-site");
    const std::string path = root + "Album.ini";
    for (FileEncoding encoding : {FileEncoding::CodePage, FileEncoding::Utf16Le})
        for (const Case& c : cases)
        {
            const std::string what = std::string(kEncodingNames[encoding]) + ": " + encoded_text_test::Utf8(c.before);
            ASSERT_TRUE(root.File("Album.ini", Encoded(encoding, c.before))) << what;
            EXPECT_EQ(c.read, Text(PFolderSettings::ReadSite(path.c_str()))) << what;
            ASSERT_TRUE(PFolderSettings::WriteSite(path.c_str(), c.site)) << what;
            EXPECT_EQ(Encoded(encoding, c.after), ReadAll(path)) << what;
            EXPECT_EQ(c.site, Text(PFolderSettings::ReadSite(path.c_str()))) << what;
        }

    // A missing file is made; a site of two lines is refused and changes nothing.
    const std::string missing = root + "New.ini";
    ASSERT_TRUE(PFolderSettings::WriteSite(missing.c_str(), "http://new/"));
    EXPECT_EQ("[]\r\nsite=http://new/\r\n", ReadAll(missing));
    EXPECT_FALSE(PFolderSettings::WriteSite(missing.c_str(), "http://a/\r\n[x]"));
    EXPECT_EQ("[]\r\nsite=http://new/\r\n", ReadAll(missing));
    EXPECT_EQ("", Text(PFolderSettings::ReadSite((root + "None.ini").c_str())));
}

// Damaged settings read with U+FFFD ('?') where they are cut and are written whole, in
// their encoding, so that they read back as they were read.
TEST(PFolderSettings, DamagedSettingsAreWrittenWhole)
{
    struct Case
    {
        const char* what;
        FileEncoding encoding;
        std::string tail;
    };
    const Case cases[] = {
        {"UTF-16 LE of odd length", FileEncoding::Utf16Le, "A"},
        {"UTF-16 BE of odd length", FileEncoding::Utf16Be, "A"},
        {"a cut UTF-8 sequence", FileEncoding::Utf8, "\xE0\xB8"},
    };
    ScratchFolder root("folder-damaged");
    const std::string path = root + "Album.ini";
    for (const Case& c : cases)
    {
        ASSERT_TRUE(root.File("Album.ini", Encoded(c.encoding, L"[]\r\nsite=http://old/\r\n[N]\r\nk=v") + c.tail));
        EXPECT_EQ("http://old/", Text(PFolderSettings::ReadSite(path.c_str()))) << c.what;
        ASSERT_TRUE(PFolderSettings::WriteSite(path.c_str(), "http://new/")) << c.what;
        EXPECT_EQ(Encoded(c.encoding, L"[]\r\nsite=http://new/\r\n[N]\r\nk=v\uFFFD"), ReadAll(path)) << c.what;
        EXPECT_EQ("http://new/", Text(PFolderSettings::ReadSite(path.c_str()))) << c.what;
    }
}

// A line that reads like the site line (a copy, or one whose characters outside the code page
// differ, which read alike as '?') is not the site line: writing the site changes the site
// lines alone, and every other line keeps its characters and its end, whichever it reads like.
namespace
{
void OnlyTheSiteLinesChange()
{
    struct Case
    {
        const wchar_t* before;
        const wchar_t* read;
        const wchar_t* after;
    };
    const Case cases[] = {
        {L"site=http://\u6771\u4EAC/\r\nsite=http://\u5927\u962A/\n[]\r\nsite=http://old/\r\n", L"http://old/",
         L"site=http://new/\r\nsite=http://\u5927\u962A/\n[]\r\nsite=http://new/\r\n"},
        {L"site=http://\u5927\u962A/\nsite=http://\u5927\u962A/\r\n[]\nsite=http://old/\n", L"http://old/",
         L"site=http://new/\nsite=http://\u5927\u962A/\r\n[]\nsite=http://new/\n"},
        {L"; \u0E01\rsite=http://\u6771\u4EAC/\rsite=http://\u5927\u962A/\n[]\rsite=http://\u6771\u4EAC/\r\n",
         L"http://\u6771\u4EAC/", L"; \u0E01\rsite=http://new/\rsite=http://\u5927\u962A/\n[]\rsite=http://new/\r"},
        {L"Site=http://\u6771\u4EAC/\n[]\nsite=http://old/\r[Links]\nsite=http://\u6771\u4EAC/", L"http://old/",
         L"Site=http://new/\n[]\nsite=http://new/\n[Links]\nsite=http://\u6771\u4EAC/"},
    };
    ScratchFolder root("folder-alike");
    const std::string path = root + "Album.ini";
    for (FileEncoding encoding : kAllEncodings)
        for (const Case& c : cases)
        {
            const std::string what = std::string(kEncodingNames[encoding]) + ": " + encoded_text_test::Utf8(c.before);
            ASSERT_TRUE(root.File("Album.ini", Encoded(encoding, c.before))) << what;
            EXPECT_EQ(encoded_text_test::System(c.read), Text(PFolderSettings::ReadSite(path.c_str()))) << what;
            ASSERT_TRUE(PFolderSettings::WriteSite(path.c_str(), "http://new/")) << what;
            EXPECT_EQ(Encoded(encoding, c.after), ReadAll(path)) << what;
            EXPECT_EQ("http://new/", Text(PFolderSettings::ReadSite(path.c_str()))) << what;
        }
}
} // namespace

TEST(PFolderSettings, OnlyTheSiteLinesChangeWhereOtherLinesReadLikeThem)
{
    OnlyTheSiteLinesChange();
}

TEST(PFolderSettingsCodePage932, OnlyTheSiteLinesChangeWhereOtherLinesReadLikeThem)
{
    library_test::InCodePage(932, OnlyTheSiteLinesChange);
}

// The site written as it reads (the characters the code page lacks read as '?') leaves the
// file as it was, its time too: nothing is written.
TEST(PFolderSettings, TheSiteAsReadWritesNothing)
{
    const wchar_t* const settings[] = {
        L"site=http://\u6771\u4EAC/\nsite=http://\u5927\u962A/\r\n[]\nsite=http://\u5927\u962A/\r",
        L"; \u0E01\r\nsite=http://loose/\n[Other]\rk=1",
    };
    ScratchFolder root("folder-unchanged");
    const std::string path = root + "Album.ini";
    const FILETIME old = {0xC89DC000u, 0x01C07385u}; // 2001-01-01
    for (FileEncoding encoding : kAllEncodings)
        for (const wchar_t* text : settings)
        {
            const std::string what = std::string(kEncodingNames[encoding]) + ": " + encoded_text_test::Utf8(text);
            const std::string bytes = Encoded(encoding, text);
            ASSERT_TRUE(root.File("Album.ini", bytes)) << what;
            HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file) << what;
            EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &old)) << what;
            CloseHandle(file);
            ASSERT_TRUE(PFolderSettings::WriteSite(path.c_str(), PFolderSettings::ReadSite(path.c_str()))) << what;
            EXPECT_EQ(bytes, ReadAll(path)) << what;
            WIN32_FILE_ATTRIBUTE_DATA data;
            ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) << what;
            EXPECT_EQ(old.dwLowDateTime, data.ftLastWriteTime.dwLowDateTime) << what;
            EXPECT_EQ(old.dwHighDateTime, data.ftLastWriteTime.dwHighDateTime) << what;
        }
}

// Settings that another process holds open without sharing are not settings without a site:
// the reader says it could not read them, the writer writes nothing, and once let go they
// read and write as before.
TEST(PFolderSettings, HeldSettingsAreNeitherReadAsEmptyNorWritten)
{
    ScratchFolder root("folder-held");
    const std::string path = root + "Album.ini";
    const std::string bytes = Encoded(FileEncoding::Utf16Le, L"[]\r\nsite=http://old/\n; \u0E01\r\n");
    ASSERT_TRUE(root.File("Album.ini", bytes));
    {
        HeldFile held(path);
        ASSERT_TRUE(held.Holding());
        SString site("stale");
        EXPECT_FALSE(PFolderSettings::ReadSite(path.c_str(), &site));
        EXPECT_EQ("", Text(site));
        EXPECT_FALSE(PFolderSettings::WriteSite(path.c_str(), "http://new/"));
        EXPECT_FALSE(PFolderSettings::WriteSite(path.c_str(), ""));
        ASSERT_TRUE(held.Release());
    }
    EXPECT_EQ(bytes, ReadAll(path));
    SString site;
    EXPECT_TRUE(PFolderSettings::ReadSite(path.c_str(), &site));
    EXPECT_EQ("http://old/", Text(site));
    ASSERT_TRUE(PFolderSettings::WriteSite(path.c_str(), "http://new/"));
    EXPECT_EQ(Encoded(FileEncoding::Utf16Le, L"[]\r\nsite=http://new/\r\n; \u0E01\r\n"), ReadAll(path));

    // No file is a readable one without a site.
    site = "stale";
    EXPECT_TRUE(PFolderSettings::ReadSite((root + "None.ini").c_str(), &site));
    EXPECT_EQ("", Text(site));
}
