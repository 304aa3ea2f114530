#include "PProgramWait.h"

#include <mmsystem.h>

#include "SSystem.h"

namespace
{
ProgramCounter g_counter = nullptr;
}

ProgramCounter SetProgramCounter(ProgramCounter counter)
{
    const ProgramCounter previous = g_counter;
    g_counter = counter;
    return previous;
}

bool WaitForProgramEnd(const char* programPath, DWORD limitMs, DWORD pauseMs)
{
    const char* path = programPath != nullptr ? programPath : "";
    const DWORD start = timeGetTime();
    for (;;)
    {
        if (timeGetTime() - start >= limitMs)
            return false;
        if ((g_counter ? g_counter(path) : SSystem::GetProcessCount(path)) == 0)
            return true;
        // Sleeping leaves the processor to the program that is shutting down.
        Sleep(pauseMs);
    }
}
