// Loads documents into a real rich edit control of the library, for the mutation runs of
// tools/rtf-fuzz: RTF, and plain text by each way the library decodes it. Not a test: a
// crash or a hang of a child is the finding.
//   rtf_fuzz [--route ROUTE] FILE        loads one document, paints it, exits 0; ROUTE is
//                                        how it reaches the control (LoadFile of RTF by
//                                        default; see kRoutes). RTF_FUZZ_WIDTH sets the
//                                        control's width in pixels (400 by default), and
//                                        RTF_FUZZ_PRINT prints what the control holds
//   rtf_fuzz --rewrite FILE OUT          writes the form the document reaches the control in
//   rtf_fuzz --time-rtf FILE [ROUTE]     loads one document (as RTF by LoadFile by default)
//                                        and prints how long it took and how many
//                                        characters the control holds
//   rtf_fuzz --time FILE                 loads one document as RTF, then its text as plain
//                                        text, and prints how long each load took
//   rtf_fuzz --list LIST FIRST COUNT     loads documents FIRST.. of the list (one a line:
//                                        a path, or a route, a tab and a path), printing
//                                        "done INDEX" for each when done
//   rtf_fuzz --parent JOBS LIST OUT [PER_CHILD [TIMEOUT_MS [SLOW_MS]]]
//                                        runs every document of the list in children,
//                                        JOBS at a time, PER_CHILD documents each; a
//                                        document a child dies or stalls on is run again
//                                        alone; OUT gets one line per crash or hang, and
//                                        one per document that took over SLOW_MS
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "SFilePath.h"
#include "SLibrary.h"
#include "SRichEditCtrl.h"
#include "SRtfWriter.h"
#include "SString.h"
#include "SWnd.h"

namespace
{

// The messages and calls a document reaches the control by.
enum class Way
{
    Load,      // SRichEditCtrl::LoadFile
    SetText,   // WM_SETTEXT with the bytes
    SetTextEx, // EM_SETTEXTEX in the route's code page
    StreamIn,  // EM_STREAMIN in the route's format from the caller's stream
    Raw,       // to the system control alone, past the library: EM_SETTEXTEX of the UTF-16, or RTF
               // by WM_SETTEXT (format 0) or EM_STREAMIN in the route's format
};

// A way with what it is given: the library rewrites RTF and decodes plain text on each,
// through code of each its own, so a fault can lie on one route only.
struct Route
{
    const char* name;
    Way way;
    bool rtf;       // LoadFile of RTF; for EM_SETTEXTEX in UTF-16, each byte widened
    UINT parameter; // the code page of EM_SETTEXTEX, the format of EM_STREAMIN
};

const Route kRoutes[] = {
    {"load", Way::Load, true, 0},
    {"settext", Way::SetText, true, 0},
    {"settextex", Way::SetTextEx, true, 1200},
    {"streamin", Way::StreamIn, true, SF_RTF},
    {"streamin-selection", Way::StreamIn, true, SF_RTF | SFF_SELECTION},
    {"plain-load", Way::Load, false, 0},
    {"plain-settext", Way::SetText, false, 0},
    {"plain-settextex-acp", Way::SetTextEx, false, CP_ACP},
    {"plain-settextex-utf8", Way::SetTextEx, false, CP_UTF8},
    // The bytes as UTF-16 units, low byte first.
    {"plain-settextex-utf16", Way::SetTextEx, false, 1200},
    {"plain-streamin", Way::StreamIn, false, SF_TEXT},
    {"plain-streamin-unicode", Way::StreamIn, false, SF_TEXT | SF_UNICODE},
    {"plain-streamin-utf8", Way::StreamIn, false, SF_TEXT | SF_USECODEPAGE | (UINT)CP_UTF8 << 16},
    // What Wine's control itself does with text (UTF-16, low byte first, after an optional byte
    // order mark), to measure which text needs the library's care.
    {"raw-utf16", Way::Raw, false, 1200},
    // What Wine's control itself does with RTF, to compare with what the library's rewrite gives.
    {"raw-settext", Way::Raw, true, 0},
    {"raw-streamin", Way::Raw, true, SF_RTF},
    {"raw-streamin-selection", Way::Raw, true, SF_RTF | SFF_SELECTION},
};
const Route& kRtfLoad = kRoutes[0];
const Route& kPlainLoad = kRoutes[4];

const Route* RouteNamed(const std::string& name)
{
    for (const Route& route : kRoutes)
        if (name == route.name)
            return &route;
    return nullptr;
}

// One document of a list: its route and its path.
struct Entry
{
    const Route* route;
    std::string path;
};

std::vector<uint8_t> ReadBytes(const char* path)
{
    std::vector<uint8_t> data;
    FILE* in = fopen(path, "rb");
    if (!in)
        return data;
    uint8_t buffer[65536];
    for (size_t got; (got = fread(buffer, 1, sizeof(buffer), in)) > 0;)
        data.insert(data.end(), buffer, buffer + got);
    fclose(in);
    return data;
}

// The bytes left for an EM_STREAMIN reading them.
struct StreamSource
{
    const std::vector<uint8_t>* data;
    size_t at;
};

DWORD CALLBACK ReadStream(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* read)
{
    StreamSource* source = (StreamSource*)cookie;
    size_t take = count > 0 ? (size_t)count : 0;
    if (take > source->data->size() - source->at)
        take = source->data->size() - source->at;
    if (take)
        memcpy(buffer, source->data->data() + source->at, take);
    source->at += take;
    *read = (LONG)take;
    return 0;
}

// Hands the document to the control by one route.
void Deliver(SRichEditCtrl* edit, const char* path, const Route& route)
{
    if (route.way == Way::Load)
    {
        SFilePath file;
        if (file.Open(path, false, false, true))
            edit->LoadFile(&file, route.rtf);
        return;
    }
    std::vector<uint8_t> data = ReadBytes(path);
    if (route.way == Way::StreamIn)
    {
        StreamSource source = {&data, 0};
        EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStream};
        edit->SendMessage(EM_STREAMIN, route.parameter, (LPARAM)&stream);
        return;
    }
    // A zero byte (or unit) ends the text of these messages, as it would a caller's.
    SETTEXTEX options = {ST_DEFAULT, route.parameter};
    if (route.way == Way::SetText || route.parameter != 1200)
    {
        std::string text(data.begin(), data.end());
        if (route.way == Way::SetText)
            edit->SendMessage(WM_SETTEXT, 0, (LPARAM)text.c_str());
        else
            edit->SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)text.c_str());
        return;
    }
    std::wstring wide;
    if (route.rtf)
        wide.assign(data.begin(), data.end());
    else
    {
        wide.resize(data.size() / sizeof(wchar_t));
        memcpy(&wide[0], data.data(), wide.size() * sizeof(wchar_t));
    }
    edit->SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)wide.c_str());
}

std::vector<std::string> ReadList(const char* path)
{
    std::vector<std::string> lines;
    FILE* file = fopen(path, "rb");
    if (!file)
        return lines;
    char line[4096];
    while (fgets(line, sizeof(line), file))
    {
        size_t length = strlen(line);
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            line[--length] = 0;
        if (length > 0)
            lines.push_back(line);
    }
    fclose(file);
    return lines;
}

// Loads one document into a fresh control and draws all of it, so that layout and the
// drawing of pictures run too. Gives the milliseconds that took, and the text loaded
// when asked.
DWORD LoadOne(SWnd* parent, const char* path, const Route& route, SString* text = nullptr)
{
    SRichEditCtrl edit;
    // RTF_FUZZ_WIDTH sets the control's width in pixels: how the control wraps depends on it.
    const char* widthSetting = getenv("RTF_FUZZ_WIDTH");
    const int width = widthSetting && atoi(widthSetting) > 0 ? atoi(widthSetting) : 400;
    RECT rect = {0, 0, width, 300};
    if (!edit.Create("", WS_VISIBLE | WS_VSCROLL, 0, &rect, parent->GetHandle()))
        return 0;
    DWORD start = GetTickCount();
    HWND raw = nullptr;
    if (route.way == Way::Raw)
    {
        // A control of the system's own beside the library's, which loaded its library.
        // RTF set as text is read as RTF only by the control of the system's code page.
        raw = ::CreateWindowExW(0, route.rtf ? L"RichEdit20A" : L"RichEdit20W", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE, 0, 0, width, 300,
                                parent->GetHandle(), nullptr, GetModuleHandleA(nullptr), nullptr);
        std::vector<uint8_t> data = ReadBytes(path);
        if (route.rtf && route.parameter == 0)
        {
            const std::string text(data.begin(), data.end());
            ::SendMessageA(raw, WM_SETTEXT, 0, (LPARAM)text.c_str());
        }
        else if (route.rtf)
        {
            StreamSource source = {&data, 0};
            EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStream};
            ::SendMessageA(raw, EM_STREAMIN, route.parameter, (LPARAM)&stream);
        }
        else
        {
            std::wstring wide(data.size() / sizeof(wchar_t), L'\0');
            if (!wide.empty())
                memcpy(&wide[0], data.data(), wide.size() * sizeof(wchar_t));
            if (!wide.empty() && wide[0] == 0xFEFF)
                wide.erase(0, 1);
            SETTEXTEX options = {ST_DEFAULT, 1200};
            ::SendMessageW(raw, EM_SETTEXTEX, (WPARAM)&options, (LPARAM)wide.c_str());
        }
        ::UpdateWindow(raw);
    }
    else
        Deliver(&edit, path, route);
    if (getenv("RTF_FUZZ_PRINT"))
    {
        // What the control holds, as UTF-16 units in hex, and the lines it lays it out in.
        HWND shown = raw ? raw : edit.GetHandle();
        GETTEXTLENGTHEX length = {GTL_DEFAULT | GTL_NUMCHARS, 1200};
        const LRESULT count = ::SendMessageW(shown, EM_GETTEXTLENGTHEX, (WPARAM)&length, 0);
        std::vector<wchar_t> buffer((size_t)(count > 0 ? count : 0) + 1);
        GETTEXTEX get = {(DWORD)(buffer.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
        const LRESULT copied = ::SendMessageW(shown, EM_GETTEXTEX, (WPARAM)&get, (LPARAM)buffer.data());
        printf("lines %ld units", (long)::SendMessageW(shown, EM_GETLINECOUNT, 0, 0));
        for (LRESULT i = 0; i < copied; i++)
            printf(" %04x", (unsigned)buffer[(size_t)i]);
        printf("\n");
        fflush(stdout);
    }
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    edit.SendMessage(WM_PRINTCLIENT, (WPARAM)dc, PRF_CLIENT);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    edit.UpdateWindow();
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
    DWORD took = GetTickCount() - start;
    if (raw)
        ::DestroyWindow(raw);
    if (text)
        *text = edit.GetText();
    return took;
}

// Whether a slow load is the system control's layout of long lines rather than the
// library's reader: the same text loaded as plain text should take as long.
int TimeOne(const char* path, bool plainToo, const Route& route = kRtfLoad)
{
    InitLibrary(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    int result = 2;
    {
        SWnd parent;
        RECT rect = {0, 0, 420, 320};
        char folder[MAX_PATH], plainPath[MAX_PATH];
        if (parent.Create("rtf fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, &rect, nullptr) &&
            GetTempPathA(sizeof(folder), folder) && GetTempFileNameA(folder, "rtf", 0, plainPath))
        {
            SString text;
            DWORD rtfMs = LoadOne(&parent, path, route, &text);
            FILE* plain = plainToo ? fopen(plainPath, "wb") : nullptr;
            if (!plainToo)
            {
                printf("route %s  ms %lu  characters %d\n", route.name, (unsigned long)rtfMs,
                       text.GetLength());
                fflush(stdout);
                result = 0;
            }
            else if (plain)
            {
                fwrite(text.GetBuffer() ? text.GetBuffer() : "", 1, (size_t)text.GetLength(), plain);
                fclose(plain);
                DWORD textMs = LoadOne(&parent, plainPath, kPlainLoad);
                int longestLine = 0, longestWord = 0, line = 0, word = 0;
                for (int i = 0; i < text.GetLength(); i++)
                {
                    char c = text.GetBuffer()[i];
                    bool lineBreak = c == '\r' || c == '\n';
                    line = lineBreak ? 0 : line + 1;
                    word = lineBreak || c == ' ' || c == '\t' ? 0 : word + 1;
                    longestLine = line > longestLine ? line : longestLine;
                    longestWord = word > longestWord ? word : longestWord;
                }
                printf("rtf_ms %lu  text_ms %lu  characters %d  longest_line %d  longest_word %d\n",
                       (unsigned long)rtfMs, (unsigned long)textMs, text.GetLength(), longestLine, longestWord);
                fflush(stdout);
                result = 0;
            }
            DeleteFileA(plainPath);
        }
    }
    ExitLibrary();
    return result;
}

// Writes the form a document reaches the control in, to look into a slow load.
int WriteRewrite(const char* path, const char* outPath)
{
    std::vector<uint8_t> data = ReadBytes(path);
    std::string text;
    if (!SRtfWriter::Rewrite(data.data(), data.size(), &text))
        return 1;
    FILE* out = fopen(outPath, "wb");
    if (!out)
        return 2;
    bool written = fwrite(text.data(), 1, text.size(), out) == text.size();
    return fclose(out) == 0 && written ? 0 : 2;
}

// What a child prints before the index of each document it has done.
const char kDone[] = "done ";

int RunChild(const std::vector<Entry>& entries, int firstIndex)
{
    InitLibrary(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    {
        SWnd parent;
        RECT rect = {0, 0, 420, 320};
        if (!parent.Create("rtf fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, &rect, nullptr))
            return 2;
        for (size_t i = 0; i < entries.size(); i++)
        {
            LoadOne(&parent, entries[i].path.c_str(), *entries[i].route);
            char line[32];
            int length = snprintf(line, sizeof(line), "%s%d\n", kDone, firstIndex + (int)i);
            DWORD written = 0;
            if (out && out != INVALID_HANDLE_VALUE)
                WriteFile(out, line, (DWORD)length, &written, nullptr);
        }
    }
    ExitLibrary();
    return 0;
}

int RunList(const char* listPath, int first, int count)
{
    std::vector<std::string> list = ReadList(listPath);
    if (first < 0 || count < 0 || first > (int)list.size())
        return 2;
    if (count > (int)list.size() - first)
        count = (int)list.size() - first;
    std::vector<Entry> entries;
    for (int i = first; i < first + count; i++)
    {
        const std::string& line = list[(size_t)i];
        Entry entry = {&kRtfLoad, line};
        size_t tab = line.find('\t');
        if (tab != std::string::npos)
        {
            entry.route = RouteNamed(line.substr(0, tab));
            if (!entry.route)
                return 2;
            entry.path = line.substr(tab + 1);
        }
        entries.push_back(entry);
    }
    return RunChild(entries, first);
}

// A range of the list given to one child.
struct Work
{
    int first;
    int end;
    bool alone;          // a rerun of one document that killed or stalled a child of several
    const char* failure; // for such a rerun: how that child ended ("crash" or "hang")
    DWORD code;          // and its exit code
};

// One running child and what it has reported.
struct Slot
{
    HANDLE process = nullptr;
    HANDLE output = nullptr;
    Work work = {0, 0, false, nullptr, 0};
    int next = 0;
    DWORD lastProgress = 0;
    std::string pending;
};

bool StartChild(const char* self, const char* list, const Work& work, Slot* slot)
{
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
        return false;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = nullptr;
    char command[2 * MAX_PATH + 64];
    snprintf(command, sizeof(command), "\"%s\" --list \"%s\" %d %d", self, list, work.first, work.end - work.first);
    PROCESS_INFORMATION info;
    memset(&info, 0, sizeof(info));
    BOOL started = CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
    CloseHandle(writeEnd);
    if (!started)
    {
        CloseHandle(readEnd);
        return false;
    }
    CloseHandle(info.hThread);
    slot->process = info.hProcess;
    slot->output = readEnd;
    slot->work = work;
    slot->next = work.first;
    slot->lastProgress = GetTickCount();
    slot->pending.clear();
    return true;
}

// Reads the indices the child has finished since the last look. A document whose load
// took over slowMs is written to out: slow is not a hang, but both are counted. Other lines
// are not progress: Wine's debugger writes a crashed child's registers, stack and
// backtrace to the child's output, whose numbers read as indices blamed a document the
// child never reached.
void ReadProgress(Slot* slot, FILE* out, DWORD slowMs, int* slowCount)
{
    for (;;)
    {
        DWORD available = 0;
        if (!PeekNamedPipe(slot->output, nullptr, 0, nullptr, &available, nullptr) || available == 0)
            return;
        char buffer[512];
        DWORD read = 0;
        if (!ReadFile(slot->output, buffer, available < sizeof(buffer) ? available : (DWORD)sizeof(buffer), &read, nullptr) ||
            read == 0)
            return;
        slot->pending.append(buffer, read);
        size_t end;
        while ((end = slot->pending.find('\n')) != std::string::npos)
        {
            const std::string line = slot->pending.substr(0, end);
            slot->pending.erase(0, end + 1);
            if (line.compare(0, strlen(kDone), kDone) != 0)
                continue;
            int index = atoi(line.c_str() + strlen(kDone));
            DWORD now = GetTickCount();
            if (index >= slot->next)
            {
                slot->next = index + 1;
                if (now - slot->lastProgress > slowMs)
                {
                    fprintf(out, "slow %d %lu\n", index, (unsigned long)(now - slot->lastProgress));
                    fflush(out);
                    (*slowCount)++;
                }
            }
            slot->lastProgress = now;
        }
    }
}

void CloseSlot(Slot* slot)
{
    CloseHandle(slot->process);
    CloseHandle(slot->output);
    slot->process = nullptr;
    slot->output = nullptr;
}

int RunParent(const char* self, int jobs, const char* list, const char* outPath, int perChild, DWORD timeout,
              DWORD slowMs)
{
    int total = (int)ReadList(list).size();
    FILE* out = fopen(outPath, "wb");
    if (!out || jobs < 1 || perChild < 1)
    {
        if (out)
            fclose(out);
        return 2;
    }
    std::deque<Work> queue;
    for (int first = 0; first < total; first += perChild)
        queue.push_back({first, first + perChild < total ? first + perChild : total, false, nullptr, 0});
    std::vector<Slot> slots((size_t)jobs);
    int crashes = 0, hangs = 0, unconfirmed = 0, slow = 0, children = 0, failedStarts = 0;
    DWORD start = GetTickCount();
    for (;;)
    {
        bool busy = false;
        for (Slot& slot : slots)
        {
            if (!slot.process && !queue.empty())
            {
                Work work = queue.front();
                queue.pop_front();
                if (StartChild(self, list, work, &slot))
                    children++;
                else if (++failedStarts < 100)
                    queue.push_front(work);
            }
            busy = busy || slot.process;
        }
        if (!busy)
            break;
        std::vector<HANDLE> handles;
        for (Slot& slot : slots)
            if (slot.process)
                handles.push_back(slot.process);
        WaitForMultipleObjects((DWORD)handles.size(), handles.data(), FALSE, 20);
        for (Slot& slot : slots)
        {
            if (!slot.process)
                continue;
            ReadProgress(&slot, out, slowMs, &slow);
            bool exited = WaitForSingleObject(slot.process, 0) == WAIT_OBJECT_0;
            bool stalled = !exited && GetTickCount() - slot.lastProgress > timeout;
            if (!exited && !stalled)
                continue;
            DWORD code = 0;
            if (exited)
            {
                ReadProgress(&slot, out, slowMs, &slow);
                GetExitCodeProcess(slot.process, &code);
            }
            else
            {
                TerminateProcess(slot.process, 0xDEAD);
                WaitForSingleObject(slot.process, 5000);
            }
            int failed = slot.next;
            bool clean = exited && code == 0 && failed >= slot.work.end;
            if (!clean && failed < slot.work.end)
            {
                if (slot.work.alone || slot.work.end - slot.work.first == 1)
                {
                    fprintf(out, "%s %d 0x%08lx\n", stalled ? "hang" : "crash", failed, (unsigned long)code);
                    fflush(out);
                    if (stalled)
                        hangs++;
                    else
                        crashes++;
                }
                else
                {
                    // Whether the document fails on its own is learnt from a child of its own.
                    queue.push_front({failed, failed + 1, true, stalled ? "hang" : "crash", code});
                }
                if (failed + 1 < slot.work.end)
                    queue.push_back({failed + 1, slot.work.end, false, nullptr, 0});
            }
            else if (clean && slot.work.alone)
            {
                // Failed only after other documents in the same process: kept for a look.
                fprintf(out, "unconfirmed-%s %d 0x%08lx\n", slot.work.failure, slot.work.first, (unsigned long)slot.work.code);
                fflush(out);
                unconfirmed++;
            }
            else if (!clean)
            {
                // Every document was done but the child did not end well: its last one is blamed.
                fprintf(out, "%s %d 0x%08lx after\n", stalled ? "hang" : "crash", slot.work.end - 1, (unsigned long)code);
                fflush(out);
                if (stalled)
                    hangs++;
                else
                    crashes++;
            }
            CloseSlot(&slot);
        }
    }
    fclose(out);
    printf("documents %d  crashes %d  hangs %d  unconfirmed %d  slow %d  children %d  failed starts %d  seconds %.1f\n",
           total, crashes, hangs, unconfirmed, slow, children, failedStarts, (GetTickCount() - start) / 1000.0);
    fflush(stdout);
    return 0;
}
}

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    if (argc >= 5 && strcmp(argv[1], "--parent") == 0)
    {
        char self[MAX_PATH];
        if (!GetModuleFileNameA(nullptr, self, sizeof(self)))
            return 2;
        int perChild = argc > 5 ? atoi(argv[5]) : 100;
        DWORD timeout = argc > 6 ? (DWORD)atoi(argv[6]) : 60000;
        DWORD slowMs = argc > 7 ? (DWORD)atoi(argv[7]) : 10000;
        return RunParent(self, atoi(argv[2]), argv[3], argv[4], perChild, timeout, slowMs);
    }
    if (argc >= 5 && strcmp(argv[1], "--list") == 0)
        return RunList(argv[2], atoi(argv[3]), atoi(argv[4]));
    if (argc == 3 && strcmp(argv[1], "--time") == 0)
        return TimeOne(argv[2], true);
    if (argc == 4 && strcmp(argv[1], "--rewrite") == 0)
        return WriteRewrite(argv[2], argv[3]);
    // The route of --route ROUTE FILE or --time-rtf FILE ROUTE; LoadFile of RTF where none is named.
    const bool routeFirst = argc == 4 && strcmp(argv[1], "--route") == 0;
    const Route* route = argc == 4 ? RouteNamed(argv[routeFirst ? 2 : 3]) : &kRtfLoad;
    if (argc >= 3 && argc <= 4 && route && strcmp(argv[1], "--time-rtf") == 0)
        return TimeOne(argv[2], false, *route);
    if (argc == 2)
        return RunChild({{&kRtfLoad, argv[1]}}, 0);
    if (routeFirst && route)
        return RunChild({{route, argv[3]}}, 0);
    fprintf(stderr, "usage: rtf_fuzz [--route ROUTE] FILE | --time FILE | --time-rtf FILE [ROUTE] | --list LIST FIRST COUNT | --parent JOBS LIST OUT [PER_CHILD [TIMEOUT_MS [SLOW_MS]]]\nroutes:");
    for (const Route& known : kRoutes)
        fprintf(stderr, " %s", known.name);
    fprintf(stderr, "\n");
    return 2;
}
