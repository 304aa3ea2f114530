// Reading text files that other programs wrote: byte order marks and what follows them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "EncodedTextTestSupport.h"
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
