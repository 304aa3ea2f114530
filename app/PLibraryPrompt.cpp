#include "PLibraryPrompt.h"

#include "SCodeEditCtrl.h"
#include "SFileMem.h"

namespace
{
SString& LastPrompt()
{
    static SString text;
    return text;
}

int& PromptCount()
{
    static int count = 0;
    return count;
}
} // namespace

int PLibraryPrompt(HWND owner, const char* text, const char* caption, UINT type)
{
    char answer[16];
    DWORD length = GetEnvironmentVariableA("MELVORA_LIBRARY_ANSWER", answer, sizeof(answer));
    if (length > 0 && length < sizeof(answer))
    {
        LastPrompt() = text != nullptr ? text : "";
        PromptCount()++;
        if ((type & 0x0F) == MB_OK)
            return IDOK;
        return lstrcmpiA(answer, "yes") == 0 ? IDYES : IDNO;
    }
    return ::MessageBoxA(owner, text, caption, type);
}

void PLibrarySaveFailure(HWND owner, const char* what, const char* path, const char* caption)
{
    PLibraryPrompt(owner, SString(what) + "\r\n" + path, caption, MB_ICONEXCLAMATION);
}

bool PLibraryMayLoseEdits(HWND owner, const char* what, const char* path, const char* caption)
{
    const SString question = SString(what) + "\r\n" + path + "\r\n\r\nClose and lose the changes?";
    return PLibraryPrompt(owner, question, caption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
}

void PLibraryShowUnread(SCodeEditCtrl* view, const char* what, const char* path)
{
    if (!view)
        return;
    SFileMem text;
    const SString said = SString(what) + "\r\n" + path;
    if (!text.Allocate(0) || text.WriteText(said, said.GetLength()) != said.GetLength() || text.Rewind() != 0 ||
        !view->Load(&text, nullptr, true))
        view->New();
    view->SetReadOnly(true);
}

SString PLibraryLastPrompt()
{
    return LastPrompt();
}

int PLibraryPromptCount()
{
    return PromptCount();
}
