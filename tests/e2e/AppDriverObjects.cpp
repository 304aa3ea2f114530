// The program's GDI and USER object counts, for the long-run leak tests, and the
// self-test that shows those counts see what a process makes and frees.
//
//   app_driver gui-objects               the main program's GDI and USER object counts
//   app_driver gui-selftest N            shows that the counts see N objects of each kind that a
//                                        second process makes, and see them go when it frees them
//   app_driver gui-hold N NAME           that second process (driven through events named NAME-*)
#include "AppDriver.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <string>

#include "../GuiObjects.h"
#include "../TestTime.h"
#include "GuiCountHook.h"

namespace
{

void PrintGuiObjects(const GuiObjects& counts)
{
    printf("gdi=%ld\nuser=%ld\nreported=%d\n", counts.gdi, counts.user, counts.reported ? 1 : 0);
    printf("dcs=%ld\nregions=%ld\nbitmaps=%ld\npalettes=%ld\nfonts=%ld\nbrushes=%ld\npens=%ld\nothers=%ld\n",
           counts.dcs, counts.regions, counts.bitmaps, counts.palettes, counts.fonts, counts.brushes, counts.pens,
           counts.others);
    printf("windows=%ld\n", counts.windows);
}

// The menus, icons and accelerator tables of the process that owns the window,
// counted inside it by the hook library beside this program; -1 when it did not answer.
long AskUserObjects(HWND window)
{
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    char path[MAX_PATH + 16] = "";
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = strrchr(path, '\\');
    if (!thread || !length || length >= MAX_PATH || !slash)
        return -1;
    strcpy(slash + 1, "gui_count.dll");
    char name[64];
    GuiCountMemoryName(process, name, sizeof(name));
    long count = -1;
    HMODULE library = LoadLibraryA(path);
    HANDLE memory = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(long), name);
    long* answer = memory ? (long*)MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, sizeof(long)) : nullptr;
    HOOKPROC hookProc = library ? (HOOKPROC)(void*)GetProcAddress(library, "GuiCountHook") : nullptr;
    if (answer && hookProc)
    {
        *answer = -1;
        HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, hookProc, library, thread);
        DWORD_PTR result = 0;
        // Generous: a busy machine may be slow to answer; the program's thread is idle between rounds.
        if (hook && SendMessageTimeoutA(window, WM_NULL, kGuiCountAsk, kGuiCountAskToo, SMTO_NORMAL, ScaledWait(60000),
                                        &result))
            count = *answer;
        if (hook)
            UnhookWindowsHookEx(hook);
    }
    if (answer)
        UnmapViewOfFile(answer);
    if (memory)
        CloseHandle(memory);
    if (library)
        FreeLibrary(library);
    return count;
}

// A top-level window of that process.
HWND TopWindowOf(DWORD process)
{
    struct Search
    {
        DWORD process;
        HWND found;
        static BOOL CALLBACK One(HWND window, LPARAM param)
        {
            Search* search = (Search*)param;
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner != search->process)
                return TRUE;
            search->found = window;
            return FALSE;
        }
    } search = {process, nullptr};
    EnumWindows(Search::One, (LPARAM)&search);
    return search.found;
}

// The program's windows by class, "class:count" joined by "|": what a grown window count is made of.
void PrintWindowClasses(DWORD process)
{
    std::map<std::string, int> classes;
    gui_objects::ForEachWindow([&](HWND window) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[64] = "";
        if (owner == process && GetClassNameA(window, name, sizeof(name)))
            classes[name]++;
    });
    printf("window_classes=");
    const char* separator = "";
    for (const auto& entry : classes)
    {
        printf("%s%s:%d", separator, entry.first.c_str(), entry.second);
        separator = "|";
    }
    printf("\n");
}

// Waits for the event while answering sent messages: the driver's count of this
// process's USER objects comes in one.
bool WaitAnswering(HANDLE event)
{
    const DWORD limit = ScaledWait(60000), start = GetTickCount();
    for (DWORD waited = 0; waited < limit; waited = GetTickCount() - start)
    {
        const DWORD woken = MsgWaitForMultipleObjects(1, &event, FALSE, limit - waited, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0)
            return true;
        if (woken != WAIT_OBJECT_0 + 1)
            return false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
    return false;
}

HANDLE HoldEvent(const char* name, const char* step)
{
    char full[128];
    snprintf(full, sizeof(full), "%s-%s", name, step);
    return CreateEventA(nullptr, FALSE, FALSE, full);
}

// What the helper process holds: N objects of each kind.
struct Held
{
    HGDIOBJ objects[6][1000];
    HMENU menus[1000];
    HICON icons[1000];
    HWND windows[1000];
};

void MakeObjects(Held* held, int count)
{
    static BYTE iconBits[32 * 32 / 8];
    for (int i = 0; i < count; i++)
    {
        held->objects[0][i] = CreateBitmap(8, 8, 1, 1, nullptr);
        held->objects[1][i] = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
        held->objects[2][i] = CreateSolidBrush(RGB(i, 1, 2));
        held->objects[3][i] = CreatePen(PS_SOLID, 1, RGB(i, 1, 2));
        held->objects[4][i] = CreateRectRgn(0, 0, i + 1, 1);
        held->objects[5][i] = CreateCompatibleDC(nullptr);
        held->menus[i] = CreatePopupMenu();
        held->icons[i] = CreateIcon(nullptr, 32, 32, 1, 1, iconBits, iconBits);
        held->windows[i] = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr, nullptr, nullptr);
    }
}

void FreeObjects(Held* held, int count)
{
    for (int i = 0; i < count; i++)
    {
        for (int kind = 0; kind < 5; kind++)
            DeleteObject(held->objects[kind][i]);
        DeleteDC((HDC)held->objects[5][i]);
        DestroyMenu(held->menus[i]);
        DestroyIcon(held->icons[i]);
        DestroyWindow(held->windows[i]);
    }
}

// The self-test's second process: counted once warm, once holding N objects of
// each kind and once after freeing them; it waits for the count between steps.
int GuiHold(int made, const char* name)
{
    HANDLE ready = HoldEvent(name, "ready"), go = HoldEvent(name, "go");
    if (!ready || !go || made <= 0 || made > 1000)
        return 1;
    static Held held;
    // A window that stays, as a program has: the thread's input-method window lives
    // only while the thread has a window. One of each next: the first window and font
    // make caches that stay.
    HWND anchor = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr, nullptr, nullptr);
    MakeObjects(&held, 1);
    FreeObjects(&held, 1);
    for (int step = 0; step < 3; step++)
    {
        if (step == 1)
            MakeObjects(&held, made);
        if (step == 2)
            FreeObjects(&held, made);
        SetEvent(ready);
        if (!WaitAnswering(go))
            break;
    }
    DestroyWindow(anchor);
    return 0;
}

struct Expected
{
    const char* name;
    long GuiObjects::*field;
    long perRound;                // objects made per round of the helper (icons make a bitmap too)
};

int GuiSelfTest(int made)
{
    char name[64];
    snprintf(name, sizeof(name), "MelvoraGuiHold-%lu", GetCurrentProcessId());
    HANDLE ready = HoldEvent(name, "ready"), go = HoldEvent(name, "go");
    char command[MAX_PATH + 96];
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof(self));
    snprintf(command, sizeof(command), "\"%s\" gui-hold %d %s", self, made, name);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child;
    if (!ready || !go || !CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                         &child))
    {
        printf("error=no helper process\n");
        return 1;
    }
    GuiObjects counts[3], own[3];
    bool ok = true;
    for (int step = 0; step < 3 && ok; step++)
    {
        ok = WaitForSingleObject(ready, ScaledWait(30000)) == WAIT_OBJECT_0;
        if (ok)
            counts[step] = CountGuiObjects(child.dwProcessId,
                                           [&] { return AskUserObjects(TopWindowOf(child.dwProcessId)); });
        own[step] = CountGuiObjects(GetCurrentProcessId());
        SetEvent(go);
    }
    WaitForSingleObject(child.hProcess, ScaledWait(10000));
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    if (!ok)
    {
        printf("error=the helper did not answer\n");
        return 1;
    }
    static const Expected expected[] = {
        {"gdi", &GuiObjects::gdi, 7}, {"user", &GuiObjects::user, 3}, {"windows", &GuiObjects::windows, 1},
        {"bitmaps", &GuiObjects::bitmaps, 2}, {"fonts", &GuiObjects::fonts, 1},
        {"brushes", &GuiObjects::brushes, 1}, {"pens", &GuiObjects::pens, 1}, {"regions", &GuiObjects::regions, 1},
        {"dcs", &GuiObjects::dcs, 1}};
    int failed = 0;
    for (const Expected& e : expected)
    {
        const long before = counts[0].*e.field, held = counts[1].*e.field, after = counts[2].*e.field;
        const bool good = before >= 0 && held - before == e.perRound * made && after == before;
        printf("%s=%ld,%ld,%ld,%s\n", e.name, before, held, after, good ? "ok" : "wrong");
        failed += good ? 0 : 1;
    }
    // What the helper holds is its own: the counts of this process stay where they were.
    const bool apart = own[0].user >= 0 && own[1].user == own[0].user && own[2].user == own[0].user &&
                       own[1].gdi == own[0].gdi && own[2].gdi == own[0].gdi;
    printf("driver=%ld/%ld,%ld/%ld,%ld/%ld,%s\n", own[0].gdi, own[0].user, own[1].gdi, own[1].user, own[2].gdi,
           own[2].user, apart ? "ok" : "wrong");
    failed += apart ? 0 : 1;
    printf("reported=%d\nselftest=%s\n", counts[0].reported ? 1 : 0, failed ? "fail" : "pass");
    return failed ? 1 : 0;
}

int GuiObjectsCommand(const DriverArgs&)
{
    HWND program = FindTopWindows(kCaption).window;
    DWORD process = 0;
    if (!program || !GetWindowThreadProcessId(program, &process))
    {
        printf("error=no main window\n");
        return 1;
    }
    const GuiObjects counts = CountGuiObjects(process, [&] { return AskUserObjects(program); });
    PrintGuiObjects(counts);
    PrintWindowClasses(process);
    return counts.gdi >= 0 && counts.user >= 0 ? 0 : 1;
}

int GuiSelfTestCommand(const DriverArgs& args)
{
    return GuiSelfTest(atoi(args.argv[2]));
}

int GuiHoldCommand(const DriverArgs& args)
{
    return GuiHold(atoi(args.argv[2]), args.argv[3]);
}

} // namespace

const DriverEntry kObjectCommands[] = {
    {"gui-objects", 2, false, GuiObjectsCommand},
    {"gui-selftest", 3, false, GuiSelfTestCommand},
    {"gui-hold", 4, false, GuiHoldCommand},
    {nullptr, 0, false, nullptr},
};
