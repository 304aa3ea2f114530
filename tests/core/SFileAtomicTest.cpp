#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "SFileAtomic.h"
#include "SFileTestSupport.h"

using namespace file_test;

namespace {

// A scratch folder, with its trailing separator, emptied before and after each test.
class SFileAtomicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = ScratchPath("melvora-atomic-", "") + "\\";
        Clear();
        ASSERT_TRUE(CreateDirectoryA(m_root.c_str(), nullptr));
    }
    void TearDown() override { Clear(); }

    void Clear()
    {
        for (const std::string& name : Names()) {
            std::string path = m_root + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileA(path.c_str()))
                RemoveDirectoryA(path.c_str());
        }
        RemoveDirectoryA(m_root.c_str());
    }

    std::vector<std::string> Names() const { return FolderNames(m_root); }

    static bool WriteAll(SFileAtomic& save, const std::string& bytes)
    {
        SFile* file = save.GetFile();
        return file && file->Write(bytes.data(), (int)bytes.size()) == (int)bytes.size();
    }

    std::string m_root;
};

const std::string kOld = std::string("old cover\0\x89PNG", 14);
const std::string kNew = "the new content, longer than the old one";

} // namespace

TEST_F(SFileAtomicTest, CommitPutsTheNewBytesInPlace)
{
    for (bool existing : {true, false}) {
        std::string target = m_root + "Album.png";
        DeleteFileA(target.c_str());
        if (existing) {
            ASSERT_TRUE(WriteFileBytes(target, kOld));
        }
        SFileAtomic save;
        ASSERT_TRUE(save.Open(target.c_str())) << existing;
        ASSERT_TRUE(WriteAll(save, kNew));
        EXPECT_TRUE(save.Commit()) << existing;
        EXPECT_EQ(ReadFileBytes(target), kNew) << existing;
        EXPECT_EQ(Names(), std::vector<std::string>{"Album.png"}) << existing;
        EXPECT_FALSE(save.IsOpen());
        EXPECT_EQ(save.GetFile(), nullptr);
    }
}

// While the new bytes are written the target keeps its old ones; a save that ends
// any other way than by Commit leaves them and no temporary file.
TEST_F(SFileAtomicTest, AnUncommittedSaveLeavesTheOldFile)
{
    enum Ending { kAbandon, kDestroy, kReopen };
    for (Ending ending : {kAbandon, kDestroy, kReopen}) {
        std::string target = m_root + "Playlist.lst";
        ASSERT_TRUE(WriteFileBytes(target, kOld));
        {
            SFileAtomic save;
            ASSERT_TRUE(save.Open(target.c_str()));
            ASSERT_TRUE(WriteAll(save, kNew));
            // The temporary file lies beside the target under a name no listing shows.
            const std::string temp = save.GetTempPath().GetBuffer();
            EXPECT_EQ(temp.rfind(m_root + "mlv", 0), 0u) << temp;
            EXPECT_EQ(temp.substr(temp.size() - 4), ".tmp") << temp;
            EXPECT_EQ(ReadFileBytes(target), kOld);
            if (ending == kAbandon)
                save.Abandon();
            if (ending == kReopen) {
                std::string other = m_root + "Other.lst";
                ASSERT_TRUE(save.Open(other.c_str()));
                save.Abandon();
            }
            if (ending != kDestroy) {
                EXPECT_FALSE(PathExists(temp)) << ending;
            }
        }
        EXPECT_EQ(ReadFileBytes(target), kOld) << ending;
        EXPECT_EQ(Names(), std::vector<std::string>{"Playlist.lst"}) << ending;
    }
}

TEST_F(SFileAtomicTest, RefusedTargetsCreateNothing)
{
    ASSERT_TRUE(CreateDirectoryA((m_root + "Folder").c_str(), nullptr));
    std::string readOnly = m_root + "locked.txt";
    ASSERT_TRUE(WriteFileBytes(readOnly, kOld));
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::vector<std::string> before = Names();
    const std::string targets[] = {"", m_root + "Folder", m_root + "Folder\\", readOnly, m_root + "no\\such\\file.txt"};
    for (const std::string& target : targets) {
        SFileAtomic save;
        EXPECT_FALSE(save.Open(target.c_str())) << target;
        EXPECT_EQ(save.GetFile(), nullptr) << target;
        EXPECT_FALSE(save.Commit()) << target;
    }
    SFileAtomic none;
    EXPECT_FALSE(none.Open(nullptr));
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(ReadFileBytes(readOnly), kOld);
}

// A rename that the system refuses at the end (the target held open by another
// program, or made read-only meanwhile) fails cleanly.
TEST_F(SFileAtomicTest, ARefusedReplaceKeepsTheOldFile)
{
    enum Obstacle { kHeldOpen, kMadeReadOnly };
    for (Obstacle obstacle : {kHeldOpen, kMadeReadOnly}) {
        std::string target = m_root + "Artist.ini";
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(WriteFileBytes(target, kOld));
        SFileAtomic save;
        ASSERT_TRUE(save.Open(target.c_str()));
        ASSERT_TRUE(WriteAll(save, kNew));
        HANDLE held = INVALID_HANDLE_VALUE;
        if (obstacle == kHeldOpen)
            held = CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        else
            ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_FALSE(save.Commit()) << obstacle;
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        EXPECT_EQ(ReadFileBytes(target), kOld) << obstacle;
        EXPECT_EQ(Names(), std::vector<std::string>{"Artist.ini"}) << obstacle;
    }
}

TEST_F(SFileAtomicTest, TheReplacementKeepsTheOldAttributes)
{
    const DWORD cases[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_NORMAL};
    for (DWORD attributes : cases) {
        std::string target = m_root + "book0.jpg";
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(WriteFileBytes(target, kOld));
        ASSERT_TRUE(SetFileAttributesA(target.c_str(), attributes));
        SFileAtomic save;
        ASSERT_TRUE(save.Open(target.c_str()));
        ASSERT_TRUE(WriteAll(save, kNew));
        ASSERT_TRUE(save.Commit()) << attributes;
        const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
        EXPECT_EQ(GetFileAttributesA(target.c_str()) & kept, attributes & kept) << attributes;
        EXPECT_EQ(ReadFileBytes(target), kNew);
    }
}

// Two saves into one folder at once, even of the same target, never share a
// temporary file; the one committed last wins.
TEST_F(SFileAtomicTest, SavesSideBySide)
{
    std::string target = m_root + "notes.txt";
    SFileAtomic first, second;
    ASSERT_TRUE(first.Open(target.c_str()));
    ASSERT_TRUE(second.Open(target.c_str()));
    EXPECT_NE(std::string(first.GetTempPath()), std::string(second.GetTempPath()));
    ASSERT_TRUE(WriteAll(first, "first"));
    ASSERT_TRUE(WriteAll(second, "second"));
    EXPECT_TRUE(first.Commit());
    EXPECT_EQ(ReadFileBytes(target), "first");
    EXPECT_TRUE(second.Commit());
    EXPECT_EQ(ReadFileBytes(target), "second");
    EXPECT_EQ(Names(), std::vector<std::string>{"notes.txt"});
}

// The stream reads back what was written, so a caller can check the new content
// before it replaces the old.
TEST_F(SFileAtomicTest, TheNewContentReadsBackBeforeCommit)
{
    std::string target = m_root + "package.bin";
    SFileAtomic save;
    ASSERT_TRUE(save.Open(target.c_str()));
    ASSERT_TRUE(WriteAll(save, kNew));
    SFile* file = save.GetFile();
    ASSERT_EQ(file->GetSize(), (int)kNew.size());
    file->Rewind();
    EXPECT_EQ(std::string(file->ReadString()), kNew);
    EXPECT_TRUE(save.Commit());
    EXPECT_EQ(ReadFileBytes(target), kNew);
}

namespace {

// The ways a writer hands its content to the save's stream.
enum Writer { kOneWrite, kPieces, kLines, kWide };

// Writes content as writer does, ignoring every result as a careless writer would: the
// save itself must notice what fell short.
void WriteCarelessly(SFile* file, const std::string& content, Writer writer)
{
    const int size = (int)content.size();
    switch (writer) {
    case kOneWrite:
        file->Write(content.data(), size);
        break;
    case kPieces:
        for (int at = 0; at < size; at += 700)
            file->WriteText(content.data() + at, std::min(700, size - at));
        break;
    case kLines:
        for (int at = 0; at < size; at += 98)
            file->WriteLine(content.substr((size_t)at, 98).c_str());
        break;
    case kWide: {
        std::wstring wide(content.begin(), content.end());
        file->WriteUniText(wide.c_str(), (int)wide.size());
        break;
    }
    }
}

} // namespace

// A volume that fills up during a save, wherever the content is cut, leaves the old
// file byte for byte, no temporary file, and a save that says it failed.
TEST_F(SFileAtomicTest, AWriteThatFallsShortKeepsTheOldFile)
{
    const std::string content = PatternBytes(10000);
    for (int limit : FailureLimits((int)content.size())) {
        for (Writer writer : {kOneWrite, kPieces, kLines, kWide}) {
            std::string target = m_root + "Notes.txt";
            ASSERT_TRUE(WriteFileBytes(target, kOld));
            SFileAtomic save;
            ASSERT_TRUE(save.Open(target.c_str()));
            {
                WriteLimit full(limit);
                WriteCarelessly(save.GetFile(), content, writer);
                EXPECT_TRUE(save.GetFile()->HasFailed()) << limit << " " << writer;
                EXPECT_FALSE(save.Commit()) << limit << " " << writer;
            }
            EXPECT_EQ(ReadFileBytes(target), kOld) << limit << " " << writer;
            EXPECT_EQ(Names(), std::vector<std::string>{"Notes.txt"}) << limit << " " << writer;
            EXPECT_FALSE(save.IsOpen());
        }
    }
}

// The C runtime takes the writes after a refused one again once there is room, and a
// later flush of its emptied buffer succeeds: the failure must be remembered, also
// across a read to the end of the new content, which clears the stream's end mark.
TEST_F(SFileAtomicTest, AFailureIsNotForgottenByLaterWritesOrReads)
{
    const std::string content = PatternBytes(9000);
    enum After { kMoreWrites, kReadToTheEnd };
    for (int limit : FailureLimits((int)content.size())) {
        for (After after : {kMoreWrites, kReadToTheEnd}) {
            std::string target = m_root + "Notes.txt";
            ASSERT_TRUE(WriteFileBytes(target, kOld));
            SFileAtomic save;
            ASSERT_TRUE(save.Open(target.c_str()));
            SFile* file = save.GetFile();
            {
                WriteLimit full(limit);
                WriteCarelessly(file, content, kPieces);
            }
            if (after == kReadToTheEnd) {
                file->Rewind();
                std::vector<char> bytes(content.size() + 10);
                file->ReadBounded(bytes.data(), (int)bytes.size());
                file->ReadBounded(bytes.data(), 1);
            }
            EXPECT_EQ(file->Write("tail", 4), 4);
            EXPECT_TRUE(file->HasFailed()) << limit << " " << after;
            EXPECT_FALSE(save.Commit()) << limit << " " << after;
            EXPECT_EQ(ReadFileBytes(target), kOld) << limit << " " << after;
            EXPECT_EQ(Names(), std::vector<std::string>{"Notes.txt"}) << limit << " " << after;
        }
    }
}

// Without a failure, reading the new content back to its end (which clears the
// stream's end mark) and writing on still commits all of it, under a limit it never
// reaches too.
TEST_F(SFileAtomicTest, AReadBetweenWritesStillCommits)
{
    const std::string content = PatternBytes(9000);
    for (int limit : {-1, (int)content.size() + 4}) {
        std::string target = m_root + "Notes.txt";
        ASSERT_TRUE(WriteFileBytes(target, kOld));
        WriteLimit room(limit);
        SFileAtomic save;
        ASSERT_TRUE(save.Open(target.c_str()));
        SFile* file = save.GetFile();
        WriteCarelessly(file, content, kPieces);
        file->Rewind();
        std::vector<char> bytes(content.size() + 10);
        EXPECT_EQ(file->ReadBounded(bytes.data(), (int)bytes.size()), (int)content.size());
        EXPECT_EQ(file->ReadBounded(bytes.data(), 1), 0);
        EXPECT_EQ(file->Write("tail", 4), 4);
        EXPECT_FALSE(file->HasFailed()) << limit;
        EXPECT_TRUE(save.Commit()) << limit;
        EXPECT_TRUE(ReadFileBytes(target) == content + "tail") << limit;
        EXPECT_EQ(Names(), std::vector<std::string>{"Notes.txt"}) << limit;
    }
}

// On a volume that really fills up (a 64 KB tmpfs that the core_full_volume test mounts
// and names in MELVORA_FULL_VOLUME), a 1 MB save over a 9000-byte note keeps the note,
// however the writer wrote; a save that fits still replaces it.
TEST(SFileAtomicFullVolume, ASaveLargerThanTheVolumeKeepsTheOldFile)
{
    char folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("MELVORA_FULL_VOLUME", folder, sizeof(folder));
    if (length == 0 || length >= sizeof(folder))
        GTEST_SKIP() << "no small volume to fill (the core_full_volume test mounts one where it may)";
    const std::string root = std::string(folder) + "\\";
    const std::string target = root + "note.txt";
    const std::string old = PatternBytes(9000);
    ASSERT_TRUE(WriteFileBytes(target, old));
    const std::string huge = PatternBytes(1 << 20);
    for (Writer writer : {kOneWrite, kPieces, kLines}) {
        SFileAtomic save;
        ASSERT_TRUE(save.Open(target.c_str()));
        WriteCarelessly(save.GetFile(), huge, writer);
        EXPECT_FALSE(save.Commit()) << writer;
        // Compared whole, not printed: the contents are long.
        EXPECT_TRUE(ReadFileBytes(target) == old) << writer;
        EXPECT_EQ(FolderNames(root), std::vector<std::string>{"note.txt"}) << writer;
    }
    SFileAtomic save;
    ASSERT_TRUE(save.Open(target.c_str()));
    WriteCarelessly(save.GetFile(), kNew, kPieces);
    EXPECT_TRUE(save.Commit());
    EXPECT_EQ(ReadFileBytes(target), kNew);
    DeleteFileA(target.c_str());
}
