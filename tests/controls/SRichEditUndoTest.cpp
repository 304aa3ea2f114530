// The rich edit control's undo is left as the program had it by every route that sets or loads
// the whole text: the library suspended it for those routes and then resumed it whatever it
// was, so that undo a program had turned off came back on.
#include <gtest/gtest.h>
#include <richole.h>
#include <tom.h>

#include <functional>
#include <map>
#include <string>

#include "InactiveParent.h"
#include "RichEditTestSupport.h"
#include "SFileMem.h"
#include "SRichEditCtrl.h"

namespace
{
// The text object model's document interface (tom.h), which the import libraries lack.
const IID kDocumentIid = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

// The control's text object model document; null where it has none.
ITextDocument* DocumentOf(HWND edit)
{
    IRichEditOle* ole = nullptr;
    if (!SendMessageA(edit, EM_GETOLEINTERFACE, 0, (LPARAM)&ole) || !ole)
        return nullptr;
    ITextDocument* document = nullptr;
    if (FAILED(ole->QueryInterface(kDocumentIid, (void**)&document)))
        document = nullptr;
    ole->Release();
    return document;
}

void Undo(HWND edit, long how)
{
    ITextDocument* document = DocumentOf(edit);
    ASSERT_TRUE(document != nullptr);
    long count = 0;
    document->Undo(how, &count);
    document->Release();
}

// The program's undo before the route.
struct Prior
{
    const char* name;
    std::function<void(HWND)> set;
    bool on;            // typing can be undone
    bool onAfterTrue;   // and after the program's Undo(tomTrue): it turns on undo that is off,
                        // not undo that is suspended
};

std::vector<Prior> Priors()
{
    return {
        {"undo on", [](HWND) {}, true, true},
        {"undo off by Undo(tomFalse)", [](HWND edit) { Undo(edit, tomFalse); }, false, true},
        {"undo suspended by Undo(tomSuspend)", [](HWND edit) { Undo(edit, tomSuspend); }, false, false},
        {"an undo limit of 0", [](HWND edit) { SendMessageA(edit, EM_SETUNDOLIMIT, 0, 0); }, false, false},
    };
}

// Lines of words, about the given characters in all.
std::string LongText(size_t characters)
{
    std::string text;
    for (int line = 0; text.size() < characters; line++)
        text += "line " + std::to_string(line) + " with a few words on it\r\n";
    return text;
}

bool Load(SRichEditCtrl& edit, const std::string& bytes, bool rtf)
{
    SFileMem source;
    source.Write(bytes.data(), (int)bytes.size());
    source.Seek(0);
    return edit.LoadFile(&source, rtf);
}

void StreamIn(SRichEditCtrl& edit, const std::string& bytes, UINT format)
{
    StreamSource source = {&bytes, 0};
    EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStreamSource};
    edit.SendMessage(EM_STREAMIN, format, (LPARAM)&stream);
}

// A way a program sets or loads the whole text, over what the control holds before.
struct Route
{
    const char* name;
    std::string before;
    std::function<void(SRichEditCtrl&)> set;
};

std::vector<Route> Routes()
{
    static const std::string longText = LongText(12000);
    static const std::wstring longWide(longText.begin(), longText.end());
    static const std::string rtf = "{\\rtf1\\ansi {\\b bold} words\\par second}";
    auto settextex = [](UINT codePage, const void* text) {
        return [codePage, text](SRichEditCtrl& edit) {
            SETTEXTEX options = {ST_DEFAULT, codePage};
            edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)text);
        };
    };
    return {
        {"WM_SETTEXT of a short text", "old words",
         [](SRichEditCtrl& edit) { edit.SendMessage(WM_SETTEXT, 0, (LPARAM) "new words"); }},
        {"WM_SETTEXT of a long text over a long text", longText,
         [](SRichEditCtrl& edit) { edit.SendMessage(WM_SETTEXT, 0, (LPARAM)longText.c_str()); }},
        {"WM_SETTEXT of RTF", "old words",
         [](SRichEditCtrl& edit) { edit.SendMessage(WM_SETTEXT, 0, (LPARAM)rtf.c_str()); }},
        {"EM_SETTEXTEX in the ANSI code page", "old words", settextex(CP_ACP, "new words")},
        {"EM_SETTEXTEX in UTF-16 over a long text", longText, settextex(1200, longWide.c_str())},
        {"EM_SETTEXTEX of RTF", "old words", settextex(CP_ACP, rtf.c_str())},
        {"LoadFile of plain text", "old words",
         [](SRichEditCtrl& edit) { EXPECT_TRUE(Load(edit, "new\r\nwords", false)); }},
        {"LoadFile of plain text over a long text", longText,
         [](SRichEditCtrl& edit) { EXPECT_TRUE(Load(edit, longText, false)); }},
        {"LoadFile of RTF", "old words", [](SRichEditCtrl& edit) { EXPECT_TRUE(Load(edit, rtf, true)); }},
        {"a caller's EM_STREAMIN of text", "old words",
         [](SRichEditCtrl& edit) { StreamIn(edit, "new\r\nwords", SF_TEXT); }},
        {"a caller's EM_STREAMIN of RTF", "old words", [](SRichEditCtrl& edit) { StreamIn(edit, rtf, SF_RTF); }},
    };
}

// Types a character at the end, as the user would (a step the control may undo).
void Type(HWND edit)
{
    CHARRANGE end = {-1, -1};
    SendMessageA(edit, EM_EXSETSEL, 0, (LPARAM)&end);
    SendMessageA(edit, EM_REPLACESEL, TRUE, (LPARAM) "z");
}
}

// Each route leaves undo as the program had it: on stays on, off (Undo(tomFalse)) stays off and
// turns on again by Undo(tomTrue), suspended (Undo(tomSuspend)) stays suspended (tomTrue leaves
// it so) until the program resumes it, and an undo limit of 0 stays.
TEST(SRichEditCtrl, SettingOrLoadingTextLeavesUndoAsTheProgramHadIt)
{
    SRecordingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    RECT rect = {0, 0, 300, 200};
    for (const Route& route : Routes())
        for (const Prior& prior : Priors())
        {
            SCOPED_TRACE(std::string(route.name) + ", " + prior.name);
            SRichEditCtrl edit;
            ASSERT_TRUE(edit.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
            edit.SendMessage(EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
            edit.SendMessage(WM_SETTEXT, 0, (LPARAM)route.before.c_str());
            prior.set(edit.GetHandle());
            route.set(edit);
            EXPECT_EQ(0, edit.SendMessage(EM_CANUNDO, 0, 0)) << "the route leaves nothing to undo";
            const std::wstring set = RichEditText(edit);
            Type(edit.GetHandle());
            const std::wstring typed = RichEditText(edit);
            ASSERT_EQ(set.size() + 1, typed.size());
            EXPECT_EQ(prior.on, edit.SendMessage(EM_CANUNDO, 0, 0) != 0);
            edit.SendMessage(EM_UNDO, 0, 0);
            EXPECT_TRUE((prior.on ? set : typed) == RichEditText(edit)) << "after EM_UNDO";
            // What the program's own switches do next shows the state it had is the state it has.
            Undo(edit.GetHandle(), tomTrue);
            const std::wstring before = RichEditText(edit);
            Type(edit.GetHandle());
            EXPECT_EQ(prior.onAfterTrue, edit.SendMessage(EM_CANUNDO, 0, 0) != 0) << "after Undo(tomTrue)";
            edit.SendMessage(EM_UNDO, 0, 0);
            EXPECT_TRUE((prior.onAfterTrue ? before : RichEditText(edit)) == RichEditText(edit));
        }
}

namespace
{
// A parent that writes down, for each of its rich edit children, the changes and selections it
// reports.
class HearingParent : public SRecordingParent
{
public:
    std::map<HWND, std::string> heard;

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_COMMAND && HIWORD(wParam) == EN_CHANGE)
            heard[(HWND)lParam] += "change ";
        if (msg == WM_NOTIFY && lParam && ((const NMHDR*)lParam)->code == EN_SELCHANGE)
        {
            const CHARRANGE range = ((const SELCHANGE*)lParam)->chrg;
            heard[((const NMHDR*)lParam)->hwndFrom] +=
                "selection " + std::to_string(range.cpMin) + "-" + std::to_string(range.cpMax) + " ";
        }
        return SRecordingParent::OnMessage(msg, wParam, lParam);
    }
};

// What a control shows of a route: what its parent heard, its modified flag and selection after,
// and whether a character typed after it can be undone.
std::string AfterRoute(HearingParent& parent, HWND edit, const Prior& prior, const std::function<void(HWND)>& route)
{
    SendMessageA(edit, WM_SETTEXT, 0, (LPARAM) "old words");
    CHARRANGE caret = {3, 3};
    SendMessageA(edit, EM_EXSETSEL, 0, (LPARAM)&caret);
    SendMessageA(edit, EM_SETMODIFY, TRUE, 0);
    prior.set(edit);
    SendMessageA(edit, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE);
    parent.heard.clear();
    route(edit);
    std::string shown = parent.heard[edit];
    SendMessageA(edit, EM_SETEVENTMASK, 0, 0);
    CHARRANGE selection = {-1, -1};
    SendMessageA(edit, EM_EXGETSEL, 0, (LPARAM)&selection);
    shown += SendMessageA(edit, EM_GETMODIFY, 0, 0) ? "modified " : "unmodified ";
    shown += "at " + std::to_string(selection.cpMin) + "-" + std::to_string(selection.cpMax) + " ";
    Type(edit);
    shown += SendMessageA(edit, EM_CANUNDO, 0, 0) ? "undoable" : "not undoable";
    return shown;
}
}

// Finding out whether undo is on shows nothing: setting a short text, which the library hands on
// as it is, reports the same changes and selections and leaves the same modified flag,
// selection and undo as it does in the system's own control, in every state of undo.
TEST(SRichEditCtrl, SettingTextShowsWhatTheSystemControlShows)
{
    HearingParent parent;
    ASSERT_TRUE(CreateInactiveParent(parent));
    RECT rect = {0, 0, 300, 200};
    struct Setting
    {
        const char* name;
        std::function<void(HWND)> set;
    };
    const Setting settings[] = {
        {"WM_SETTEXT", [](HWND edit) { SendMessageA(edit, WM_SETTEXT, 0, (LPARAM) "new words\r\nsecond"); }},
        {"EM_SETTEXTEX",
         [](HWND edit) {
             SETTEXTEX options = {ST_DEFAULT, CP_ACP};
             SendMessageA(edit, EM_SETTEXTEX, (WPARAM)&options, (LPARAM) "new words\r\nsecond");
         }},
    };
    for (const Setting& setting : settings)
        for (const Prior& prior : Priors())
        {
            SCOPED_TRACE(std::string(setting.name) + ", " + prior.name);
            SRichEditCtrl edit;
            ASSERT_TRUE(edit.Create("", WS_VISIBLE, 0, &rect, parent.GetHandle()));
            const HWND bare = CreateWindowExA(0, "RichEdit20A", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 300, 200,
                                              parent.GetHandle(), nullptr, GetModuleHandleA(nullptr), nullptr);
            ASSERT_TRUE(bare != nullptr);
            const std::string system = AfterRoute(parent, bare, prior, setting.set);
            EXPECT_NE(std::string::npos, system.find("change")) << system;
            EXPECT_EQ(system, AfterRoute(parent, edit.GetHandle(), prior, setting.set));
            DestroyWindow(bare);
        }
}
