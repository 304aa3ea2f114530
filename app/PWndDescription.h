#pragma once
// The description editor: the tree of the library's group folders (folders that
// hold folders) at the left, the selected folder's description text in a code
// editor at the right, and a toolbar that inserts tags and generates the HTML
// pages beside the folders.
#include <windows.h>

#include "PDescriptionPage.h"
#include "SCodeEditCtrl.h"
#include "SControlBarCtrl.h"
#include "SDisk.h"
#include "SImageList.h"
#include "SSelector.h"
#include "SStatusBarCtrl.h"
#include "SStringArray.h"
#include "SToolBarCtrl.h"
#include "STreeCtrl.h"
#include "SWnd.h"

class PWndApp;

class PWndDescription : public SWnd
{
public:
    // Toolbar commands (button index + 1).
    enum
    {
        CMD_GENERATE = 1, CMD_GENERATE_ALL = 2, CMD_CHAPTER = 3, CMD_GENRE = 4, CMD_NAME = 5, CMD_TITLE = 6,
        CMD_QUOTE = 7, CMD_IMAGE = 8, CMD_BOLD = 9
    };

    PWndDescription();
    ~PWndDescription() override;

    // Stores the owner; returns the window.
    PWndDescription* SetApp(PWndApp* owner);
    // Creates the top-level window owned by the main window.
    bool Create(PWndApp* owner);
    // Loads the folder tree again.
    void Reload();
    // Works on this library root (with its separator) instead of the owner's.
    PWndDescription* SetRootFolder(const char* folder);
    // Saves the open description (an empty one deletes its file); a save that fails
    // leaves the old file as it was, tells the user and gives false.
    bool SaveText();
    // Writes the page of a tree item; false when it has no text or cannot be written
    // (the user is told of the second).
    bool GeneratePage(HTREEITEM item);
    // Writes the chapter icon and every page; false, and the user told once, when any
    // of them cannot be written.
    bool GenerateAll();
    // Runs a toolbar command.
    void OnToolbarCommand(int command);

    STreeCtrl* GetTree() { return &m_tree; }
    SCodeEditCtrl* GetEditor() { return &m_editor; }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    SString RootPath() const;
    void FillTree(HTREEITEM parent, const SString& folder);
    // Shows the description of item. One that is there but cannot be read is not empty: the
    // editor says so and takes no edit, and nothing is written over the file until the
    // item is opened again and the file read.
    void OpenItem(HTREEITEM item);
    // Another item was selected: its description replaces the open one once that is saved.
    void OnSelectItem(HTREEITEM item);
    // Writes the open description; false, with the file's path, when it is not written.
    bool WriteText(SString* path);
    // The window is asked to close: false while edits that cannot be saved should stay.
    bool MayClose();
    void EnableControls(bool enable);
    void UpdateTagButtons();
    // Whether the editor holds a description the user may edit.
    bool IsEditable() const;
    void InsertTag(const char* tag);
    void InsertChapter();
    void SetStatus(const char* text);
    // Writes the page of one item; the page of a folder with a text that is not written goes to failed.
    bool WritePage(const PDescriptionPage& page, HTREEITEM item, SStringArray* failed);
    // Shows what failed in the status bar and tells the user, naming the file.
    void ReportFailure(const char* what, const SString& path);

    SImageList m_images;
    SControlBarCtrl m_controlBar;
    SToolBarCtrl m_toolBar;
    SStatusBarCtrl m_statusBar;
    STreeCtrl m_tree;
    SCodeEditCtrl m_editor;
    PWndApp* m_owner;
    SSelector m_selector;
    SDisk m_disk;
    int m_count;
    // The tree item whose description the editor holds; null when none.
    HTREEITEM m_openItem;
    // The open item's description could not be read: the editor does not hold it.
    bool m_unread;
    SString m_rootFolder;
    SStringArray m_names;
    SStringArray m_paths;
};
