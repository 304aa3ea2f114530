#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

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

const int kAllButtons = SMOUSE_LEFT | SMOUSE_MIDDLE | SMOUSE_RIGHT;

const SDrawnControl kControls[] = {
    {"label", MakeLabel, ControlMessage(SBLOCK_LABEL), kAllButtons},
    {"lcd", MakeLcd, ControlMessage(SBLOCK_LCD), kAllButtons},
    {"panel", MakePanel, ControlMessage(SBLOCK_PANEL), kAllButtons},
};

} // namespace

// Real quick clicks on a control the library draws: its own handlers take the second press as a
// press (two clicks), and the parent's records still tell a double click, as the user made one.
TEST(SControlDoubleClick, TheParentsRecordsOfRealQuickClicksKeepTheDoubleClick)
{
    ExpectRecordsOfQuickClicks(kControls, (int)(sizeof(kControls) / sizeof(kControls[0])));
}
