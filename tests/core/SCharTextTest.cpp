#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "CodePageTestSupport.h"
#include "SCharText.h"

// In a single-byte code page every byte is a character: the last byte decides.
TEST(SCharText, TheLastByteDecidesInASingleByteCodePage)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    struct Case
    {
        const char* text;
        bool backslash;
        bool separator;
    };
    const Case cases[] = {
        {"C:\\Music\\", true, true}, {"C:\\Music", false, false}, {"http://host/", false, true},
        {"C:\\", true, true},        {"\x95\\", true, true},      {"\x83|", false, false},
        {"", false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SCharText::EndsWith(c.text, '\\'), c.backslash) << c.text;
        EXPECT_EQ(SCharText::EndsWithSeparator(c.text), c.separator) << c.text;
    }
    EXPECT_TRUE(SCharText::EndsWith("\x83|", '|'));
    EXPECT_FALSE(SCharText::EndsWith(nullptr, '\\'));
    EXPECT_FALSE(SCharText::EndsWithSeparator(nullptr));
}

// The core_cp932 entry runs this case where the system code page is 932; elsewhere it is
// skipped.
TEST(SCharTextCodePage932, ANameEndingInASecondByteEndsInNoSeparator)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    using code_page_test::Ansi;
    const std::string hyo = Ansi(L"表"), so = Ansi(L"ソ"), po = Ansi(L"ポ");
    ASSERT_EQ(hyo, "\x95\x5C");
    struct Case
    {
        std::string text;
        bool backslash;
        bool separator;
    };
    const Case cases[] = {
        {"C:\\" + hyo, false, false},       {"C:\\" + so, false, false},  {"C:\\" + hyo + "\\", true, true},
        {"C:\\" + hyo + so + "/", false, true}, {"C:\\" + po, false, false}, {hyo + hyo, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SCharText::EndsWith(c.text.c_str(), '\\'), c.backslash) << c.text;
        EXPECT_EQ(SCharText::EndsWithSeparator(c.text.c_str()), c.separator) << c.text;
    }
    EXPECT_FALSE(SCharText::EndsWith(po.c_str(), '|'));
    EXPECT_TRUE(SCharText::EndsWith((po + "|").c_str(), '|'));
}
