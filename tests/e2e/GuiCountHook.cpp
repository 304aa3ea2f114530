// The hook library of app_driver's object counts. Under Wine a process's menus,
// icons and accelerator tables can be told apart from the session's only inside it,
// so the driver sets this hook on a thread of the counted process, and Wine loads
// the library there for the one message that asks; the count goes into memory the
// driver named.
#include <windows.h>

#include "../GuiObjects.h"
#include "GuiCountHook.h"

extern "C" __declspec(dllexport) LRESULT CALLBACK GuiCountHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = (const CWPSTRUCT*)lParam;
    if (code == HC_ACTION && sent && sent->message == WM_NULL && sent->wParam == kGuiCountAsk &&
        sent->lParam == kGuiCountAskToo)
    {
        char name[64];
        GuiCountMemoryName(GetCurrentProcessId(), name, sizeof(name));
        HANDLE memory = OpenFileMappingA(FILE_MAP_WRITE, FALSE, name);
        if (memory)
        {
            long* answer = (long*)MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, sizeof(long));
            if (answer)
            {
                *answer = CountOwnUserObjects();
                UnmapViewOfFile(answer);
            }
            CloseHandle(memory);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
