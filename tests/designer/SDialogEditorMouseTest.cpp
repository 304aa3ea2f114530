#include <gtest/gtest.h>

#include "../window/InputTestSupport.h"
#include "../window/MouseInputSupport.h"
#include "DesignerTestSupport.h"
#include "SMenu.h"

namespace
{

using Record = SDialogEditor::_SCtrl;

// What a thread that drives the real mouse asks the designer of the test; copied into the
// thread's script. An unanswered question reads -1.
class SPressProbe
{
public:
    explicit SPressProbe(HWND editor) : m_editor(editor) {}
    // A press is being handled and its drag loop pumps the messages.
    bool InDragLoop() const { return Ask(STestEditor::kPressQuery) > 0; }
    // The designer has had this many releases and handles no press.
    bool Handled(int releases) const
    {
        return Ask(STestEditor::kReleaseQuery) == releases && Ask(STestEditor::kPressQuery) == 0;
    }

private:
    int Ask(UINT msg) const
    {
        DWORD_PTR answer = 0;
        return SendMessageTimeoutA(m_editor, msg, 0, 0, SMTO_NORMAL, 100, &answer) ? (int)answer : -1;
    }
    HWND m_editor;
};

// The time stamp for the first press of a case: far enough from the last one handed out that
// the system takes no press of one case for the double click of the press before.
DWORD FreshPressTime()
{
    static DWORD next = 0;
    while ((int)(next - GetTickCount()) > 0)
        Sleep(10);
    DWORD time = GetTickCount();
    // A case stamps its presses within 100 ms of its first.
    next = time + 100 + GetDoubleClickTime() + 100;
    return time;
}

const std::vector<SControlText> kControls = {
    {"BUTTON", 1, "Left", 20, 20, 50, 20, ""},
    {"BUTTON", 2, "Right", 100, 20, 50, 20, ""},
    {"EDIT", 3, "Below", 20, 100, 80, 20, ""},
};

TEST(SDialogEditorMouse, HandleSquaresSurroundTheRecord)
{
    Record record;
    record.SetX(10);
    record.SetY(20);
    record.SetWidth(50);
    record.SetHeight(31);
    struct Case
    {
        int index;
        int left, top;
    };
    // Left 10, top 20, right 60, bottom 51; halves truncate (25 and 15).
    const Case cases[] = {{0, 4, 14}, {1, 32, 14}, {2, 60, 14}, {3, 4, 32},
                          {4, 60, 32}, {5, 4, 51}, {6, 32, 51}, {7, 60, 51}};
    for (const Case& c : cases)
    {
        RECT square;
        record.GetHandleRect(c.index, &square);
        EXPECT_EQ(square.left, c.left) << c.index;
        EXPECT_EQ(square.top, c.top) << c.index;
        EXPECT_EQ(square.right - square.left, 6) << c.index;
        EXPECT_EQ(square.bottom - square.top, 6) << c.index;
    }
    RECT none;
    record.GetHandleRect(8, &none);
    EXPECT_TRUE(IsRectEmpty(&none));
}

TEST(SDialogEditorMouse, HitTestOrderGroupsCombosAndTheDialog)
{
    SDesignerFixture f;
    std::vector<SControlText> controls = {
        {"BUTTON", 1, "Under", 40, 60, 40, 20, ""},
        {"GROUP", 2, "Frame", 20, 20, 150, 120, ""},
        {"COMBO", 3, "Drop", 200, 20, 80, 100, ""},
        {"COMBO", 4, "Simple", 200, 150, 80, 100, ""},
        {"BUTTON", 5, "Top", 200, 30, 40, 20, ""},
    };
    ASSERT_TRUE(f.Load(DescriptionText(400, 300, controls)));
    f.Control("Drop")->AssignStyle(WS_VISIBLE | CBS_DROPDOWNLIST);
    f.Control("Simple")->AssignStyle(WS_VISIBLE | CBS_SIMPLE);
    struct Case
    {
        int x, y;
        const char* name; // null: the dialog record; "" nothing
    };
    const Case cases[] = {
        {25, 25, "Frame"},   // on the group's frame
        {50, 65, "Under"},   // inside the group: the control below
        {100, 100, nullptr}, // inside the group over nothing: the dialog
        {165, 100, "Frame"}, // the group's right frame
        {210, 35, "Top"},    // later controls lie on top
        {250, 30, "Drop"},   // the drop-down's edit part
        {250, 60, nullptr},  // below it: not the combo
        {250, 240, "Simple"},
        {390, 290, nullptr},
        {450, 320, ""},      // outside the dialog
    };
    for (const Case& c : cases)
    {
        Record* hit = f.editor.HitTest(f.Client(c.x, c.y));
        if (!c.name)
            EXPECT_EQ(hit, f.editor.GetDialog()) << c.x << "," << c.y;
        else if (!*c.name)
            EXPECT_EQ(hit, nullptr) << c.x << "," << c.y;
        else
            EXPECT_EQ(hit, f.Control(c.name)) << c.x << "," << c.y;
    }
}

TEST(SDialogEditorMouse, ClicksAndCtrlClicksSelect)
{
    SDesignerFixture f;
    ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
    Record* left = f.Control("Left");
    Record* right = f.Control("Right");
    auto click = [&](int x, int y, bool ctrl) {
        POINT point = f.Client(x, y);
        f.input.Click(&f.editor, point);
        f.input.ctrl = ctrl;
        f.Send(WM_LBUTTONDOWN, MK_LBUTTON, point);
        f.input.ctrl = false;
    };
    click(30, 25, false);
    EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    EXPECT_EQ(f.editor.GetPrimary(), left);
    ASSERT_FALSE(f.editor.changes.empty());
    EXPECT_EQ(f.editor.changes.back().first, f.editor.GetDialog());
    EXPECT_EQ(f.editor.changes.back().second, left);

    click(110, 25, true);
    EXPECT_EQ(f.editor.GetSelectedCount(), 2);
    EXPECT_EQ(f.editor.GetPrimary(), right);
    // A click on a selected control makes it primary and keeps the others.
    click(30, 25, false);
    EXPECT_EQ(f.editor.GetSelectedCount(), 2);
    EXPECT_EQ(f.editor.GetPrimary(), left);
    // Ctrl on a selected control deselects it.
    click(30, 25, true);
    EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    EXPECT_EQ(f.editor.GetPrimary(), right);
    // Empty dialog area: the dialog record alone.
    click(250, 150, false);
    EXPECT_TRUE(f.editor.IsDialogSelected());
    EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    // Ctrl-click from the dialog record replaces it.
    click(30, 25, true);
    EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    EXPECT_EQ(f.editor.GetPrimary(), left);
    // Clicks on the rulers do nothing; positions stay.
    f.editor.changes.clear();
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, POINT{10, 100});
    EXPECT_TRUE(f.editor.changes.empty());
    EXPECT_EQ(left->GetX(), 20);
    EXPECT_EQ(f.host.changes, 0);
}

TEST(SDialogEditorMouse, RubberBandCatchesWholeControls)
{
    SDesignerFixture f;
    ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
    // Catches Left and Right whole; Below only partly.
    f.input.Drag(&f.editor, {f.Client(15, 15), f.Client(100, 60), f.Client(160, 110)});
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(10, 10));
    ASSERT_EQ(f.editor.GetSelectedCount(), 2);
    EXPECT_EQ(f.editor.GetSelected(0), f.Control("Left"));
    EXPECT_EQ(f.editor.GetSelected(1), f.Control("Right"));
    EXPECT_EQ(f.editor.changes.back().second, f.Control("Left"));

    // Catching nothing while the dialog record was primary: it stays selected.
    f.input.Drag(&f.editor, {f.Client(200, 150), f.Client(250, 180)});
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(190, 140));
    EXPECT_TRUE(f.editor.IsDialogSelected());

    // Escape cancels: the selection is what the press made it.
    f.input.Drag(&f.editor, {f.Client(15, 15), f.Client(200, 150)}, true);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(10, 10));
    EXPECT_TRUE(f.editor.IsDialogSelected());
    EXPECT_EQ(f.host.changes, 0);
}

TEST(SDialogEditorMouse, MoveDragSnapsAndLandsWhereItsOutlineShowed)
{
    SDesignerFixture f;
    ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
    Record* left = f.Control("Left");
    Record* right = f.Control("Right");
    f.editor.Select(left);
    f.editor.AddToSelection(right);
    // Pressed on Left (selected: stays primary, Right stays selected), moved by (13, 7).
    f.input.Drag(&f.editor, {f.Client(40, 32), f.Client(48, 37)});
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(35, 30));
    EXPECT_EQ(left->GetX(), 30);
    EXPECT_EQ(left->GetY(), 25);
    EXPECT_EQ(right->GetX(), 110);
    EXPECT_EQ(right->GetY(), 25);
    EXPECT_EQ(f.host.changes, 1);

    // Ctrl turns the grid off: 1-px steps.
    f.input.ctrl = true;
    f.input.Drag(&f.editor, {f.Client(42, 32)});
    EXPECT_TRUE(f.editor.MoveDrag(f.Client(35, 30)));
    f.input.ctrl = false;
    EXPECT_EQ(left->GetX(), 37);
    EXPECT_EQ(left->GetY(), 27);
    EXPECT_EQ(right->GetX(), 117);

    // Dragged far up and left: the records stop at the design area's edge.
    f.editor.Select(left);
    f.input.Drag(&f.editor, {f.Client(40, 30), f.Client(-200, -200)});
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(40, 30));
    EXPECT_EQ(left->GetX(), 0);
    EXPECT_EQ(left->GetY(), 0);

    // Released where it started, or ended by Escape: nothing changes.
    int changes = f.host.changes;
    f.input.Drag(&f.editor, {f.Client(30, 10), f.Client(10, 5)}, true);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(10, 5));
    f.input.Drag(&f.editor, {f.Client(30, 10), f.Client(10, 5)});
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(10, 5));
    EXPECT_EQ(left->GetX(), 0);
    EXPECT_EQ(left->GetY(), 0);
    EXPECT_EQ(f.host.changes, changes);

    // A locked record does not move.
    left->SetLocked(true);
    f.input.Drag(&f.editor, {f.Client(20, 20), f.Client(60, 60)});
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(10, 5));
    EXPECT_EQ(left->GetX(), 0);
    EXPECT_EQ(f.host.changes, changes);
}

// The real mouse moves a control: pressed on Left and released (13, 7) away, it lands on the grid
// at (30, 25). So it does right after a click, when the system makes the press a double click:
// the press comes once the click has been taken, stamped as the click's double click.
TEST(SDialogEditorMouse, TheRealMouseMovesAControl)
{
    for (bool clickFirst : {false, true})
    {
        SDesignerFixture f;
        ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
        // The real mouse and keyboard instead of the fixture's script.
        SDialogEditor::SetInput(nullptr);
        Record* left = f.Control("Left");
        f.editor.Select(left);
        SPressTarget target(f.host.GetHandle());
        POINT press = f.Client(35, 30), release = f.Client(48, 37);
        f.editor.ClientToScreen(&press);
        f.editor.ClientToScreen(&release);
        ASSERT_EQ(WindowFromPoint(press), f.editor.GetHandle());
        HWND editor = f.editor.GetHandle();
        auto query = [editor](UINT msg) {
            DWORD_PTR answer = 0;
            return SendMessageTimeoutA(editor, msg, 0, 0, SMTO_NORMAL, 100, &answer) ? (int)answer : -1;
        };
        auto inDragLoop = [query] { return query(STestEditor::kPressQuery) > 0; };
        auto clickTaken = [query] {
            return query(STestEditor::kReleaseQuery) == 1 && query(STestEditor::kPressQuery) == 0;
        };
        SMouseScript drag([=] {
            if (!MovePointerTo(press))
                return false;
            const DWORD time = GetTickCount();
            const bool pressed = clickFirst ? SetLeftButtonAt(true, time) && SetLeftButtonAt(false, time + 20) &&
                                                  WaitFor(clickTaken) && SetLeftButtonAt(true, time + 40)
                                            : SetLeftButton(true);
            return pressed && WaitFor(inDragLoop) && MovePointerTo(release) && WaitFor(inDragLoop) &&
                   SetLeftButton(false);
        });
        EXPECT_TRUE(drag.PumpToEnd()) << "click first " << clickFirst;
        EXPECT_EQ(left->GetX(), 30) << "click first " << clickFirst;
        EXPECT_EQ(left->GetY(), 25) << "click first " << clickFirst;
        EXPECT_EQ(f.host.changes, 1) << "click first " << clickFirst;
        EXPECT_TRUE(f.editor.clicked.empty()) << "click first " << clickFirst;
    }
}

// The second press of a double click is a press: a click on a control and then at once a press
// that drags moves the control, and opens nothing. Released where it began, the double click
// opens the control and moves nothing.
TEST(SDialogEditorMouse, TheSecondPressOfADoubleClickDragsOrOpens)
{
    SDesignerFixture f;
    ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
    Record* left = f.Control("Left");
    POINT press = f.Client(35, 30);
    f.input.Click(&f.editor, press);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, press);
    ASSERT_EQ(f.editor.GetPrimary(), left);
    f.input.Drag(&f.editor, {press, f.Client(48, 37)});
    f.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, press);
    EXPECT_EQ(left->GetX(), 30);
    EXPECT_EQ(left->GetY(), 25);
    EXPECT_EQ(f.host.changes, 1);
    EXPECT_TRUE(f.editor.clicked.empty());

    press = f.Client(35, 30);
    f.input.Click(&f.editor, press);
    f.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, press);
    ASSERT_EQ(f.editor.clicked.size(), 1u);
    EXPECT_EQ(f.editor.clicked[0], left);
    EXPECT_EQ(left->GetX(), 30);
    EXPECT_EQ(f.host.changes, 1);
}

// A press becomes a drag only past the system's drag distance, for a single click and either
// press of a double click alike: a click that slips less moves nothing, a double click that
// slips less opens the control. The slips go up and left, where the grid would round a move
// of one pixel to a whole step.
TEST(SDialogEditorMouse, APressDragsOnlyPastTheDragDistance)
{
    const int across = GetSystemMetrics(SM_CXDRAG), down = GetSystemMetrics(SM_CYDRAG);
    ASSERT_GT(across, 0);
    ASSERT_GT(down, 0);
    struct Case
    {
        const char* what;
        int presses;
        // The press that slips before it is released (1 or 2).
        int slipping;
        POINT slip;
        bool moves;
        bool opens;
    };
    const Case cases[] = {
        {"a click slipping a pixel left", 1, 1, {-1, 0}, false, false},
        {"a click slipping by the drag distance", 1, 1, {-across, -down}, false, false},
        {"a press going a pixel past the distance across", 1, 1, {-across - 1, 0}, true, false},
        {"a press going a pixel past the distance down", 1, 1, {0, -down - 1}, true, false},
        {"a double click whose second press slips a pixel left", 2, 2, {-1, 0}, false, true},
        {"a double click whose second press slips a pixel up", 2, 2, {0, -1}, false, true},
        {"a double click whose second press slips by the distance", 2, 2, {-across, -down}, false, true},
        {"a double click whose second press drags past the distance", 2, 2, {-across - 1, 0}, true, false},
        {"a double click whose first press slips a pixel", 2, 1, {-1, -1}, false, true},
    };
    for (const Case& c : cases)
    {
        SDesignerFixture f;
        ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
        SDialogEditor::SetInput(nullptr);
        Record* left = f.Control("Left");
        SPressTarget onTop(f.host.GetHandle());
        POINT press = f.Client(45, 30);
        f.editor.ClientToScreen(&press);
        ASSERT_EQ(WindowFromPoint(press), f.editor.GetHandle()) << c.what;
        const POINT slipped = {press.x + c.slip.x, press.y + c.slip.y};
        const SPressProbe probe(f.editor.GetHandle());
        const int presses = c.presses, slipping = c.slipping;
        SMouseScript clicks([=] {
            if (!MovePointerTo(press))
                return false;
            const DWORD time = FreshPressTime();
            for (int index = 1; index <= presses; index++)
            {
                const DWORD stamp = time + 40 * (index - 1);
                if (!SetLeftButtonAt(true, stamp) || !WaitFor([probe] { return probe.InDragLoop(); }))
                    return false;
                if (index == slipping && !MovePointerTo(slipped))
                    return false;
                if (!SetLeftButtonAt(false, stamp + 20) || !WaitFor([probe, index] { return probe.Handled(index); }))
                    return false;
            }
            return true;
        });
        EXPECT_TRUE(clicks.PumpToEnd()) << c.what;
        std::vector<UINT> expectedPresses = {WM_LBUTTONDOWN};
        if (c.presses == 2)
            expectedPresses.push_back(WM_LBUTTONDBLCLK);
        EXPECT_EQ(f.editor.presses, expectedPresses) << c.what;
        // A move rounds the new place down to the 5-px grid.
        const int x = c.moves ? (20 + c.slip.x) / 5 * 5 : 20, y = c.moves ? (20 + c.slip.y) / 5 * 5 : 20;
        EXPECT_EQ(left->GetX(), x) << c.what;
        EXPECT_EQ(left->GetY(), y) << c.what;
        EXPECT_EQ(f.host.changes, c.moves ? 1 : 0) << c.what;
        EXPECT_EQ(f.editor.clicked, c.opens ? std::vector<Record*>{left} : std::vector<Record*>{}) << c.what;
        EXPECT_EQ(f.editor.GetPrimary(), left) << c.what;
    }
}

// Ctrl and a double click on a control open that control and leave it selected beside the
// others: the first press toggles the control in or out, the second takes it in again.
TEST(SDialogEditorMouse, ACtrlDoubleClickOpensTheControlItIsMadeOn)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> before;
        const char* target;
        std::vector<const char*> after;
    };
    const Case cases[] = {
        {"a control beside the selected one", {"Left"}, "Right", {"Left", "Right"}},
        {"a control while the dialog is selected", {}, "Left", {"Left"}},
        {"a selected control that is not the primary", {"Left", "Right"}, "Right", {"Left", "Right"}},
        {"the primary of two", {"Left", "Right"}, "Left", {"Left", "Right"}},
    };
    for (const Case& c : cases)
    {
        SDesignerFixture f;
        ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
        SDialogEditor::SetInput(nullptr);
        f.editor.Select(c.before.empty() ? f.editor.GetDialog() : f.Control(c.before[0]));
        for (size_t index = 1; index < c.before.size(); index++)
            f.editor.AddToSelection(f.Control(c.before[index]));
        Record* target = f.Control(c.target);
        SPressTarget onTop(f.host.GetHandle());
        POINT press = f.Client(target->GetX() + 25, target->GetY() + 10);
        f.editor.ClientToScreen(&press);
        ASSERT_EQ(WindowFromPoint(press), f.editor.GetHandle()) << c.what;
        // Under Wine the focus and the pointer coming into a window take the modifiers from the
        // X server, which knows nothing of an injected Ctrl: both come first.
        f.editor.SetFocus();
        ASSERT_TRUE(MovePointerTo(press)) << c.what;
        PumpPending();
        KeysReleasedAtEnd released({VK_CONTROL});
        ASSERT_TRUE(SetKeyDown(VK_CONTROL, true)) << c.what;
        const SPressProbe probe(f.editor.GetHandle());
        SMouseScript clicks([=] {
            const DWORD time = FreshPressTime();
            for (int index = 1; index <= 2; index++)
            {
                const DWORD stamp = time + 40 * (index - 1);
                if (!SetLeftButtonAt(true, stamp) || !SetLeftButtonAt(false, stamp + 20) ||
                    !WaitFor([probe, index] { return probe.Handled(index); }))
                    return false;
            }
            return true;
        });
        EXPECT_TRUE(clicks.PumpToEnd()) << c.what;
        EXPECT_EQ(f.editor.presses, std::vector<UINT>({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})) << c.what;
        EXPECT_EQ(f.editor.pressesWithCtrl, std::vector<bool>({true, true})) << c.what;
        EXPECT_EQ(f.editor.clicked, std::vector<Record*>{target}) << c.what;
        EXPECT_EQ(f.editor.GetPrimary(), target) << c.what;
        EXPECT_EQ(f.editor.GetSelectedCount(), (int)c.after.size()) << c.what;
        for (const char* name : c.after)
            EXPECT_TRUE(f.editor.IsSelected(f.Control(name))) << c.what << ": " << name;
        EXPECT_EQ(f.host.changes, 0) << c.what;
        EXPECT_EQ(f.Control("Left")->GetX(), 20) << c.what;
        EXPECT_EQ(f.Control("Right")->GetX(), 100) << c.what;
    }
}

TEST(SDialogEditorMouse, AClickHandledLateIsNotTakenForTheNextPress)
{
    SDesignerFixture f;
    ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
    SDialogEditor::SetInput(nullptr);
    SPressTarget target(f.host.GetHandle());
    auto screen = [&f](int x, int y) {
        POINT point = f.Client(x, y);
        f.editor.ClientToScreen(&point);
        return point;
    };
    // A click on the bare dialog, then a press elsewhere, both queued before the designer
    // handles either, as on a busy machine; the band from the press then takes in Below only.
    POINT click = screen(200, 150), press = screen(10, 90), release = screen(110, 130);
    ASSERT_EQ(WindowFromPoint(click), f.editor.GetHandle());
    bool queued = MovePointerTo(click) && SetLeftButton(true) && SetLeftButton(false) &&
                  MovePointerTo(press) && SetLeftButton(true);
    if (!queued)
        SetLeftButton(false);
    ASSERT_TRUE(queued);
    HWND editor = f.editor.GetHandle();
    auto inDragLoop = [editor] {
        DWORD_PTR depth = 0;
        return SendMessageTimeoutA(editor, STestEditor::kPressQuery, 0, 0, SMTO_NORMAL, 100, &depth) && depth > 0;
    };
    SMouseScript band([=] { return WaitFor(inDragLoop) && MovePointerTo(release) && WaitFor(inDragLoop) && SetLeftButton(false); });
    EXPECT_TRUE(band.PumpToEnd());
    ASSERT_EQ(f.editor.GetSelectedCount(), 1);
    EXPECT_TRUE(f.editor.IsSelected(f.Control("Below")));
}

TEST(SDialogEditorMouse, ResizeDragFollowsTheHandle)
{
    SDesignerFixture f;
    ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
    Record* left = f.Control("Left");
    Record* right = f.Control("Right");
    f.editor.Select(left);
    f.editor.AddToSelection(right);
    // Handle 7 (bottom-right) of the primary at design (70, 40): only the primary stays selected.
    POINT handle = f.Client(72, 42);
    f.input.Drag(&f.editor, {handle, POINT{handle.x + 23, handle.y + 12}});
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, handle);
    EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    EXPECT_EQ(left->GetX(), 20);
    EXPECT_EQ(left->GetWidth(), 70);
    EXPECT_EQ(left->GetHeight(), 30);
    ASSERT_NE(left->GetWnd(), nullptr);
    EXPECT_EQ(left->GetWnd()->GetWindowWidth(), 70);
    EXPECT_EQ(f.host.changes, 1);

    // Handle 3 (middle-left) dragged past the right edge stops 10 px before it.
    RECT square;
    f.editor.GetClientHandleRect(left, 3, &square);
    POINT start = {square.left + 2, square.top + 2};
    f.input.Drag(&f.editor, {start, POINT{start.x + 300, start.y}});
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, start);
    EXPECT_EQ(left->GetX(), 80);
    EXPECT_EQ(left->GetWidth(), 10);

    // The dialog record grows from its bottom-right handle; it stays at the origin.
    f.editor.Select(f.editor.GetDialog());
    f.editor.GetClientHandleRect(f.editor.GetDialog(), 7, &square);
    start = {square.left + 1, square.top + 1};
    f.input.Drag(&f.editor, {start, POINT{start.x + 20, start.y + 10}});
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, start);
    EXPECT_EQ(f.editor.GetDialog()->GetWidth(), 320);
    EXPECT_EQ(f.editor.GetDialog()->GetHeight(), 210);
    EXPECT_EQ(f.editor.GetDialog()->GetX(), 0);

    EXPECT_FALSE(f.editor.ResizeDrag(start, 8));
}

TEST(SDialogEditorMouse, InsertToolPlacesControlsWithDefaults)
{
    SDesignerFixture f;
    ASSERT_TRUE(f.Load(DescriptionText(300, 200, {{"BUTTON", 1, "BUTTON1", 200, 150, 50, 20, ""}})));
    ASSERT_TRUE(f.editor.SetInsertTool(SDialogEditor::TYPE_BUTTON));
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(33, 47));
    ASSERT_EQ(f.editor.GetControlCount(), 2);
    Record* placed = f.editor.GetControl(1);
    EXPECT_EQ(placed->GetType(), SDialogEditor::TYPE_BUTTON);
    EXPECT_EQ(placed->GetX(), 30);
    EXPECT_EQ(placed->GetY(), 45);
    EXPECT_EQ(placed->GetWidth(), 100);
    EXPECT_EQ(placed->GetHeight(), 25);
    EXPECT_STREQ(placed->GetName(), "BUTTON2");
    EXPECT_EQ(placed->GetID(), 2);
    EXPECT_STREQ(placed->GetCaption(), "Button");
    EXPECT_NE(placed->GetWnd(), nullptr);
    // Not selected; the tool is the selection tool again; the parent heard of it.
    EXPECT_FALSE(f.editor.IsSelected(placed));
    EXPECT_EQ(f.editor.GetInsertTool(), -1);
    EXPECT_EQ(f.host.changes, 1);

    // Without snapping the point is kept.
    f.editor.SetSnapToGrid(false);
    f.editor.SetInsertTool(SDialogEditor::TYPE_LABEL);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(33, 47));
    Record* label = f.editor.GetControl(2);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetX(), 33);
    EXPECT_EQ(label->GetY(), 47);
    EXPECT_STREQ(label->GetName(), "LABEL1");
    EXPECT_EQ(label->GetID(), 3);

    // The owner refuses: nothing is added and the tool stays.
    f.editor.refuseAdd = true;
    f.editor.SetInsertTool(SDialogEditor::TYPE_EDIT);
    f.Send(WM_LBUTTONDOWN, MK_LBUTTON, f.Client(60, 60));
    EXPECT_EQ(f.editor.GetControlCount(), 3);
    EXPECT_EQ(f.editor.GetInsertTool(), SDialogEditor::TYPE_EDIT);
    EXPECT_EQ(f.host.changes, 2);
}

TEST(SDialogEditorMouse, ExternalControlsComeFromTheMenu)
{
    SDesignerFixture f;
    ASSERT_TRUE(f.Load(DescriptionText(300, 200, {})));
    ASSERT_TRUE(f.editor.AddExternControl("Gauge", "gauge.dll"));
    ASSERT_TRUE(f.editor.AddExternControl("Dial", "dial.dll"));
    EXPECT_EQ(f.editor.GetExternControlCount(), 2);
    // The chosen command places the control; a command without an item places nothing.
    f.editor.SendMessage(SMENU_COMMAND, 0, 101);
    f.editor.SendMessage(SMENU_COMMAND, 0, 150);
    ASSERT_EQ(f.editor.GetControlCount(), 1);
    Record* placed = f.editor.GetControl(0);
    EXPECT_EQ(placed->GetType(), SDialogEditor::TYPE_EXTERN);
    EXPECT_STREQ(placed->GetProperty("EXTERN_NAME"), "Dial");
    EXPECT_STREQ(placed->GetProperty("EXTERN_FILENAME"), "dial.dll");
    EXPECT_EQ(f.host.changes, 1);

    for (int i = 2; i < 100; i++)
        EXPECT_TRUE(f.editor.AddExternControl("More", "more.dll"));
    EXPECT_FALSE(f.editor.AddExternControl("Over", "over.dll"));
}

TEST(SDialogEditorMouse, RightButtonSelectsBeforeThePopup)
{
    SDesignerFixture f;
    ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
    f.editor.Select(f.Control("Left"));
    f.editor.AddToSelection(f.Control("Right"));
    f.Send(WM_RBUTTONDOWN, MK_RBUTTON, f.Client(110, 25));
    EXPECT_EQ(f.editor.GetSelectedCount(), 2);
    EXPECT_EQ(f.editor.GetPrimary(), f.Control("Right"));
    f.Send(WM_RBUTTONDOWN, MK_RBUTTON, f.Client(30, 105));
    EXPECT_EQ(f.editor.GetSelectedCount(), 1);
    EXPECT_EQ(f.editor.GetPrimary(), f.Control("Below"));
    f.Send(WM_RBUTTONDOWN, MK_RBUTTON, f.Client(250, 150));
    EXPECT_TRUE(f.editor.IsDialogSelected());
}

TEST(SDialogEditorMouse, PointerOverHandlesAndRulerMarks)
{
    SDesignerFixture f;
    ASSERT_TRUE(f.Load(DescriptionText(300, 200, kControls)));
    f.editor.Select(f.Control("Left"));
    POINT over = f.Client(30, 60);
    f.Send(WM_MOUSEMOVE, 0, over);
    EXPECT_EQ(f.editor.GetRulerMarkX(), over.x);
    EXPECT_EQ(f.editor.GetRulerMarkY(), over.y);
    // Leaving the window clears the marks.
    f.editor.SendMessage(WM_APP + 1019, 0, 0);
    EXPECT_EQ(f.editor.GetRulerMarkX(), -1);
    EXPECT_EQ(f.editor.GetRulerMarkY(), -1);
    EXPECT_EQ(f.editor.HitTestHandle(f.Client(72, 42)), 7);
    EXPECT_EQ(f.editor.HitTestHandle(f.Client(45, 17)), 1);
    EXPECT_EQ(f.editor.HitTestHandle(f.Client(45, 30)), -1);
}

} // namespace
