// Edits whose save failed stay where the user wrote them: the description editor
// stays on its folder and the note view on its track, another folder or track is
// not loaded over them, a later save once there is room writes them, and closing
// asks before they are lost.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "../core/SFileTestSupport.h"
#include "../HeldFile.h"
#include "LibraryTestSupport.h"
#include "PFileLister.h"
#include "PLibraryPrompt.h"
#include "PTrackNote.h"
#include "PWndDescription.h"
#include "SCodeEditCtrl.h"
#include "SControl.h"
#include "SFileMem.h"
#include "SListCtrl.h"
#include "SMessages.h"

using file_test::FailureLimits;
using file_test::FolderNames;
using file_test::WriteLimit;
using namespace library_test;

namespace
{
const std::string kOld = "what the user had before\r\n";
const std::string kOther = "the other one's own text\r\n";
const std::string kNew = "{Story}\r\nWhat the user wrote in the editor, line after line, until the disk was full.";

// Answers the library's questions with answer and notices at once, without a message box.
struct Answer
{
    explicit Answer(const char* answer) { SetEnvironmentVariableA("MELVORA_LIBRARY_ANSWER", answer); }
    ~Answer() { SetEnvironmentVariableA("MELVORA_LIBRARY_ANSWER", nullptr); }
};

// A library of two group folders with their descriptions and the editor open on it,
// showing Artist's description.
struct DescriptionRig
{
    ScratchFolder library{"unsaved-description"};
    PWndDescription window;
    HTREEITEM artist = nullptr;
    HTREEITEM band = nullptr;

    bool Open()
    {
        library.Folder("Artist\\Album");
        library.Folder("Band\\Record");
        if (!library.File("Artist.txt", kOld) || !library.File("Band.txt", kOther))
            return false;
        if (!OpenDescriptions(&window, library.Path(), &artist, &band))
            return false;
        STreeCtrl* tree = window.GetTree();
        return std::string(tree->GetItemText(artist)) == "Artist" &&
               std::string(tree->GetItemText(band)) == "Band" && tree->SelectItem(artist) &&
               EditorBytes(window.GetEditor()) == kOld;
    }
    std::string Path(const char* name) const { return library + name; }
};

// The main window's note wiring over real controls: choosing a track in the file list
// loads its note, each change of the view saves it, and closing asks first.
class WiredNoteHost : public NoteHost
{
public:
    // The window goes while the wiring below still answers it.
    ~WiredNoteHost() override { Destroy(); }
    // Keys typed into the view, each one a change.
    void Type(const char* text)
    {
        for (const char* c = text; *c; c++)
            view.SendMessage(WM_CHAR, (WPARAM)(unsigned char)*c, 0);
    }
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        switch (msg)
        {
        case WM_S_CHANGED:
            if ((SWnd*)wParam == &view)
                note.Save();
            break;
        case ControlMessage(SBLOCK_LIST, 2):
            if ((SWnd*)wParam == &files)
                note.Load(folder.c_str());
            return 0;
        case WM_CLOSE:
            if (!note.MayClose())
                return -1;
            break;
        default:
            break;
        }
        return SWnd::OnMessage(msg, wParam, lParam);
    }
};

// An album of two tracks with their notes, the host showing the first one's note.
struct NoteRig
{
    ScratchFolder library{"unsaved-note"};
    WiredNoteHost host;

    bool Open()
    {
        if (!library.File("Album\\01 One.mp3", "ID3") || !library.File("Album\\02 Two.mp3", "ID3") ||
            !library.File("Album\\01 One.txt", kOld) || !library.File("Album\\02 Two.txt", kOther) ||
            !host.List(library + "Album\\", 2))
            return false;
        host.Choose(0);
        return host.files.GetCurSel() == 0 && EditorBytes(&host.view) == kOld;
    }
    std::string Path(const char* name) const { return library + name; }
    std::vector<std::string> Names() const { return FolderNames(library + "Album\\"); }
};
// Closes the window while nothing can be written: the user is asked once, the old
// file stays whole and the window goes only when the answer lets it.
void CloseWhileFull(SWnd* window, bool closes, const char* failure, const std::string& file)
{
    const int asked = PLibraryPromptCount();
    {
        WriteLimit full(0);
        EXPECT_EQ(window->Close(), closes);
    }
    EXPECT_EQ(PLibraryPromptCount(), asked + 1);
    EXPECT_EQ(std::string(PLibraryLastPrompt()),
              std::string(failure) + "\r\n" + file + "\r\n\r\nClose and lose the changes?");
    EXPECT_EQ(ReadAll(file), kOld);
    EXPECT_EQ(IsWindow(window->GetHandle()) != FALSE, !closes);
}

// Closes the window once there is room: the edits are saved, nothing asked.
void CloseWithRoom(SWnd* window, const std::string& file, const std::string& edited)
{
    const int asked = PLibraryPromptCount();
    EXPECT_TRUE(window->Close());
    EXPECT_FALSE(IsWindow(window->GetHandle()));
    EXPECT_EQ(ReadAll(file), edited);
    EXPECT_EQ(PLibraryPromptCount(), asked);
}
} // namespace

// Choosing another folder while the description cannot be saved keeps the edits and
// their folder, says so once, and leaves both files as they were; once there is room,
// the next choice saves the edits and opens the other folder.
TEST(PUnsavedEdits, TheDescriptionEditorStaysOnTextItCannotSave)
{
    Answer answer("yes");
    DescriptionRig rig;
    ASSERT_TRUE(rig.Open());
    SCodeEditCtrl* editor = rig.window.GetEditor();
    STreeCtrl* tree = rig.window.GetTree();
    TypeOver(editor, kNew);
    const std::string edited = EditorBytes(editor);
    ASSERT_NE(edited, kOld);
    const std::vector<std::string> names = FolderNames(rig.library.Path());
    for (int limit : FailureLimits((int)edited.size()))
    {
        const int asked = PLibraryPromptCount();
        {
            WriteLimit full(limit);
            tree->SelectItem(rig.band);
        }
        EXPECT_EQ(tree->GetSelectedItem(), rig.artist) << limit;
        EXPECT_EQ(EditorBytes(editor), edited) << limit;
        EXPECT_STREQ(editor->GetDocumentName(), "Artist.txt") << limit;
        EXPECT_EQ(ReadAll(rig.Path("Artist.txt")), kOld) << limit;
        EXPECT_EQ(ReadAll(rig.Path("Band.txt")), kOther) << limit;
        EXPECT_EQ(FolderNames(rig.library.Path()), names) << limit;
        EXPECT_EQ(PLibraryPromptCount(), asked + 1) << limit << ": one notice, the selection back without another";
        EXPECT_EQ(std::string(PLibraryLastPrompt()), "Cannot save the description\r\n" + rig.Path("Artist.txt"))
            << limit;
    }
    const int asked = PLibraryPromptCount();
    ASSERT_TRUE(tree->SelectItem(rig.band));
    EXPECT_EQ(tree->GetSelectedItem(), rig.band);
    EXPECT_EQ(ReadAll(rig.Path("Artist.txt")), edited);
    EXPECT_EQ(ReadAll(rig.Path("Band.txt")), kOther);
    EXPECT_EQ(EditorBytes(editor), kOther);
    EXPECT_STREQ(editor->GetDocumentName(), "Band.txt");
    EXPECT_EQ(PLibraryPromptCount(), asked);
}

// The same for the note of a track: another track chosen while the note cannot be
// saved leaves the view and the list on the note's track, both notes as they were.
TEST(PUnsavedEdits, TheNoteViewStaysOnANoteItCannotSave)
{
    Answer answer("yes");
    NoteRig rig;
    ASSERT_TRUE(rig.Open());
    const std::vector<std::string> names = rig.Names();
    int asked = PLibraryPromptCount();
    {
        WriteLimit full(0);
        rig.host.Type("Live, ");
    }
    const std::string edited = EditorBytes(&rig.host.view);
    EXPECT_EQ(edited, "Live, " + kOld);
    EXPECT_EQ(ReadAll(rig.Path("Album\\01 One.txt")), kOld);
    EXPECT_EQ(PLibraryPromptCount(), asked + 1) << "told once, not for each key";
    EXPECT_TRUE(rig.host.note.IsUnsaved());
    for (int limit : FailureLimits((int)edited.size()))
    {
        asked = PLibraryPromptCount();
        {
            WriteLimit full(limit);
            rig.host.Choose(1);
        }
        EXPECT_EQ(rig.host.files.GetCurSel(), 0) << limit;
        EXPECT_EQ(rig.host.files.GetSelCount(), 1) << limit;
        EXPECT_EQ(EditorBytes(&rig.host.view), edited) << limit;
        EXPECT_EQ(ReadAll(rig.Path("Album\\01 One.txt")), kOld) << limit;
        EXPECT_EQ(ReadAll(rig.Path("Album\\02 Two.txt")), kOther) << limit;
        EXPECT_EQ(rig.Names(), names) << limit;
        EXPECT_EQ(PLibraryPromptCount(), asked + 1) << limit;
        EXPECT_EQ(std::string(PLibraryLastPrompt()), "Cannot save the note\r\n" + rig.Path("Album\\01 One.txt"))
            << limit;
    }
    asked = PLibraryPromptCount();
    rig.host.Choose(1);
    EXPECT_EQ(rig.host.files.GetCurSel(), 1);
    EXPECT_EQ(ReadAll(rig.Path("Album\\01 One.txt")), edited);
    EXPECT_EQ(ReadAll(rig.Path("Album\\02 Two.txt")), kOther);
    EXPECT_EQ(EditorBytes(&rig.host.view), kOther);
    EXPECT_FALSE(rig.host.note.IsUnsaved());
    EXPECT_EQ(PLibraryPromptCount(), asked);
    // Typing into the other note saves it again, to its own file.
    rig.host.Type("Also ");
    EXPECT_EQ(ReadAll(rig.Path("Album\\02 Two.txt")), "Also " + kOther);
    EXPECT_EQ(ReadAll(rig.Path("Album\\01 One.txt")), edited);
}

// Closing with edits that cannot be saved asks; "no" keeps the window with the edits
// (and a close once there is room saves them), "yes" closes it; the old file stays whole.
TEST(PUnsavedEdits, ClosingAsksBeforeUnsavedEditsAreLost)
{
    const struct
    {
        const char* answer;
        bool closes;
    } cases[] = {{"no", false}, {"yes", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        // The description editor.
        {
            DescriptionRig rig;
            ASSERT_TRUE(rig.Open());
            TypeOver(rig.window.GetEditor(), kNew);
            const std::string edited = EditorBytes(rig.window.GetEditor());
            Answer answer(c.answer);
            CloseWhileFull(&rig.window, c.closes, "Cannot save the description", rig.Path("Artist.txt"));
            if (!c.closes)
            {
                EXPECT_EQ(EditorBytes(rig.window.GetEditor()), edited);
                EXPECT_EQ(rig.window.GetTree()->GetSelectedItem(), rig.artist);
                CloseWithRoom(&rig.window, rig.Path("Artist.txt"), edited);
            }
            EXPECT_EQ(ReadAll(rig.Path("Band.txt")), kOther);
        }
        // The note view.
        {
            NoteRig rig;
            ASSERT_TRUE(rig.Open());
            Answer answer(c.answer);
            {
                WriteLimit full(0);
                rig.host.Type("Live, ");
            }
            const std::string edited = EditorBytes(&rig.host.view);
            CloseWhileFull(&rig.host, c.closes, "Cannot save the note", rig.Path("Album\\01 One.txt"));
            if (!c.closes)
            {
                EXPECT_EQ(EditorBytes(&rig.host.view), edited);
                EXPECT_EQ(rig.host.files.GetCurSel(), 0);
                CloseWithRoom(&rig.host, rig.Path("Album\\01 One.txt"), edited);
            }
            EXPECT_EQ(ReadAll(rig.Path("Album\\02 Two.txt")), kOther);
        }
    }
}

namespace
{
// Types characters into a text view as keys do, each one a change.
void TypeInto(SWnd* view, const char* text)
{
    for (const char* c = text; *c; c++)
        view->SendMessage(WM_CHAR, (WPARAM)(unsigned char)*c, 0);
}

// Keys typed into a view that shows that the file at path could not be read: whether it still
// says so and only so, under no document name, having taken no key.
::testing::AssertionResult SaysUnread(SCodeEditCtrl* editor, const char* what, const std::string& path)
{
    const std::string shown = EditorBytes(editor);
    TypeInto(editor, "x");
    if (shown.compare(0, strlen(what), what) != 0 || shown.find(path) == std::string::npos)
        return ::testing::AssertionFailure() << "the view shows \"" << shown << "\"";
    if (EditorBytes(editor) != shown)
        return ::testing::AssertionFailure() << "a key changed the view";
    if (!editor->GetReadOnly() || *editor->GetDocumentName())
        return ::testing::AssertionFailure() << "the view takes edits or names a document";
    return ::testing::AssertionSuccess();
}
} // namespace

// A note that another program holds while its track is chosen is not empty: the view says it
// could not be read and takes no key, and neither a key, nor another track, nor closing writes
// over the note, whether it is let go before or not; chosen again once it is free, it reads and
// the user's typing saves it.
TEST(PUnsavedEdits, ANoteThatCannotBeReadIsNeverWrittenOver)
{
    Answer answer("yes");
    for (bool releasedFirst : {true, false})
    {
        SCOPED_TRACE(releasedFirst ? "let go before the user goes on" : "held while the user goes on");
        NoteRig rig;
        ASSERT_TRUE(rig.Open());
        const std::string path = rig.Path("Album\\01 One.txt");
        rig.host.Choose(1);
        const int asked = PLibraryPromptCount();
        {
            HeldFile held(path);
            ASSERT_TRUE(held.Holding());
            rig.host.Choose(0);
            ASSERT_EQ(rig.host.files.GetCurSel(), 0);
            if (releasedFirst)
            {
                ASSERT_TRUE(held.Release());
            }
            EXPECT_TRUE(SaysUnread(&rig.host.view, "Cannot read the note", path));
            EXPECT_FALSE(rig.host.note.IsUnsaved());
            EXPECT_TRUE(rig.host.note.MayClose());
            rig.host.Choose(1);
            EXPECT_EQ(EditorBytes(&rig.host.view), kOther);
            EXPECT_FALSE(rig.host.view.GetReadOnly());
        }
        EXPECT_EQ(ReadAll(path), kOld);
        EXPECT_EQ(ReadAll(rig.Path("Album\\02 Two.txt")), kOther);
        EXPECT_EQ(PLibraryPromptCount(), asked) << PLibraryLastPrompt();
        rig.host.Choose(0);
        EXPECT_EQ(EditorBytes(&rig.host.view), kOld);
        rig.host.Type("x");
        EXPECT_EQ(ReadAll(path), "x" + kOld);
    }
}

// The same for a description held while its folder is opened: the editor says so and takes no
// edit or tag, going to another folder neither deletes nor writes the file, and opened again
// once it is free, it reads and saves as any other.
TEST(PUnsavedEdits, ADescriptionThatCannotBeReadIsNeverWrittenOver)
{
    Answer answer("yes");
    for (bool releasedFirst : {true, false})
    {
        SCOPED_TRACE(releasedFirst ? "let go before the user goes on" : "held while the user goes on");
        DescriptionRig rig;
        ASSERT_TRUE(rig.Open());
        SCodeEditCtrl* editor = rig.window.GetEditor();
        STreeCtrl* tree = rig.window.GetTree();
        const std::string path = rig.Path("Artist.txt");
        ASSERT_TRUE(tree->SelectItem(rig.band));
        const int asked = PLibraryPromptCount();
        {
            HeldFile held(path);
            ASSERT_TRUE(held.Holding());
            ASSERT_TRUE(tree->SelectItem(rig.artist));
            if (releasedFirst)
            {
                ASSERT_TRUE(held.Release());
            }
            EXPECT_TRUE(SaysUnread(editor, "Cannot read the description", path));
            const std::string shown = EditorBytes(editor);
            rig.window.OnToolbarCommand(PWndDescription::CMD_CHAPTER);
            rig.window.OnToolbarCommand(PWndDescription::CMD_GENRE);
            EXPECT_EQ(EditorBytes(editor), shown) << "a tag went in";
            EXPECT_TRUE(rig.window.SaveText());
            ASSERT_TRUE(tree->SelectItem(rig.band));
            EXPECT_EQ(tree->GetSelectedItem(), rig.band);
            EXPECT_EQ(EditorBytes(editor), kOther);
            EXPECT_FALSE(editor->GetReadOnly());
        }
        EXPECT_EQ(ReadAll(path), kOld);
        EXPECT_EQ(ReadAll(rig.Path("Band.txt")), kOther);
        EXPECT_EQ(PLibraryPromptCount(), asked) << PLibraryLastPrompt();
        ASSERT_TRUE(tree->SelectItem(rig.artist));
        EXPECT_EQ(EditorBytes(editor), kOld);
        TypeInto(editor, "x");
        ASSERT_TRUE(tree->SelectItem(rig.band));
        EXPECT_EQ(ReadAll(path), "x" + kOld);
    }
}
