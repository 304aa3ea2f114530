#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "InactiveParent.h"
#include "QuickClickRecords.h"
#include "SLabelCtrl.h"
#include "SLcdCtrl.h"
#include "SPanelCtrl.h"

namespace
{

const RECT kPlace = {20, 20, 180, 80};

std::unique_ptr<SWnd> MakeLabel(HWND parent)
{
    auto label = std::make_unique<SLabelCtrl>();
    label->Create("Label", WS_VISIBLE, 0, &kPlace, parent, 100);
    return label;
}

std::unique_ptr<SWnd> MakeLcd(HWND parent)
{
    auto lcd = std::make_unique<SLcdCtrl>();
    lcd->Create("12:34", WS_VISIBLE, 0, &kPlace, parent, 100);
    return lcd;
}

std::unique_ptr<SWnd> MakePanel(HWND parent)
{
    auto panel = std::make_unique<SPanelCtrl>();
    panel->Create(WS_VISIBLE, 0, &kPlace, parent, 100);
    return panel;
}

// Controls that the library draws itself and whose double clicks mean nothing of their own.
struct DrawnControl
{
    const char* name;
    std::unique_ptr<SWnd> (*make)(HWND parent);
    int block;
};

const DrawnControl kControls[] = {
    {"label", MakeLabel, SBLOCK_LABEL},
    {"lcd", MakeLcd, SBLOCK_LCD},
    {"panel", MakePanel, SBLOCK_PANEL},
};

} // namespace

// Real quick clicks on a control the library draws: its own handlers take the second press as a
// press (two clicks), and the parent's records still tell a double click, as the user made one.
TEST(SControlDoubleClick, TheParentsRecordsOfRealQuickClicksKeepTheDoubleClick)
{
    for (const DrawnControl& drawn : kControls)
        for (const SQuickClicks& button : QuickClicksOfEachButton())
        {
            SRecordingParent parent;
            ASSERT_TRUE(CreateInactiveParent(parent, 200, 100));
            std::unique_ptr<SWnd> control = drawn.make(parent.GetHandle());
            ASSERT_NE(nullptr, control->GetHandle()) << drawn.name;
            EXPECT_EQ(button.codes, RecordsOfQuickClicks(parent, control.get(), ControlMessage(drawn.block), button))
                << drawn.name << ", " << button.name;
        }
}
