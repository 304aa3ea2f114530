#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "../controls/InactiveParent.h"
#include "../controls/QuickClickRecords.h"
#include "SLevelCtrl.h"
#include "STabDocCtrl.h"
#include "SWaveEditor.h"

namespace
{

template <class T>
std::unique_ptr<SWnd> Make(HWND parent)
{
    auto control = std::make_unique<T>();
    RECT rect = {20, 20, 220, 120};
    control->CreateChildNoCaption(WS_VISIBLE, 0, &rect, parent, 100);
    return control;
}

// Editors' controls that the library draws itself, and the buttons whose double clicks they
// leave without a meaning of their own (the wave editor selects all on the left).
struct DrawnControl
{
    const char* name;
    std::unique_ptr<SWnd> (*make)(HWND parent);
    UINT records;
    int buttons;
};

const int kAllButtons = SMOUSE_LEFT | SMOUSE_MIDDLE | SMOUSE_RIGHT;

const DrawnControl kControls[] = {
    {"level", Make<SLevelCtrl>, ControlMessage(SBLOCK_LEVEL), kAllButtons},
    {"visualization", Make<SVisualizationCtrl>, ControlMessage(SBLOCK_VISUALIZATION), kAllButtons},
    {"tab documents", Make<STabDocCtrl>, ControlMessage(SBLOCK_TABDOC), kAllButtons},
    {"wave editor", Make<SWaveEditor>, SWaveEditor::MouseMessage, SMOUSE_MIDDLE | SMOUSE_RIGHT},
};

} // namespace

// Real quick clicks on an editor's control: where the control takes the second press as a press,
// the parent's records still tell the double click the user made.
TEST(SEditorDoubleClick, TheParentsRecordsOfRealQuickClicksKeepTheDoubleClick)
{
    for (const DrawnControl& drawn : kControls)
        for (const SQuickClicks& button : QuickClicksOfEachButton())
        {
            if (!(drawn.buttons & button.bit))
                continue;
            SRecordingParent parent;
            ASSERT_TRUE(CreateInactiveParent(parent, 240, 140));
            std::unique_ptr<SWnd> control = drawn.make(parent.GetHandle());
            ASSERT_NE(nullptr, control->GetHandle()) << drawn.name;
            EXPECT_EQ(button.codes, RecordsOfQuickClicks(parent, control.get(), drawn.records, button))
                << drawn.name << ", " << button.name;
        }
}
