#include <gtest/gtest.h>

#include <set>

#include "../core/SFileTestSupport.h"
#include "PMakeController.h"
#include "PPackMaker.h"
#include "SResource.h"
#include "UpdaterTestSupport.h"

using namespace updater_test;

namespace
{
// A program folder as a maker would pack it: the top-level "Update.exe" stays out of the
// package, the nested one and the hidden file go in.
const std::vector<Entry> programFiles = {
    {"melvora.exe", Pattern(300000, 1)},
    {"Update.exe", "the running updater"},
    {"readme.txt", "hello"},
    {"empty.dat", ""},
    {"tools\\Update.exe", "a nested updater"},
    {"skins\\dark\\skin.ini", Pattern(2000, 2)},
    {"hidden.cfg", "secret"},
};

void FillProgramFolder(const ScratchFolder& source, const std::string& folder = "",
                       const std::vector<Entry>& files = programFiles)
{
    for (const Entry& file : files)
        EXPECT_TRUE(source.Put(folder + file.first, file.second)) << file.first;
    SetFileAttributesA((source.path + folder + "hidden.cfg").c_str(), FILE_ATTRIBUTE_HIDDEN);
}

std::string Descriptor(const std::string& version, uint32_t crc)
{
    return version + "\r\n" + std::to_string(crc) + "\r\n";
}

// Makes the package and descriptor of a program folder of the given files, then installs the
// package as the update program does into a folder that holds the older files: every packed
// file must arrive at its own name byte for byte, and every older file not packed stay. Both
// folders are the sub-folder folder of a scratch folder, given without a trailing '\\'
// (the scratch folders themselves when it is "").
void ExpectMadeAndInstalled(const std::vector<Entry>& files, const std::vector<Entry>& older,
                            const std::string& folder)
{
    ScratchFolder sources;
    ScratchFolder output;
    ScratchFolder programs;
    const std::string sub = folder.empty() ? folder : folder + "\\";
    FillProgramFolder(sources, sub, files);
    PPackMaker maker;
    std::string descriptor = output.path + "release.upd";
    ASSERT_EQ(maker.Make((sources.path + folder).c_str(), "1.0.4.0", descriptor.c_str()), PPackMaker::MakeDone);
    EXPECT_EQ(std::string(PPackMaker::GetPackagePath(descriptor.c_str())), output.path + "release.bin");
    SDisk disk;
    uint32_t crc = disk.GetFileCrc32((output.path + "release.bin").c_str());
    EXPECT_EQ(maker.GetChecksum(), crc);
    EXPECT_EQ(output.Get("release.upd"), Descriptor("1.0.4.0", crc));

    SResource pack;
    ASSERT_TRUE(pack.Open((output.path + "release.bin").c_str(), 0));
    EXPECT_TRUE(pack.IsCompressed());
    EXPECT_EQ(pack.GetCount(), (int)files.size() - 1);
    std::map<std::string, std::string> packed = Snapshot(sources.path + sub);
    packed.erase("Update.exe");
    ScratchFolder extracted;
    SStringArray failed;
    ASSERT_TRUE(pack.ExtractAll(extracted.path.c_str(), &failed));
    EXPECT_EQ(Snapshot(extracted.path), packed);

    for (const Entry& file : older)
        ASSERT_TRUE(programs.Put(sub + file.first, file.second)) << file.first;
    std::map<std::string, std::string> expected = Snapshot(programs.path + sub);
    for (const auto& item : packed)
        expected[item.first] = item.second;
    PUpdateInstall install;
    ASSERT_TRUE(install.Install(&pack, (programs.path + folder).c_str(), &failed));
    EXPECT_EQ(failed.GetCount(), 0);
    EXPECT_EQ(Snapshot(programs.path + sub), expected);
    // Each file by the name it was packed under, which the snapshots do not spell out.
    for (const Entry& file : files)
    {
        const bool left = file.first == "Update.exe";
        EXPECT_EQ(programs.Get(sub + file.first), left ? std::string("the running updater") : file.second)
            << file.first;
        EXPECT_EQ(extracted.Get(file.first), left ? std::string("<missing>") : file.second) << file.first;
    }
}

struct OutputCase
{
    const char* what;
    std::vector<Entry> files;
    std::string descriptor;
    std::set<std::string> packed;
};

// A descriptor made into its own source folder: it and its package are left out of the
// package, and nothing else is.
void ExpectOutputLeftOut(const std::vector<OutputCase>& cases)
{
    for (const OutputCase& c : cases)
    {
        ScratchFolder source;
        for (const Entry& file : c.files)
            ASSERT_TRUE(source.Put(file.first, file.second)) << c.what;
        PPackMaker maker;
        ASSERT_EQ(maker.Make(source.path.c_str(), "1", (source.path + c.descriptor).c_str()), PPackMaker::MakeDone)
            << c.what;
        SResource pack;
        ASSERT_TRUE(pack.Open(PPackMaker::GetPackagePath((source.path + c.descriptor).c_str()), 0)) << c.what;
        std::set<std::string> names;
        for (int index = 0; index < pack.GetCount(); index++)
            names.insert((const char*)pack.GetName(index));
        EXPECT_EQ(names, c.packed) << c.what;
    }
}
}

TEST(PPackMaker, PacksTheTreeAndWritesTheDescriptor)
{
    ExpectMadeAndInstalled(programFiles,
                           {{"melvora.exe", "old program"},
                            {"Update.exe", "the running updater"},
                            {"readme.txt", "old readme"},
                            {"skins\\old.ini", "not in the package"}},
                           "");
}

// In code page 932 (the updater_cp932 entry runs this in a Japanese locale) names whose second
// bytes are separators, wildcards or letters are packed and installed under their own names,
// from and into folders whose names end in such a character.
TEST(PPackMakerCodePage932, PacksAndInstallsDoubleByteNames)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    std::vector<Entry> files = programFiles;
    for (const Entry& file : cp932::DoubleByteFiles())
        files.push_back(file);
    ExpectMadeAndInstalled(files,
                           {{"melvora.exe", "old program"},
                            {"Update.exe", "the running updater"},
                            {cp932::hyo + ".dll", "old hyo"},
                            {cp932::a + ".txt", "old a"},
                            {cp932::daihyo + "\\" + cp932::yotei + ".txt", "old plan"},
                            {cp932::chou + "\\old.txt", "not in the package"}},
                           cp932::daihyo);
}

TEST(PPackMaker, VersionIsWrittenAsTyped)
{
    ScratchFolder source;
    source.Put("a.txt", "a");
    for (const char* version : {"", " 2.0 beta ", "1.0.0.0"})
    {
        ScratchFolder output;
        PPackMaker maker;
        ASSERT_EQ(maker.Make(source.path.c_str(), version, (output.path + "r.upd").c_str()), PPackMaker::MakeDone);
        EXPECT_EQ(output.Get("r.upd"), Descriptor(version, maker.GetChecksum()));
    }
}

TEST(PPackMaker, OutputInsideTheSourceIsLeftOut)
{
    ExpectOutputLeftOut({
        {"package and descriptor", {{"a.txt", "a"}, {"r.bin", "an old package"}}, "r.upd", {"a.txt"}},
        {"another letter case", {{"a.txt", "a"}, {"r.bin", "an old package"}, {"R.UPD", "old"}}, "r.Upd", {"a.txt"}},
    });
}

TEST(PPackMakerCodePage932, OnlyTheOutputItselfIsLeftOut)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    const std::string a = cp932::a;
    const std::string di = cp932::di;
    ExpectOutputLeftOut({
        {"names apart only by a second byte's letter case",
         {{a + ".upd", "a file"}, {a + ".bin", "another file"}, {di + ".bin", "an old package"}},
         di + ".upd",
         {a + ".upd", a + ".bin"}},
    });
}

TEST(PPackMaker, RefusalsLeaveNothingBehind)
{
    ScratchFolder output;
    std::string descriptor = output.path + "r.upd";
    {
        ScratchFolder onlyUpdater;
        onlyUpdater.Put("UPDATE.EXE", "x");
        PPackMaker maker;
        EXPECT_EQ(maker.Make(onlyUpdater.path.c_str(), "1", descriptor.c_str()), PPackMaker::MakeNoFiles);
        EXPECT_STREQ(maker.GetMessage(), "No files");
    }
    PPackMaker maker;
    EXPECT_EQ(maker.Make((output.path + "missing").c_str(), "1", descriptor.c_str()), PPackMaker::MakeInvalidFolder);
    EXPECT_STREQ(maker.GetMessage(), "Invalid folder");
    EXPECT_STREQ(maker.GetMessageTitle(), "Error");
    EXPECT_TRUE(Snapshot(output.path).empty());
}

TEST(PPackMaker, AnUnreadableFileFailsTheMakeByName)
{
    ScratchFolder source;
    ScratchFolder output;
    source.Put("a.txt", "a");
    source.Put("locked.dll", Pattern(200000, 3));
    // An old descriptor must not survive a failed make: it would name another package.
    output.Put("r.upd", "old\r\n1\r\n");
    HANDLE lock = CreateFileA((source.path + "locked.dll").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    PPackMaker maker;
    EXPECT_EQ(maker.Make(source.path.c_str(), "1", (output.path + "r.upd").c_str()), PPackMaker::MakeReadFailed);
    CloseHandle(lock);
    EXPECT_EQ(std::string(maker.GetFailedPath()), source.path + "locked.dll");
    EXPECT_NE(std::string(maker.GetMessage()).find(source.path + "locked.dll"), std::string::npos);
    EXPECT_TRUE(Snapshot(output.path).empty());
}

TEST(PPackMaker, AnUnwritablePackageFailsTheMake)
{
    ScratchFolder source;
    ScratchFolder output;
    source.Put("a.txt", "a");
    output.Put("r.bin", "in use");
    HANDLE lock = CreateFileA((output.path + "r.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    PPackMaker maker;
    EXPECT_EQ(maker.Make(source.path.c_str(), "1", (output.path + "r.upd").c_str()), PPackMaker::MakeWriteFailed);
    CloseHandle(lock);
    EXPECT_FALSE(Exists(output.path + "r.upd"));
    EXPECT_EQ(output.Get("r.bin"), "in use");
}

namespace
{
class FakeMakeView : public PMakeView
{
public:
    SString GetVersionText() override { return SString(version.c_str()); }
    SString GetFolderText() override { return SString(folder.c_str()); }
    void SetFolderText(const char* text) override { folder = text; }
    void ShowMessage(const char* text, const char* title) override { messages.push_back(std::string(title) + ": " + text); }
    bool ChooseDescriptor(SString* path) override
    {
        asked++;
        if (descriptor.empty())
            return false;
        *path = descriptor.c_str();
        return true;
    }
    SString ChooseFolder() override { return SString(chosenFolder.c_str()); }

    std::string version = "1.0.0.0";
    std::string folder;
    std::string descriptor;
    std::string chosenFolder;
    std::vector<std::string> messages;
    int asked = 0;
};
}

TEST(PMakeController, MakeAsksOnlyForAFolderWithFiles)
{
    ScratchFolder source;
    ScratchFolder output;
    FakeMakeView view;
    PMakeController controller(&view);
    view.folder = source.path + "missing";
    EXPECT_EQ(controller.Make(), PPackMaker::MakeInvalidFolder);
    source.Put("Update.exe", "x");
    view.folder = source.path;
    EXPECT_EQ(controller.Make(), PPackMaker::MakeNoFiles);
    EXPECT_EQ(view.messages, (std::vector<std::string>{"Error: Invalid folder", "Error: No files"}));
    EXPECT_EQ(view.asked, 0);

    source.Put("a.txt", "a");
    EXPECT_EQ(controller.Make(), PPackMaker::MakeDone);  // cancelled save dialog
    EXPECT_EQ(view.asked, 1);
    EXPECT_TRUE(Snapshot(output.path).empty());
    view.descriptor = output.path + "release.upd";
    view.version = "2.0";
    EXPECT_EQ(controller.Make(), PPackMaker::MakeDone);
    EXPECT_TRUE(Exists(output.path + "release.bin"));
    EXPECT_EQ(output.Get("release.upd").substr(0, 5), "2.0\r\n");
    EXPECT_EQ(view.messages.size(), 2u);
}

TEST(PMakeController, DroppedFoldersAndChosenFoldersFillTheField)
{
    ScratchFolder source;
    source.Put("a.txt", "a");
    FakeMakeView view;
    PMakeController controller(&view);
    view.folder = "unchanged";
    SStringArray dropped;
    dropped.Add((source.path + "a.txt").c_str());
    controller.DropFiles(&dropped);
    EXPECT_EQ(view.folder, "unchanged");
    dropped.RemoveAll();
    std::string bare = source.path.substr(0, source.path.size() - 1);
    dropped.Add(bare.c_str());
    controller.DropFiles(&dropped);
    EXPECT_EQ(view.folder, source.path);
    controller.DropFiles(nullptr);
    view.chosenFolder = "";
    controller.BrowseFolder();
    EXPECT_EQ(view.folder, source.path);
    view.chosenFolder = "C:\\chosen\\";
    controller.BrowseFolder();
    EXPECT_EQ(view.folder, "C:\\chosen\\");
}

// A volume that fills up while the package is written fails the make as a write failure
// and leaves no half-written package (and no descriptor) behind.
TEST(PPackMaker, AVolumeThatFillsUpFailsTheMake)
{
    ScratchFolder source;
    FillProgramFolder(source);
    int size = 0;
    {
        ScratchFolder output;
        PPackMaker maker;
        ASSERT_EQ(maker.Make(source.path.c_str(), "1.0", (output.path + "r.upd").c_str()), PPackMaker::MakeDone);
        size = (int)output.Get("r.bin").size();
        ASSERT_GT(size, 1);
    }
    for (int limit : file_test::FailureLimits(size))
    {
        ScratchFolder output;
        PPackMaker maker;
        {
            file_test::WriteLimit full(limit);
            EXPECT_EQ(maker.Make(source.path.c_str(), "1.0", (output.path + "r.upd").c_str()),
                      PPackMaker::MakeWriteFailed)
                << limit;
        }
        EXPECT_TRUE(Snapshot(output.path).empty()) << limit;
    }
}
