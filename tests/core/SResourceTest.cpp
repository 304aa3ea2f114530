#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <zlib.h>

#include "SFileMem.h"
#include "CodePageTestSupport.h"
#include "SFileTestSupport.h"
#include "SResource.h"

namespace
{
using file_test::Content;
using file_test::CountingFile;
using file_test::ScratchFile;
using file_test::WriteFileBytes;
using Entry = std::pair<std::string, std::string>;

void PutU32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; i++)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The chunked zlib form of data: chunk count, then per chunk raw length, packed length, packed bytes.
std::string Chunked(const std::string& data)
{
    std::string out;
    uint32_t count = static_cast<uint32_t>((data.size() + 99999) / 100000);
    PutU32(out, count);
    for (size_t start = 0; start < data.size(); start += 100000)
    {
        size_t length = std::min<size_t>(100000, data.size() - start);
        std::vector<Bytef> packed(compressBound(length));
        uLongf packedLength = packed.size();
        compress(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(data.data() + start), length);
        PutU32(out, static_cast<uint32_t>(length));
        PutU32(out, static_cast<uint32_t>(packedLength));
        out.append(reinterpret_cast<const char*>(packed.data()), packedLength);
    }
    return out;
}

std::string Pack(const std::vector<Entry>& entries, bool compressed)
{
    std::string out = "SRES";
    PutU32(out, compressed ? 1 : 0);
    for (const Entry& entry : entries)
    {
        std::string data = compressed ? Chunked(entry.second) : entry.second;
        PutU32(out, static_cast<uint32_t>(data.size()));
        out += entry.first;
        out += '\0';
        out += data;
    }
    PutU32(out, 0xFFFFFFFF);
    return out;
}

// A loose-file folder in the temporary folder, removed with its one file afterwards.
struct ScratchFolder
{
    std::string path;
    std::string file;
    ScratchFolder() : path(file_test::ScratchPath("melvora-res-", "folder\\")), file(path + "a.txt")
    {
        CreateDirectoryA(path.c_str(), nullptr);
    }
    ~ScratchFolder()
    {
        DeleteFileA(file.c_str());
        RemoveDirectoryA(path.c_str());
    }
};

std::string Big()
{
    std::string text;
    for (int i = 0; i < 100001; i++)
        text += static_cast<char>('0' + (i * 7) % 10);
    return text;
}
}

TEST(SResource, ExtractsFromRawAndCompressedPacks)
{
    const std::vector<Entry> entries = {{"a.txt", "alpha"}, {"sub\\b.txt", "beta"}, {"empty.txt", ""},
                                        {"big.bin", Big()}};
    ScratchFile scratch("melvora-pack-", "test.bin");
    const std::string& path = scratch.path;
    for (bool compressed : {false, true})
    {
        ASSERT_TRUE(WriteFileBytes(path, Pack(entries, compressed)));
        SResource pack;
        ASSERT_TRUE(pack.Open(path.c_str(), 0)) << compressed;
        EXPECT_EQ(pack.IsCompressed(), compressed);
        ASSERT_EQ(pack.GetCount(), 4);
        EXPECT_STREQ(pack.GetName(1), "sub\\b.txt");
        for (const Entry& entry : entries)
        {
            SFileMem target;
            ASSERT_TRUE(pack.Extract(&target, entry.first.c_str(), true)) << entry.first;
            EXPECT_TRUE(Content(target) == entry.second) << entry.first << " " << compressed;
            EXPECT_EQ(target.Tell(), 0);
        }

        // Names are found ignoring case; without rewind the target stands behind the bytes.
        SFileMem target;
        target.WriteText("x");
        ASSERT_TRUE(pack.Extract(&target, "A.TXT", false));
        EXPECT_EQ(Content(target), "xalpha");
        EXPECT_EQ(target.Tell(), 6);

        EXPECT_FALSE(pack.Extract(&target, "missing.txt", true));
        EXPECT_FALSE(pack.Extract(nullptr, "a.txt", true));
        EXPECT_EQ(Content(target), "xalpha");
        EXPECT_EQ(target.Tell(), 6);
    }
}

TEST(SResource, StreamSourceDeliversEntriesAsStored)
{
    std::string bytes = Pack({{"a.txt", "alpha alpha alpha"}}, true);
    SFileMem* stream = new SFileMem();
    stream->Write(bytes.data(), static_cast<int>(bytes.size()));
    SResource pack;
    ASSERT_TRUE(pack.OpenStream(stream, 0));
    SFileMem target;
    ASSERT_TRUE(pack.Extract(&target, "a.txt", true));
    EXPECT_TRUE(Content(target) == Chunked("alpha alpha alpha"));
}

TEST(SResource, ATableOfManyEntriesIsReadInFewPieces)
{
    // Entry headers and chunk headers are read through a window of the pack, not with
    // a seek and a small read each: a pack of thousands of entries stays cheap to open.
    std::vector<Entry> entries;
    for (int i = 0; i < 300; i++)
        entries.emplace_back("dir\\file" + std::to_string(i) + ".txt", std::string((size_t)(i * 37 % 500), (char)('a' + i % 26)));
    std::string bytes = Pack(entries, true);
    ASSERT_LT(bytes.size(), 64u * 1024u);
    CountingFile* stream = new CountingFile();
    stream->Write(bytes.data(), (int)bytes.size());
    SResource pack;
    stream->reads = 0;
    ASSERT_TRUE(pack.OpenStream(stream, 0));
    ASSERT_EQ(pack.GetCount(), 300);
    EXPECT_LE(stream->reads, 2);
    stream->reads = 0;
    SArray<int> lengths;
    ASSERT_TRUE(pack.GetLengths(&lengths));
    EXPECT_LE(stream->reads, 2);
    for (int i = 0; i < 300; i++)
        EXPECT_EQ(lengths.GetAt(i), (int)entries[(size_t)i].second.size()) << i;
}

TEST(SResource, PackAfterOtherData)
{
    ScratchFile scratch("melvora-pack-", "offset.bin");
    const std::string& path = scratch.path;
    ASSERT_TRUE(WriteFileBytes(path, "JUNK" + Pack({{"a.txt", "alpha"}}, false)));
    SResource pack;
    EXPECT_FALSE(pack.Open(path.c_str(), 0));
    ASSERT_TRUE(pack.Open(path.c_str(), 4));
    SFileMem target;
    ASSERT_TRUE(pack.Extract(&target, "a.txt", true));
    EXPECT_EQ(Content(target), "alpha");
}

TEST(SResource, DamagedPacksFailCleanly)
{
    ScratchFile scratch("melvora-pack-", "damaged.bin");
    const std::string& path = scratch.path;
    std::string good = Pack({{"a.txt", "alpha"}, {"b.txt", "beta"}}, false);
    std::string hugeSize = "SRES";
    PutU32(hugeSize, 0);
    PutU32(hugeSize, 0x7FFFFFF0);
    hugeSize += std::string("a.txt") + '\0' + "abc";
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"wrong magic", "SREZ" + good.substr(4)},
        {"cut in an entry", good.substr(0, good.size() - 8)},
        {"no end marker", good.substr(0, good.size() - 4)},
        {"size past the end", hugeSize},
        {"empty file", ""},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(WriteFileBytes(path, c.bytes)) << c.name;
        // A refused pack lists nothing and extracts nothing, from a file or a stream.
        SResource pack;
        EXPECT_FALSE(pack.Open(path.c_str(), 0)) << c.name;
        EXPECT_EQ(pack.GetCount(), 0) << c.name;
        SFileMem target;
        EXPECT_FALSE(pack.Extract(&target, "a.txt", true)) << c.name;
        SFileMem* stream = new SFileMem();
        stream->Write(c.bytes.data(), (int)c.bytes.size());
        EXPECT_FALSE(pack.OpenStream(stream, 0)) << c.name;
        EXPECT_EQ(pack.GetCount(), 0) << c.name;
        EXPECT_FALSE(pack.Extract(&target, "a.txt", true)) << c.name;
        EXPECT_EQ(target.GetSize(), 0) << c.name;
    }
    // The smallest refused pack: one entry read, then no end marker.
    std::string noEnd = "SRES";
    PutU32(noEnd, 0);
    PutU32(noEnd, 1);
    noEnd += std::string("a") + '\0' + "x";
    ASSERT_TRUE(WriteFileBytes(path, noEnd));
    SResource pack;
    EXPECT_FALSE(pack.Open(path.c_str(), 0));
    SFileMem extracted;
    EXPECT_FALSE(pack.Extract(&extracted, "a", true));
    EXPECT_EQ(pack.GetCount(), 0);
    EXPECT_FALSE(pack.Open((path + ".missing").c_str(), 0));

    // A compressed entry whose zlib data is damaged is a failure, and nothing is written.
    std::string data = Chunked("alpha alpha alpha alpha");
    data[14] = static_cast<char>(data[14] ^ 0x55);
    std::string bytes = "SRES";
    PutU32(bytes, 1);
    PutU32(bytes, static_cast<uint32_t>(data.size()));
    bytes += std::string("a.txt") + '\0' + data;
    // A second entry whose chunk header claims more than the entry holds.
    std::string overrun = Chunked("beta");
    overrun.resize(overrun.size() - 2);
    PutU32(bytes, static_cast<uint32_t>(overrun.size()));
    bytes += std::string("b.txt") + '\0' + overrun;
    PutU32(bytes, 0xFFFFFFFF);
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    ASSERT_TRUE(pack.Open(path.c_str(), 0));
    for (const char* name : {"a.txt", "b.txt"})
    {
        SFileMem target;
        target.WriteText("kept");
        EXPECT_FALSE(pack.Extract(&target, name, true)) << name;
        EXPECT_EQ(Content(target), "kept") << name;
    }
}

TEST(SResource, FolderOfLooseFiles)
{
    ScratchFolder scratch;
    const std::string& folder = scratch.path;
    ASSERT_TRUE(WriteFileBytes(scratch.file, "loose"));
    SResource resource;
    SFileMem target;
    EXPECT_FALSE(resource.Extract(&target, "a.txt", true));
    ASSERT_TRUE(resource.SetBaseFolder(folder.c_str()));
    EXPECT_TRUE(resource.AddFile("a.txt", 0));
    EXPECT_FALSE(resource.AddFile("A.TXT", 0));
    EXPECT_FALSE(resource.AddFile("..\\outside.txt", 0));
    EXPECT_FALSE(resource.AddFile("C:\\outside.txt", 0));
    EXPECT_TRUE(resource.AddFile("missing.txt", 0));
    ASSERT_TRUE(resource.Extract(&target, "a.txt", true));
    EXPECT_EQ(Content(target), "loose");
    EXPECT_FALSE(resource.Extract(&target, "missing.txt", true));
    EXPECT_FALSE(resource.Extract(&target, "unlisted.txt", true));
    EXPECT_EQ(Content(target), "loose");
}

// Entry names with the second bytes '\\' (表, ソ), '|' (ポ) and '{' (本), and two names that
// differ only in a second byte's letter case (ア 83 41, ヂ 83 61): the core_cp932 entry runs
// this case where the system code page is 932.
TEST(SResourceCodePage932, EntryNamesAreReadByCharacters)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    using code_page_test::Ansi;
    const std::string hyo = Ansi(L"表"), so = Ansi(L"ソ"), po = Ansi(L"ポ"), hon = Ansi(L"本");
    const std::string a = Ansi(L"ア"), di = Ansi(L"ヂ"), nou = Ansi(L"能");
    for (const std::string& name : {hyo + "\\" + so + ".txt", po + ".txt", hon + ".txt", hyo})
        EXPECT_TRUE(SResource::IsSafeName(name.c_str())) << name;
    for (const std::string& name : {po + "|.txt", hyo + "\\..\\x.txt", "\\" + hyo, hyo + "\\\\" + so})
        EXPECT_FALSE(SResource::IsSafeName(name.c_str())) << name;

    const std::vector<Entry> entries = {{hyo + "\\" + so + ".txt", "one"}, {po + ".txt", "two"},
                                        {a + ".txt", "three"}, {di + ".txt", "four"}, {hon + ".txt", "five"}};
    ScratchFile scratch("melvora-pack932-", "test.bin");
    ASSERT_TRUE(WriteFileBytes(scratch.path, Pack(entries, true)));
    SResource pack;
    ASSERT_TRUE(pack.Open(scratch.path.c_str(), 0));
    ASSERT_EQ(pack.GetCount(), 5);
    for (const Entry& entry : entries)
    {
        SFileMem target;
        ASSERT_TRUE(pack.Extract(&target, entry.first.c_str(), true)) << entry.first;
        EXPECT_EQ(Content(target), entry.second) << entry.first;
    }
    // Letters of single-byte characters still ignore case.
    SFileMem target;
    ASSERT_TRUE(pack.Extract(&target, (di + ".TXT").c_str(), true));
    EXPECT_EQ(Content(target), "four");

    // Into a folder whose name ends in 能 (94 5C), each file where its name says.
    const std::string folder = file_test::ScratchPath("melvora-out932-", nou.c_str());
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    SStringArray failed;
    EXPECT_TRUE(pack.ExtractAll(folder.c_str(), &failed));
    EXPECT_EQ(failed.GetCount(), 0);
    for (const Entry& entry : entries)
    {
        EXPECT_EQ(file_test::ReadFileBytes(folder + "\\" + entry.first), entry.second) << entry.first;
        DeleteFileA((folder + "\\" + entry.first).c_str());
    }
    RemoveDirectoryA((folder + "\\" + hyo).c_str());
    RemoveDirectoryA(folder.c_str());
}

namespace
{
// Names a package may hold, each with whether it is a file name in the system code page; a
// refused name with bytes past ASCII is described as one of another code page.
struct NameCase
{
    const char* what;
    std::string name;
    bool safe;
};

void ExpectNamesChecked(const std::vector<NameCase>& cases)
{
    const std::string reason = "the name is no valid file name in code page " + std::to_string(GetACP()) +
                               " (was the package made in another?)";
    for (const NameCase& c : cases)
    {
        EXPECT_EQ(c.safe, SResource::IsSafeName(c.name.c_str())) << c.what;
        if (!c.safe)
        {
            EXPECT_EQ(reason, (const char*)SResource::DescribeBadName(c.name.c_str())) << c.what;
        }
    }
}
} // namespace

// Every byte past ASCII is a character of code page 1252: a name made in 932 (ｱ B1, ｶﾀ B6 C0,
// ア 83 41) is a name there, of other characters.
TEST(SResource, EveryByteOfCodePage1252IsACharacterOfAName)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    for (int byte = 0x80; byte <= 0xFF; byte++)
    {
        const std::string name = std::string(1, (char)byte) + ".txt";
        EXPECT_TRUE(SResource::IsSafeName(name.c_str())) << byte;
    }
    ExpectNamesChecked({{"ｱ.txt made in 932", "\xB1.txt", true},
                        {"ｶﾀ\\ア.txt made in 932", "\xB6\xC0\\\x83" "A.txt", true},
                        {"表\\ア.txt made in 932", "\x95\\\\\x83" "A.txt", false}});
}

// In code page 932 a lead byte before a byte that cannot follow it, or at a name's end, is
// no character, so no name; halfwidth katakana (single bytes) and whole characters are.
TEST(SResourceCodePage932, BytesThatAreNoCharacterAreNoName)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ExpectNamesChecked({
        {"ｱ.txt", "\xB1.txt", true},
        {"ｶﾀｶﾅ\\表\\ア.txt", "\xB6\xC0\xB6\xC5\\\x95\\\\\x83" "A.txt", true},
        {"a lead byte before a '.'", "\x95.txt", false},
        {"a lead byte before a blank", "\x95 a.txt", false},
        {"a lead byte before 7F", "\x81\x7F.txt", false},
        {"a lead byte at the end", "dir\\a\x95", false},
        {"a lead byte ending a folder", "dir\x95\\a.txt", true},
    });
}

// In code page 936 the halfwidth katakana of a package made in 932 are lead bytes: before a
// '.' or at the end they are no character, so no name; two of them make a character.
TEST(SResourceCodePage936, BytesThatAreNoCharacterAreNoName)
{
    if (GetACP() != 936)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 936";
    ExpectNamesChecked({
        {"ｱ.txt made in 932", "\xB1.txt", false},
        {"ｱ.\\a.txt made in 932", "\xB1.\\a.txt", false},
        {"ｶﾀｱ.txt made in 932", "\xB6\xC0\xB1.txt", false},
        {"a lead byte before a blank", "\xB1 a.txt", false},
        {"a lead byte before 7F", "\x81\x7F.txt", false},
        {"a lead byte at the end", "dir\\\xB1", false},
        {"ｶﾀ.txt made in 932", "\xB6\xC0.txt", true},
        {"表\\ア.txt made in 932", "\x95\\\\\x83" "A.txt", true},
        {"a character of 936", "\xC4\xE3\\\xBA\xC3.txt", true},
    });
}
