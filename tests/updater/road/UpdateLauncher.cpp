// Starts Update.exe the way the main program does and watches it from outside.
//   UpdateLauncher <program folder> <checksum> <package url> <hold ms> [bare]
// Starts <folder>melvora.exe /HOLD <hold ms> (the running main program), then
// "<folder>Update.exe" with the parameters the main program writes (the checksum, then
// the address, the folder and <folder>melvora.exe, each quoted by
// SNetwork::BuildUpdateParameters), or with "bare" in the older form whose folder's
// trailing backslash is not doubled, and prints what it saw: when the updater's window
// appeared, the progress positions, whether it showed "Failed." and how many paths it
// listed.
// Every wait is bounded: a program of its own that outlasts its wait is ended, and a
// "timeout=" line says which one and what had been seen of it.
#include <windows.h>
#include <commctrl.h>

#include <set>
#include <stdio.h>
#include <string>

#include "../../TestTime.h"
#include "SNetwork.h"

namespace
{
struct Search
{
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindUpdateWindow(HWND window, LPARAM parameter)
{
    Search* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char caption[64] = "";
    GetWindowTextA(window, caption, sizeof(caption));
    if (owner == search->process && strcmp(caption, "Update") == 0)
    {
        search->window = window;
        return FALSE;
    }
    return TRUE;
}

struct Children
{
    HWND progress = nullptr;
    HWND list = nullptr;
    bool failed = false;
};

BOOL CALLBACK ReadChild(HWND child, LPARAM parameter)
{
    Children* children = reinterpret_cast<Children*>(parameter);
    char className[64] = "";
    GetClassNameA(child, className, sizeof(className));
    char text[64] = "";
    GetWindowTextA(child, text, sizeof(text));
    if (_stricmp(className, PROGRESS_CLASSA) == 0)
        children->progress = child;
    else if (_stricmp(className, "LISTBOX") == 0)
        children->list = child;
    else if (strcmp(text, "Failed.") == 0)
        children->failed = true;
    return TRUE;
}

bool Start(const std::string& program, const std::string& commandLine, PROCESS_INFORMATION* info)
{
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    std::string line = commandLine;
    return CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          info) != FALSE;
}

// The whole update: the wait for the main program, the download, the install and the window.
const DWORD updateLimit = ScaledWait(60000);
// The held main program ends after its hold, before the update program may go on.
const DWORD mainLimit = ScaledWait(15000);
// A program the launcher ends goes at once.
const DWORD endLimit = ScaledWait(5000);

// Ends a program that outlived its wait; false when it does not go either.
bool EndProgram(HANDLE process)
{
    TerminateProcess(process, 1);
    return WaitForSingleObject(process, endLimit) == WAIT_OBJECT_0;
}

// Adds a program that outlived its wait to the report, and whether ending it worked.
void ReportTimeout(std::string* timeouts, const std::string& what, DWORD limit, bool endedNow)
{
    char text[256];
    snprintf(text, sizeof(text), "%s%s did not end within %lu ms%s", timeouts->empty() ? "" : "; ", what.c_str(),
             (unsigned long)limit, endedNow ? ", ended" : " and could not be ended");
    *timeouts += text;
}

// Waits for the held main program to end and closes its handle; ends it after mainLimit.
void AwaitHeld(HANDLE held, std::string* timeouts)
{
    if (held == nullptr)
        return;
    if (WaitForSingleObject(held, mainLimit) != WAIT_OBJECT_0)
        ReportTimeout(timeouts, "the held main program", mainLimit, EndProgram(held));
    CloseHandle(held);
}
}

int main(int argc, char** argv)
{
    const bool bare = argc == 6 && strcmp(argv[5], "bare") == 0;
    if (argc != 5 && !bare)
    {
        printf("usage: UpdateLauncher folder checksum url holdms [bare]\n");
        return 2;
    }
    std::string folder = argv[1];
    std::string program = folder + "melvora.exe";
    std::string updater = folder + "Update.exe";
    // The main program's parameter text, after the quoted program path of the shell.
    const std::string parameters =
        bare ? std::string(argv[2]) + " \"" + argv[3] + "\" \"" + folder + "\" \"" + program + "\""
             : std::string(SNetwork::BuildUpdateParameters(argv[2], argv[3], folder.c_str(), program.c_str()));
    if (parameters.empty())
    {
        printf("result=noparameters\n");
        return 1;
    }
    int hold = atoi(argv[4]);
    HANDLE held = nullptr;
    if (hold > 0)
    {
        PROCESS_INFORMATION main;
        if (!Start(program, "\"" + program + "\" /HOLD " + argv[4], &main))
        {
            printf("result=nomain\n");
            return 1;
        }
        CloseHandle(main.hThread);
        held = main.hProcess;
        Sleep(300);
    }
    std::string commandLine = "\"" + updater + "\" " + parameters;
    DWORD started = GetTickCount();
    PROCESS_INFORMATION update;
    std::string timeouts;
    if (!Start(updater, commandLine, &update))
    {
        printf("result=noupdater\n");
        AwaitHeld(held, &timeouts);
        if (!timeouts.empty())
            printf("timeout=%s\n", timeouts.c_str());
        return 1;
    }
    CloseHandle(update.hThread);
    std::set<int> positions;
    DWORD appeared = 0;
    bool failed = false;
    int items = -1;
    bool ended = false;
    while (GetTickCount() - started < updateLimit)
    {
        if (WaitForSingleObject(update.hProcess, 5) == WAIT_OBJECT_0)
        {
            ended = true;
            break;
        }
        Search search = {update.dwProcessId, nullptr};
        EnumWindows(FindUpdateWindow, reinterpret_cast<LPARAM>(&search));
        if (search.window == nullptr)
            continue;
        if (appeared == 0)
            appeared = GetTickCount() - started;
        Children children;
        EnumChildWindows(search.window, ReadChild, reinterpret_cast<LPARAM>(&children));
        DWORD_PTR position = 0;
        if (children.progress != nullptr &&
                SendMessageTimeoutA(children.progress, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, ScaledWait(1000), &position))
            positions.insert((int)position);
        if (children.failed && !failed)
        {
            failed = true;
            DWORD_PTR count = 0;
            if (children.list != nullptr &&
                    SendMessageTimeoutA(children.list, LB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, ScaledWait(1000), &count))
                items = (int)count;
            // The user reads the message and closes the window.
            PostMessageA(search.window, WM_CLOSE, 0, 0);
        }
    }
    if (!ended)
    {
        const char* seen = appeared == 0 ? "its window never showed"
                           : failed      ? "it showed \"Failed.\" and was asked to close"
                                         : "its window showed";
        ReportTimeout(&timeouts, "the update program (" + std::string(seen) + ")", updateLimit,
                      EndProgram(update.hProcess));
    }
    CloseHandle(update.hProcess);
    AwaitHeld(held, &timeouts);
    printf("result=%s\n", !ended ? "timeout" : failed ? "failed" : appeared != 0 ? "done" : "nowindow");
    printf("parameters=%s\n", parameters.c_str());
    printf("appeared_ms=%lu\n", (unsigned long)appeared);
    printf("items=%d\n", items);
    printf("positions=");
    for (int position : positions)
        printf("%d,", position);
    printf("\n");
    if (!timeouts.empty())
        printf("timeout=%s\n", timeouts.c_str());
    fflush(stdout);
    return 0;
}
