#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ListTestSupport.h"
#include "SEditCtrl.h"
#include "../window/PumpSupport.h"

namespace
{
std::string InCodePage(UINT codePage, const std::wstring& text)
{
    const int size = WideCharToMultiByte(codePage, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)size, '\0');
    WideCharToMultiByte(codePage, 0, text.data(), (int)text.size(), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::string Listed(const std::vector<std::wstring>& texts)
{
    std::string list;
    for (const std::wstring& text : texts)
        list += "\"" + InCodePage(CP_UTF8, text) + "\" ";
    return list;
}

int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data)
{
    auto* texts = (std::vector<std::wstring>*)data;
    const BYTE* base = (const BYTE*)record;
    const EMREXTTEXTOUTW* out = (const EMREXTTEXTOUTW*)record;
    if (record->iType == EMR_EXTTEXTOUTW)
        texts->emplace_back((const wchar_t*)(base + out->emrtext.offString), out->emrtext.nChars);
    else if (record->iType == EMR_EXTTEXTOUTA)
    {
        const char* bytes = (const char*)(base + out->emrtext.offString);
        std::wstring text(out->emrtext.nChars, L'\0');
        text.resize((size_t)MultiByteToWideChar(CP_ACP, 0, bytes, (int)out->emrtext.nChars, &text[0],
                                                (int)text.size()));
        texts->push_back(text);
    }
    return 1;
}

// The texts the edit draws when asked to print its client area, in drawing order, as an
// enhanced metafile records them.
std::vector<std::wstring> PrintedTexts(SEditCtrl& edit)
{
    std::vector<std::wstring> texts;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateEnhMetaFileW(screen, nullptr, nullptr, nullptr);
    ReleaseDC(nullptr, screen);
    if (!dc)
    {
        ADD_FAILURE() << "no metafile";
        return texts;
    }
    edit.SendMessage(WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
    HENHMETAFILE file = CloseEnhMetaFile(dc);
    EnumEnhMetaFile(nullptr, file, CollectText, &texts, nullptr);
    DeleteEnhMetaFile(file);
    return texts;
}

struct PrintCase
{
    const char* name;
    DWORD style;
    std::vector<std::wstring> lines; // the edit's text, a line each
    int scrolled;                    // lines scrolled past
    char mask;                       // the password character, when the style asks for one
    std::vector<std::wstring> printed;
};

// Each case's edit prints its text from its first visible line's first character, a
// password edit one mask character for each character of its text.
void ExpectPrints(const std::vector<PrintCase>& cases)
{
    SRecordingParent& parent = SharedListParent();
    for (const PrintCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::wstring wide;
        for (const std::wstring& line : c.lines)
            wide += (wide.empty() ? L"" : L"\r\n") + line;
        const std::string text = InCodePage(CP_ACP, wide);
        SEditCtrl edit;
        RECT rect = {10, 10, 310, 60};
        ASSERT_TRUE(edit.Create(text.c_str(), WS_VISIBLE | WS_BORDER | c.style, 0, &rect, parent.GetHandle(), 3));
        // Room for the text's bytes: the system asks the edit for the bytes that fit.
        std::wstring shown(text.size() + 1, L'\0');
        shown.resize((size_t)GetWindowTextW(edit.GetHandle(), &shown[0], (int)shown.size()));
        ASSERT_TRUE(shown == wide) << "the text is in the code page";
        if (c.style & ES_PASSWORD)
            edit.SendMessage(EM_SETPASSWORDCHAR, (WPARAM)(unsigned char)c.mask, 0);
        edit.SendMessage(EM_LINESCROLL, 0, c.scrolled);
        PumpPending();
        ASSERT_EQ(c.scrolled, (int)edit.SendMessage(EM_GETFIRSTVISIBLELINE, 0, 0));
        std::vector<std::wstring> printed = PrintedTexts(edit);
        if (printed.size() > c.printed.size())
            printed.resize(c.printed.size());
        EXPECT_TRUE(printed == c.printed) << "printed " << Listed(printed) << "instead of " << Listed(c.printed);
    }
}

// A multi-line edit of twelve numbered lines, scrolled and not, and a password edit of the
// three characters given.
std::vector<PrintCase> Cases(const wchar_t* line, const wchar_t* password)
{
    const DWORD scrolled = ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
    std::vector<std::wstring> lines;
    for (int i = 0; i < 12; i++)
        lines.push_back(line + std::to_wstring(i));
    return {
        {"a multi-line edit scrolled by 4 lines", scrolled, lines, 4, 0, {lines[4], lines[5]}},
        {"a multi-line edit at its start", scrolled, lines, 0, 0, {lines[0], lines[1]}},
        {"a password edit of three characters", ES_PASSWORD, {password}, 0, '#', {L"###"}},
    };
}
}

// The controls_cp932 entry runs these cases where the system code page is 932; elsewhere
// they are skipped. The edit counts characters, each double-byte one of two bytes.
TEST(SEditCtrlPrintCodePage932, PrintsWholeCharactersOfTheShownText)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    std::vector<PrintCase> cases = Cases(L"日本語の行", L"夜に駆");
    cases.push_back({"a password edit of Japanese and ASCII", ES_PASSWORD, {L"a夜b"}, 0, '#', {L"###"}});
    ExpectPrints(cases);
}

TEST(SEditCtrlPrintWestern, PrintsTheShownText)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 1252";
    ExpectPrints(Cases(L"Zeile für Noël ", L"äöü"));
}
