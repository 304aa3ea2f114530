#pragma once
// The note of one track in the main window's note view: which note file the view
// holds, saving the user's edits to it, and keeping edits that could not be saved
// in the view, on their track, until they are saved or the user lets them go.
#include <windows.h>

#include "SCodeEditCtrl.h"
#include "SDisk.h"
#include "SListCtrl.h"
#include "SString.h"
#include "SStringArray.h"

class PTrackNote
{
public:
    PTrackNote();

    // The note view, the file list, the file paths of its items and the window
    // that owns the notices; none of them owned.
    void Attach(SCodeEditCtrl* view, SListCtrl* files, const SStringArray* paths, HWND owner);

    // Empties the view. Unsaved edits are saved first; when that fails the user is
    // told, their track is selected again in the file list and false is given, the
    // view kept as it was.
    bool Clear();
    // Shows the note of the track selected alone in the file list of folder (with its
    // separator; "" when no folder is selected); false, and the view empty, when there
    // is none, or the view kept as Clear keeps it. A note that is there but cannot be read
    // is not empty: false, the view says so and takes no edit, and nothing is written over
    // the note until it is loaded again and read.
    bool Load(const char* folder);
    // Writes the user's edits to the note (an empty view deletes it). The user is told
    // once that they cannot be written, again only after a save or another note.
    bool Save();
    // Whether the edits in the view are on no disk.
    bool IsUnsaved() const { return m_unsaved; }
    // Before the window closes: true when nothing would be lost, the edits saved now
    // or the user agrees to lose them.
    bool MayClose();
    // The note file the view holds; "" when none.
    const SString& GetPath() const { return m_path; }

private:
    bool Write();
    // The file list's index of the note's track; -1 when the list does not show it.
    int TrackIndex() const;

    SCodeEditCtrl* m_view;
    SListCtrl* m_files;
    const SStringArray* m_paths;
    HWND m_owner;
    SDisk m_disk;
    SString m_path;
    SString m_track;
    // Loading or clearing by the program is not an edit of the user.
    bool m_loading;
    bool m_unsaved;
    // The note is there but could not be read: the view does not hold it.
    bool m_unread;
};
