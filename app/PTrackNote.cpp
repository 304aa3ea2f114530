#include "PTrackNote.h"

#include "PFileLister.h"
#include "PLibraryPrompt.h"
#include "PSideText.h"

namespace
{
const char kCaption[] = "Melvora Browser";
const char kFailure[] = "Cannot save the note";
const char kUnread[] = "Cannot read the note";
} // namespace

PTrackNote::PTrackNote()
    : m_view(nullptr), m_files(nullptr), m_paths(nullptr), m_owner(nullptr), m_loading(false), m_unsaved(false),
      m_unread(false)
{
}

void PTrackNote::Attach(SCodeEditCtrl* view, SListCtrl* files, const SStringArray* paths, HWND owner)
{
    m_view = view;
    m_files = files;
    m_paths = paths;
    m_owner = owner;
}

int PTrackNote::TrackIndex() const
{
    if (!m_paths || m_track.IsEmpty())
        return -1;
    for (int i = 0; i < m_paths->GetCount(); i++)
    {
        if (m_paths->GetAt(i).CompareNoCase(m_track) == 0)
            return i;
    }
    return -1;
}

bool PTrackNote::Clear()
{
    if (!m_view)
        return false;
    // The view holds the only copy of these edits: one more try, then they stay.
    if (m_unsaved)
    {
        m_unsaved = false;
        if (!Save())
        {
            const int index = TrackIndex();
            if (m_files && index >= 0)
                m_files->SetCurSel(index);
            return false;
        }
    }
    m_loading = true;
    m_view->New();
    m_view->SetReadOnly(false);
    m_view->SetBackgroundImage(nullptr);
    m_loading = false;
    m_path = "";
    m_track = "";
    m_unread = false;
    return true;
}

bool PTrackNote::Load(const char* folder)
{
    if (!Clear())
        return false;
    if (!folder || !*folder || !m_files || !m_paths || m_files->GetSelCount() != 1)
        return false;
    const int index = m_files->GetCurSel();
    if (index < 0 || index >= m_paths->GetCount() ||
        m_files->GetItemLeftImage(index) == PFileLister::ImagePicture)
        return false;
    // A track without a note still takes one when the user writes it.
    m_path = SString(folder) + m_files->GetItemText(index) + ".txt";
    m_track = m_paths->GetAt(index);
    if (!m_disk.IsFile(m_path))
        return false;
    // A marked note's mark is not shown, and its text is shown in the system code page,
    // decoded once: a text that begins like a mark is that text.
    SFileMem file;
    m_loading = true;
    const bool loaded = PSideText::Read(m_path, &file) && m_view->Load(&file, nullptr, true);
    // Another program may hold the note: an empty view would be written over it.
    m_unread = !loaded;
    if (m_unread)
        PLibraryShowUnread(m_view, kUnread, m_path);
    m_loading = false;
    return loaded;
}

bool PTrackNote::Write()
{
    const int index = TrackIndex();
    if (m_view->HasText())
    {
        // The note keeps the encoding it was read in (see PSideText).
        SFileMem text;
        if (!text.Allocate(0) || !m_view->Save(&text) ||
            !PSideText::Save(m_path, (const char*)text.GetBuffer(), text.GetSize(), PSideText::Prose))
            return false;
        if (index >= 0 && m_files->GetItemRightImage(index) < 0)
            m_files->SetItemRightImage(index, PFileLister::ImageNote);
        return true;
    }
    if (m_disk.IsFile(m_path) && !m_disk.DeleteFile(m_path))
        return false;
    if (index >= 0)
        m_files->SetItemRightImage(index, -1);
    return true;
}

bool PTrackNote::Save()
{
    if (m_loading || !m_view || m_path.IsEmpty() || m_unread)
        return false;
    const bool saved = Write();
    // The old note is still whole; the user learns once that the edits are not in it.
    if (!saved && !m_unsaved)
        PLibrarySaveFailure(m_owner, kFailure, m_path, kCaption);
    m_unsaved = !saved;
    return saved;
}

bool PTrackNote::MayClose()
{
    if (!m_unsaved || Write())
    {
        m_unsaved = false;
        return true;
    }
    return PLibraryMayLoseEdits(m_owner, kFailure, m_path, kCaption);
}
