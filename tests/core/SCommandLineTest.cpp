#include <gtest/gtest.h>

#include <string>

#include "SCommandLine.h"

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
};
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
