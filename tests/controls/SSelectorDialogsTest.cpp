#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../RealDialogSupport.h"
#include "SSelector.h"

// The system's own pickers behind SSelector, opened for real and answered from the test's
// thread as a user would: a name typed into the file dialogs, the colour, font and folder
// they start on confirmed, or Cancel.
namespace
{
// A folder of the test's own under the temporary folder, with the files put there.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        char temp[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, temp);
        m_path = std::string(temp) + "melvora-pickers-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_path.c_str(), nullptr);
    }
    ~ScratchFolder()
    {
        for (const std::string& name : m_names)
            DeleteFileA((m_path + "\\" + name).c_str());
        RemoveDirectoryA(m_path.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // The path of a file there, written when asked; removed at the end either way.
    std::string File(const char* name, bool write)
    {
        m_names.push_back(name);
        std::string path = m_path + "\\" + name;
        if (write)
        {
            HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle(file);
        }
        return path;
    }

private:
    std::string m_path;
    std::vector<std::string> m_names;
};

// Types a name into the file dialog's name box and confirms it.
void TypeNameAndConfirm(HWND dialog, const std::string& name)
{
    // The explorer-style dialog's name box is a combo box whose edit field takes the name.
    HWND box = GetDlgItem(dialog, cmb13);
    HWND edit = box ? real_dialog::FindChild(box, "Edit") : GetDlgItem(dialog, edt1);
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM)name.c_str());
    real_dialog::Press(dialog, IDOK);
}

// One picker: how it is opened, how a user confirms it, and what the selector keeps.
struct PickerCase
{
    const char* name;
    // Opens the picker over the owner; whether the selector reported a choice.
    std::function<bool(SSelector&, HWND owner, ScratchFolder&)> open;
    // Answers the picker's dialog with a choice.
    std::function<void(HWND dialog, ScratchFolder&)> confirm;
    // What the selector keeps of the last pick, as text.
    std::function<std::string(const SSelector&)> kept;
    // What it keeps after the confirmed pick.
    std::function<std::string(ScratchFolder&)> chosen;
    bool cancelKeepsThePick; // false: the picker clears its result when it starts
};

void PrintTo(const PickerCase& picker, std::ostream* out)
{
    *out << picker.name;
}

std::string ColorText(const SSelector& selector)
{
    char text[16];
    snprintf(text, sizeof(text), "%06X", selector.GetColor());
    return text;
}

const PickerCase kPickers[] = {
    {"SaveFile",
     [](SSelector& selector, HWND owner, ScratchFolder&) {
         SStringArray filters;
         filters.Add("Text|*.txt");
         return selector.SaveFile(owner, &filters, "txt");
     },
     // The default extension completes a name typed without one.
     [](HWND dialog, ScratchFolder& scratch) { TypeNameAndConfirm(dialog, scratch.Path() + "\\notes"); },
     [](const SSelector& selector) { return std::string(selector.GetPath()); },
     [](ScratchFolder& scratch) { return scratch.File("notes.txt", false); }, false},
    {"OpenFile",
     [](SSelector& selector, HWND owner, ScratchFolder& scratch) {
         selector.SetOwner(owner);
         return selector.OpenFile(nullptr, 0, scratch.Path().c_str(), "Open a test file");
     },
     [](HWND dialog, ScratchFolder& scratch) { TypeNameAndConfirm(dialog, scratch.File("existing.txt", true)); },
     [](const SSelector& selector) {
         return std::to_string(selector.GetFileCount()) + " " + (const char*)selector.GetFile(0);
     },
     [](ScratchFolder& scratch) { return "1 " + scratch.File("existing.txt", true); }, false},
    {"ChooseColor",
     [](SSelector& selector, HWND owner, ScratchFolder&) {
         selector.SetOwner(owner);
         return selector.ChooseColor(RGB(0x12, 0x34, 0x56));
     },
     // Confirmed as it opens, the dialog hands back the colour it starts on.
     [](HWND dialog, ScratchFolder&) { real_dialog::Press(dialog, IDOK); }, ColorText,
     [](ScratchFolder&) { return std::string("563412"); }, true},
    {"ChooseFont",
     [](SSelector& selector, HWND owner, ScratchFolder&) {
         selector.SetOwner(owner);
         LOGFONTA font = {};
         strcpy(font.lfFaceName, "Tahoma");
         HDC screen = GetDC(nullptr);
         font.lfHeight = -MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72);
         ReleaseDC(nullptr, screen);
         font.lfWeight = FW_BOLD;
         return selector.ChooseFont(&font);
     },
     // Confirmed as it opens, the dialog hands back the face, size and weight it starts on.
     [](HWND dialog, ScratchFolder&) { real_dialog::Press(dialog, IDOK); },
     [](const SSelector& selector) {
         return std::string(selector.GetFontFace()) + " " + std::to_string(selector.GetFontSize()) + " " +
                std::to_string(selector.GetFontStyle());
     },
     [](ScratchFolder&) { return std::string("Tahoma 12 1"); }, true},
    {"BrowseFolder",
     [](SSelector& selector, HWND owner, ScratchFolder& scratch) {
         selector.SetOwner(owner);
         return !selector.BrowseFolder("Pick a test folder", scratch.Path().c_str()).IsEmpty();
     },
     // Confirmed as it opens, the dialog hands back the folder it was told to start on.
     [](HWND dialog, ScratchFolder&) { real_dialog::Press(dialog, IDOK); },
     [](const SSelector& selector) { return std::string(selector.GetFolder()); },
     [](ScratchFolder& scratch) { return scratch.Path() + "\\"; }, false},
};

class SSelectorRealDialogs : public ::testing::TestWithParam<PickerCase>
{
protected:
    // Opens the picker for real and answers its dialog; the dialog must appear once, over the
    // owner, and the call come back.
    bool Run(SSelector& selector, const std::function<void(HWND)>& answer)
    {
        const PickerCase& picker = GetParam();
        bool reported = false;
        real_dialog::Outcome outcome = real_dialog::RunAndAnswer(
            [&](HWND owner) { reported = picker.open(selector, owner, m_scratch); },
            [&](HWND dialog) {
                // Only the picker is answered as asked; any other box that comes up is refused.
                if (++m_dialogs == 1)
                    answer(dialog);
                else
                    real_dialog::Press(dialog, IDCANCEL);
            });
        EXPECT_TRUE(outcome.returned) << picker.name << " never came back: its dialog never appeared or never closed";
        EXPECT_FALSE(outcome.owners.empty()) << picker.name << ": its dialog never appeared";
        for (size_t i = 1; i < outcome.texts.size(); i++)
            ADD_FAILURE() << picker.name << " opened another dialog: " << outcome.texts[i];
        for (HWND owner : outcome.owners)
            EXPECT_EQ(outcome.owner, owner) << picker.name << ": the dialog's owner";
        m_dialogs = 0;
        return reported;
    }

    ScratchFolder m_scratch;
    int m_dialogs = 0;
};
} // namespace

TEST_P(SSelectorRealDialogs, ConfirmedPickIsKeptAndCancelReportsNone)
{
    // These run the system's dialogs, not a stand-in left installed.
    SSelectorDialogs* installed = SSelector::SetDialogs(nullptr);
    ASSERT_EQ(nullptr, installed);
    const PickerCase& picker = GetParam();
    SSelector selector;
    EXPECT_TRUE(Run(selector, [&](HWND dialog) { picker.confirm(dialog, m_scratch); }));
    const std::string chosen = picker.chosen(m_scratch);
    EXPECT_EQ(chosen, picker.kept(selector));

    EXPECT_FALSE(Run(selector, [](HWND dialog) { real_dialog::Press(dialog, IDCANCEL); }));
    EXPECT_EQ(picker.cancelKeepsThePick ? chosen : picker.kept(SSelector()), picker.kept(selector));
}

INSTANTIATE_TEST_SUITE_P(SSelector, SSelectorRealDialogs, ::testing::ValuesIn(kPickers),
                         [](const ::testing::TestParamInfo<PickerCase>& info) { return std::string(info.param.name); });
