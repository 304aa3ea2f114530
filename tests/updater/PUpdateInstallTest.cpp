#include "../core/TestHttpServer.h"

#include <gtest/gtest.h>

#include "../core/SFileTestSupport.h"
#include "../window/PumpSupport.h"
#include "PPackMaker.h"
#include "PUpdateInstall.h"
#include "PUpdateJob.h"
#include "PWndExtract.h"
#include "SResource.h"
#include "UpdaterTestSupport.h"

using namespace updater_test;

namespace
{
// An installed program folder before an update.
void FillInstalled(const ScratchFolder& program)
{
    program.Put("melvora.exe", "old program");
    program.Put("a.dll", "old a");
    program.Put("keep.txt", "not in the package");
}

const std::vector<Entry> updateEntries = {
    {"melvora.exe", "new program"},
    {"a.dll", "new a"},
    {"plugins\\deep\\b.dll", "brand new b"},
};

std::string UpdatePack()
{
    return Pack(updateEntries, true);
}

bool OpenPack(SResource* pack, const ScratchFolder& folder, const std::string& bytes)
{
    return folder.Put("package.bin", bytes) && pack->Open((folder.path + "package.bin").c_str(), 0);
}

std::string Decimal(uint32_t value)
{
    return std::to_string(value);
}

uint32_t Crc(const std::string& bytes)
{
    return (uint32_t)crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), (uInt)bytes.size());
}

// Whether a line of the error list names path and a reason that holds reasonPart; a part that
// ends in ": " must be followed by more (the system's text).
bool NamesFileAndReason(const std::string& line, const std::string& path, const std::string& reasonPart)
{
    if (line.compare(0, path.size() + 2, path + ": ") != 0)
        return false;
    std::string reason = line.substr(path.size() + 2);
    size_t at = reason.find(reasonPart);
    if (reason.empty() || at == std::string::npos)
        return false;
    bool open = reasonPart.size() >= 2 && reasonPart.compare(reasonPart.size() - 2, 2, ": ") == 0;
    return !open || reason.size() > at + reasonPart.size();
}

std::vector<std::string> Lines(const SStringArray& list)
{
    std::vector<std::string> lines;
    for (int index = 0; index < list.GetCount(); index++)
        lines.push_back((const char*)list.GetAt(index));
    return lines;
}

// Installs the pack into the program folder while a handle that shares reading only holds
// the file locked, when one is named.
bool InstallWhileLocked(SResource* pack, const std::string& folder, const char* locked, SStringArray* failed)
{
    HANDLE lock = INVALID_HANDLE_VALUE;
    if (locked != nullptr)
    {
        lock = CreateFileA((folder + locked).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
        EXPECT_NE(lock, INVALID_HANDLE_VALUE) << locked;
    }
    PUpdateInstall install;
    bool installed = install.Install(pack, folder.c_str(), failed);
    if (lock != INVALID_HANDLE_VALUE)
        CloseHandle(lock);
    return installed;
}

// What the error list says, for the messages of failed checks.
std::string Listed(const SStringArray& list)
{
    std::string text;
    for (const std::string& line : Lines(list))
        text += "\n  " + line;
    return text.empty() ? std::string(" (nothing)") : text;
}
}

TEST(PUpdateInstall, ReplacesFilesAndCreatesFolders)
{
    ScratchFolder program;
    ScratchFolder packs;
    FillInstalled(program);
    SResource pack;
    ASSERT_TRUE(OpenPack(&pack, packs, UpdatePack()));
    PUpdateInstall install;
    SStringArray failed;
    ASSERT_TRUE(install.Install(&pack, program.path.c_str(), &failed));
    EXPECT_EQ(failed.GetCount(), 0);
    std::map<std::string, std::string> expected = {
        {"melvora.exe", "new program"}, {"a.dll", "new a"},        {"keep.txt", "not in the package"},
        {"plugins\\", ""},              {"plugins\\deep\\", ""}, {"plugins\\deep\\b.dll", "brand new b"},
    };
    // No staging folder and no old copies are left behind.
    EXPECT_EQ(Snapshot(program.path), expected);
}

// A read-only file of the program is replaced like any other: it is renamed aside, not
// written to.
TEST(PUpdateInstall, ReplacesAReadOnlyFile)
{
    ScratchFolder program;
    ScratchFolder packs;
    FillInstalled(program);
    ASSERT_TRUE(SetFileAttributesA((program.path + "a.dll").c_str(), FILE_ATTRIBUTE_READONLY));
    SResource pack;
    ASSERT_TRUE(OpenPack(&pack, packs, UpdatePack()));
    PUpdateInstall install;
    SStringArray failed;
    EXPECT_TRUE(install.Install(&pack, program.path.c_str(), &failed)) << Listed(failed);
    std::map<std::string, std::string> expected = {
        {"melvora.exe", "new program"}, {"a.dll", "new a"},        {"keep.txt", "not in the package"},
        {"plugins\\", ""},              {"plugins\\deep\\", ""}, {"plugins\\deep\\b.dll", "brand new b"},
    };
    EXPECT_EQ(Snapshot(program.path), expected);
}

TEST(PUpdateInstall, ALockedFileLeavesTheFolderAsItWas)
{
    ScratchFolder program;
    ScratchFolder packs;
    FillInstalled(program);
    program.Put("plugins\\old.dll", "old plugin");
    std::map<std::string, std::string> before = Snapshot(program.path);
    SResource pack;
    std::vector<Entry> entries = updateEntries;
    entries.emplace_back("plugins\\old.dll", "replaced plugin");
    ASSERT_TRUE(OpenPack(&pack, packs, Pack(entries, true)));
    // The last entry is in use: everything swapped before it must go back.
    HANDLE lock = CreateFileA((program.path + "plugins\\old.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    PUpdateInstall install;
    SStringArray failed;
    EXPECT_FALSE(install.Install(&pack, program.path.c_str(), &failed));
    CloseHandle(lock);
    ASSERT_EQ(failed.GetCount(), 1);
    EXPECT_TRUE(NamesFileAndReason(Lines(failed)[0], program.path + "plugins\\old.dll",
                                   "the old file could not be moved aside: "))
        << Listed(failed);
    EXPECT_EQ(Snapshot(program.path), before);
}

// Every install that fails says, for the file at fault, why; and the folder stays as it was.
TEST(PUpdateInstall, FailingInstallsNameTheFileAndWhy)
{
    std::string damaged = Chunked("will not decode");
    damaged[14] ^= 0x40;
    struct Case
    {
        const char* what;
        std::string pack;
        // Made in the program folder first: a file, or a folder when it ends in '\\'.
        std::string inTheWay;
        const char* locked;
        // The file named, relative to the program folder, and a part of the reason.
        std::string path;
        const char* reason;
    };
    const std::string news = "new";
    const Case cases[] = {
        {"a file in use", Pack({{"melvora.exe", news}, {"a.dll", news}}, true), "", "a.dll", "a.dll",
         "the old file could not be moved aside: "},
        {"a folder in the way of a file", Pack({{"melvora.exe", news}, {"b.dll", news}}, true), "b.dll\\", nullptr,
         "b.dll", "a folder of that name is in the way"},
        {"a file in the way of a folder", Pack({{"melvora.exe", news}, {"skins\\a.bmp", news}}, true), "skins",
         nullptr, "skins\\a.bmp", "is in the way of a folder"},
        {"a damaged entry", PackStored({{"melvora.exe", Chunked(news)}, {"a.dll", damaged}}, true), "", nullptr,
         "a.dll", "the entry is damaged"},
        {"a device name", Pack({{"melvora.exe", news}, {"aux", news}}, false), "", nullptr, "aux",
         "the name does not stay inside the folder"},
        {"a file where the package wants a folder", Pack({{"data", news}, {"data\\b.dat", news}}, true), "", nullptr,
         "data\\b.dat", "a file of its folder's name is in the way"},
        {"a path too long", Pack({{std::string(250, 'x') + ".dll", news}}, true), "", nullptr,
         std::string(250, 'x') + ".dll", "the path is too long"},
    };
    for (const Case& c : cases)
    {
        ScratchFolder program;
        ScratchFolder packs;
        FillInstalled(program);
        if (!c.inTheWay.empty() && c.inTheWay.back() == '\\')
        {
            ASSERT_TRUE(program.Put(c.inTheWay + "inside.txt", "inside")) << c.what;
        }
        else if (!c.inTheWay.empty())
        {
            ASSERT_TRUE(program.Put(c.inTheWay, "a file")) << c.what;
        }
        std::map<std::string, std::string> before = Snapshot(program.path);
        SResource pack;
        ASSERT_TRUE(OpenPack(&pack, packs, c.pack)) << c.what;
        SStringArray failed;
        bool installed = InstallWhileLocked(&pack, program.path, c.locked, &failed);
        EXPECT_FALSE(installed) << c.what;
        ASSERT_EQ(failed.GetCount(), 1) << c.what << Listed(failed);
        EXPECT_TRUE(NamesFileAndReason(Lines(failed)[0], program.path + c.path, c.reason)) << c.what << Listed(failed);
        EXPECT_EQ(Snapshot(program.path), before) << c.what;
    }
    // No program folder, or no package: the folder is named.
    ScratchFolder scratch;
    std::string missing = scratch.path + "missing\\";
    PUpdateInstall install;
    SStringArray failed;
    SResource pack;
    ASSERT_TRUE(OpenPack(&pack, scratch, UpdatePack()));
    EXPECT_FALSE(install.Install(&pack, missing.c_str(), &failed));
    EXPECT_FALSE(install.Install(nullptr, scratch.path.c_str(), &failed));
    ASSERT_EQ(failed.GetCount(), 2) << Listed(failed);
    EXPECT_TRUE(NamesFileAndReason(Lines(failed)[0], missing, "the program folder does not exist")) << Listed(failed);
    EXPECT_TRUE(NamesFileAndReason(Lines(failed)[1], scratch.path, "there is no package")) << Listed(failed);
    EXPECT_FALSE(Exists(missing));
}

namespace
{
// Entries of new folders arrive together; when a later entry fails, the new folders leave
// again and nothing else stays. added: what the installed folder gains besides the entries
// at its top, empty when the install must fail.
struct FolderCase
{
    const char* what;
    std::vector<Entry> entries;
    const char* locked;
    std::string inTheWay;
    std::map<std::string, std::string> added;
};

void ExpectFolderCases(const std::vector<FolderCase>& cases)
{
    for (const FolderCase& c : cases)
    {
        ScratchFolder program;
        ScratchFolder packs;
        FillInstalled(program);
        if (!c.inTheWay.empty())
        {
            ASSERT_TRUE(program.Put(c.inTheWay, "a file")) << c.what;
        }
        std::map<std::string, std::string> before = Snapshot(program.path);
        SResource pack;
        ASSERT_TRUE(OpenPack(&pack, packs, Pack(c.entries, true))) << c.what;
        SStringArray failed;
        bool installed = InstallWhileLocked(&pack, program.path, c.locked, &failed);
        if (c.added.empty())
        {
            EXPECT_FALSE(installed) << c.what;
            EXPECT_EQ(failed.GetCount(), 1) << c.what;
            EXPECT_EQ(Snapshot(program.path), before) << c.what;
            continue;
        }
        EXPECT_TRUE(installed) << c.what;
        std::map<std::string, std::string> expected = before;
        for (const Entry& entry : c.entries)
        {
            if (FindSeparator(entry.first, 0) == std::string::npos)
                expected[entry.first] = entry.second;
        }
        expected.insert(c.added.begin(), c.added.end());
        EXPECT_EQ(Snapshot(program.path), expected) << c.what;
    }
}
}

TEST(PUpdateInstall, AFolderTheProgramLacksComesAndGoesWhole)
{
    // Whatever the letter case of their folder names.
    ExpectFolderCases({
        {"new folders",
         {{"Skins\\a.bmp", "a"}, {"melvora.exe", "new program"}, {"skins\\Dark\\b.bmp", "b"}, {"SKINS\\c.bmp", "c"}},
         nullptr,
         "",
         {{"Skins\\", ""}, {"Skins\\a.bmp", "a"}, {"Skins\\c.bmp", "c"}, {"Skins\\Dark\\", ""},
          {"Skins\\Dark\\b.bmp", "b"}}},
        {"a new folder, then a locked file",
         {{"skins\\deep\\a.bmp", "a"}, {"skins\\b.bmp", "b"}, {"a.dll", "new a"}},
         "a.dll",
         "",
         {}},
        {"a file in the way of a new folder", {{"melvora.exe", "new program"}, {"skins\\a.bmp", "a"}}, nullptr, "skins", {}},
    });
}

// In code page 932 a folder is one folder by all its characters: folders whose names end in
// 0x5C, or are apart only by the letter case of a second byte, come in and go back whole,
// each under its own name.
TEST(PUpdateInstallCodePage932, DoubleByteFoldersComeAndGoWhole)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    using namespace cp932;
    const std::string bmp = hyo + ".bmp";
    ExpectFolderCases({
        {"new folders",
         {{a + "\\" + bmp, "a"},
          {di + "\\" + bmp, "d"},
          {"melvora.exe", "new program"},
          {daihyo + "\\" + juu + "\\" + shin, "shin"},
          {hyo + ".dll", "hyo"}},
         nullptr,
         "",
         {{a + "\\", ""},
          {a + "\\" + bmp, "a"},
          {di + "\\", ""},
          {di + "\\" + bmp, "d"},
          {daihyo + "\\", ""},
          {daihyo + "\\" + juu + "\\", ""},
          {daihyo + "\\" + juu + "\\" + shin, "shin"}}},
        {"new folders, then a locked file",
         {{daihyo + "\\" + bmp, "x"}, {a + "\\" + bmp, "a"}, {di + "\\" + bmp, "d"}, {"a.dll", "new a"}},
         "a.dll",
         "",
         {}},
        {"a file in the way of a new folder",
         {{"melvora.exe", "new program"}, {daihyo + "\\" + bmp, "x"}},
         nullptr,
         daihyo,
         {}},
    });
}

// A folder whose name ends in 0x5C, given without its separator, is removed with
// everything in it, and its neighbours stay.
TEST(PUpdateInstallCodePage932, RemoveTreeTakesAFolderEndingIn0x5C)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    using namespace cp932;
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.Put(daihyo + "\\" + juu + "\\" + shin, "inside"));
    ASSERT_TRUE(scratch.Put(daihyo + "\\" + hyo, "inside"));
    ASSERT_TRUE(scratch.Put(daihyo + ".txt", "beside"));
    ASSERT_TRUE(scratch.Put(daihyo + "2\\a.txt", "beside"));
    EXPECT_TRUE(PUpdateInstall::RemoveTree((scratch.path + daihyo).c_str()));
    std::map<std::string, std::string> left = {
        {daihyo + ".txt", "beside"}, {daihyo + "2\\", ""}, {daihyo + "2\\a.txt", "beside"}};
    EXPECT_EQ(Snapshot(scratch.path), left);
}

TEST(PUpdateInstall, DamagedOrHostilePackagesChangeNothing)
{
    std::string damaged = Chunked("will not decode");
    damaged[14] ^= 0x40;
    struct Case
    {
        const char* what;
        std::string pack;
    };
    const Case cases[] = {
        {"damaged entry", PackStored({{"melvora.exe", Chunked("new")}, {"a.dll", damaged}}, true)},
        {"device name", Pack({{"melvora.exe", "new"}, {"aux", "x"}}, false)},
    };
    for (const Case& c : cases)
    {
        ScratchFolder program;
        ScratchFolder packs;
        FillInstalled(program);
        std::map<std::string, std::string> before = Snapshot(program.path);
        SResource pack;
        ASSERT_TRUE(OpenPack(&pack, packs, c.pack)) << c.what;
        PUpdateInstall install;
        SStringArray failed;
        EXPECT_FALSE(install.Install(&pack, program.path.c_str(), &failed)) << c.what;
        EXPECT_GE(failed.GetCount(), 1) << c.what;
        EXPECT_EQ(Snapshot(program.path), before) << c.what;
    }
    SStringArray failed;
    PUpdateInstall install;
    EXPECT_FALSE(install.Install(nullptr, "C:\\", &failed));
}

namespace
{
class ProgressLog : public PUpdateJob::Listener
{
public:
    void OnProgress(int total, int offset) override { calls.emplace_back(total, offset); }
    std::vector<std::pair<int, int>> calls;
};

// Sees what the job would start instead of starting it.
class RecordingLauncher : public SShellLauncher
{
public:
    bool ExecuteEx(SHELLEXECUTEINFOA* info) override
    {
        started.push_back(info->lpFile != nullptr ? info->lpFile : "");
        return true;
    }
    std::vector<std::string> started;
};

class LauncherScope
{
public:
    explicit LauncherScope(SShellLauncher* launcher) : previous(SDisk::SetShellLauncher(launcher)) {}
    ~LauncherScope() { SDisk::SetShellLauncher(previous); }

private:
    SShellLauncher* previous;
};

struct JobCase
{
    const char* what;
    TestHttpReply reply;
    std::string checksum;
    PUpdateJob::Result result;
};
}

TEST(PUpdateJob, DownloadsChecksAndInstalls)
{
    std::string package = UpdatePack();
    uint32_t crc = Crc(package);
    TestHttpReply good;
    good.body = package;
    TestHttpReply noLength = good;
    noLength.sendContentLength = false;
    TestHttpReply shortBody = good;
    shortBody.bodyBytesSent = (int)package.size() / 2;
    TestHttpReply notFound = good;
    notFound.status = 404;
    TestHttpReply partial = good;
    partial.status = 206;
    TestHttpReply notAPack;
    notAPack.body = "<html>not a pack</html>";
    TestHttpReply hostile;
    hostile.body = Pack({{"..\\outside.dll", "x"}}, true);
    const JobCase cases[] = {
        {"success", good, Decimal(crc), PUpdateJob::UpdateDone},
        {"no length", noLength, Decimal(crc), PUpdateJob::UpdateDone},
        {"wrong crc", good, Decimal(crc ^ 1), PUpdateJob::UpdateWrongChecksum},
        {"checksum not a number", good, "12x", PUpdateJob::UpdateBadChecksum},
        {"checksum too big", good, "4294967296", PUpdateJob::UpdateBadChecksum},
        {"short body", shortBody, Decimal(crc), PUpdateJob::UpdateDownloadFailed},
        {"404", notFound, Decimal(crc), PUpdateJob::UpdateDownloadFailed},
        {"206", partial, Decimal(crc), PUpdateJob::UpdateDownloadFailed},
        {"not a pack", notAPack, Decimal(Crc(notAPack.body)), PUpdateJob::UpdateNotAPack},
        {"hostile names", hostile, Decimal(Crc(hostile.body)), PUpdateJob::UpdateNotAPack},
    };
    TestHttpServer server;
    ASSERT_TRUE(server.Start());
    RecordingLauncher launcher;
    LauncherScope scope(&launcher);
    for (const JobCase& c : cases)
    {
        server.SetReply("/package.bin", c.reply);
        ScratchFolder program;
        FillInstalled(program);
        std::map<std::string, std::string> before = Snapshot(program.path);
        ProgressLog progress;
        PUpdateJob job(&progress);
        SStringArray failed;
        launcher.started.clear();
        std::string programPath = program.path + "melvora.exe";
        EXPECT_EQ(job.Run(c.checksum.c_str(), server.GetUrl("/package.bin").c_str(), program.path.c_str(),
                          programPath.c_str(), &failed),
                  c.result)
            << c.what;
        // The program is started again whatever happened, and no temporary file stays.
        EXPECT_EQ(launcher.started, std::vector<std::string>{programPath}) << c.what;
        if (!std::string(job.GetTempPath()).empty())
        {
            EXPECT_FALSE(Exists(std::string(job.GetTempPath()))) << c.what;
        }
        if (c.result == PUpdateJob::UpdateDone)
        {
            EXPECT_EQ(program.Get("melvora.exe"), "new program") << c.what;
            EXPECT_EQ(program.Get("plugins\\deep\\b.dll"), "brand new b") << c.what;
            ASSERT_FALSE(progress.calls.empty());
            int total = c.reply.sendContentLength ? (int)package.size() : -1;
            EXPECT_EQ(progress.calls.front(), std::make_pair(total, 0)) << c.what;
            EXPECT_EQ(progress.calls.back().first, total);
        }
        else
        {
            EXPECT_EQ(Snapshot(program.path), before) << c.what;
        }
    }
}

namespace
{
// 表\ア.txt as a package made in code page 932 stores it: the second byte of 表 is 0x5C.
const std::string madeIn932 = cp932::hyo + "\\" + cp932::a + ".txt";

// A package that the update refuses for one of its names.
struct RefusedPackage
{
    const char* what;
    std::vector<Entry> entries;
    std::string named;
    const char* reason;
};

// The update of the package fails, its error list naming the entry and why, and changes nothing.
void ExpectRefused(TestHttpServer& server, const RefusedPackage& c)
{
    TestHttpReply reply;
    reply.body = Pack(c.entries, true);
    server.SetReply("/package.bin", reply);
    ScratchFolder program;
    FillInstalled(program);
    const std::map<std::string, std::string> before = Snapshot(program.path);
    PUpdateJob job;
    SStringArray failed;
    EXPECT_NE(job.Install(Decimal(Crc(reply.body)).c_str(), server.GetUrl("/package.bin").c_str(),
                          program.path.c_str(), &failed),
              PUpdateJob::UpdateDone)
        << c.what;
    ASSERT_EQ(failed.GetCount(), 1) << c.what << Listed(failed);
    EXPECT_TRUE(NamesFileAndReason(Lines(failed)[0], program.path + c.named, c.reason)) << c.what << Listed(failed);
    EXPECT_EQ(Snapshot(program.path), before) << c.what;
    EXPECT_FALSE(Exists(std::string(job.GetTempPath()))) << c.what;
}
} // namespace

// A package made in code page 932 holds that code page's bytes. Where they make no file name
// here (表's second byte reads as a '\\', so 表\ア.txt as "•", "" and "ƒA.txt"; ポ's as a '|'),
// or two names one, the update fails naming the entry and why, and changes nothing.
TEST(PUpdateJob, NamesMadeInAnotherCodePageFailWithTheirReason)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    using namespace cp932;
    const char* invalid = "is no valid file name in code page 1252";
    const RefusedPackage cases[] = {
        {"a name with 表", {{"melvora.exe", "new program"}, {madeIn932, "hyo a"}}, madeIn932, invalid},
        {"a name with ポ", {{"a.dll", "new a"}, {pops + ".txt", "pops"}}, pops + ".txt", invalid},
        {"ア and ヂ", {{a + ".txt", "a"}, {di + ".txt", "di"}}, di + ".txt", "another entry of this name"},
    };
    TestHttpServer server;
    ASSERT_TRUE(server.Start());
    for (const RefusedPackage& c : cases)
        ExpectRefused(server, c);
    // A name whose bytes do make a file name here installs as other characters (ア.txt as ƒA.txt).
    TestHttpReply reply;
    reply.body = Pack({{a + ".txt", "a"}}, true);
    server.SetReply("/package.bin", reply);
    ScratchFolder program;
    PUpdateJob job;
    SStringArray failed;
    EXPECT_EQ(job.Install(Decimal(Crc(reply.body)).c_str(), server.GetUrl("/package.bin").c_str(),
                          program.path.c_str(), &failed),
              PUpdateJob::UpdateDone)
        << Listed(failed);
    EXPECT_EQ(Snapshot(program.path), (std::map<std::string, std::string>{{"\x83" "A.txt", "a"}}));
}

// In its own code page the maker stores 表\ア.txt as the bytes above, and they install as made.
TEST(PUpdateInstallCodePage932, APackageOfItsOwnCodePageInstallsItsNames)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ScratchFolder sources;
    ScratchFolder output;
    ASSERT_TRUE(sources.Put(madeIn932, "hyo a"));
    PPackMaker maker;
    ASSERT_EQ(maker.Make(sources.path.c_str(), "1.0", (output.path + "p.upd").c_str()), PPackMaker::MakeDone);
    EXPECT_NE(output.Get("p.bin").find(madeIn932 + std::string(1, '\0')), std::string::npos);
    ScratchFolder program;
    ScratchFolder packs;
    FillInstalled(program);
    std::map<std::string, std::string> expected = Snapshot(program.path);
    expected[cp932::hyo + "\\"] = "";
    expected[madeIn932] = "hyo a";
    SResource pack;
    ASSERT_TRUE(OpenPack(&pack, packs, Pack({{madeIn932, "hyo a"}}, true)));
    PUpdateInstall install;
    SStringArray failed;
    EXPECT_TRUE(install.Install(&pack, program.path.c_str(), &failed)) << Listed(failed);
    EXPECT_EQ(Snapshot(program.path), expected);
}

namespace
{
// Halfwidth katakana as a package made in code page 932 stores them: one byte each (ｱ B1,
// ｶ B6, ﾀ C0), which are lead bytes in code page 936.
const std::string halfwidthA = "\xB1.txt";                 // ｱ.txt
const std::string halfwidthFolder = "\xB1.d\\a.txt";      // ｱ.d\a.txt
const std::string halfwidthKata = "\xB6\xC0\xB1.txt";      // ｶﾀｱ.txt
const std::string halfwidthKa = "\xB6\xC0.txt";            // ｶﾀ.txt
} // namespace

// Under code page 936 a lead byte before a byte that cannot follow it (B1 before '.') is no
// character: the name is no valid file name there, as a name split by a '\\' is in 1252,
// and the update fails naming the entry and why, changing nothing. Two such bytes that make
// a character of 936 (ｶﾀ as B6 C0) install as that character.
TEST(PUpdateJobCodePage936, NamesOfBytesThatAreNoCharacterFailWithTheirReason)
{
    if (GetACP() != 936)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 936";
    const char* invalid = "is no valid file name in code page 936";
    const RefusedPackage cases[] = {
        {"ｱ.txt", {{"melvora.exe", "new program"}, {halfwidthA, "a"}}, halfwidthA, invalid},
        {"a folder ｱ.d", {{"a.dll", "new a"}, {halfwidthFolder, "folder a"}}, halfwidthFolder, invalid},
        {"ｶﾀｱ.txt", {{halfwidthKata, "kata"}}, halfwidthKata, invalid},
    };
    TestHttpServer server;
    ASSERT_TRUE(server.Start());
    for (const RefusedPackage& c : cases)
        ExpectRefused(server, c);

    ScratchFolder program;
    ScratchFolder packs;
    SResource pack;
    ASSERT_TRUE(OpenPack(&pack, packs, Pack({{halfwidthKa, "ka ta"}, {madeIn932, "hyo a"}}, true)));
    PUpdateInstall install;
    SStringArray failed;
    EXPECT_TRUE(install.Install(&pack, program.path.c_str(), &failed)) << Listed(failed);
    EXPECT_EQ(Snapshot(program.path), (std::map<std::string, std::string>{
                                          {halfwidthKa, "ka ta"}, {cp932::hyo + "\\", ""}, {madeIn932, "hyo a"}}));
}

// In the code page they were made in, the same names install byte for byte.
TEST(PUpdateJobCodePage932, HalfwidthNamesInstallInTheirOwnCodePage)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ScratchFolder program;
    ScratchFolder packs;
    SResource pack;
    ASSERT_TRUE(OpenPack(&pack, packs,
                         Pack({{halfwidthA, "a"}, {halfwidthFolder, "folder a"}, {halfwidthKata, "kata"}}, true)));
    PUpdateInstall install;
    SStringArray failed;
    EXPECT_TRUE(install.Install(&pack, program.path.c_str(), &failed)) << Listed(failed);
    EXPECT_EQ(Snapshot(program.path),
              (std::map<std::string, std::string>{
                  {halfwidthA, "a"}, {"\xB1.d\\", ""}, {halfwidthFolder, "folder a"}, {halfwidthKata, "kata"}}));
}

// A volume that fills up during the download fails it as a download, not as a package
// of the wrong checksum, and changes nothing.
TEST(PUpdateJob, AVolumeThatFillsUpFailsTheDownload)
{
    const std::string package = UpdatePack();
    TestHttpReply good;
    good.body = package;
    TestHttpServer server;
    ASSERT_TRUE(server.Start());
    server.SetReply("/package.bin", good);
    for (int limit : file_test::FailureLimits((int)package.size()))
    {
        ScratchFolder program;
        FillInstalled(program);
        const std::map<std::string, std::string> before = Snapshot(program.path);
        ProgressLog progress;
        PUpdateJob job(&progress);
        SStringArray failed;
        {
            file_test::WriteLimit full(limit);
            EXPECT_EQ(job.Install(Decimal(Crc(package)).c_str(), server.GetUrl("/package.bin").c_str(),
                                  program.path.c_str(), &failed),
                      PUpdateJob::UpdateDownloadFailed)
                << limit;
        }
        EXPECT_FALSE(Exists(std::string(job.GetTempPath()))) << limit;
        EXPECT_EQ(Snapshot(program.path), before) << limit;
    }
}

namespace
{
class FakeExtractView : public PExtractView
{
public:
    void ShowProgress(int permille) override { progress.push_back(permille); }
    void ShowFailed(const SStringArray& paths) override
    {
        failedCalls++;
        for (int i = 0; i < paths.GetCount(); i++)
            failed.push_back((const char*)paths.GetAt(i));
    }
    void Finish() override { finished++; }
    std::vector<int> progress;
    std::vector<std::string> failed;
    int failedCalls = 0;
    int finished = 0;
};
}

TEST(PWndExtractWorker, ProgressNeverCrowdsOutTheEnd)
{
    // A large package in 1024-byte pieces posts far more progress than 32 places hold.
    std::string package = Pack({{"melvora.exe", Pattern(400000, 7)}}, false);
    TestHttpServer server;
    ASSERT_TRUE(server.Start());
    RecordingLauncher launcher;
    LauncherScope scope(&launcher);
    for (bool good : {true, false})
    {
        TestHttpReply reply;
        reply.body = package;
        server.SetReply("/p.bin", reply);
        ScratchFolder program;
        FillInstalled(program);
        FakeExtractView view;
        PWndExtract::_PThread worker(&view);
        std::string checksum = Decimal(good ? Crc(package) : Crc(package) + 1);
        worker.SetArguments(checksum.c_str(), server.GetUrl("/p.bin").c_str(), program.path.c_str(),
                            (program.path + "melvora.exe").c_str());
        ASSERT_TRUE(worker.Start(false));
        // The owner thread is slow to look at its queue while the worker downloads.
        Sleep(300);
        ASSERT_TRUE(PumpUntil([&] { return view.finished + view.failedCalls > 0; }, 10000));
        EXPECT_EQ(view.finished, good ? 1 : 0);
        EXPECT_EQ(view.failedCalls, good ? 0 : 1);
        EXPECT_FALSE(view.progress.empty());
        for (int permille : view.progress)
        {
            EXPECT_GE(permille, 0);
            EXPECT_LE(permille, 1000);
        }
        EXPECT_EQ(program.Get("melvora.exe"), good ? Pattern(400000, 7) : std::string("old program"));
    }
}

TEST(PWndExtractWorker, PermilleOfTheDownload)
{
    struct Case
    {
        int total;
        int offset;
        int permille;
    };
    const Case cases[] = {{-1, 5000, 0}, {0, 0, 0}, {1000, 0, 0}, {1000, 999, 999}, {3, 1, 333},
                          {2000000000, 1999999999, 999}, {100, 100, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(PWndExtract::_PThread::GetPermille(c.total, c.offset), c.permille) << c.total << " " << c.offset;
}

// A volume that fills up while the package is unpacked, wherever an entry is cut,
// names what failed and leaves the program folder as it was.
TEST(PUpdateInstall, AVolumeThatFillsUpLeavesTheFolderAsItWas)
{
    ScratchFolder packs;
    std::vector<Entry> entries = updateEntries;
    entries.emplace_back("data\\big.dat", Pattern(20000, 3));
    for (int limit : file_test::FailureLimits(20000))
    {
        ScratchFolder program;
        FillInstalled(program);
        program.Put("data\\big.dat", "old data");
        const std::map<std::string, std::string> before = Snapshot(program.path);
        SResource pack;
        ASSERT_TRUE(OpenPack(&pack, packs, Pack(entries, true)));
        PUpdateInstall install;
        SStringArray failed;
        {
            file_test::WriteLimit full(limit);
            EXPECT_FALSE(install.Install(&pack, program.path.c_str(), &failed)) << limit;
        }
        EXPECT_GT(failed.GetCount(), 0) << limit;
        // The large entry fails at every limit, the small ones only when nothing can be written.
        std::vector<std::string> lines = Lines(failed);
        EXPECT_EQ(lines.size(), limit == 0 ? entries.size() : 1u) << limit << Listed(failed);
        for (size_t index = 0; index < lines.size() && index < entries.size(); index++)
        {
            const std::string& name = lines.size() == 1 ? entries.back().first : entries[index].first;
            EXPECT_TRUE(NamesFileAndReason(lines[index], program.path + name, "the file could not be written"))
                << limit << Listed(failed);
        }
        EXPECT_EQ(Snapshot(program.path), before) << limit;
    }
}
