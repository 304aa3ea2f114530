#pragma once
// Real quick clicks of each mouse button on a control, and the codes of the mouse records its
// parent gets for them.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../window/MouseInputSupport.h"
#include "../window/PumpSupport.h"
#include "ControlTestSupport.h"
#include "InactiveParent.h"
#include "SControl.h"

struct SQuickClicks
{
    const char* name;
    int bit; // SMOUSE_LEFT, SMOUSE_MIDDLE or SMOUSE_RIGHT
    DWORD down, up;
    // The records' codes of two quick clicks as the user made them: press, click, release,
    // double click, click, release.
    std::vector<int> codes;
};

inline const std::vector<SQuickClicks>& QuickClicksOfEachButton()
{
    static const std::vector<SQuickClicks> buttons = {
        {"left", SMOUSE_LEFT, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, {9, 33, 17, 65, 33, 17}},
        {"middle", SMOUSE_MIDDLE, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, {10, 34, 18, 66, 34, 18}},
        {"right", SMOUSE_RIGHT, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, {12, 36, 20, 68, 36, 20}},
    };
    return buttons;
}

// Injects two quick clicks of the button at the middle of the control, shown on its parent (a top
// window kept above the others meanwhile), and returns the codes of the mouse records (message
// records) the parent got, in order; a record whose client point is not the middle's gives its
// code negated. Empty when the input could not be sent.
inline std::vector<int> RecordsOfQuickClicks(SRecordingParent& parent, SWnd* control, UINT records,
                                             const SQuickClicks& button)
{
    SPressTarget target(parent.GetHandle());
    parent.SetMouseMessages({records});
    parent.ClearReceived();
    PumpPending();
    SIZE size = control->GetClientSize();
    POINT middle = {size.cx / 2, size.cy / 2}, point = middle;
    ClientToScreen(control->GetHandle(), &point);
    std::vector<int> codes;
    if (!InjectQuickClicks(point, button.down, button.up))
        return codes;
    PumpUntil([&] { return parent.Received(records).size() >= button.codes.size(); });
    // Anything late would come now.
    PumpPending();
    ParkCursor();
    for (const SRecordedMessage& record : parent.Received(records))
    {
        const bool there = record.mouse.x == middle.x && record.mouse.y == middle.y;
        codes.push_back(there ? record.mouse.code : -record.mouse.code);
    }
    return codes;
}

// A control the library draws itself: how to make it over a parent, the message of its mouse
// records, and the buttons (SMOUSE_LEFT, ...) whose double clicks mean nothing of its own.
struct SDrawnControl
{
    const char* name;
    std::unique_ptr<SWnd> (*make)(HWND parent);
    UINT records;
    int buttons;
};

// For each control and each of its buttons: real quick clicks on the control, made over a parent
// of its own, give the parent the records of a press and a double click.
inline void ExpectRecordsOfQuickClicks(const SDrawnControl* controls, int count)
{
    for (int i = 0; i < count; i++)
        for (const SQuickClicks& button : QuickClicksOfEachButton())
        {
            const SDrawnControl& drawn = controls[i];
            if (!(drawn.buttons & button.bit))
                continue;
            SRecordingParent parent;
            ASSERT_TRUE(CreateInactiveParent(parent, 250, 150));
            std::unique_ptr<SWnd> control = drawn.make(parent.GetHandle());
            ASSERT_NE(nullptr, control->GetHandle()) << drawn.name;
            EXPECT_EQ(button.codes, RecordsOfQuickClicks(parent, control.get(), drawn.records, button))
                << drawn.name << ", " << button.name;
        }
}
