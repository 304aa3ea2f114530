#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "MouseInputSupport.h"
#include "PumpSupport.h"
#include "SWnd.h"

namespace
{

// A window that counts the raw button messages and the library's click messages it gets.
class ClickCountingWnd : public SWnd
{
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if ((msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK) || (msg >= WM_NCLBUTTONDOWN && msg <= WM_NCMBUTTONDBLCLK) ||
            (msg >= WM_S_NC_LCLICK && msg <= WM_S_RCLICK))
            seen.push_back(msg);
        return SWnd::OnMessage(msg, wParam, lParam);
    }
    int Count(UINT msg) const
    {
        int count = 0;
        for (UINT entry : seen)
            count += entry == msg;
        return count;
    }
    std::vector<UINT> seen;
};

struct Button
{
    const char* name;
    UINT down, up, doubleClick, click;
    int bit;
    bool nonClient;
    // The input flags of a press and a release (0 for the frame's buttons).
    DWORD inputDown, inputUp;
};

const Button kButtons[] = {
    {"left", WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_S_LCLICK, SMOUSE_LEFT, false, MOUSEEVENTF_LEFTDOWN,
     MOUSEEVENTF_LEFTUP},
    {"middle", WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, WM_S_MCLICK, SMOUSE_MIDDLE, false,
     MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP},
    {"right", WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_S_RCLICK, SMOUSE_RIGHT, false, MOUSEEVENTF_RIGHTDOWN,
     MOUSEEVENTF_RIGHTUP},
    {"non-client left", WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK, WM_S_NC_LCLICK, SMOUSE_LEFT, true, 0, 0},
    {"non-client middle", WM_NCMBUTTONDOWN, WM_NCMBUTTONUP, WM_NCMBUTTONDBLCLK, WM_S_NC_MCLICK, SMOUSE_MIDDLE, true, 0,
     0},
    {"non-client right", WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_NCRBUTTONDBLCLK, WM_S_NC_RCLICK, SMOUSE_RIGHT, true, 0,
     0},
};

// Two quick clicks as the system delivers them to a window whose class asks for double clicks
// (non-client double clicks come to every window).
void SendQuickClicks(HWND window, const Button& button)
{
    const UINT sequence[] = {button.down, button.up, button.doubleClick, button.up};
    for (UINT msg : sequence)
        SendMessageA(window, msg, 0, MAKELPARAM(10, 10));
}

RECT Rect(int x, int y, int width, int height)
{
    RECT rect = {x, y, x + width, y + height};
    return rect;
}

// Creates the window as a popup that keeps the given double clicks, shows it above the other
// windows and sends it two real quick clicks of the button; true once released() holds (pumping
// meanwhile, and once more after it for anything late).
bool ClickTwiceQuickly(SWnd& window, int own, const Button& button, const std::function<bool()>& released)
{
    window.SetOwnDoubleClicks(own);
    RECT rect = Rect(60, 60, 120, 90);
    if (!window.Create("Quick clicks", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, &rect, nullptr))
        return false;
    ShowWindow(window.GetHandle(), SW_SHOWNA);
    SPressTarget target(window.GetHandle());
    PumpPending();
    const bool done = InjectQuickClicks({120, 105}, button.inputDown, button.inputUp) && PumpUntil(released);
    PumpPending();
    return done;
}

void LetGo(SWnd& window)
{
    ParkCursor();
    window.Destroy();
    PumpPending();
}

} // namespace

// The library's classes ask for double clicks; like the system's push buttons, a window that
// gives a double click no meaning of its own takes it as a second press: its handlers get the
// press, and two quick clicks are two clicks. A button whose double click the window uses itself
// keeps it: one press, one double click, one click. The frame's double clicks are the system's
// (a caption's maximizes): they reach the handlers as such, and their second press counts.
TEST(SWndDoubleClick, TheSecondQuickClickIsAPressUnlessTheWindowUsesTheDoubleClick)
{
    RECT rect = Rect(0, 0, 100, 100);
    for (const Button& button : kButtons)
        for (int own : {0, (int)SMOUSE_LEFT, SMOUSE_LEFT | SMOUSE_MIDDLE | SMOUSE_RIGHT})
        {
            ClickCountingWnd window;
            window.SetOwnDoubleClicks(own);
            ASSERT_TRUE(window.Create("Clicks", 0, 0, &rect, nullptr));
            SendQuickClicks(window.GetHandle(), button);
            const bool kept = !button.nonClient && (own & button.bit) != 0;
            const bool press = !button.nonClient && !kept;
            EXPECT_EQ(window.Count(button.click), kept ? 1 : 2) << button.name << ", own " << own;
            EXPECT_EQ(window.Count(button.doubleClick), press ? 0 : 1) << button.name << ", own " << own;
            EXPECT_EQ(window.Count(button.down), press ? 2 : 1) << button.name << ", own " << own;
        }
}

// A window in button mode is a button whatever its double clicks mean otherwise: its handlers
// get every press, and its pressed look follows the second press too. A subclassed system
// window's class gives its double clicks their meaning itself.
TEST(SWndDoubleClick, ButtonModeCountsEveryQuickClickAndSystemClassesKeepTheirDoubleClicks)
{
    RECT rect = Rect(0, 0, 100, 100);
    ClickCountingWnd window;
    window.SetOwnDoubleClicks(SMOUSE_LEFT | SMOUSE_MIDDLE | SMOUSE_RIGHT);
    ASSERT_TRUE(window.Create("Button", 0, 0, &rect, nullptr));
    window.EnableHotTracking(true);
    for (const Button& button : kButtons)
    {
        window.seen.clear();
        SendQuickClicks(window.GetHandle(), button);
        EXPECT_EQ(window.Count(button.click), 2) << button.name;
        EXPECT_EQ(window.Count(button.down), button.nonClient ? 1 : 2) << button.name;
    }
    SendMessageA(window.GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(window.GetHandle(), WM_LBUTTONUP, 0, 0);
    SendMessageA(window.GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    EXPECT_TRUE(window.IsPressed());
    SendMessageA(window.GetHandle(), WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(window.IsPressed());

    ClickCountingWnd label;
    ASSERT_TRUE(label.CreateSubclassed("STATIC", "label", WS_POPUP | SS_NOTIFY, 0, &rect, nullptr));
    SendQuickClicks(label.GetHandle(), kButtons[0]);
    EXPECT_EQ(label.Count(WM_S_LCLICK), 1);
    EXPECT_EQ(label.Count(WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(label.Count(WM_LBUTTONDOWN), 1);
}

// Real input: two quick clicks of each button through the system's input queue reach the window
// as a press and a double click. The plain window's handlers get two presses and it counts two
// clicks; the one that uses that button's double click gets it, and one click.
TEST(SWndDoubleClick, RealQuickClicksOfEachButtonAreTwoPressesOrOneDoubleClick)
{
    for (const Button& button : kButtons)
    {
        if (button.nonClient)
            continue;
        for (int own : {0, button.bit})
        {
            ClickCountingWnd window;
            EXPECT_TRUE(ClickTwiceQuickly(window, own, button, [&] { return window.Count(button.up) == 2; }))
                << button.name << ", own " << own;
            EXPECT_EQ(window.Count(button.down), own ? 1 : 2) << button.name << ", own " << own;
            EXPECT_EQ(window.Count(button.doubleClick), own ? 1 : 0) << button.name << ", own " << own;
            EXPECT_EQ(window.Count(button.click), own ? 1 : 2) << button.name << ", own " << own;
            LetGo(window);
        }
    }
}

namespace
{

// A window that notes, for each button message its handlers get, the message as the system sent
// it; inside the press of a double click it sends itself a press, which is a press as sent.
class SentNotingWnd : public SWnd
{
public:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK)
        {
            const UINT sent = GetMessageAsSent(msg);
            seen.push_back({msg, sent});
            if (sent != msg && wParam != kNested)
            {
                SendMessage(msg, kNested, lParam);
                afterNested = GetMessageAsSent(msg);
            }
        }
        return SWnd::OnMessage(msg, wParam, lParam);
    }
    static const WPARAM kNested = 0x4000;
    std::vector<std::pair<UINT, UINT>> seen;
    UINT afterNested = 0;
};

} // namespace

// The handlers that get a double click as a press can still tell what the user did: the message
// as sent is the double click, for that message only, and again after a nested one.
TEST(SWndDoubleClick, HandlersOfTheSecondPressKnowItWasADoubleClick)
{
    for (const Button& button : kButtons)
    {
        if (button.nonClient)
            continue;
        for (int own : {0, button.bit})
        {
            SentNotingWnd window;
            auto ups = [&] {
                int count = 0;
                for (const auto& entry : window.seen)
                    count += entry.first == button.up;
                return count;
            };
            EXPECT_TRUE(ClickTwiceQuickly(window, own, button, [&] { return ups() == 2; }))
                << button.name << ", own " << own;
            std::vector<std::pair<UINT, UINT>> wanted = {{button.down, button.down}, {button.up, button.up}};
            if (own)
                wanted.push_back({button.doubleClick, button.doubleClick});
            else
                wanted.insert(wanted.end(), {{button.down, button.doubleClick}, {button.down, button.down}});
            wanted.push_back({button.up, button.up});
            EXPECT_EQ(wanted, window.seen) << button.name << ", own " << own;
            EXPECT_EQ(own ? 0u : button.doubleClick, window.afterNested) << button.name << ", own " << own;
            LetGo(window);
        }
    }
}
