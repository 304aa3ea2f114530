// Every save of a file the user keeps in the library, side by side: a playlist, a
// description page, the book (with and without its pictures), a folder's settings, a
// cover, and the description editor's text.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "../core/SFileTestSupport.h"
#include "LibraryTestSupport.h"
#include "PBookWriter.h"
#include "PDescriptionPage.h"
#include "PLibraryPrompt.h"
#include "PPlaylistFile.h"
#include "PWndApp.h"
#include "PWndDescription.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SIni.h"
#include "SStringArray.h"

using file_test::FolderNames;
using file_test::FailureLimits;
using file_test::WriteLimit;
using namespace library_test;

namespace
{
const std::string kOld = "what the user had before\r\n";

struct SavePath
{
    const char* what;
    // The saved file below the library root.
    const char* file;
    // Saves it anew; the result of the save.
    std::function<bool(const std::string& root)> save;
};

const std::vector<SavePath>& SavePaths()
{
    static const std::vector<SavePath> paths = {
        {"playlist", "Playlists\\Mix.lst",
         [](const std::string& root) {
             SStringArray entries;
             entries.Add("Artist\\Album\\01 Song.mp3");
             return PPlaylistFile::Write((root + "Playlists\\Mix.lst").c_str(), entries);
         }},
        {"description page", "Artist.htm",
         [](const std::string& root) {
             SStringArray names, paths;
             PDescriptionPage page;
             page.SetFolders(&names, &paths);
             return page.Generate(root.c_str(), "Artist");
         }},
        {"book", "Book.htm",
         [](const std::string& root) {
             PBookWriter writer;
             return writer.Write(root.c_str(), (root + "Book.htm").c_str(), false);
         }},
        {"book with pictures", "Book.htm",
         [](const std::string& root) {
             PBookWriter writer;
             return writer.Write(root.c_str(), (root + "Book.htm").c_str(), true);
         }},
        {"folder settings", "Artist\\Album.ini",
         [](const std::string& root) {
             SIni settings;
             return settings.Open((root + "Artist\\Album.ini").c_str(), false) &&
                    settings.SetValue("", "site", "http://www.example.com/");
         }},
        {"cover", "Artist\\album.png",
         [](const std::string& root) {
             SImage picture;
             return picture.Create(150, 150) && picture.Fill(0xFF336699) &&
                    PWndApp::SaveCover(&picture, (root + "Artist\\album.png").c_str());
         }},
    };
    return paths;
}

// A library with an old file where path saves; returns the folder that holds it.
std::string Prepare(const ScratchFolder& library, const SavePath& path)
{
    library.Folder("Artist\\Album");
    library.Folder("Book");
    EXPECT_TRUE(library.File("Artist\\Album\\01 Song.mp3", "ID3"));
    EXPECT_TRUE(library.File("Artist.txt", "{Story}\r\nA band.\r\n"));
    EXPECT_TRUE(library.File(path.file, kOld));
    const std::string file = library + path.file;
    return file.substr(0, file.find_last_of('\\') + 1);
}

// Answers the library's notices without a message box, and forgets the last one.
struct QuietPrompts
{
    QuietPrompts()
    {
        SetEnvironmentVariableA("MELVORA_LIBRARY_ANSWER", "yes");
        Forget();
    }
    ~QuietPrompts() { SetEnvironmentVariableA("MELVORA_LIBRARY_ANSWER", nullptr); }
    static void Forget() { PLibraryPrompt(nullptr, "", "", MB_OK); }
};
} // namespace

// A writable old file is replaced; a read-only one, which the user protected and
// Windows refuses to open for writing, stays byte for byte. Neither way leaves a
// temporary file beside it.
TEST(PLibrarySaves, EachSaveReplacesTheOldFileOnlyWhenItMay)
{
    for (const SavePath& path : SavePaths())
    {
        for (bool readOnly : {false, true})
        {
            ScratchFolder library("library-saves");
            const std::string folder = Prepare(library, path);
            const std::string file = library + path.file;
            const std::vector<std::string> before = FolderNames(folder);
            if (readOnly)
            {
                ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
            }

            EXPECT_EQ(path.save(library.Path()), !readOnly) << path.what << " read-only " << readOnly;
            const std::string now = ReadAll(file);
            if (readOnly)
            {
                EXPECT_EQ(now, kOld) << path.what;
            }
            else
            {
                EXPECT_TRUE(!now.empty() && now != kOld) << path.what;
            }
            EXPECT_EQ(FolderNames(folder), before) << path.what << " read-only " << readOnly;
        }
    }
}

// A volume that fills up during a save, wherever the new file is cut, leaves the old
// file byte for byte and no temporary file beside it, and the save says it failed.
TEST(PLibrarySaves, EachSaveKeepsTheOldFileWhenTheVolumeFillsUp)
{
    for (const SavePath& path : SavePaths())
    {
        // Measured in a folder of the same name: a page names its folder.
        int size = 0;
        {
            ScratchFolder library("library-full");
            Prepare(library, path);
            ASSERT_TRUE(path.save(library.Path())) << path.what;
            size = (int)ReadAll(library + path.file).size();
        }
        ASSERT_GT(size, 1) << path.what;
        for (int limit : FailureLimits(size))
        {
            ScratchFolder library("library-full");
            const std::string folder = Prepare(library, path);
            const std::vector<std::string> before = FolderNames(folder);
            {
                WriteLimit full(limit);
                EXPECT_FALSE(path.save(library.Path())) << path.what << " cut at " << limit;
            }
            EXPECT_EQ(ReadAll(library + path.file), kOld) << path.what << " cut at " << limit;
            EXPECT_EQ(FolderNames(folder), before) << path.what << " cut at " << limit;
        }
    }
}

// The description editor keeps the old text when its save is cut short, tells the
// user which file was not saved, and saves all of the text once there is room.
TEST(PLibrarySaves, TheDescriptionEditorTellsOfAFailedSave)
{
    QuietPrompts prompts;
    ScratchFolder library("library-description");
    ASSERT_TRUE(library.File("Artist.txt", kOld));
    const std::string path = library + "Artist.txt";
    std::string story = "{Story}";
    while (story.size() < 9000)
        story += "\r\nThe band played on, night after night, in every town along the coast.";
    PWndDescription window;
    ASSERT_TRUE(window.Create(nullptr));
    SFileMem text;
    text.WriteText(story.c_str());
    text.Rewind();
    ASSERT_TRUE(window.GetEditor()->Load(&text, path.c_str()));
    for (int limit : FailureLimits((int)story.size()))
    {
        QuietPrompts::Forget();
        {
            WriteLimit full(limit);
            EXPECT_FALSE(window.SaveText()) << limit;
        }
        EXPECT_EQ(ReadAll(path), kOld) << limit;
        EXPECT_EQ(FolderNames(library.Path()), std::vector<std::string>{"Artist.txt"}) << limit;
        EXPECT_EQ(std::string(PLibraryLastPrompt()), "Cannot save the description\r\n" + path) << limit;
    }
    QuietPrompts::Forget();
    EXPECT_TRUE(window.SaveText());
    EXPECT_TRUE(ReadAll(path) == story);
    EXPECT_EQ(std::string(PLibraryLastPrompt()), "");
}
