// Reading text files that other programs wrote: byte order marks and what follows them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "EncodedTextTestSupport.h"
#include "SCodePage.h"
#include "SFileMem.h"
#include "SFilePath.h"
#include "SFileTestSupport.h"
#include "STextEncoding.h"

namespace {

using encoded_text_test::Forms;

const wchar_t kText[] = L"caf\u00e9 \u03a9\r\n\u00e9t\u00e9, \u20ac";

std::string Decoded(const std::string& bytes, STextEncoding::Encoding* found)
{
    SString text = STextEncoding::Decode(bytes.data(), (int)bytes.size(), found);
    return std::string(text.GetBuffer(), (size_t)text.GetLength());
}

// The encoding each form names by its mark.
STextEncoding::Encoding Expected(const std::string& bytes)
{
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return STextEncoding::Utf8;
    if (bytes.compare(0, 2, "\xFF\xFE") == 0)
        return STextEncoding::Utf16Le;
    if (bytes.compare(0, 2, "\xFE\xFF") == 0)
        return STextEncoding::Utf16Be;
    return STextEncoding::SystemCodePage;
}

} // namespace

TEST(STextEncoding, EveryFormDecodesToTheSystemCodePage)
{
    for (const auto& form : Forms(kText))
    {
        STextEncoding::Encoding found = STextEncoding::SystemCodePage;
        EXPECT_EQ(form.same, Decoded(form.bytes, &found)) << form.name;
        EXPECT_EQ(Expected(form.bytes), found) << form.name;
    }
}

TEST(STextEncoding, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the cases are in code page 1252";
    struct Case
    {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"UTF-8", "\xEF\xBB\xBF" "caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC", "caf\xE9 ? \x80"},
        {"UTF-16 LE", std::string("\xFF\xFE" "c\0a\0f\0\xE9\0 \0\xA9\x03", 14), "caf\xE9 ?"},
        {"UTF-16 BE", std::string("\xFE\xFF" "\0c\0a\0f\0\xE9\0 \x03\xA9", 14), "caf\xE9 ?"},
        {"a lone surrogate", std::string("\xFF\xFE" "a\0\x00\xD8" "b\0", 8), "a?b"},
        {"a zero stays", std::string("\xFF\xFE" "a\0\0\0b\0", 8), std::string("a\0b", 3)},
        {"a cut sequence", "\xEF\xBB\xBF" "ab\xC3", "ab?"},
        {"an invalid byte", "\xEF\xBB\xBF" "a\xE9z", "a?z"},
        {"a lone continuation byte", "\xEF\xBB\xBF" "a\x80z", "a?z"},
        {"an overlong form of '/'", "\xEF\xBB\xBF" "\xC0\xAF" "a", "??a"},
        {"an encoded surrogate", "\xEF\xBB\xBF" "\xED\xA0\x80" "a", "???a"},
        {"a sequence cut by another", "\xEF\xBB\xBF" "\xE2\x82\xC3\xA9", "?\xE9"},
        {"the mark's bytes before 1252 text", "\xEF\xBB\xBF" "caf\xE9", "caf?"},
        {"UTF-8 without a mark", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"a mark cut short", "\xEF\xBB", "\xEF\xBB"},
        {"a mark later on", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Decoded(c.bytes, nullptr)) << c.name;
}

TEST(STextEncoding, NoBytes)
{
    STextEncoding::Encoding found = STextEncoding::Utf8;
    EXPECT_STREQ("", STextEncoding::Decode(nullptr, 5, &found));
    EXPECT_EQ(STextEncoding::SystemCodePage, found);
    EXPECT_STREQ("", STextEncoding::Decode("abc", 0, nullptr));
    EXPECT_STREQ("", STextEncoding::Decode("abc", -1, nullptr));
    EXPECT_EQ(0, STextEncoding::MarkSize(STextEncoding::SystemCodePage));
    EXPECT_EQ(3, STextEncoding::MarkSize(STextEncoding::Utf8));
    EXPECT_EQ(2, STextEncoding::MarkSize(STextEncoding::Utf16Le));
    EXPECT_EQ(2, STextEncoding::MarkSize(STextEncoding::Utf16Be));
}

// A stream decodes from its position on, in memory and from a disk file alike; a stream
// without a mark is read as it is, from where it was.
TEST(STextEncoding, StreamsDecodeTheirRest)
{
    const std::string before = "head:";
    file_test::ScratchFile disk("text-encoding-", "file.txt");
    for (const auto& form : Forms(kText))
        for (bool onDisk : {false, true})
        {
            const std::string name = form.name + (onDisk ? " on disk" : " in memory");
            SFileMem memory;
            SFilePath file;
            SFile* stream = &memory;
            if (onDisk)
            {
                ASSERT_TRUE(file_test::WriteFileBytes(disk.path, before + form.bytes));
                ASSERT_TRUE(file.Open(disk.path.c_str(), false, false, true));
                stream = &file;
            }
            else
                file_test::Fill(memory, before + form.bytes);
            stream->Seek((int)before.size());
            SFileMem text;
            STextEncoding::Encoding found = STextEncoding::SystemCodePage;
            SFile* source = STextEncoding::DecodeStream(stream, &text, &found);
            ASSERT_NE(nullptr, source) << name;
            EXPECT_EQ(Expected(form.bytes), found) << name;
            EXPECT_EQ(found == STextEncoding::SystemCodePage ? stream : &text, source) << name;
            std::string read((size_t)source->GetRemaining(), '\0');
            if (!read.empty())
            {
                EXPECT_EQ((int)read.size(), source->Read(&read[0], (int)read.size())) << name;
            }
            EXPECT_EQ(form.same, read) << name;
        }
}

TEST(STextEncoding, StreamsThatCannotBeRead)
{
    SFileMem text;
    EXPECT_EQ(nullptr, STextEncoding::DecodeStream(nullptr, &text));
    SFileMem empty;
    EXPECT_EQ(nullptr, STextEncoding::DecodeStream(&empty, nullptr));
    STextEncoding::Encoding found = STextEncoding::Utf8;
    EXPECT_EQ(&empty, STextEncoding::DecodeStream(&empty, &text, &found)) << "a closed stream is read as it is";
    EXPECT_EQ(STextEncoding::SystemCodePage, found);
}

namespace {

// A text and the bytes of the system code page that every route of reading it gives.
struct Reading
{
    const char* what;
    std::wstring text;
    std::string read;
};

// Characters beyond U+FFFF (two UTF-16 units each: 😀 U+1F600, 𠮷 U+20BB7, U+10FFFF) are
// in no ANSI code page: each becomes one '?', as a lacking character of one unit does. Lone
// and reversed surrogates are one '?' per unit.
std::vector<Reading> BeyondTheBasicPlane()
{
    return {
        {"one between letters", L"a\U0001F600b", "a?b"},
        {"two in a row", L"\U0001F600\U0001F600", "??"},
        {"a CJK character and the last code point", L"x \U00020BB7\r\n\U0010FFFF", "x ?\r\n?"},
        {"alone", L"\U0001F600", "?"},
        {"after a lone high surrogate", std::wstring(L"\xD83D") + L"\U0001F600z", "??z"},
        {"a low surrogate before a high one", std::wstring(L"\xDE00\xD83D") + L"z", "??z"},
    };
}

// The text by every route of the library's readers: Decode and DecodeStream of UTF-8, UTF-16
// LE and UTF-16 BE after their marks, and SCodePage::Convert of the UTF-8 (as settings files
// in UTF-8 are read).
void ExpectReadings(const std::vector<Reading>& readings)
{
    using namespace encoded_text_test;
    for (const Reading& reading : readings)
    {
        for (const MarkedForm& form : MarkedForms(reading.text))
        {
            const std::string name = std::string(reading.what) + ", " + form.name;
            EXPECT_EQ(reading.read, Decoded(form.bytes, nullptr)) << name;
            SFileMem stream, text;
            file_test::Fill(stream, form.bytes);
            SFile* source = STextEncoding::DecodeStream(&stream, &text);
            ASSERT_EQ(&text, source) << name;
            EXPECT_EQ(reading.read, file_test::Content(text)) << name;
        }
        const std::string utf8 = Utf8(reading.text);
        const SString converted = SCodePage::Convert(utf8.data(), (int)utf8.size(), CP_UTF8, CP_ACP);
        EXPECT_EQ(reading.read, std::string(converted.GetBuffer(), (size_t)converted.GetLength())) << reading.what;
    }
}

} // namespace

TEST(STextEncoding, ACharacterBeyondUFFFFIsOneQuestionMarkInCodePage1252)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    std::vector<Reading> readings = BeyondTheBasicPlane();
    // Ordinary text of every script 1252 has reads as its bytes; Ω and 表, which it lacks, as one '?'.
    readings.push_back({"Western European text",
                        L"caf\u00e9 na\u00efve \u00c0\u00c9\u00ce\u00d5\u00dc \u00df\u00e6\u0153 \u0152 \u0160 "
                        L"\u017e \u0178 \u20ac \u201cq\u201d \u2018q\u2019 \u2013 \u2014 \u2026 \u2022 \u2122 "
                        L"\u00a9 \u00b1 \u00bf\u00a1 \u00bd \u03a9\u8868",
                        "caf\xE9 na\xEFve \xC0\xC9\xCE\xD5\xDC \xDF\xE6\x9C \x8C \x8A \x9E \x9F \x80 \x93q\x94 \x91q\x92 "
                        "\x96 \x97 \x85 \x95 \x99 \xA9 \xB1 \xBF\xA1 \xBD ??"});
    ExpectReadings(readings);
}

TEST(STextEncodingCodePage932, ACharacterBeyondUFFFFIsOneQuestionMark)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    std::vector<Reading> readings = BeyondTheBasicPlane();
    // Ordinary text of every script 932 has reads as its bytes (表 95 5C, ソ 83 5C and ポ 83 7C
    // whole); é, which it lacks, is one '?'.
    readings.push_back({"Japanese text",
                        L"\u65e5\u672c\u8a9e \u3072\u3089\u304c\u306a \u30ab\u30bf\u30ab\u30ca \uff76\uff80\uff76\uff85 "
                        L"\uff21\uff22\uff23 \u03b1\u03b2\u03b3 \u0410\u0411\u0412 \u2460 \u2252 \u2200 "
                        L"\u8868\u30bd\u30dd \u00e9\U0001F600",
                        "\x93\xFA\x96{\x8C\xEA \x82\xD0\x82\xE7\x82\xAA\x82\xC8 \x83J\x83^\x83J\x83i \xB6\xC0\xB6\xC5 "
                        "\x82`\x82\x61\x82\x62 \x83\xBF\x83\xC0\x83\xC1 \x84@\x84\x41\x84\x42 \x87@ \x81\xE0 \x81\xCD "
                        "\x95\x5C\x83\x5C\x83| ??"});
    ExpectReadings(readings);
}

// Lines of a decoded text read as a disk file's line reader reads them: a zero byte is no
// character of a line (a zero-filled tail holds no line), nor is a CR or LF that ends no line;
// blanks and tabs go at both ends after them unless kept.
TEST(STextEncoding, LinesDropZeroBytesBeforeTheyAreTrimmed)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::vector<std::string> trimmed;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"a line of one zero", std::string("\0", 1), {""}, {""}},
        {"a blank, then a zero", std::string("ok.mp3 \0\r\nb", 11), {"ok.mp3", "b"}, {"ok.mp3 ", "b"}},
        {"a zero-filled tail", std::string("a.mp3\r\n\0\0\0\0", 11), {"a.mp3", ""}, {"a.mp3", ""}},
        {"zeros inside and around", std::string("\0 a\0b \t\0", 8), {"ab"}, {" ab \t"}},
        {"a lone CR and LF", "a\rb\nc \r\n", {"abc"}, {"abc "}},
        {"no line end", "  x  ", {"x"}, {"  x  "}},
        {"double-byte characters of 932", std::string("\x95\x5C \x83\x7C\0\r\n", 8), {"\x95\x5C \x83\x7C"}, {"\x95\x5C \x83\x7C"}},
    };
    for (const Case& c : cases)
        for (bool keepSpaces : {false, true})
        {
            SFileMem text;
            file_test::Fill(text, c.bytes);
            std::vector<std::string> lines;
            while (!text.IsEof())
            {
                const SString line = STextEncoding::ReadLine(&text, keepSpaces);
                lines.push_back(std::string(line.GetBuffer(), (size_t)line.GetLength()));
            }
            EXPECT_EQ(keepSpaces ? c.kept : c.trimmed, lines) << c.what << (keepSpaces ? ", blanks kept" : "");
        }
    EXPECT_STREQ("", STextEncoding::ReadLine(nullptr, false));
}

// Text as UTF-16 and back: every encoding keeps the characters the code page lacks (a Thai
// letter and a character beyond U+FFFF) but the code page itself, which writes one '?' for
// each; damaged bytes read as U+FFFD where they are cut.
TEST(STextEncoding, WideTextRoundTripsThroughEveryMarkedEncoding)
{
    using namespace encoded_text_test;
    const std::wstring text = L"Song \u0E01 \U0001F3B5\r\nnext";
    struct Case
    {
        const char* name;
        STextEncoding::Encoding encoding;
        std::string bytes;
        std::wstring read;
    };
    const Case cases[] = {
        {"system code page", STextEncoding::SystemCodePage, "Song ? ?\r\nnext", L"Song ? ?\r\nnext"},
        {"UTF-8", STextEncoding::Utf8, kUtf8Mark + Utf8(text), text},
        {"UTF-16 LE", STextEncoding::Utf16Le, kUtf16LeMark + Utf16(text, false), text},
        {"UTF-16 BE", STextEncoding::Utf16Be, kUtf16BeMark + Utf16(text, true), text},
    };
    for (const Case& c : cases)
    {
        SString bytes("unchanged");
        ASSERT_TRUE(STextEncoding::EncodeWide(text, c.encoding, &bytes)) << c.name;
        EXPECT_EQ(c.bytes, std::string(bytes.GetBuffer(), (size_t)bytes.GetLength())) << c.name;
        STextEncoding::Encoding found = STextEncoding::Utf16Be;
        EXPECT_TRUE(c.read == STextEncoding::DecodeWide(c.bytes.data(), (int)c.bytes.size(), &found)) << c.name;
        EXPECT_EQ(c.encoding, found) << c.name;
        ASSERT_TRUE(STextEncoding::EncodeWide(std::wstring(), c.encoding, &bytes)) << c.name;
        EXPECT_EQ(std::string(c.bytes, 0, (size_t)STextEncoding::MarkSize(c.encoding)),
                  std::string(bytes.GetBuffer(), (size_t)bytes.GetLength()))
            << c.name << ": no text is the mark alone";
    }

    const struct
    {
        const char* name;
        std::string bytes;
    } damaged[] = {
        {"UTF-16 LE of odd length", kUtf16LeMark + Utf16(L"ab", false) + "c"},
        {"UTF-16 BE of odd length", kUtf16BeMark + Utf16(L"ab", true) + "c"},
        {"a cut UTF-8 sequence", kUtf8Mark + std::string("ab\xE0\xB8")},
    };
    for (const auto& d : damaged)
        EXPECT_TRUE(std::wstring(L"ab\uFFFD") == STextEncoding::DecodeWide(d.bytes.data(), (int)d.bytes.size()))
            << d.name;
}
