#include <gtest/gtest.h>
#include <windows.h>

#include <stdint.h>
#include <string.h>
#include <string>
#include <vector>

#include "DialogTemplate.h"

namespace
{

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    if (window)
        GetClassNameA(window, name, sizeof(name));
    return name;
}

std::string TextOf(HWND window)
{
    char text[64] = "";
    if (window)
        GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Keeps the rich edit's library loaded for a test, and no longer.
class RichEditLibrary
{
public:
    RichEditLibrary() : m_module(LoadLibraryA("riched20.dll")) {}
    ~RichEditLibrary()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    RichEditLibrary(const RichEditLibrary&) = delete;
    RichEditLibrary& operator=(const RichEditLibrary&) = delete;

private:
    HMODULE m_module;
};

} // namespace

// Titles and texts of odd and even lengths leave an item's end on either half of a DWORD;
// every item still starts on a DWORD of its address, and the dialog comes up with each.
TEST(DialogTemplate, ItemsStartOnADwordOfTheirAddressAndComeUpWhole)
{
    struct Item
    {
        const wchar_t* className;
        const wchar_t* text;
        WORD id;
    };
    RichEditLibrary richEdit;
    const Item items[] = {
        {L"BUTTON", L"OK", 1}, {L"EDIT", L"odd", 2}, {L"STATIC", L"four", 3}, {L"RichEdit20A", L"", 4},
        {L"LISTBOX", L"a", 5},
    };
    for (const wchar_t* title : {L"", L"T", L"Tw"})
    {
        DialogTemplate layout(WS_POPUP, 200, 120, title);
        short y = 0;
        for (const Item& item : items)
            layout.AddItem(item.className, item.text, WS_CHILD | WS_VISIBLE, item.id, 0, y += 20, 80, 16);
        ASSERT_EQ(layout.GetItemCount(), 5u);
        EXPECT_EQ((uintptr_t)layout.Get() % 4, 0u);
        EXPECT_EQ(layout.Get()->cdit, 5);
        for (size_t i = 0; i < layout.GetItemCount(); i++)
            EXPECT_EQ((uintptr_t)layout.Item(i) % 4, 0u) << i;

        HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), layout.Get(), nullptr,
                                                 QuietDialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        const char* classes[] = {"Button", "Edit", "Static", "RichEdit20A", "ListBox"};
        const char* texts[] = {"OK", "odd", "four", "", "a"};
        for (int i = 0; i < 5; i++)
        {
            HWND control = GetDlgItem(dialog, items[i].id);
            EXPECT_EQ(ClassOf(control), classes[i]) << i;
            EXPECT_EQ(TextOf(control), texts[i]) << i;
        }
        DestroyWindow(dialog);
    }
}

// The same bytes two bytes off a DWORD: the dialog manager reads the item two bytes late, so
// the rich edit of id 7 never comes up. This is what a packed structure on the stack risks.
TEST(DialogTemplate, TheSameBytesOffADwordGiveNoSuchItem)
{
    RichEditLibrary richEdit;
    DialogTemplate layout(WS_POPUP, 100, 50);
    layout.AddItem(L"RichEdit20A", L"", WS_CHILD | WS_VISIBLE, 7, 0, 0, 80, 30);
    for (size_t offset : {0, 2})
    {
        std::vector<DWORD> storage(layout.GetSize() / 4 + 2);
        BYTE* placed = (BYTE*)storage.data() + offset;
        memcpy(placed, layout.Get(), layout.GetSize());
        HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), (const DLGTEMPLATE*)placed, nullptr,
                                                 QuietDialogProc, 0);
        const std::string found = ClassOf(dialog ? GetDlgItem(dialog, 7) : nullptr);
        if (offset == 0)
            EXPECT_EQ(found, "RichEdit20A");
        else
            EXPECT_NE(found, "RichEdit20A");
        if (dialog)
            DestroyWindow(dialog);
    }
}
