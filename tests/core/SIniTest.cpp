#include <gtest/gtest.h>

#include <string>

#include "SFileMem.h"
#include "SFileTestSupport.h"
#include "SIni.h"

namespace
{
using file_test::Content;

// An SIni working on a memory copy of text.
bool OpenText(SIni& ini, const std::string& text)
{
    SFileMem source;
    source.Allocate(0);
    source.Write(text.data(), static_cast<int>(text.size()));
    source.Rewind();
    return ini.OpenMemory(&source);
}

std::string ReadFileText(const std::string& path)
{
    if (!file_test::PathExists(path))
        return "(missing)";
    return file_test::ReadFileBytes(path);
}
}

TEST(SIni, LookupFollowsTheLineRules)
{
    SIni ini;
    ASSERT_TRUE(OpenText(ini, "top=ignored\r\n"
                              "[Main]\r\n"
                              "name=Alpha\r\n"
                              "key = spaced\r\n"
                              "x\r\n"
                              "Empty=\r\n"
                              "  [ Other ]  \r\n"
                              "only=1\r\n"
                              "[main]\r\n"
                              "name=Second\r\n"
                              "[Flags]\r\n"
                              "on=1\r\n"
                              "word=true\r\n"
                              "number=42\r\n"
                              "bad=x7"));
    EXPECT_TRUE(ini.IsMemoryMode());
    struct Case
    {
        const char *section, *key, *value;
    };
    const Case cases[] = {
        {"Main", "name", "Alpha"},   {"MAIN", "NAME", "Alpha"},   {"Main", "key ", " spaced"},
        {"Main", "key", ""},         {"Main", "top", ""},         {"Main", "Empty", ""},
        {" Other ", "only", "1"},    {"Other", "only", ""},       {"Missing", "name", ""},
        {"Flags", "bad", "x7"},
        // The padded section line does not end the search in Main.
        {"Main", "only", "1"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(ini.GetValue(c.section, c.key), c.value) << c.section << "/" << c.key;

    EXPECT_TRUE(ini.ReadBool("Flags", "on"));
    EXPECT_FALSE(ini.ReadBool("Flags", "word"));
    EXPECT_FALSE(ini.ReadBool("Flags", "missing"));
    EXPECT_EQ(ini.ReadInt("Flags", "number"), 42);
    EXPECT_EQ(ini.ReadInt("Flags", "bad"), 0);
    EXPECT_EQ(ini.ReadInt("Flags", "missing"), 0);

    SFileMem text;
    text.Allocate(0);
    text.WriteText("junk\r\n[A]\r\nk=v\r\n[B]\r\nk=w\r\n");
    EXPECT_EQ(SIni::FindSection(&text, "b"), 16);
    EXPECT_EQ(SIni::FindKey(&text, "B", "K"), 21);
    EXPECT_EQ(SIni::FindKey(&text, "A", "missing"), -1);
    EXPECT_EQ(SIni::FindSection(&text, "C"), -1);
    EXPECT_EQ(SIni::FindSection(nullptr, "A"), -1);
}

TEST(SIni, SetValueEditsTheText)
{
    struct Case
    {
        const char* name;
        const char* before;
        const char *section, *key, *value;
        const char* after;
    };
    const Case cases[] = {
        {"new section in empty text", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"new section after unended line", "a=b", "S", "k", "v", "a=b\r\n\r\n[S]\r\nk=v\r\n"},
        {"new section after ended line", "[A]\r\na=b\r\n", "S", "k", "v", "[A]\r\na=b\r\n\r\n[S]\r\nk=v\r\n"},
        {"new key first in section", "[S]\r\nold=1\r\n[T]\r\n", "s", "new", "2", "[S]\r\nnew=2\r\nold=1\r\n[T]\r\n"},
        {"new key after unended section line", "[A]\r\n[S]", "S", "k", "v", "[A]\r\n[S]\r\nk=v\r\n"},
        {"shorter value", "[S]\r\nkey=long value\r\nnext=1\r\n", "S", "KEY", "v", "[S]\r\nKEY=v\r\nnext=1\r\n"},
        {"longer value", "[S]\r\nkey=v\r\nnext=1", "S", "key", "longer", "[S]\r\nkey=longer\r\nnext=1"},
        {"same length", "[S]\r\nkey=abc\r\n", "S", "key", "xyz", "[S]\r\nkey=xyz\r\n"},
    };
    for (const Case& c : cases)
    {
        SIni ini;
        ASSERT_TRUE(OpenText(ini, c.before)) << c.name;
        EXPECT_TRUE(ini.SetValue(c.section, c.key, c.value)) << c.name;
        EXPECT_EQ(Content(*ini.GetMemory()), c.after) << c.name;
        EXPECT_STREQ(ini.GetValue(c.section, c.key), c.value) << c.name;
    }
}

TEST(SIni, SetValueRefusesTextsThatBreakTheLines)
{
    struct Case
    {
        const char *section, *key, *value;
    };
    const Case cases[] = {
        {"S", "k", "one\r\n[Other]\r\nx=1"}, {"S", "k", "lone\nfeed"}, {"S", "k=j", "v"},
        {"S", "k\r", "v"},                    {"S\r\nk=v", "k", "v"},
    };
    for (const Case& c : cases)
    {
        SIni ini;
        ASSERT_TRUE(OpenText(ini, "[S]\r\nk=old\r\n"));
        EXPECT_FALSE(ini.SetValue(c.section, c.key, c.value)) << c.key << "|" << c.value;
        EXPECT_EQ(Content(*ini.GetMemory()), "[S]\r\nk=old\r\n") << c.key << "|" << c.value;
    }
}

TEST(SIni, MemoryCopyStartsAtTheSourcePosition)
{
    SFileMem source;
    source.Allocate(0);
    source.WriteText("junk[S]\r\nk=v\r\n");
    source.Seek(4);
    SIni ini;
    EXPECT_FALSE(ini.OpenMemory(nullptr));
    ASSERT_TRUE(ini.OpenMemory(&source));
    EXPECT_STREQ(ini.GetValue("S", "k"), "v");
    EXPECT_TRUE(ini.SetValue("S", "k", "changed"));
    EXPECT_EQ(Content(source), "junk[S]\r\nk=v\r\n");

    ini.Close();
    EXPECT_FALSE(ini.IsMemoryMode());
    EXPECT_STREQ(ini.GetValue("S", "k"), "");
    EXPECT_FALSE(ini.SetValue("S", "k", "v"));
}

TEST(SIni, DiskFileIsReadAndWrittenOnEveryCall)
{
    file_test::ScratchFile scratch("melvora-ini-", "test.ini");
    const std::string& path = scratch.path;
    SIni ini;
    EXPECT_STREQ(ini.GetValue("S", "k"), "");
    EXPECT_FALSE(ini.SetValue("S", "k", "v"));
    EXPECT_FALSE(ini.Open(path.c_str(), false));
    EXPECT_FALSE(ini.Open("", true));
    ASSERT_TRUE(ini.Open(path.c_str(), true));
    EXPECT_FALSE(ini.IsMemoryMode());
    EXPECT_EQ(ReadFileText(path), "");

    EXPECT_TRUE(ini.SetValue("Folder", "site", "http://example.com/"));
    EXPECT_TRUE(ini.SetValue("Folder", "cover", "front.jpg"));
    EXPECT_EQ(ReadFileText(path), "[Folder]\r\ncover=front.jpg\r\nsite=http://example.com/\r\n");

    // Another writer's change is seen by the next call.
    SIni other;
    ASSERT_TRUE(other.Open(path.c_str(), false));
    EXPECT_TRUE(other.SetValue("Folder", "site", "x"));
    EXPECT_STREQ(ini.GetValue("Folder", "site"), "x");

    // A file that vanished reads as empty and cannot be changed.
    DeleteFileA(path.c_str());
    EXPECT_STREQ(ini.GetValue("Folder", "cover"), "");
    EXPECT_FALSE(ini.SetValue("Folder", "cover", "y"));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A UTF-8 byte order mark at the start is no part of the first line (a section line
// or a key line), and the UTF-8 after it is read and written in the system code page.
TEST(SIni, AUtf8MarkIsNoPartOfTheFirstLine)
{
    const std::string mark = "\xEF\xBB\xBF";
    struct Case
    {
        const char* text;
        const char *section, *key, *value;
    };
    const Case cases[] = {
        {"[]\r\nsite=http://example.org/cafe\r\n", "", "site", "http://example.org/cafe"},
        {"[Main]\r\nname=Alpha\r\n", "Main", "name", "Alpha"},
        {"[Main]\r\nname=Alpha\r\n", "main", "NAME", "Alpha"},
    };
    for (const Case& c : cases)
    {
        SIni plain, marked;
        ASSERT_TRUE(OpenText(plain, c.text));
        ASSERT_TRUE(OpenText(marked, mark + c.text));
        EXPECT_STREQ(plain.GetValue(c.section, c.key), c.value) << c.text;
        EXPECT_STREQ(marked.GetValue(c.section, c.key), c.value) << c.text;
        SFileMem* memory = marked.GetMemory();
        EXPECT_EQ(SIni::FindSection(memory, c.section), 3) << "the section line starts after the mark";
    }
    // Without the mark the same bytes stay what they are: part of the first line.
    SIni foreign;
    ASSERT_TRUE(OpenText(foreign, "\xEF\xBB[]\r\nsite=x\r\n"));
    EXPECT_STREQ(foreign.GetValue("", "site"), "");
}

TEST(SIni, AUtf8TextIsReadAndWrittenInTheSystemCodePage)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    const std::string mark = "\xEF\xBB\xBF";
    SIni ini;
    ASSERT_TRUE(OpenText(ini, mark + "[Caf\xC3\xA9]\r\nsite=http://example.org/caf\xC3\xA9\r\n"));
    // é is C3 A9 in the file and E9 in code page 1252.
    EXPECT_STREQ(ini.GetValue("Caf\xE9", "site"), "http://example.org/caf\xE9");
    EXPECT_STREQ(ini.GetValue("Caf\xC3\xA9", "site"), "") << "names are matched in the system code page";
    // A changed key, a new key and a new section are written in UTF-8 after the kept mark.
    EXPECT_TRUE(ini.SetValue("Caf\xE9", "site", "http://example.org/na\xEFve"));
    EXPECT_TRUE(ini.SetValue("Caf\xE9", "t\xEAte", "\xE0"));
    EXPECT_TRUE(ini.SetValue("\xC5", "k", "\xFC"));
    EXPECT_EQ(Content(*ini.GetMemory()), mark + "[Caf\xC3\xA9]\r\nt\xC3\xAAte=\xC3\xA0\r\n"
                                                "site=http://example.org/na\xC3\xAFve\r\n"
                                                "\r\n[\xC3\x85]\r\nk=\xC3\xBC\r\n");
    EXPECT_STREQ(ini.GetValue("Caf\xE9", "site"), "http://example.org/na\xEFve");
    EXPECT_STREQ(ini.GetValue("\xC5", "k"), "\xFC");
    // A character the code page lacks reads as '?'.
    SIni wide;
    ASSERT_TRUE(OpenText(wide, mark + "[S]\r\nk=\xE8\xA1\xA8!\r\n"));
    EXPECT_STREQ(wide.GetValue("S", "k"), "?!");
    // A text of its mark alone gets the section right after it.
    SIni empty;
    ASSERT_TRUE(OpenText(empty, mark));
    EXPECT_TRUE(empty.SetValue("S", "k", "\xE9"));
    EXPECT_EQ(Content(*empty.GetMemory()), mark + "[S]\r\nk=\xC3\xA9\r\n");
    // A text without the mark is the system code page's, read and written as it is.
    SIni plain;
    ASSERT_TRUE(OpenText(plain, "[S]\r\nk=caf\xC3\xA9\r\n"));
    EXPECT_STREQ(plain.GetValue("S", "k"), "caf\xC3\xA9");
    EXPECT_TRUE(plain.SetValue("S", "n", "\xE9"));
    EXPECT_EQ(Content(*plain.GetMemory()), "[S]\r\nn=\xE9\r\nk=caf\xC3\xA9\r\n");
}

TEST(SIni, AUtf8DiskFileKeepsItsMark)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    file_test::ScratchFile scratch("melvora-ini-", "Caf\xE9.ini");
    const std::string& path = scratch.path;
    ASSERT_TRUE(file_test::WriteFileBytes(path, "\xEF\xBB\xBFsite=http://example.org/caf\xC3\xA9\r\n[]\r\nsite=x\r\n"));
    SIni ini;
    ASSERT_TRUE(ini.Open(path.c_str(), false));
    EXPECT_STREQ(ini.GetValue("", "site"), "x");
    EXPECT_TRUE(ini.SetValue("", "site", "http://example.org/\xE9t\xE9"));
    EXPECT_EQ(ReadFileText(path),
              "\xEF\xBB\xBFsite=http://example.org/caf\xC3\xA9\r\n[]\r\nsite=http://example.org/\xC3\xA9t\xC3\xA9\r\n");
    EXPECT_STREQ(ini.GetValue("", "site"), "http://example.org/\xE9t\xE9");
}

// In a double-byte code page a section line ends with its last character: a line whose
// last byte 0x5D (']') is the second byte of ゾ (83 5D) is no section line.
TEST(SIniCodePage932, SectionLinesEndWithAWholeBracket)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    SIni ini;
    ASSERT_TRUE(OpenText(ini, "[\x83\x5D\r\nk=wrong\r\n[\x83\x5C]\r\nk=right\r\n"));
    EXPECT_STREQ(ini.GetValue("\x83", "k"), "") << "[ゾ is no section line";
    EXPECT_STREQ(ini.GetValue("\x83\x5C", "k"), "right") << "[ソ]";
    // A UTF-8 text (after its mark) is read in code page 932: 表 is E8 A1 A8 there and 95 5C here.
    SIni utf8;
    ASSERT_TRUE(OpenText(utf8, "\xEF\xBB\xBF[\xE8\xA1\xA8]\r\n\xE3\x83\x9D=\xE3\x82\xBD\r\n"));
    EXPECT_STREQ(utf8.GetValue("\x95\x5C", "\x83\x7C"), "\x83\x5C") << "[表] ポ=ソ";
    EXPECT_TRUE(utf8.SetValue("\x95\x5C", "\x83\x7C", "\x96\x7B"));
    EXPECT_EQ(Content(*utf8.GetMemory()), "\xEF\xBB\xBF[\xE8\xA1\xA8]\r\n\xE3\x83\x9D=\xE6\x9C\xAC\r\n") << "ポ=本";
}
