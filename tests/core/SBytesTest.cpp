// Searches over bytes of another encoding than the system's. The UTF-8 bytes of あ (E3 81 82),
// ソ (E3 82 BD) and the em dash — (E2 80 94) hold lead bytes of code pages 932 and 936 (E3, 82,
// E2, 94), which a search by characters of such a system code page takes with the byte after
// them; a search by bytes finds the same offsets in every code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "SBytes.h"
#include "SString.h"

namespace
{
const std::string kA = "\xE3\x81\x82";    // あ
const std::string kSo = "\xE3\x82\xBD";   // ソ
const std::string kDash = "\xE2\x80\x94"; // —

struct Case
{
    const char* name;
    std::string data;
    std::string pattern;
    int found;
};

void ExpectByteSearches()
{
    const Case cases[] = {
        {"a link right after a", kA + "<a href", "<a", 3},
        {"a link right after an em dash", "x" + kDash + "<a", "<a", 4},
        {"a '>' right after so", kSo + ">", ">", 3},
        {"a '.' right after a", "1" + kA + ".2", ".", 4},
        {"the bytes across two characters", "ab" + kA + kA, "\x82\xE3", 4},
        {"a lead byte's byte inside a character", kDash + kA, "\x94", 2},
        {"a '\\' that is the second byte of 表 in 932", "\x95\\x", "\\x", 1},
        {"a first byte met many times", "aaaaab", "ab", 4},
        {"a NUL among the bytes", std::string("a\0b<", 4), "<", 3},
        {"absent", kA + kDash, "<", -1},
        {"longer than the bytes", "ab", "abc", -1},
        {"cut at the end", "x" + kA + "<", "<a", -1},
    };
    for (const Case& c : cases)
    {
        const int size = (int)c.data.size(), length = (int)c.pattern.size();
        EXPECT_EQ(c.found, SBytes::Find(c.data.data(), size, c.pattern.data(), length)) << c.name;
        const SString text(c.data.data(), size);
        EXPECT_EQ(c.found, text.FindBytes(c.pattern.c_str())) << c.name;
        EXPECT_EQ(c.found < 0 ? -1 : c.found + length, text.FindBytes(c.pattern.c_str(), 0, -1, true)) << c.name;
        if (length == 1)
        {
            EXPECT_EQ(c.found, SBytes::Find(c.data.data(), size, c.pattern[0])) << c.name;
            EXPECT_EQ(c.found, text.FindByte(c.pattern[0])) << c.name;
        }
    }

    // Ranges: a start inside a character, a count that ends before the match is whole.
    const SString page((kA + "<a" + kDash + "<a").c_str());
    EXPECT_EQ(3, page.FindBytes("<a"));
    EXPECT_EQ(8, page.FindBytes("<a", 4));
    EXPECT_EQ(3, page.FindBytes("<a", 1));
    EXPECT_EQ(-1, page.FindBytes("<a", 4, 5));
    EXPECT_EQ(8, page.FindBytes("<a", 4, 6));
    EXPECT_EQ(-1, page.FindBytes("<a", 10));
    EXPECT_EQ(-1, page.FindBytes(""));
    EXPECT_EQ(-1, page.FindBytes(nullptr));
    EXPECT_EQ(8, page.FindByte('<', 4));
    EXPECT_EQ(-1, page.FindByte('<', 4, 4));
    EXPECT_EQ(0, page.FindByte('\xE3', -5));
    EXPECT_EQ(-1, page.FindByte('<', 99));
    EXPECT_EQ(-1, SString().FindByte('<'));
    EXPECT_EQ(-1, SString().FindBytes("<"));
    EXPECT_EQ(-1, SBytes::Find(nullptr, 4, '<'));
    EXPECT_EQ(-1, SBytes::Find("<", 0, '<'));
    EXPECT_EQ(-1, SBytes::Find("<a", 2, "<a", 0));
}

// Text of the system code page is still searched by characters: in a double-byte code page
// the '<' after あ's bytes is the second byte of a character there, and no '<'.
void ExpectCharacterSearchesOfDoubleBytes()
{
    const SString text((kA + "<").c_str());
    EXPECT_EQ(-1, text.FindChar('<'));
    EXPECT_EQ(-1, text.Find("<"));
    EXPECT_EQ(3, text.FindByte('<'));
    EXPECT_EQ(3, text.FindBytes("<"));
}
} // namespace

TEST(SBytes, FindsEveryByte)
{
    ExpectByteSearches();
}

TEST(SBytesCodePage932, FindsTheBytesThatFollowLeadBytes)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ExpectByteSearches();
    ExpectCharacterSearchesOfDoubleBytes();
}

TEST(SBytesCodePage936, FindsTheBytesThatFollowLeadBytes)
{
    if (GetACP() != 936)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 936";
    ExpectByteSearches();
    ExpectCharacterSearchesOfDoubleBytes();
}
