#include <gtest/gtest.h>
#include <windows.h>

#include <memory>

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

const int kAllButtons = SMOUSE_LEFT | SMOUSE_MIDDLE | SMOUSE_RIGHT;

// The wave editor's left double click selects the whole wave: that one is its own.
const SDrawnControl kControls[] = {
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
    ExpectRecordsOfQuickClicks(kControls, (int)(sizeof(kControls) / sizeof(kControls[0])));
}
