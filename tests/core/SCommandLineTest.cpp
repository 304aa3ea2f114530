#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "SCommandLine.h"
#include "SNetwork.h"

namespace
{
// Arguments with every run of backslashes a quote can follow, and blanks and tabs.
const char* const kArguments[] = {
    "",
    "plain",
    "a b\tc",
    "C:\\Program Files\\Melvora\\",
    "ends\\\\",
    "ends\\\\\\",
    "ends\\\\\\\\",
    "\\\\server\\share\\",
    "in\\\\\\side\\\\and\\",
    "\\",
    " lead and trail ",
    // Folders whose last character is ソ, 表, 十 or 能 of code page 932, whose second
    // byte is 0x5C; other code pages read two characters.
    "C:\\\x83\\\\",
    "C:\\\x95\\\\",
    "C:\\\x8F\\\\",
    "C:\\\x94\\\\",
    "C:\\\x83\\",
    "C:\\\x94\\\\\\",
};

// A double-byte character of code page 932 whose second byte is 0x5C, and its UTF-16 unit.
struct DoubleByte
{
    const char* bytes;
    wchar_t unit;
};
const DoubleByte kTrailBackslash[] = {{"\x83\\", 0x30BD}, {"\x95\\", 0x8868}, {"\x8F\\", 0x5341}, {"\x94\\", 0x80FD}};
} // namespace

TEST(SCommandLine, QuotedArgumentsComeBackByteForByte)
{
    std::string line = "\"C:\\Melvora\\Update.exe\"";
    for (const char* argument : kArguments)
    {
        const SString quoted = SCommandLine::Quote(argument);
        ASSERT_GE(quoted.GetLength(), 2) << argument;
        line += " " + std::string(quoted);
    }
    SStringArray split;
    ASSERT_TRUE(SCommandLine::Split(line.c_str(), &split)) << line;
    const int count = (int)(sizeof(kArguments) / sizeof(kArguments[0]));
    ASSERT_EQ(split.GetCount(), count + 1) << line;
    EXPECT_STREQ(split.GetAt(0), "C:\\Melvora\\Update.exe");
    for (int i = 0; i < count; i++)
        EXPECT_STREQ(split.GetAt(i + 1), kArguments[i]) << line;
}

TEST(SCommandLine, AQuoteCannotBeCarried)
{
    EXPECT_STREQ(SCommandLine::Quote("a\"b"), "");
    EXPECT_STREQ(SCommandLine::Quote("\""), "");
    EXPECT_STREQ(SCommandLine::Quote(nullptr), "");
    EXPECT_STREQ(SCommandLine::Quote(""), "\"\"");
    EXPECT_STREQ(SCommandLine::Quote("a\\\\"), "\"a\\\\\\\\\"");
}

TEST(SCommandLine, SplitsLinesWrittenWithoutDoubling)
{
    struct Case
    {
        const char* line;
        int count;  // with the program name
        int index;
        const char* argument;
    };
    const Case cases[] = {
        // A folder's single trailing backslash written bare keeps it, and the next argument stays apart.
        {"u.exe 1 \"C:\\dir\\\" \"C:\\dir\\m.exe\"", 4, 2, "C:\\dir\\"},
        {"u.exe 1 \"C:\\dir\\\" \"C:\\dir\\m.exe\"", 4, 3, "C:\\dir\\m.exe"},
        // A doubled run, as the system's own quoting writes it, is read as the system reads it.
        {"u.exe \"C:\\some folder\\\\\" next", 3, 1, "C:\\some folder\\"},
        {"u.exe unquoted\\path\\ x", 3, 1, "unquoted\\path\\"},
        {"\"u.exe\"", 1, 0, "u.exe"},
    };
    for (const Case& c : cases)
    {
        SStringArray split;
        ASSERT_TRUE(SCommandLine::Split(c.line, &split)) << c.line;
        ASSERT_EQ(split.GetCount(), c.count) << c.line;
        EXPECT_STREQ(split.GetAt(c.index), c.argument) << c.line;
    }
    SStringArray none;
    none.Add("stale");
    EXPECT_FALSE(SCommandLine::Split((const char*)nullptr, &none));
    EXPECT_EQ(none.GetCount(), 0);
}

// In code page 932 (the core_cp932 entry runs this in a Japanese locale) a folder or file
// whose last character ends in the byte 0x5C reaches the update program as it was written,
// with or without the folder's trailing backslash; a name that ends in half a character
// cannot be carried.
TEST(SCommandLineCodePage932, DoubleByteNamesComeBackByteForByte)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    for (const DoubleByte& character : kTrailBackslash)
    {
        wchar_t unit[2] = {};
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, character.bytes, 2, unit, 2), 1) << character.bytes;
        ASSERT_EQ(unit[0], character.unit);
        const std::string name = character.bytes;
        const std::string folders[] = {"C:\\" + name + "\\", "C:\\" + name, "C:\\" + name + "\\\\",
                                       "C:\\" + name + "\\" + name + "\\", "\\\\server\\" + name + "\\"};
        for (const std::string& folder : folders)
        {
            const std::string program = folder + "melvora.exe";
            const SString parameters =
                SNetwork::BuildUpdateParameters("4294967295", "http://h/p.bin", folder.c_str(), program.c_str());
            ASSERT_FALSE(parameters.IsEmpty()) << folder;
            const std::string line = "\"C:\\Update.exe\" " + std::string(parameters);
            SStringArray split;
            ASSERT_TRUE(SCommandLine::Split(line.c_str(), &split)) << line;
            ASSERT_EQ(split.GetCount(), 5) << line;
            EXPECT_STREQ(split.GetAt(1), "4294967295");
            EXPECT_STREQ(split.GetAt(2), "http://h/p.bin");
            EXPECT_STREQ(split.GetAt(3), folder.c_str()) << line;
            EXPECT_STREQ(split.GetAt(4), program.c_str()) << line;
        }
        // A lead byte at the end would take the closing quote as its second byte.
        const std::string half = "C:\\" + name + "\\" + name.substr(0, 1);
        EXPECT_STREQ(SCommandLine::Quote(half.c_str()), "") << half;
        EXPECT_STREQ(SNetwork::BuildUpdateParameters("1", "http://h/p.bin", half.c_str(), "C:\\m.exe"), "");
    }
}
