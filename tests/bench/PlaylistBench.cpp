// Measures selecting a large playlist in the playlists pane: playlists of 10,000
// and 50,000 entries selected in a pane that is on screen (painted afterwards)
// against the same selection in a pane whose window is hidden, in the same run.
// Not a test: `make bench` runs it. A first argument sets another pair of sizes
// (the second is five times the first).
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <string>

#include "BenchSupport.h"
#include "PWndPlaylist.h"
#include "SLibrary.h"
#include "SWnd.h"

namespace
{

int kSmall = 10000;
const int kRounds = 3;
const double kShownLimit = 1.0;

// A playlist file of count entries as a music library holds them: artist, album, track.
bool WritePlaylist(const std::string& path, int count, bool utf16)
{
    std::string bytes;
    if (utf16)
        bytes = "\xFF\xFE";
    char line[128];
    for (int i = 0; i < count; i++)
    {
        int length = snprintf(line, sizeof(line), "Artist %03d\\Album %03d\\%02d Track number %d.mp3\r\n", i / 1000,
                              (i / 10) % 100, i % 10 + 1, i);
        for (int c = 0; c < length; c++)
        {
            bytes += line[c];
            if (utf16)
                bytes += '\0';
        }
    }
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

// The pane on the bench's library root, in a parent that is shown or hidden.
struct Pane
{
    SWnd parent;
    PWndPlaylist pane;
    Pane(const std::string& root, bool shown)
    {
        RECT rect = {0, 0, 900, 600};
        parent.Create("playlists", WS_POPUP | (shown ? WS_VISIBLE : 0), 0, &rect, nullptr);
        pane.SetRootFolder(root.c_str());
        RECT place = {0, 0, 880, 580};
        pane.Create(nullptr, &place, parent.GetHandle());
        pane.FillPlaylists();
        Settle();
    }
    ~Pane()
    {
        pane.Destroy();
        parent.Destroy();
    }
    // Everything the display asks for is done: painted and no message waiting.
    void Settle()
    {
        RedrawWindow(parent.GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
};

// Seconds from choosing the playlist to the pane painted with it, best of the rounds; each
// round starts from the empty playlist, as a user switches playlists.
double Best(Pane& pane, const char* name, int expected, bool* right)
{
    double best = 1e30;
    for (int round = 0; round < kRounds; round++)
    {
        pane.pane.SelectPlaylist("Empty");
        pane.Settle();
        double start = BenchNow();
        pane.pane.SelectPlaylist(name);
        pane.Settle();
        double seconds = BenchNow() - start;
        if (seconds < best)
            best = seconds;
        *right = *right && pane.pane.GetTrackList()->GetCount() == expected;
    }
    return best;
}

std::string TempRoot()
{
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    char name[64];
    snprintf(name, sizeof(name), "melvora-playlist-bench-%lu\\", GetCurrentProcessId());
    return std::string(temp) + name;
}

}

int main(int argc, char** argv)
{
    if (argc > 1 && atoi(argv[1]) > 0)
        kSmall = atoi(argv[1]);
    const int large = kSmall * 5;
    InitLibrary(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);

    const std::string root = TempRoot();
    const std::string folder = root + "Playlists\\";
    CreateDirectoryA(root.c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    struct List
    {
        const char* name;
        int count;
        bool utf16;
    };
    const List lists[] = {{"Small", kSmall, false}, {"Small UTF-16", kSmall, true}, {"Large", large, false}};
    bool right = WritePlaylist(folder + "Empty.lst", 0, false);
    for (const List& list : lists)
        right = right && WritePlaylist(folder + list.name + ".lst", list.count, list.utf16);
    if (!right)
    {
        printf("cannot write the playlists under %s\n", root.c_str());
        return 1;
    }

    double shown[3], hidden[3];
    {
        Pane pane(root, false);
        for (int i = 0; i < 3; i++)
            hidden[i] = Best(pane, lists[i].name, lists[i].count, &right);
    }
    {
        Pane pane(root, true);
        for (int i = 0; i < 3; i++)
            shown[i] = Best(pane, lists[i].name, lists[i].count, &right);
    }
    for (const List& list : lists)
        DeleteFileA((folder + list.name + ".lst").c_str());
    DeleteFileA((folder + "Empty.lst").c_str());
    RemoveDirectoryA(folder.c_str());
    RemoveDirectoryA(root.c_str());

    if (!right)
    {
        printf("a pane did not list every entry of a playlist\n");
        return 1;
    }
    printf("selecting a playlist in the playlists pane, best of %d rounds\n", kRounds);
    for (int i = 0; i < 3; i++)
    {
        char what[96];
        snprintf(what, sizeof(what), "%d entries%s, pane shown", lists[i].count, lists[i].utf16 ? " (UTF-16)" : "");
        BenchReport(what, shown[i], "same, pane hidden", hidden[i]);
    }
    char what[96];
    snprintf(what, sizeof(what), "%d entries, pane shown", kSmall);
    BenchReportLimit(what, shown[0], kShownLimit);
    ExitLibrary();
    return 0;
}
