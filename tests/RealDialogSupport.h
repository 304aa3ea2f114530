#pragma once
// Opens a modal system dialog for real and answers it as a user would. The call that
// opens it runs on a thread of its own, over an owner window of that thread, while the
// test's thread looks for the dialog that thread shows and answers it; every wait is
// bounded, so a call that never shows its dialog (one that spins) fails its test
// instead of hanging the run.
#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "TestTime.h"

namespace real_dialog
{

// The text of a window.
inline std::string TextOf(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Whether a window is of the system's dialog class ("#32770").
inline bool IsDialog(HWND window)
{
    char name[16] = "";
    return GetClassNameA(window, name, sizeof(name)) > 0 && strcmp(name, "#32770") == 0;
}

namespace detail
{
inline BOOL CALLBACK CollectAnswerable(HWND window, LPARAM found)
{
    if (IsDialog(window) && IsWindowVisible(window) && IsWindowEnabled(window))
        ((std::vector<HWND>*)found)->push_back(window);
    return TRUE;
}

struct ChildSearch
{
    const char* className;
    HWND found;
};

inline BOOL CALLBACK FindChildOfClass(HWND window, LPARAM data)
{
    ChildSearch* search = (ChildSearch*)data;
    char name[64] = "";
    GetClassNameA(window, name, sizeof(name));
    if (lstrcmpiA(name, search->className) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}
} // namespace detail

// The thread's visible dialogs that take input: the one a user would answer next. A
// dialog that opened another over itself is disabled until that one closes.
inline std::vector<HWND> AnswerableDialogs(DWORD threadId)
{
    std::vector<HWND> dialogs;
    EnumThreadWindows(threadId, detail::CollectAnswerable, (LPARAM)&dialogs);
    return dialogs;
}

// Presses a button of a dialog: the command its click sends.
inline void Press(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

// The first child of the dialog, at any depth, of that class; null when none.
inline HWND FindChild(HWND dialog, const char* className)
{
    detail::ChildSearch search = {className, nullptr};
    EnumChildWindows(dialog, detail::FindChildOfClass, (LPARAM)&search);
    return search.found;
}

// What became of one run.
struct Outcome
{
    bool returned = false;          // the call came back within the limit
    std::vector<HWND> owners;       // the window each dialog answered was shown over, in order
    std::vector<std::string> texts; // caption of each dialog answered
    HWND owner = nullptr;           // the window the call was given
};

namespace detail
{
struct Job
{
    std::function<void(HWND)> call;
    std::atomic<HWND> owner{nullptr};
};

inline DWORD WINAPI RunJob(void* data)
{
    Job* job = (Job*)data;
    // The new-style folder dialog hosts shell objects: the thread is a user interface thread.
    HRESULT ole = OleInitialize(nullptr);
    HWND owner = CreateWindowExA(0, "STATIC", "dialog owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    job->owner = owner;
    job->call(owner);
    if (owner)
        DestroyWindow(owner);
    if (SUCCEEDED(ole))
        OleUninitialize();
    return 0;
}
} // namespace detail

// Runs call(owner) on a thread of its own, owner being a hidden window of that thread,
// and hands each dialog that thread shows to answer, once, until the call returns or
// limitMs pass. Past the limit the thread's dialogs are cancelled; a call that still
// does not come back is ended with its thread.
inline Outcome RunAndAnswer(const std::function<void(HWND owner)>& call,
                            const std::function<void(HWND dialog)>& answer, DWORD limitMs = 20000)
{
    Outcome outcome;
    detail::Job job;
    job.call = call;
    DWORD threadId = 0;
    HANDLE thread = CreateThread(nullptr, 0, detail::RunJob, &job, 0, &threadId);
    if (!thread)
        return outcome;
    std::vector<HWND> answered;
    const DWORD limit = ScaledWait(limitMs);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < limit)
    {
        if (MsgWaitForMultipleObjects(1, &thread, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        for (HWND dialog : AnswerableDialogs(threadId))
        {
            bool seen = false;
            for (HWND done : answered)
                seen = seen || done == dialog;
            if (seen)
                continue;
            answered.push_back(dialog);
            // A box may sit over a hidden dialog of the system's, owned in turn by the caller's window.
            HWND owner = GetWindow(dialog, GW_OWNER);
            while (owner && IsDialog(owner))
                owner = GetWindow(owner, GW_OWNER);
            outcome.owners.push_back(owner);
            outcome.texts.push_back(TextOf(dialog));
            answer(dialog);
        }
    }
    outcome.returned = WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    if (!outcome.returned)
    {
        // Closes what is open, innermost first, as Escape would, then gives up on the thread.
        const DWORD rounds = ScaledWait(5000) / 100;
        for (DWORD round = 0; round < rounds && WaitForSingleObject(thread, 100) == WAIT_TIMEOUT; round++)
            for (HWND dialog : AnswerableDialogs(threadId))
                Press(dialog, IDCANCEL);
        if (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT)
            TerminateThread(thread, 1);
    }
    outcome.owner = job.owner;
    CloseHandle(thread);
    return outcome;
}

} // namespace real_dialog
