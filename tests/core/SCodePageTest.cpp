#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "SCodePage.h"
#include "SPath.h"
#include "SString.h"
#include "SStringArray.h"

namespace {

// UTF-16 text in the given code page; "" when a character has no form there.
std::string Encode(const wchar_t* text, UINT codePage)
{
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return std::string();
    std::string bytes((size_t)size, '\0');
    WideCharToMultiByte(codePage, 0, text, -1, &bytes[0], size, nullptr, codePage == CP_UTF8 ? nullptr : &lost);
    bytes.resize((size_t)size - 1);
    return lost ? std::string() : bytes;
}

// Characters of the code page's kana, ideographs and Hangul whose second byte is the given one.
std::vector<std::string> CharactersEndingIn(UINT codePage, char second, size_t most)
{
    std::vector<std::string> found;
    for (wchar_t unit = 0x3041; unit < 0xD7A4 && found.size() < most; unit++)
    {
        const wchar_t text[2] = {unit, 0};
        const std::string bytes = Encode(text, codePage);
        if (bytes.size() == 2 && bytes[1] == second)
            found.push_back(bytes);
    }
    return found;
}

} // namespace

// The second byte of a double-byte character is never taken for the character it equals,
// in each double-byte code page; in a single-byte code page every byte is a character.
TEST(SCodePage, FindsOnlyWholeCharacters)
{
    for (UINT codePage : {932u, 936u, 949u, 950u})
    {
        const SCodePage page(codePage);
        ASSERT_TRUE(page.IsDoubleByte()) << codePage;
        for (char separator : {'\\', '|', '{'})
        {
            const std::vector<std::string> characters = CharactersEndingIn(codePage, separator, 12);
            // Korean's second bytes leave out 0x5B-0x60 and 0x7B-0x80.
            if (separator == '\\' && codePage != 949)
            {
                ASSERT_FALSE(characters.empty()) << codePage;
            }
            for (const std::string& character : characters)
            {
                const std::string name = "a" + character;
                const std::string text = "C:" + std::string(1, separator) + name + std::string(1, separator) + character + "x";
                const int secondAt = 3 + (int)name.size();
                EXPECT_EQ(page.Find(name.c_str(), separator), nullptr) << codePage << " " << character;
                EXPECT_EQ(page.Find(text.c_str(), separator), text.c_str() + 2) << codePage;
                EXPECT_EQ(page.FindLast(text.c_str(), separator), text.c_str() + secondAt) << codePage;
                EXPECT_FALSE(page.EndsWith(name.c_str(), (int)name.size(), separator)) << codePage;
                EXPECT_EQ(page.LastCharStart(name.c_str(), (int)name.size()), 1) << codePage;
                const std::string folder = name + std::string(1, separator);
                EXPECT_TRUE(page.EndsWith(folder.c_str(), (int)folder.size(), separator)) << codePage;
                EXPECT_EQ(page.CharLength(character.c_str()), 2);
                EXPECT_EQ(page.CharLength(character.c_str(), 1), 1) << "a counted text cut after its lead byte";
            }
        }
    }
    const SCodePage western(1252);
    EXPECT_FALSE(western.IsDoubleByte());
    const char bytes[] = "\x95\\\x83|";
    EXPECT_EQ(western.Find(bytes, '\\'), bytes + 1);
    EXPECT_EQ(western.FindLast(bytes, '|'), bytes + 3);
    EXPECT_TRUE(western.EndsWith(bytes, 4, '|'));
    EXPECT_EQ(western.CharLength(bytes), 1);
}

// Whether a name or folder path ends in a separator: in a single-byte code page the last byte
// decides; in code page 932 a name ending in 表, ソ (second byte 0x5C) or ポ (0x7C) ends in none.
TEST(SCodePage, FindsTheSeparatorThatEndsAName)
{
    const SCodePage western(1252);
    const SCodePage japanese(932);
    const std::string hyo = Encode(L"\u8868", 932), so = Encode(L"\u30BD", 932), po = Encode(L"\u30DD", 932);
    ASSERT_EQ(hyo, "\x95\\");
    struct Case
    {
        std::string text;
        bool westernBackslash;
        bool westernSeparator;
        bool japaneseBackslash;
        bool japaneseSeparator;
    } cases[] = {
        {"C:\\Music\\", true, true, true, true},
        {"C:\\Music", false, false, false, false},
        {"http://host/", false, true, false, true},
        {"", false, false, false, false},
        {"C:\\" + hyo, true, true, false, false},
        {"C:\\" + so, true, true, false, false},
        {"C:\\" + hyo + "\\", true, true, true, true},
        {"C:\\" + hyo + so + "/", false, true, false, true},
        {"C:\\" + po, false, false, false, false},
        {hyo + hyo, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(western.EndsWith(c.text.c_str(), '\\'), c.westernBackslash) << c.text;
        EXPECT_EQ(western.EndsWithSeparator(c.text.c_str()), c.westernSeparator) << c.text;
        EXPECT_EQ(japanese.EndsWith(c.text.c_str(), '\\'), c.japaneseBackslash) << c.text;
        EXPECT_EQ(japanese.EndsWithSeparator(c.text.c_str()), c.japaneseSeparator) << c.text;
    }
    EXPECT_TRUE(western.EndsWith(po.c_str(), '|'));
    EXPECT_FALSE(japanese.EndsWith(po.c_str(), '|'));
    EXPECT_TRUE(japanese.EndsWith((po + "|").c_str(), '|'));
    EXPECT_FALSE(japanese.EndsWith(nullptr, '\\'));
    EXPECT_FALSE(japanese.EndsWithSeparator(nullptr));
}

// Runs of lead-byte values: which byte starts the last character follows from the run before
// the end, and a lead byte with nothing after it is a character of its own.
TEST(SCodePage, FindsTheLastCharacterOfRunsOfLeadBytes)
{
    const SCodePage page(932);
    struct Case
    {
        const char* text;
        int lastStart;
    } cases[] = {
        {"a", 0},
        {"\x95\\", 0},            // 表
        {"\x95\x95", 0},          // a lead byte as a second byte
        {"\x95\x95\\", 2},        // 貧 then '\\'
        {"\x95\x95\x95\\", 2},    // 貧 then 表
        {"\x95\x95\x95\x95\\", 4},
        {"ab\x95", 2},            // a lead byte at the end
        {"\x95\x95\x95", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page.LastCharStart(c.text, (int)strlen(c.text)), c.lastStart) << c.text;
    EXPECT_EQ(page.LastCharStart("", 0), -1);
    EXPECT_EQ(page.LastCharStart(nullptr, 3), -1);
    EXPECT_EQ(page.Find(nullptr, '\\'), nullptr);
    const char* leadAtEnd = "ab\x95";
    EXPECT_EQ(page.FindLast(leadAtEnd, '\x95'), leadAtEnd + 2);
    EXPECT_EQ(page.CharLength(leadAtEnd + 2), 1);
}

// Case folding touches letters that are characters of their own: ア (83 41) and ヂ (83 61)
// are two characters of code page 932, while in code page 1252 the same bytes are "ƒA" and "ƒa".
TEST(SCodePage, FoldsOnlyLettersOfTheirOwn)
{
    const SCodePage japanese(932);
    const SCodePage western(1252);
    struct Case
    {
        const char* left;
        const char* right;
        int japanese;
        int western;
    } cases[] = {
        {"abc", "ABC", 0, 0},
        {"\x83" "A", "\x83" "a", -1, 0},
        {"\x83" "Az", "\x83" "AZ", 0, 0},
        {"x\x83" "a", "X\x83" "A", 1, 0},
        {"a_", "A[", 1, 1}, // '_' against '[': both folded to lower case first, as _stricmp does
        {"ab", "abc", -1, -1},
        {"", "", 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(japanese.CompareNoCase(c.left, c.right), c.japanese) << c.left << " " << c.right;
        EXPECT_EQ(japanese.CompareNoCase(c.right, c.left), -c.japanese) << c.left << " " << c.right;
        EXPECT_EQ(western.CompareNoCase(c.left, c.right), c.western) << c.left << " " << c.right;
    }
    EXPECT_EQ(japanese.CompareNoCase("\x83" "A", "\x83" "a", 1), 0) << "only the lead bytes are compared";
    char text[] = "a\x83" "Ab\x83" "a";
    japanese.FoldCase(text, (int)strlen(text), true);
    EXPECT_STREQ(text, "A\x83" "AB\x83" "a");
    japanese.FoldCase(text, (int)strlen(text), false);
    EXPECT_STREQ(text, "a\x83" "Ab\x83" "a");
    western.FoldCase(text, (int)strlen(text), true);
    EXPECT_STREQ(text, "A\x83" "AB\x83" "A");
}

// The library's strings and paths in code page 932: names whose last character ends in the
// byte 0x5C (表, ソ, 能, 十) or 0x7C (ポ) split where a Japanese reader sees separators.
TEST(SCodePageCodePage932, StringsSearchWholeCharacters)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    const std::string hyou = Encode(L"\u8868", CP_ACP); // 表
    const std::string po = Encode(L"\u30DD", CP_ACP);   // ポ
    ASSERT_EQ(hyou, "\x95\\");
    ASSERT_EQ(po, "\x83|");
    const SString text((hyou + "\\" + po + "|" + hyou).c_str());
    EXPECT_EQ(text.FindChar('\\'), 2);
    EXPECT_EQ(text.FindChar('|'), 5);
    EXPECT_EQ(text.FindChar('|', 3), 5);
    EXPECT_EQ(text.ReverseFind('\\'), 2);
    EXPECT_EQ(text.ReverseFind('|'), 5);
    EXPECT_EQ(text.ReverseFind('\\', 1), -1);
    EXPECT_EQ(text.Find("\\"), 2);
    EXPECT_EQ(text.Find("|"), 5);
    EXPECT_EQ(text.FindNoCase("|"), 5);
    EXPECT_STREQ(text.AfterChar('|'), hyou.c_str());
    EXPECT_STREQ(text.BeforeChar('\\'), hyou.c_str());

    const std::string a = Encode(L"\u30A2", CP_ACP); // ア 83 41
    const std::string di = Encode(L"\u30C2", CP_ACP); // ヂ 83 61
    ASSERT_EQ(a, "\x83" "A");
    ASSERT_EQ(di, "\x83" "a");
    EXPECT_NE(SString(a.c_str()).CompareNoCase(di.c_str()), 0);
    EXPECT_EQ(SString(("x" + a).c_str()).CompareNoCase(("X" + a).c_str()), 0);
    EXPECT_EQ(SString((a + di).c_str()).FindNoCase(di.c_str()), 2);
    EXPECT_STREQ(SString(("a" + a + "b").c_str()).ToUpper(), ("A" + a + "B").c_str());
    EXPECT_STREQ(SString(("A" + di + "B").c_str()).ToLower(), ("a" + di + "b").c_str());
    EXPECT_FALSE(SPath(("C:\\" + a + "\\x.mp3").c_str()).IsSame(SPath(("C:\\" + di + "\\X.MP3").c_str())));
    EXPECT_TRUE(SPath(("C:\\" + a + "\\x.mp3").c_str()).IsSame(SPath(("c:\\" + a + "\\X.MP3").c_str())));
    EXPECT_STREQ(SPath(("C:\\x." + a + "B").c_str()).GetExtension(false, true), (a + "b").c_str());

    SString replaced(text);
    EXPECT_EQ(replaced.ReplaceChar('\\', '/'), 1);
    EXPECT_STREQ(replaced, (hyou + "/" + po + "|" + hyou).c_str());
    EXPECT_EQ(replaced.Replace("|", "-"), 1);
    EXPECT_STREQ(replaced, (hyou + "/" + po + "-" + hyou).c_str());
}

TEST(SCodePageCodePage932, PathsSplitAtSeparatorsOnly)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    struct Case
    {
        const wchar_t* path;
        const wchar_t* name;
        const wchar_t* title;
        const wchar_t* lastFolder;
        const wchar_t* parent;
        int components;
    } cases[] = {
        {L"C:\\Music\\\u4EE3\u8868\\\u8868.mp3", L"\u8868.mp3", L"\u8868", L"\u4EE3\u8868", L"C:\\Music\\\u4EE3\u8868\\", 4},
        {L"C:\\Music\\\u30BD\\song.mp3", L"song.mp3", L"song", L"\u30BD", L"C:\\Music\\\u30BD\\", 4},
        {L"C:\\Music\\Playlists\\\u30BD\u30D5\u30C8.lst", L"\u30BD\u30D5\u30C8.lst", L"\u30BD\u30D5\u30C8", L"Playlists",
         L"C:\\Music\\Playlists\\", 4},
        {L"C:\\\u80FD\\\u5341\\\u80FD.\u5341", L"\u80FD.\u5341", L"\u80FD", L"\u5341", L"C:\\\u80FD\\\u5341\\", 4},
        {L"C:\\\u30DD\u30C3\u30D7\u30B9\\\u672C.txt", L"\u672C.txt", L"\u672C", L"\u30DD\u30C3\u30D7\u30B9",
         L"C:\\\u30DD\u30C3\u30D7\u30B9\\", 3},
        {L"C:\\Music\\\u4EE3\u8868\\", L"", L"", L"\u4EE3\u8868", L"C:\\Music\\", 4},
        {L"\\\\server\\\u8868\\\u30BD.mp3", L"\u30BD.mp3", L"\u30BD", L"\u8868", L"\\\\server\\\u8868\\", 3},
    };
    for (const Case& c : cases)
    {
        const std::string text = Encode(c.path, CP_ACP);
        ASSERT_FALSE(text.empty());
        SPath path(text.c_str());
        ASSERT_TRUE(path.IsValid()) << text;
        EXPECT_STREQ(path.GetPath(), text.c_str());
        EXPECT_STREQ(path.GetName(), Encode(c.name, CP_ACP).c_str()) << text;
        EXPECT_STREQ(path.GetTitle(), Encode(c.title, CP_ACP).c_str()) << text;
        EXPECT_STREQ(path.GetLastFolder(true), Encode(c.lastFolder, CP_ACP).c_str()) << text;
        EXPECT_STREQ(path.GetParent(), Encode(c.parent, CP_ACP).c_str()) << text;
        EXPECT_EQ(path.GetComponentCount(), c.components) << text;
        SStringArray components;
        path.GetComponents(&components);
        std::string joined;
        for (int i = 0; i < components.GetCount(); i++)
            joined += components.GetAt(i);
        EXPECT_EQ(joined, text) << "the components make up the path";
        std::wstring slashed = c.path;
        for (wchar_t& unit : slashed)
            if (unit == L'\\')
                unit = L'/';
        EXPECT_STREQ(path.JoinComponents(0, -1, false, '/'), Encode(slashed.c_str(), CP_ACP).c_str()) << text;
    }
    // A folder named with a character whose second byte is 0x5C is still a file's folder,
    // not a folder: the path does not end with a separator.
    SPath folder;
    folder.SetFolder(Encode(L"C:\\Music\\\u8868", CP_ACP).c_str());
    EXPECT_STREQ(folder.GetPath(), Encode(L"C:\\Music\\\u8868\\", CP_ACP).c_str());
    EXPECT_TRUE(folder.IsSubfolder());
}

// A word longer than a laid-out line is cut between characters: each line then ends a byte
// short, padded, rather than on a lead byte whose second byte starts the next line.
TEST(SCodePageCodePage932, LayoutCutsLongWordsBetweenCharacters)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    const std::string hyou = Encode(L"\u8868", CP_ACP); // 表 95 5C
    struct Case
    {
        std::string text;
        int width;
        std::string lines;
    } cases[] = {
        {hyou + hyou + hyou, 3, hyou + " \r\n" + hyou + " \r\n" + hyou + " "},
        {hyou + hyou + hyou, 4, hyou + hyou + "\r\n" + hyou + "  "},
        {"a" + hyou + hyou, 2, "a \r\n" + hyou + "\r\n" + hyou},
        {"ab " + hyou + hyou + "c", 3, "ab \r\n" + hyou + " \r\n" + hyou + "c"},
    };
    for (const Case& c : cases)
    {
        SString text(c.text.c_str());
        text.AlignText(0, c.width, true);
        EXPECT_STREQ(text, c.lines.c_str()) << c.text << " in lines of " << c.width;
        EXPECT_STREQ(SString(c.text.c_str()).AlignColumns(0, c.width, true, 10, c.width), c.lines.c_str()) << c.text;
    }
}
