#pragma once
// Scratch folders and whole-file helpers of the library feature's tests.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>

#include "../core/EncodedTextTestSupport.h"
#include "PFileLister.h"
#include "PTrackNote.h"
#include "PWndDescription.h"
#include "PWndPlaylist.h"
#include "SCodeEditCtrl.h"
#include "SCodePage.h"
#include "SDisk.h"
#include "SFileMem.h"
#include "SListCtrl.h"
#include "SWnd.h"

namespace library_test
{
// A fresh folder in the temporary folder (ending with '\'), removed with its
// content when the object goes.
class ScratchFolder
{
public:
    explicit ScratchFolder(const char* name)
    {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        m_path = std::string(temp) + "melvora-" + name + "-" + std::to_string(GetCurrentProcessId()) + "\\";
        Remove(m_path);
        CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~ScratchFolder() { Remove(m_path); }
    const std::string& Path() const { return m_path; }
    std::string operator+(const char* relative) const { return m_path + relative; }

    // Creates a folder below the scratch folder (with its parents).
    void Folder(const char* relative) const { SDisk().CreateFolder((m_path + relative).c_str(), true); }
    // Writes a file below the scratch folder, its folders made first. The last separator
    // is found by characters: the second byte of 表 (0x5C) is none.
    bool File(const char* relative, const std::string& bytes) const
    {
        std::string path = m_path + relative;
        std::string folder = path.substr(0, SCodePage::System().FindLast(path.c_str(), '\\') + 1 - path.c_str());
        SDisk().CreateFolder(folder.c_str(), true);
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        BOOL ok = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
        CloseHandle(file);
        return ok && written == bytes.size();
    }

    // Removes a folder and everything in it, read-only and hidden entries too.
    static void Remove(const std::string& folder)
    {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE)
        {
            do
            {
                std::string name = data.cFileName;
                if (name == "." || name == "..")
                    continue;
                std::string path = folder + name;
                SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(path + "\\");
                else
                    DeleteFileA(path.c_str());
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
        RemoveDirectoryA(folder.c_str());
    }

private:

    std::string m_path;
};

// The whole file; "" when it cannot be read.
inline std::string ReadAll(const std::string& path)
{
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got > 0)
        bytes.append(chunk, got);
    CloseHandle(file);
    return bytes;
}

inline bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The bytes the editor would write: what it holds.
inline std::string EditorBytes(SCodeEditCtrl* editor)
{
    SFileMem bytes;
    if (!editor->GetText()->Save(&bytes) || bytes.GetSize() <= 0)
        return std::string();
    return std::string((const char*)bytes.GetBuffer(), (size_t)bytes.GetSize());
}

// The encodings of side files.
enum FileEncoding
{
    CodePage,
    Utf8,
    Utf16Le,
    Utf16Be
};
const char* const kEncodingNames[] = {"code page", "UTF-8", "UTF-16 LE", "UTF-16 BE"};

// The bytes of a file of the encoding that holds text, with its mark.
inline std::string Encoded(FileEncoding encoding, const std::wstring& wide)
{
    namespace text = encoded_text_test;
    switch (encoding)
    {
    case Utf8: return text::kUtf8Mark + text::Utf8(wide);
    case Utf16Le: return text::kUtf16LeMark + text::Utf16(wide, false);
    case Utf16Be: return text::kUtf16BeMark + text::Utf16(wide, true);
    default: return text::System(wide);
    }
}

// The list's item texts, each followed by '|'.
inline std::string Tracks(SListCtrl* list)
{
    std::string tracks;
    for (int i = 0; i < list->GetCount(); i++)
        tracks += std::string(list->GetItemText(i)) + "|";
    return tracks;
}

// Replaces the whole text as the user's typing over a selection of all of it does.
inline void TypeOver(SCodeEditCtrl* editor, const std::string& text)
{
    editor->SelectWholeText();
    editor->ReplaceSelection(text.c_str());
}
// Runs check where the system code page is codePage (the entries that run a program in
// another code page pick its cases by name); elsewhere the case is a skip.
inline void InCodePage(UINT codePage, const std::function<void()>& check)
{
    if (GetACP() != codePage)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not " << codePage;
    check();
}

// Opens the description window on root and finds the first two folders of its tree (the
// artist's and the band's); true when both are there.
inline bool OpenDescriptions(PWndDescription* window, const std::string& root, HTREEITEM* artist, HTREEITEM* band)
{
    window->SetRootFolder(root.c_str());
    if (!window->Create(nullptr))
        return false;
    window->Reload();
    STreeCtrl* tree = window->GetTree();
    *artist = tree->GetRootItem();
    *band = tree->GetNextSibling(*artist);
    return *artist && *band;
}

// The playlists pane on a root, in a hidden parent: a shown one takes Wine seconds to go.
struct PlaylistPane
{
    SWnd parent;
    PWndPlaylist pane;
    explicit PlaylistPane(const std::string& root)
    {
        RECT rect = {0, 0, 700, 300};
        parent.Create("playlists", WS_POPUP, 0, &rect, nullptr);
        pane.SetRootFolder(root.c_str());
        RECT place = {0, 0, 600, 200};
        pane.Create(nullptr, &place, parent.GetHandle());
    }
    ~PlaylistPane()
    {
        pane.Destroy();
        parent.Destroy();
    }
    // The user's Delete (step 0) or move up (-1) or down (1) on a track.
    void Edit(int track, int step)
    {
        pane.GetTrackList()->SetCurSel(track);
        if (step == 0)
            pane.RemoveTrack();
        else
            pane.MoveTrack(step);
    }
    // What the count label under the drop-down says.
    std::string CountText() const
    {
        char text[256] = "";
        for (HWND child = GetWindow(pane.GetHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (GetDlgCtrlID(child) == 0)
                GetWindowTextA(child, text, sizeof(text));
        return text;
    }
};

// A file list and a note view for the notes of one folder, as the main window wires them.
class NoteHost : public SWnd
{
public:
    SListCtrl files;
    SCodeEditCtrl view;
    SStringArray paths;
    PTrackNote note;
    std::string folder;

    // The window and its controls go before the members they call.
    ~NoteHost() override { Destroy(); }
    // Lists the folder's tracks with their notes; true when there are that many.
    bool List(const std::string& listed, int tracks)
    {
        folder = listed;
        if (!Create("notes", WS_OVERLAPPEDWINDOW, 0, nullptr, nullptr))
            return false;
        RECT left = {0, 0, 200, 300}, right = {200, 0, 500, 300};
        if (!files.Create(WS_VISIBLE | LBS_EXTENDEDSEL, 0, &left, GetHandle()) ||
            !view.Create(WS_VISIBLE | WS_VSCROLL, 0, &right, GetHandle()) || !view.New())
            return false;
        note.Attach(&view, &files, &paths, GetHandle());
        SStringArray found, notes;
        PFileLister::CollectFolder(folder.c_str(), &found, &notes);
        return PFileLister::Fill(&files, &paths, found, notes) == tracks;
    }
    // A click on the item, as the user chooses a track.
    void Choose(int index)
    {
        RECT rect = {0, 0, 0, 0};
        files.GetItemRect(index, &rect);
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        files.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
        files.SendMessage(WM_LBUTTONUP, 0, point);
    }
    // The folder's one track chosen and its note shown.
    bool Open(const std::string& listed)
    {
        if (!List(listed, 1))
            return false;
        Choose(0);
        return files.GetSelCount() == 1 && note.Load(folder.c_str());
    }
};
} // namespace library_test

