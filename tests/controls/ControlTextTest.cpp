// Text of the system code page as the library's controls show it: the pixels a control shows
// of a text are those DrawTextW draws of the text's characters in the control's font.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "../window/ImageTestSupport.h"
#include "../window/PumpSupport.h"
#include "ControlTestSupport.h"
#include "InactiveParent.h"
#include "SDraw.h"
#include "SLabelCtrl.h"
#include "SListCtrl.h"
#include "SPanelCtrl.h"
#include "SStatusBarCtrl.h"
#include "STreeCtrl.h"

namespace
{

struct FontDeleter
{
    void operator()(HFONT font) const { DeleteObject(font); }
};

// Puts the pointer back where it was, after a case that moved it.
struct PointerPutBack
{
    POINT at = {0, 0};
    PointerPutBack() { GetCursorPos(&at); }
    ~PointerPutBack() { SetCursorPos(at.x, at.y); }
};

// A control made for a case: the window whose pixels show the text, and the part of its
// client area where nothing but the text is drawn.
struct Shown
{
    std::unique_ptr<std::remove_pointer<HFONT>::type, FontDeleter> font; // one the case gave the control
    std::unique_ptr<SWnd> control;
    HWND window = nullptr;
    RECT area = {0, 0, 0, 0};
    HFONT drawnIn = nullptr; // the font of the text when it is not the window's
};

// Makes a control on the parent showing the text.
using Maker = std::function<bool(SWnd& parent, const char* text, Shown* shown)>;

// The ink of the window's area as the screen shows it after a full repaint.
InkShape InkOnScreen(HWND window, RECT area)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    RECT client;
    GetClientRect(window, &client);
    PixelCanvas canvas(client.right, client.bottom, RGB(255, 255, 255));
    HDC dc = GetDC(window);
    BitBlt(canvas.dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return InkOf(canvas, area);
}

template <class Control>
Control* Make(Shown* shown)
{
    Control* control = new Control;
    shown->control.reset(control);
    return control;
}

HFONT CreateFaceFont(const char* face)
{
    return CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

// A list item, in the library's font or in one of a face the owner gives the list.
Maker ListItem(const char* face)
{
    return [face](SWnd& parent, const char* text, Shown* shown) {
        SListCtrl* list = Make<SListCtrl>(shown);
        RECT rect = {10, 10, 310, 110};
        list->SetUniformHeight(true);
        if (!list->Create(WS_VISIBLE, 0, &rect, parent.GetHandle(), 1))
            return false;
        if (face)
        {
            shown->font.reset(CreateFaceFont(face));
            list->SetFont(shown->font.get());
        }
        shown->window = list->GetHandle();
        return list->InsertItem(text) == 0 && list->GetItemRect(0, &shown->area);
    };
}

bool LabelText(SWnd& parent, const char* text, Shown* shown)
{
    SLabelCtrl* label = Make<SLabelCtrl>(shown);
    RECT rect = {10, 120, 310, 150};
    if (!label->Create(text, WS_VISIBLE, 0, &rect, parent.GetHandle(), 2))
        return false;
    shown->window = label->GetHandle();
    return label->GetClientRect(&shown->area) != FALSE;
}

bool StatusBarPart(SWnd& parent, const char* text, Shown* shown)
{
    SStatusBarCtrl* bar = Make<SStatusBarCtrl>(shown);
    if (!bar->Create(WS_VISIBLE, 0, parent.GetHandle(), 3) || !bar->SetParts(2) || !bar->SetText(0, text))
        return false;
    shown->window = bar->GetHandle();
    if (!bar->SendMessage(SB_GETRECT, 0, (LPARAM)&shown->area))
        return false;
    // Inside the part's sunken edges.
    InflateRect(&shown->area, -2, -2);
    return true;
}

bool TreeItem(SWnd& parent, const char* text, Shown* shown)
{
    STreeCtrl* tree = Make<STreeCtrl>(shown);
    RECT rect = {320, 10, 620, 110};
    if (!tree->Create(WS_VISIBLE | TVS_HASLINES | TVS_LINESATROOT, 0, &rect, parent.GetHandle(), 4))
        return false;
    shown->window = tree->GetHandle();
    HTREEITEM item = tree->InsertItem(text);
    return item && tree->GetItemRect(item, &shown->area, true);
}

bool PanelCaption(SWnd& parent, const char* text, Shown* shown)
{
    SPanelCtrl* panel = Make<SPanelCtrl>(shown);
    RECT rect = {320, 120, 620, 220};
    if (!panel->Create(WS_VISIBLE, 0, &rect, parent.GetHandle(), 5) || !panel->AddGroup(1, text))
        return false;
    shown->window = panel->GetHandle();
    const SPanelCtrl::_SGroup* group = panel->GetGroup(1);
    // The caption's left half is of one colour; its right half a gradient.
    shown->area = RectFromXYWH(group->captionX, group->captionY, group->captionWidth / 2, group->captionHeight);
    shown->drawnIn = panel->GetCaptionFont();
    return shown->drawnIn != nullptr;
}

// A label's tooltip, shown as the pointer rests on the label.
bool ToolTip(SWnd& parent, const char* text, Shown* shown)
{
    SLabelCtrl* label = Make<SLabelCtrl>(shown);
    RECT rect = {10, 160, 310, 190};
    if (!label->Create("", WS_VISIBLE, 0, &rect, parent.GetHandle(), 6) || !label->EnableTooltip(true))
        return false;
    label->SetToolTipText(text);
    shown->window = label->GetTooltip();
    POINT point = {20, 10};
    ClientToScreen(label->GetHandle(), &point);
    SetCursorPos(point.x, point.y);
    label->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 10));
    if (!PumpUntil([shown]() { return IsWindowVisible(shown->window) != FALSE; }))
        return false;
    GetClientRect(shown->window, &shown->area);
    InflateRect(&shown->area, -2, -2);
    return true;
}

struct Case
{
    const char* name;
    Maker make;
};

const Case kCases[] = {
    {"a list item in the library's font", ListItem(nullptr)},
    // A face without the system's character set, as the playlist's.
    {"a list item in Verdana", ListItem("Verdana")},
    {"a label", LabelText},
    {"a status bar part", StatusBarPart},
    {"a tree item", TreeItem},
    {"a panel caption", PanelCaption},
    {"a tooltip", ToolTip},
};

// Each control shows the characters of the text, encoded in the system code page; the
// ink of their bytes read in the other code page differs, so the comparison tells them apart.
void ExpectControlsShowCharacters(const std::wstring& characters, UINT otherCodePage)
{
    const std::string text = EncodedIn(CP_ACP, characters);
    ASSERT_TRUE(characters == DecodedIn(CP_ACP, text)) << "the characters are all in the system code page";
    const std::wstring misread = DecodedIn(otherCodePage, text);
    ASSERT_TRUE(characters != misread);
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent, 640, 240));
    for (const Case& c : kCases)
    {
        PointerPutBack pointer;
        Shown shown;
        ASSERT_TRUE(c.make(parent, text.c_str(), &shown)) << c.name;
        ASSERT_FALSE(IsRectEmpty(&shown.area)) << c.name;
        HFONT font = shown.drawnIn ? shown.drawnIn : (HFONT)SendMessageA(shown.window, WM_GETFONT, 0, 0);
        const InkShape expected = InkOfWide(font, characters);
        ASSERT_GT(expected.width, 0) << c.name;
        EXPECT_FALSE(expected == InkOfWide(font, misread)) << c.name << ": the bytes read otherwise look alike";
        const InkShape ink = InkOnScreen(shown.window, shown.area);
        EXPECT_TRUE(ink == expected) << c.name << ": ink " << ink.width << " x " << ink.height << ", the characters "
                                     << expected.width << " x " << expected.height;
    }
}

}

// The controls_cp932 entry runs these cases where the system code page is 932 (a Japanese
// locale); elsewhere they are skipped.
TEST(ControlTextCodePage932, ControlsShowDoubleByteCharacters)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    ExpectControlsShowCharacters(L"ヨルシカ 夜に駆ける", 1252);
}

TEST(ControlTextWestern, ControlsShowAccentedLetters)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    ExpectControlsShowCharacters(L"Café Noël – Ærø", 437);
}
