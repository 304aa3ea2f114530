// The end-to-end tests' hands and eyes on the running main program: finds its
// main window, posts commands, keys and the remote-control message, and prints
// the state of its windows as "key=value" lines.
//
//   app_driver COMMAND ARGUMENTS...
//
// The commands, each listed at the top of its area's file:
//   AppDriverWindows.cpp  finding the main window and other top-level windows
//   AppDriverState.cpp    the state, rectangles and texts of what the program shows
//   AppDriverInput.cpp    messages, keys, clicks, the tray icon, menus and the focus
//   AppDriverLists.cpp    the folder, file and track lists, trees, toolbar and slider
//   AppDriverObjects.cpp  GDI and USER object counts
//   AppDriverRounds.cpp   the leak test's long loops
// The exit code is 0 on success, 1 when what the command acts on is missing or
// does not answer, 2 for an unknown command or missing arguments.
#include "AppDriver.h"

#include <stdio.h>
#include <string.h>

namespace
{

const DriverEntry* const kAreas[] = {kWindowCommands, kStateCommands, kInputCommands,
                                     kListCommands,   kObjectCommands, kRoundCommands};

const DriverEntry* FindCommand(const char* name)
{
    for (const DriverEntry* area : kAreas)
        for (const DriverEntry* entry = area; entry->name; entry++)
            if (strcmp(entry->name, name) == 0)
                return entry;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const DriverEntry* entry = FindCommand(argv[1]);
    if (!entry)
        return 2;
    DriverArgs args = {argc, argv, nullptr};
    if (entry->needsMain)
    {
        args.main = FindTopWindows(kCaption).window;
        if (!args.main)
        {
            printf("error=no main window\n");
            return 1;
        }
    }
    if (argc < entry->minArgc)
        return 2;
    return entry->run(args);
}
