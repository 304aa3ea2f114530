#pragma once
// The questions and notices of the playlists, the book, the cover commands, the
// description editor and the track notes. A test run answers them through
// MELVORA_LIBRARY_ANSWER ("yes" or "no"; notices are then acknowledged at once) so
// that no message box appears, and can read back what was asked last and how often.
#include <windows.h>

#include "SString.h"

class SCodeEditCtrl;

int PLibraryPrompt(HWND owner, const char* text, const char* caption, UINT type);
// Tells the user that a file was not written: what failed, then the file's path.
void PLibrarySaveFailure(HWND owner, const char* what, const char* path, const char* caption);
// Asks whether to close and lose edits that were not written (what failed, the
// file's path, the question; "No" the default); true when the user agrees.
bool PLibraryMayLoseEdits(HWND owner, const char* what, const char* path, const char* caption);
// Shows in a text view that a file is there but could not be read (what, then the file's
// path), read-only and under no document name, so that nothing of it is written anywhere.
void PLibraryShowUnread(SCodeEditCtrl* view, const char* what, const char* path);
// The text of the last question or notice a test run answered; "" before the first.
SString PLibraryLastPrompt();
// How many questions and notices a test run has answered.
int PLibraryPromptCount();
