#pragma once
// Real mouse input for the tests that run a control's modal drag loop with the real
// input: the loop polls the button and the pointer itself and dispatches little or
// nothing, so the input comes from a thread of its own through the system input queue.
// Every wait is bounded, and the left button is released on every path, so a failing
// test never leaves a loop spinning.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <utility>

#include "../TestDesktop.h"
#include "../TestTime.h"
#include "PumpSupport.h"

// Waits on the calling thread, without pumping, until the condition holds; false when the time
// (stretched by the machine's time factor) is up.
inline bool WaitFor(const std::function<bool()>& done, DWORD timeout = 10000)
{
    const DWORD limit = ScaledWait(timeout);
    DWORD start = GetTickCount();
    while (!done())
    {
        if (GetTickCount() - start > limit)
            return false;
        Sleep(5);
    }
    return true;
}

// Moves the pointer to a screen point through the input queue; true once the system reports it
// there. The move is absolute: Wine accelerates relative moves (10 pixels right go 20).
inline bool MovePointerTo(POINT point)
{
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (point.x * 65536 + width - 1) / width;
    input.mi.dy = (point.y * 65536 + height - 1) / height;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    if (SendInput(1, &input, sizeof(input)) != 1)
        return false;
    return WaitFor([point] {
        POINT now = {0, 0};
        return ::GetCursorPos(&now) && now.x == point.x && now.y == point.y;
    }, 2000);
}

// Presses or releases the left button through the input queue; true once the system reports it so.
inline bool SetLeftButton(bool down)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    if (SendInput(1, &input, sizeof(input)) != 1)
        return false;
    return WaitFor([down] { return (GetAsyncKeyState(VK_LBUTTON) < 0) == down; }, 2000);
}

// The same, with the input stamped with a time of the caller's: the system makes a press the
// second of a double click by the stamps, however long the test waits between the two.
inline bool SetLeftButtonAt(bool down, DWORD time)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    input.mi.time = time;
    if (SendInput(1, &input, sizeof(input)) != 1)
        return false;
    return WaitFor([down] { return (GetAsyncKeyState(VK_LBUTTON) < 0) == down; }, 2000);
}

// Quick clicks of one button at a screen point through the input queue (count 2: a double click;
// 3: a triple click), time-stamped 20 ms apart, so that the system makes the second a double
// click however slowly this thread runs. downFlag and upFlag are the button's MOUSEEVENTF_ flags.
inline bool InjectQuickClicks(POINT point, DWORD downFlag, DWORD upFlag, int count = 2)
{
    if (count < 1 || count > 4 || !MovePointerTo(point))
        return false;
    INPUT inputs[8] = {};
    const DWORD start = GetTickCount();
    for (int i = 0; i < 2 * count; i++)
    {
        inputs[i].type = INPUT_MOUSE;
        inputs[i].mi.dwFlags = i % 2 ? upFlag : downFlag;
        inputs[i].mi.time = start + 20 * i;
    }
    return SendInput((UINT)(2 * count), inputs, sizeof(INPUT)) == (UINT)(2 * count);
}

// Keeps a top-level window above the other programs' windows on the shared display while it
// lives, so that an injected press lands on it, and keeps a press from activating it: under
// Wine an activated window takes 2 s to destroy, an inactive one no time.
class SPressTarget
{
public:
    explicit SPressTarget(HWND window)
        : m_window(window), m_subclassed(SetWindowSubclass(window, KeepInactive, 1, 0) != FALSE)
    {
        Place(HWND_TOPMOST);
    }
    ~SPressTarget()
    {
        Place(HWND_NOTOPMOST);
        if (m_subclassed)
            RemoveWindowSubclass(m_window, KeepInactive, 1);
    }
    SPressTarget(const SPressTarget&) = delete;
    SPressTarget& operator=(const SPressTarget&) = delete;

private:
    static LRESULT CALLBACK KeepInactive(HWND window, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
    {
        if (msg == WM_MOUSEACTIVATE)
            return MA_NOACTIVATE;
        return DefSubclassProc(window, msg, wParam, lParam);
    }
    void Place(HWND after)
    {
        SetWindowPos(m_window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    HWND m_window;
    bool m_subclassed;
};

// Runs a script of real mouse input on a thread of its own while the test's thread pumps its
// messages, and so enters the control's drag loop when the injected press arrives. The script
// captures by value only: the thread may outlive the object after a time-out. Whatever the
// script's outcome, the button is released at its end and the pointer parked again.
class SMouseScript
{
public:
    explicit SMouseScript(std::function<bool()> script) : m_state(std::make_shared<State>())
    {
        m_state->script = std::move(script);
        auto* handed = new std::shared_ptr<State>(m_state);
        m_thread = CreateThread(nullptr, 0, Run, handed, 0, nullptr);
        if (!m_thread)
            delete handed;
    }
    ~SMouseScript()
    {
        if (m_thread)
        {
            WaitForSingleObject(m_thread, ScaledWait(30000));
            CloseHandle(m_thread);
        }
        SetLeftButton(false);
        ParkCursor();
        PumpPending();
    }
    SMouseScript(const SMouseScript&) = delete;
    SMouseScript& operator=(const SMouseScript&) = delete;

    // Pumps this thread's messages until the script has ended (bounded); whether every step held.
    bool PumpToEnd(DWORD timeout = 30000)
    {
        if (!m_thread)
            return false;
        bool ended = PumpUntil([this] { return WaitForSingleObject(m_thread, 0) == WAIT_OBJECT_0; }, timeout);
        PumpPending();
        return ended && m_state->succeeded;
    }

private:
    struct State
    {
        std::function<bool()> script;
        bool succeeded = false;
    };

    static DWORD WINAPI Run(void* parameter)
    {
        std::unique_ptr<std::shared_ptr<State>> state((std::shared_ptr<State>*)parameter);
        (*state)->succeeded = (*state)->script();
        SetLeftButton(false);
        return 0;
    }

    std::shared_ptr<State> m_state;
    HANDLE m_thread = nullptr;
};
