#pragma once
// What app_driver and its hook library share: the message that asks a process for
// its own USER objects, and the memory the answer goes to.
#include <windows.h>

#include <stdio.h>

// A WM_NULL with these parameters: every window procedure passes over WM_NULL.
const WPARAM kGuiCountAsk = 0x4D475543;
const LPARAM kGuiCountAskToo = 0x6F756E74;

// The name of the memory (one long) the count of that process is written into.
inline void GuiCountMemoryName(DWORD process, char* name, size_t size)
{
    snprintf(name, size, "MelvoraGuiCount-%lu", (unsigned long)process);
}
