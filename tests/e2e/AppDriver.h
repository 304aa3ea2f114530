#pragma once
// What the driver's command files share: finding the program's windows, the
// printing of rectangles, and the shape of one command of the dispatch table.
#include <windows.h>

// ---- one command ----
// The arguments of a command as main got them, and the main window when the
// command needs one (nullptr otherwise).
struct DriverArgs
{
    int argc;
    char** argv;
    HWND main;
};

typedef int (*DriverCommand)(const DriverArgs& args);

struct DriverEntry
{
    const char* name;
    int minArgc;                  // argc below this answers 2, as a wrong call
    bool needsMain;               // the main window is found first; none answers 1
    DriverCommand run;
};

// The command tables of the areas, each ended by an entry without a name.
extern const DriverEntry kWindowCommands[];
extern const DriverEntry kStateCommands[];
extern const DriverEntry kInputCommands[];
extern const DriverEntry kListCommands[];
extern const DriverEntry kObjectCommands[];
extern const DriverEntry kRoundCommands[];

// ---- finding windows ----
extern const char* const kCaption;

struct Found
{
    const char* caption;
    HWND window;
    int count;
};

// The top-level windows with that caption: a shown one first, and how many there are.
Found FindTopWindows(const char* caption);
// The top-level window with that caption once it exists, at most milliseconds.
HWND WaitTop(const char* caption, DWORD milliseconds);
// The now-playing strip: the main window's child of 65 pixels without an id.
HWND FindPane(HWND main);
// A child of the main window by control id, at any depth, outside the now-playing strip.
HWND Child(HWND parent, int id);
// The first child of that class, at any depth.
HWND ChildOfClass(HWND parent, const char* className);
// A direct child by control id.
HWND DirectChild(HWND parent, int id);
// A direct child of that class.
HWND FindChildOfClass(HWND parent, const char* className);
// The focus window of the main window's thread.
HWND GetFocusOf(HWND main);
// A shown top-level window of that class belonging to the main window's process.
HWND FindShownOf(HWND main, const char* className);
// The program's open popup menu once it shows, at most milliseconds.
HWND WaitPopupMenu(HWND main, DWORD milliseconds);
// The playlists pane: the parent of the only drop-down list of the main window.
HWND PlaylistPane(HWND main);
// The first shown window, the top one or one inside it, that still has a part to paint;
// nullptr once all are painted.
HWND Unpainted(HWND top);
// The same over every shown top-level window of the main window's process.
HWND UnpaintedOf(HWND main);
// Waits until the window and the shown windows inside it are painted, at most milliseconds.
bool WaitPainted(HWND top, DWORD milliseconds);

// The windows owned by one window.
struct OwnedSearch
{
    HWND owner;
    HWND windows[16];
    int count;
};

BOOL CALLBACK FindOwned(HWND window, LPARAM param);

// ---- printing ----
// "name=visible,left,top,right,bottom" of a window, in the main window's client coordinates.
void PrintRect(const char* name, HWND main, HWND window);
// "name=left,top,right,bottom" of a client rectangle of window, in screen coordinates.
void PrintScreenRect(const char* name, HWND window, RECT rect);
// "name=visible,left,top,right,bottom" of a window, in screen coordinates.
void PrintWindowRect(const char* name, HWND window);
// Every window inside a window, at any depth, one "child_N=handle,id,visible,enabled,
// left,top,right,bottom,text" line each (screen coordinates).
void PrintDescendants(HWND parent);

// ---- input ----
// A click on a control as the mouse messages make it: the button goes down, then up.
void ClickControl(HWND control);

// ---- lists ----
// Selects a list item as the arrow keys would.
bool SelectByKey(HWND list, int index, bool extended);
