// Plain text of every encoding the rich edit control's readers take reaches the control whole:
// the system control decodes each piece of a stream on its own, so a character cut by the end
// of a piece came out as U+FFFD, U+30FB or two wrong characters, and Arabic with its marks so
// cut could end the program in Wine's text shaping.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../TestTime.h"
#include "../window/InputTestSupport.h"
#include "../window/PumpSupport.h"
#include "InactiveParent.h"
#include "RichEditTestSupport.h"
#include "RtfTestSupport.h"
#include "SClipboard.h"
#include "SFileMem.h"
#include "SRichEditCtrl.h"
#include "SRtfWriter.h"
#include "SSystem.h"

namespace
{
struct EncodingFixture : RichEditFixture
{
    EncodingFixture() : RichEditFixture(400, 300) {}
};

size_t Utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

size_t Utf16Length(char32_t c)
{
    return c < 0x10000 ? 1 : 2;
}

void AppendUtf16(std::wstring* text, char32_t c)
{
    if (c < 0x10000)
        *text += (wchar_t)c;
    else
    {
        *text += (wchar_t)(0xD800 + ((c - 0x10000) >> 10));
        *text += (wchar_t)(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

std::string Utf8Bytes(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string bytes((size_t)std::max(size, 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

// UTF-16 in either byte order, after its byte order mark.
std::string Utf16Bytes(const std::wstring& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (wchar_t c : text)
    {
        const char low = (char)(c & 0xFF), high = (char)(c >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The text as the control holds it: each CR LF, CR or LF one paragraph end (CR).
std::wstring AsHeld(const std::wstring& text)
{
    std::wstring held;
    for (size_t at = 0; at < text.size(); at++)
    {
        if (text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n')
            at++;
        held += text[at] == L'\n' ? L'\r' : text[at];
    }
    return held;
}

// Where the first difference lies, and the units around it on both sides, for a failure's message.
std::string FirstDifference(const std::wstring& wanted, const std::wstring& read)
{
    size_t at = 0;
    while (at < wanted.size() && at < read.size() && wanted[at] == read[at])
        at++;
    if (at == wanted.size() && at == read.size())
        return "none";
    auto codes = [&](const std::wstring& text) {
        std::string list;
        for (size_t i = at >= 3 ? at - 3 : 0; i < std::min(text.size(), at + 4); i++)
            list += std::to_string((unsigned)text[i]) + " ";
        return list;
    };
    return "at unit " + std::to_string(at) + " of " + std::to_string(wanted.size()) + " (read " +
           std::to_string(read.size()) + "): wanted " + codes(wanted) + "read " + codes(read);
}

// Builds text in the scripts given whose encoded form is cut at the bounds of pieces that
// matter, with bytes of characters of more than one byte on each side. By bytes: each multiple of
// the control's read size in the file's UTF-8 bytes (its byte order mark counted) falls inside a
// character, or with wholeEvery 2, every other one between two characters: Wine's control carries
// a cut character into the next piece, but after a piece that then ended on a whole character it
// carried the same bytes again. By units: each end of the pieces of UTF-16 the library streams
// (the read size in units, a piece held back one unit where it would end inside a surrogate pair,
// and so the next starting a unit earlier) falls inside a pair (𠮷).
class StraddlingText
{
public:
    struct Script
    {
        std::u32string letters; // the words are made of these
        std::u32string marks;   // letters take one of these after them, as markEvery says
        std::u32string twoBytes, threeBytes; // letters of each length in UTF-8, as fillers
        size_t markEvery = 2;   // 1: every letter, 2: every other one
    };
    enum Bounds
    {
        kByBytes,
        kByUnits
    };

    StraddlingText(size_t readBytes, size_t byteStart, Bounds bounds, size_t wholeEvery = 0)
        : m_readBytes(readBytes), m_bytes(byteStart), m_bounds(bounds), m_wholeEvery(wholeEvery)
    {
        m_nextByteBound = readBytes;
        m_nextUnitBound = readBytes / 2;
    }

    // Whether the multiple of the read size of the given index falls inside a character.
    static bool Cut(size_t index, size_t wholeEvery) { return wholeEvery == 0 || index % wholeEvery != wholeEvery - 1; }

    // Paragraphs of the given characters each, of words from the scripts in turn, each paragraph
    // ended by CR LF.
    std::wstring Build(const std::vector<Script>& scripts, size_t paragraphs, size_t characters)
    {
        size_t word = 0;
        for (size_t paragraph = 0; paragraph < paragraphs; paragraph++)
        {
            const size_t start = m_characters;
            while (m_characters - start < characters)
            {
                const Script& script = scripts[word % scripts.size()];
                const size_t length = 3 + word % 6;
                for (size_t i = 0; i < length; i++)
                {
                    Add(script.letters[(word * 7 + i * 3) % script.letters.size()], script);
                    if (!script.marks.empty() && (word + i) % script.markEvery == 0)
                        Add(script.marks[(word + i * 5) % script.marks.size()], script);
                }
                Add(U' ', script);
                word++;
            }
            if (paragraph + 1 < paragraphs)
            {
                Add(U'\r', scripts[0]);
                Add(U'\n', scripts[0]);
            }
        }
        return m_text;
    }

private:
    // Whether the character may stand next, the bounds falling as wanted.
    bool Fits(char32_t c) const
    {
        const size_t bytes = Utf8Length(c), units = Utf16Length(c);
        if (m_bounds == kByUnits)
            // A pair cuts the bound; a line end near it would hold the piece back (the library
            // keeps a CR LF whole).
            return m_units + units != m_nextUnitBound && !((c == U'\r' || c == U'\n') && m_units + 4 >= m_nextUnitBound);
        const size_t bound = m_nextByteBound, end = m_bytes + bytes;
        if (bytes == 1 && m_afterWhole)
            return false;
        if (Cut(m_boundIndex, m_wholeEvery))
            // Inside a character, not after or before one of one byte.
            return end != bound && !(bytes == 1 && end + 1 >= bound);
        // Between two characters of more than one byte.
        return end <= bound && end + 1 != bound && !(bytes == 1 && end + 4 >= bound);
    }

    void Append(char32_t c)
    {
        const size_t bytes = Utf8Length(c), units = Utf16Length(c);
        m_afterWhole = false;
        if (m_bytes + bytes >= m_nextByteBound)
        {
            m_afterWhole = m_bytes + bytes == m_nextByteBound;
            m_nextByteBound += m_readBytes;
            m_boundIndex++;
        }
        if (m_units < m_nextUnitBound && m_units + units > m_nextUnitBound)
            // The library ends that piece before the pair, and the next starts there.
            m_nextUnitBound = m_units + m_readBytes / 2;
        AppendUtf16(&m_text, c);
        m_bytes += bytes;
        m_units += units;
        m_characters++;
    }

    void Add(char32_t c, const Script& script)
    {
        const std::u32string pair = m_bounds == kByUnits ? U"𠮷" : U"", other3 = U"日", other2 = U"é";
        const std::u32string* fillers[] = {&pair, &script.threeBytes, &script.twoBytes, &other3, &other2};
        for (int tries = 0; !Fits(c) && tries < 8; tries++)
        {
            // A filler that puts the bound as wanted, or else one that brings it nearer.
            bool added = false;
            for (const std::u32string* set : fillers)
                if (!set->empty() && Fits((*set)[m_characters % set->size()]))
                {
                    Append((*set)[m_characters % set->size()]);
                    added = true;
                    break;
                }
            if (!added)
                Append(U' ');
        }
        Append(c);
    }

    size_t m_readBytes;
    size_t m_bytes;
    Bounds m_bounds;
    size_t m_wholeEvery;
    size_t m_units = 0;
    size_t m_characters = 0;
    size_t m_nextByteBound;
    size_t m_boundIndex = 0;
    size_t m_nextUnitBound;
    bool m_afterWhole = false;
    std::wstring m_text;
};

// Latin with accents, Cyrillic, Greek, Hebrew, Devanagari, Japanese (with a character outside
// the first 65,536, 𠮷), Korean.
std::vector<StraddlingText::Script> ManyScripts()
{
    return {
        {U"aeiouàéîõüçñÿœß", U"", U"éçñ", U"ếẞ"},
        {U"приветмиркнгаЖЩЯ", U"", U"ЖЩЯ", U""},
        {U"καλημέραΣΩψ", U"", U"ΣΩψ", U"ἀἐ"},
        {U"שלוםעולם", U"", U"שלו", U"\ufb2a"},
        {U"नमकखगचजतदपबयरलवसह", U"ािीुूेैोौं", U"", U"नमक"},
        {U"日本語のテキスト𠮷野家東京", U"", U"", U"日本語"},
        {U"한국어텍스트안녕하세요", U"", U"", U"한국어"},
    };
}

// Arabic letters each with its vowel mark (fatha, damma, kasra, shadda, sukun, tanwin) and
// Hebrew letters with their points, every mark after a letter; the fillers of three bytes are letters
// of the same scripts in their presentation forms (ﺏ ﺕ, שׁ שׂ). A letter of the Arabic extensions
// (U+0870-08FF) is no filler: the control's fonts have no glyph for it, and a mark after it ends
// the 64-bit program in Wine's text shaping whatever reaches the control (see the README).
std::vector<StraddlingText::Script> MarkedScripts()
{
    return {
        {U"بتثجحخدذرزسشصضطظعغفقكلمنهوي", U"\u064e\u064f\u0650\u0651\u0652\u064b\u064c", U"بتن", U"\ufe8f\ufe95", 1},
        {U"אבגדהוזחטיכלמנסעפצקרשת", U"\u05b0\u05b4\u05b7\u05b8\u05bc\u05c1\u05b9", U"אבג", U"\ufb2a\ufb2b"},
    };
}

// Checks that the multiples of the read size in the bytes fall inside characters (or, as
// wholeEvery says, between two characters) of more than one byte.
void ExpectByteBounds(const std::string& bytes, size_t readBytes, size_t wholeEvery)
{
    size_t index = 0;
    for (size_t bound = readBytes; bound + 1 < bytes.size(); bound += readBytes, index++)
    {
        const unsigned char at = (unsigned char)bytes[bound], before = (unsigned char)bytes[bound - 1];
        if (StraddlingText::Cut(index, wholeEvery))
            EXPECT_EQ(0x80u, at & 0xC0u) << "the bound at byte " << bound << " falls between characters";
        else
            EXPECT_EQ(0xC0u, at & 0xC0u) << "the bound at byte " << bound << " falls inside a character";
        EXPECT_TRUE(before >= 0x80) << "an ASCII character before the bound at byte " << bound;
    }
    EXPECT_GE(index, 4u) << "the text is too short to cross the bounds";
}

// Checks that each piece of UTF-16 the library streams would end inside a surrogate pair.
void ExpectUnitBounds(const std::wstring& text, size_t readBytes)
{
    size_t pieces = 0;
    for (size_t start = 0, units = readBytes / 2; start + units < text.size(); pieces++)
    {
        const size_t end = start + units;
        ASSERT_TRUE(text[end - 1] >= 0xD800 && text[end - 1] < 0xDC00)
            << "the piece that ends at unit " << end << " ends on a whole character";
        start = end - 1;
    }
    EXPECT_GE(pieces, 4u);
}

// Hands out the bytes in pieces of odd sizes, in turn.
struct OddPieces
{
    const std::string* bytes;
    size_t at;
    size_t turn;
};

DWORD CALLBACK ReadOddPieces(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
{
    static const size_t sizes[] = {1, 4095, 7, 4097, 3, 1023, 5, 2049};
    OddPieces* source = (OddPieces*)cookie;
    const size_t size = sizes[source->turn++ % (sizeof(sizes) / sizeof(sizes[0]))];
    const size_t count = std::min({source->bytes->size() - source->at, size, (size_t)(wanted > 0 ? wanted : 0)});
    memcpy(buffer, source->bytes->data() + source->at, count);
    source->at += count;
    *got = (LONG)count;
    return 0;
}

bool LoadFileBytes(SRichEditCtrl& edit, const std::string& bytes)
{
    SFileMem stream;
    if (stream.Write(bytes.data(), (int)bytes.size()) != (int)bytes.size())
        return false;
    stream.Seek(0);
    return edit.LoadFile(&stream, false);
}

// A caller's own EM_STREAMIN of the bytes in odd pieces; the control's answer.
LRESULT StreamInOddPieces(SRichEditCtrl& edit, const std::string& bytes, WPARAM format, DWORD* error)
{
    OddPieces source = {&bytes, 0, 0};
    EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadOddPieces};
    const LRESULT read = edit.SendMessage(EM_STREAMIN, format, (LPARAM)&stream);
    *error = stream.dwError;
    return read;
}

// Loads the bytes by LoadFile, then streams them in as a caller does with the given format,
// and expects the text read back to be the given one each time.
void ExpectLoadsAs(SRichEditCtrl& edit, const std::string& bytes, WPARAM format, const std::wstring& text)
{
    const std::wstring wanted = AsHeld(text);
    {
        SCOPED_TRACE("LoadFile");
        EXPECT_TRUE(LoadFileBytes(edit, bytes));
        const std::wstring read = RichEditText(edit);
        EXPECT_TRUE(wanted == read) << FirstDifference(wanted, read);
    }
    {
        SCOPED_TRACE("a caller's EM_STREAMIN in odd pieces");
        edit.SetWindowText("");
        DWORD error = 99;
        const LRESULT read = StreamInOddPieces(edit, bytes, format, &error);
        EXPECT_EQ(0u, error);
        EXPECT_EQ((LRESULT)bytes.size(), read) << "the control reports the bytes it read";
        const std::wstring shown = RichEditText(edit);
        EXPECT_TRUE(wanted == shown) << FirstDifference(wanted, shown);
    }
}

bool IsBlankHeld(wchar_t c)
{
    return c == L' ' || c == L'\r';
}

bool IsRightToLeftHeld(wchar_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC);
}

// A character that never starts a cluster: a combining mark or the second half of a pair.
bool ContinuesCluster(wchar_t c)
{
    WORD type = 0;
    return (c >= 0xDC00 && c <= 0xDFFF) || (GetStringTypeW(CT_CTYPE3, &c, 1, &type) && (type & C3_NONSPACING));
}

// Empty when the text read back is the wanted one (as held) with paragraph ends put in only
// inside words, between whole clusters, and no word holding a right-to-left letter with a mark
// on it is longer than the library lets one be; else where it is not. breaks gets the paragraph ends put in.
std::string BrokenOnlyInLongWords(const std::wstring& wanted, const std::wstring& read, size_t* breaks)
{
    *breaks = 0;
    size_t at = 0, next = 0;
    while (at < read.size())
    {
        if (next < wanted.size() && read[at] == wanted[next])
        {
            at++;
            next++;
            continue;
        }
        if (read[at] != L'\r' || next == 0 || next >= wanted.size() || IsBlankHeld(wanted[next - 1]) ||
            IsBlankHeld(wanted[next]) || ContinuesCluster(wanted[next]))
            return "read unit " + std::to_string(at) + " is no break inside a word: " + FirstDifference(wanted, read);
        (*breaks)++;
        at++;
    }
    if (next != wanted.size())
        return "the read text ends after " + std::to_string(next) + " of " + std::to_string(wanted.size()) + " units";
    // Only a word with a right-to-left letter that carries a mark is kept short.
    for (size_t start = 0; start < read.size();)
    {
        size_t end = start;
        bool marked = false, rightToLeftBase = false;
        for (; end < read.size() && !IsBlankHeld(read[end]); end++)
        {
            if (!ContinuesCluster(read[end]))
                rightToLeftBase = IsRightToLeftHeld(read[end]);
            else if (rightToLeftBase || IsRightToLeftHeld(read[end]))
                marked = true;
        }
        size_t word = 0;
        bool rightToLeft = false;
        for (size_t i = start; marked && i < end; i++)
        {
            word++;
            rightToLeft = rightToLeft || IsRightToLeftHeld(read[i]);
            // A cluster of a letter and its mark may end past the limit.
            if (rightToLeft && word > SRtfWriter::kMaxRightToLeftWord + 1)
                return "a marked right-to-left word reaches unit " + std::to_string(i) + " unbroken";
        }
        start = end + 1;
    }
    return std::string();
}

// Lays out and paints every line of the control, a page at a time, as a reader scrolling
// through it makes it do.
void ShowEveryLine(SRichEditCtrl& edit)
{
    const LRESULT lines = edit.SendMessage(EM_GETLINECOUNT, 0, 0);
    for (LRESULT line = 0; line < lines; line += 10)
    {
        edit.SendMessage(EM_LINESCROLL, 0, 10);
        UpdateWindow(edit.GetHandle());
    }
    ReadShownPixels(edit.GetHandle());
}

// Records the pieces of UTF-16 a control reads by EM_STREAMIN, through a window procedure put
// over the control's for as long as it lives: how many, and how many end inside a surrogate pair
// or inside a CR LF.
class UnicodePieces
{
public:
    explicit UnicodePieces(HWND window) : m_window(window)
    {
        s_current = this;
        m_previous = (WNDPROC)SetWindowLongPtrA(window, GWLP_WNDPROC, (LONG_PTR)Procedure);
    }
    ~UnicodePieces()
    {
        SetWindowLongPtrA(m_window, GWLP_WNDPROC, (LONG_PTR)m_previous);
        s_current = nullptr;
    }
    size_t pieces = 0, cutPairs = 0, cutLineEnds = 0;

private:
    static DWORD CALLBACK Read(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* got)
    {
        UnicodePieces* self = s_current;
        const DWORD error = self->m_callback(cookie, buffer, wanted, got);
        if (error || *got < 2)
            return error;
        self->pieces++;
        char16_t first, last;
        memcpy(&first, buffer, sizeof(first));
        memcpy(&last, buffer + *got - 2, sizeof(last));
        if (last >= 0xD800 && last < 0xDC00)
            self->cutPairs++;
        if (self->m_lastWasCr && first == u'\n')
            self->cutLineEnds++;
        self->m_lastWasCr = last == u'\r';
        return error;
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        UnicodePieces* self = s_current;
        if (msg != EM_STREAMIN || !lParam || !(wParam & SF_UNICODE))
            return CallWindowProcA(self->m_previous, window, msg, wParam, lParam);
        EDITSTREAM* stream = (EDITSTREAM*)lParam;
        const EDITSTREAMCALLBACK callback = self->m_callback;
        self->m_callback = stream->pfnCallback;
        self->m_lastWasCr = false;
        EDITSTREAM recorded = *stream;
        recorded.pfnCallback = Read;
        const LRESULT result = CallWindowProcA(self->m_previous, window, msg, wParam, (LPARAM)&recorded);
        stream->dwError = recorded.dwError;
        self->m_callback = callback;
        return result;
    }

    static UnicodePieces* s_current;
    HWND m_window;
    WNDPROC m_previous = nullptr;
    EDITSTREAMCALLBACK m_callback = nullptr;
    bool m_lastWasCr = false;
};

UnicodePieces* UnicodePieces::s_current = nullptr;

const char* kChildVariable = "MELVORA_RICHEDIT_CHILD_CASE";

// Runs one case of this program in a child process of its own, so that a crash of the control
// fails that case alone; its output goes to this program's. True when it ran and passed.
bool RunCaseInChild(const char* name, std::string* why)
{
    char program[MAX_PATH] = {0};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    char folder[MAX_PATH] = {0}, outputPath[MAX_PATH] = {0};
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "rec", 0, outputPath);
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE output = CreateFileA(outputPath, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE)
    {
        *why = "no file for the child's output";
        return false;
    }
    std::string command = std::string("\"") + program + "\" --gtest_color=no --gtest_filter=" + name;
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process;
    SetEnvironmentVariableA(kChildVariable, "1");
    const BOOL started =
        CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableA(kChildVariable, nullptr);
    CloseHandle(output);
    if (!started)
    {
        DeleteFileA(outputPath);
        *why = "the child did not start";
        return false;
    }
    DWORD code = 0;
    const bool ended = WaitForSingleObject(process.hProcess, ScaledWait(200000)) == WAIT_OBJECT_0;
    if (!ended)
        TerminateProcess(process.hProcess, 1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string printed;
    FILE* file = fopen(outputPath, "rb");
    if (file)
    {
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof(buffer), file)) > 0)
            printed.append(buffer, got);
        fclose(file);
    }
    DeleteFileA(outputPath);
    printf("--- the child's output ---\n%s--- end of the child's output ---\n", printed.c_str());
    char hex[16];
    snprintf(hex, sizeof(hex), "0x%lx", (unsigned long)code);
    if (!ended)
        *why = "the child ran out of time";
    else if (code != 0)
        *why = std::string("the child ended with ") + hex + (code >= 0xC0000000u ? " (it crashed)" : "");
    else if (printed.find("[       OK ] ") == std::string::npos)
        *why = "the child ran no case";
    else
        return true;
    return false;
}
}

// Registers SRichEditCtrl.name, which runs SRichEditCtrlInChild.name in a child process of its
// own (RunCaseInChild), and SRichEditCtrlInChild.name, whose body follows the macro and which
// runs only in that child. Two cases from one name need GoogleTest's registration twice.
#define TEST_IN_CHILD(name)                                                                        \
    static void name##InChild();                                                                   \
    TEST(SRichEditCtrl, name)                                                                      \
    {                                                                                              \
        std::string why;                                                                           \
        EXPECT_TRUE(RunCaseInChild("SRichEditCtrlInChild." #name, &why)) << why;                   \
    }                                                                                              \
    TEST(SRichEditCtrlInChild, name)                                                               \
    {                                                                                              \
        if (!getenv(kChildVariable))                                                               \
            GTEST_SKIP() << "run in a child process by SRichEditCtrl." #name;                      \
        name##InChild();                                                                           \
    }                                                                                              \
    static void name##InChild()

// A UTF-8 file with its byte order mark (as editors on Windows save it) in Latin with accents,
// Cyrillic, Greek, Hebrew, Devanagari, Japanese and Korean, cut inside a character at every
// piece of the library's UTF-16 and at every piece of the control's reads, or at every other one
// (the others falling between two characters): LoadFile and a caller's EM_STREAMIN in odd pieces
// show every character. The control lost or doubled characters after such cuts.
TEST(SRichEditCtrl, Utf8TextCutAtThePiecesLoadsWhole)
{
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    const size_t readBytes = 4096;
    struct Shape
    {
        StraddlingText::Bounds bounds;
        size_t paragraphs, characters, wholeEvery;
        const char* name;
    };
    const Shape shapes[] = {
        {StraddlingText::kByBytes, 30, 650, 0, "30 paragraphs of 650, every read cut"},
        {StraddlingText::kByBytes, 100, 650, 2, "100 paragraphs of 650, every other read cut"},
        {StraddlingText::kByBytes, 300, 900, 2, "300 paragraphs of 900, every other read cut"},
        {StraddlingText::kByBytes, 1, 30000, 2, "1 paragraph of 30,000, every other read cut"},
        {StraddlingText::kByUnits, 30, 650, 0, "30 paragraphs of 650, every piece of UTF-16 cut"},
    };
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        StraddlingText builder(readBytes, 3, shape.bounds, shape.wholeEvery);
        const std::wstring text = builder.Build(ManyScripts(), shape.paragraphs, shape.characters);
        const std::string bytes = "\xEF\xBB\xBF" + Utf8Bytes(text);
        if (shape.bounds == StraddlingText::kByBytes)
            ExpectByteBounds(bytes, readBytes, shape.wholeEvery);
        else
            ExpectUnitBounds(text, readBytes);
        // Wine's control joins the halves of a pair cut by a piece's end, so what it holds
        // does not show such a cut: the pieces it reads do.
        UnicodePieces pieces(f.edit.GetHandle());
        ExpectLoadsAs(f.edit, bytes, SF_TEXT, text);
        EXPECT_GE(pieces.pieces, 2 * (text.size() * 2 / readBytes));
        EXPECT_EQ(0u, pieces.cutPairs) << "pieces that end inside a surrogate pair";
        EXPECT_EQ(0u, pieces.cutLineEnds) << "pieces that end inside a CR LF";
    }
}

// UTF-16 files after their byte order mark (Notepad's "Unicode" and "Unicode big endian") load as
// their text, the mark left out; UTF-16 pasted, or streamed in by a caller with SF_UNICODE (or
// SF_USECODEPAGE with 1200) in odd pieces (a piece of an odd size cuts a unit), loads whole too:
// no piece the control reads ends inside a surrogate pair.
TEST(SRichEditCtrl, Utf16TextLoadsWhole)
{
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    StraddlingText builder(4096, 3, StraddlingText::kByUnits);
    const std::wstring text = builder.Build(ManyScripts(), 30, 650);
    ExpectUnitBounds(text, 4096);
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        EXPECT_TRUE(LoadFileBytes(f.edit, Utf16Bytes(text, bigEndian)));
        const std::wstring wanted = AsHeld(text), read = RichEditText(f.edit);
        EXPECT_TRUE(wanted == read) << FirstDifference(wanted, read);
    }
    // Pasted, through the same pieces.
    f.edit.SetWindowText("");
    ASSERT_TRUE(OpenClipboard(f.edit.GetHandle()));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    ASSERT_TRUE(block != nullptr);
    memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    EXPECT_TRUE(SetClipboardData(CF_UNICODETEXT, block) != nullptr);
    CloseClipboard();
    f.edit.SendMessage(WM_PASTE, 0, 0);
    {
        const std::wstring wanted = AsHeld(text), read = RichEditText(f.edit);
        EXPECT_TRUE(wanted == read) << "pasted " << FirstDifference(wanted, read);
    }
    const std::string wide((const char*)text.data(), text.size() * sizeof(wchar_t));
    struct Format
    {
        const char* name;
        WPARAM format;
    };
    const Format formats[] = {{"SF_UNICODE", SF_TEXT | SF_UNICODE},
                              {"SF_USECODEPAGE with 1200", SF_TEXT | SF_USECODEPAGE | (1200 << 16)}};
    for (const Format& format : formats)
    {
        SCOPED_TRACE(format.name);
        f.edit.SetWindowText("");
        DWORD error = 99;
        EXPECT_EQ((LRESULT)wide.size(), StreamInOddPieces(f.edit, wide, format.format, &error));
        EXPECT_EQ(0u, error);
        const std::wstring wanted = AsHeld(text), read = RichEditText(f.edit);
        EXPECT_TRUE(wanted == read) << FirstDifference(wanted, read);
    }
}

// A caller that names the code page of its text with SF_USECODEPAGE, as callers of the Windows
// control stream UTF-8 in, gets its characters: Wine's control reads the bytes in the system's
// code page whatever the flag says.
TEST(SRichEditCtrl, TextStreamedInTheCodePageItNamesLoadsAsThatCodePage)
{
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    StraddlingText builder(4096, 0, StraddlingText::kByBytes, 2);
    const std::wstring text = builder.Build(ManyScripts(), 20, 650);
    DWORD error = 99;
    const std::string utf8 = Utf8Bytes(text);
    f.edit.SetWindowText("");
    EXPECT_EQ((LRESULT)utf8.size(), StreamInOddPieces(f.edit, utf8, SF_TEXT | SF_USECODEPAGE | (CP_UTF8 << 16), &error));
    std::wstring wanted = AsHeld(text), read = RichEditText(f.edit);
    EXPECT_TRUE(wanted == read) << "UTF-8 " << FirstDifference(wanted, read);
    // Greek in its own code page (1253), which is not the system's.
    const std::wstring greek = L"\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1 \u03ba\u03cc\u03c3\u03bc\u03b5\r\n\u03a9";
    std::string bytes(64, '\0');
    bytes.resize((size_t)WideCharToMultiByte(1253, 0, greek.data(), (int)greek.size(), &bytes[0], 64, nullptr, nullptr));
    f.edit.SetWindowText("");
    StreamInOddPieces(f.edit, bytes, SF_TEXT | SF_USECODEPAGE | (1253 << 16), &error);
    wanted = AsHeld(greek);
    read = RichEditText(f.edit);
    EXPECT_TRUE(wanted == read) << "code page 1253 " << FirstDifference(wanted, read);
}

// UTF-8 set whole with its byte order mark by EM_SETTEXTEX is read as UTF-8, as the control reads
// it, when the line is long enough to go in broken too: the library decoded it in the system's
// code page for the breaks.
TEST(SRichEditCtrl, Utf8SetWithItsMarkReadsAsUtf8WhenBroken)
{
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    for (size_t length : {200, 30000})
    {
        SCOPED_TRACE(std::to_string(length) + " characters");
        const std::wstring text(length, L'\u0416');
        const std::string bytes = "\xEF\xBB\xBF" + Utf8Bytes(text);
        SETTEXTEX options = {ST_DEFAULT, CP_ACP};
        f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)bytes.c_str());
        std::wstring read = RichEditText(f.edit);
        read.erase(std::remove(read.begin(), read.end(), L'\r'), read.end());
        EXPECT_TRUE(text == read) << FirstDifference(text, read);
    }
}

// Arabic with its vowel marks and Hebrew with its points, in UTF-8 after its byte order mark and
// cut inside a letter or mark at every piece of the control's reads, or at every other one: the
// control read a cut character as U+FFFD or two others, leaving marks after no letter, on which
// Wine's text shaping reads past its glyphs and can end the program (here it showed the wrong
// characters). Every character comes back in order, with paragraph ends put in only where the
// library breaks a long word (see SRtfWriter::kMaxRightToLeftWord). Run in a child process, so that a crash fails this case alone,
// with the child's exit code, and the other cases still run.
TEST(SRichEditCtrl, ArabicAndHebrewWithMarksLoadWholeWithoutACrash)
{
    std::string why;
    EXPECT_TRUE(RunCaseInChild("SRichEditCtrlInChild.ArabicAndHebrewWithMarksLoadWhole", &why)) << why;
}

TEST(SRichEditCtrlInChild, ArabicAndHebrewWithMarksLoadWhole)
{
    if (!getenv(kChildVariable))
        GTEST_SKIP() << "run in a child process by SRichEditCtrl.ArabicAndHebrewWithMarksLoadWholeWithoutACrash";
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    struct Shape
    {
        size_t paragraphs, characters, wholeEvery;
        const char* name;
    };
    const Shape shapes[] = {{100, 650, 0, "100 paragraphs of 650, every read cut"},
                            {100, 650, 2, "100 paragraphs of 650, every other read cut"},
                            {300, 900, 2, "300 paragraphs of 900, every other read cut"}};
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(shape.name);
        const size_t wholeEvery = shape.wholeEvery;
        StraddlingText builder(4096, 3, StraddlingText::kByBytes, wholeEvery);
        const std::wstring text = builder.Build(MarkedScripts(), shape.paragraphs, shape.characters);
        const std::string bytes = "\xEF\xBB\xBF" + Utf8Bytes(text);
        ExpectByteBounds(bytes, 4096, wholeEvery);
        const std::wstring wanted = AsHeld(text);
        size_t breaks = 0;
        EXPECT_TRUE(LoadFileBytes(f.edit, bytes));
        ShowEveryLine(f.edit);
        EXPECT_EQ("", BrokenOnlyInLongWords(wanted, RichEditShownText(f.edit), &breaks)) << "LoadFile";
        f.edit.SetWindowText("");
        DWORD error = 99;
        EXPECT_EQ((LRESULT)bytes.size(), StreamInOddPieces(f.edit, bytes, SF_TEXT, &error));
        EXPECT_EQ(0u, error);
        ShowEveryLine(f.edit);
        EXPECT_EQ("", BrokenOnlyInLongWords(wanted, RichEditShownText(f.edit), &breaks)) << "EM_STREAMIN";
    }
}

namespace
{
// Arabic letters, every one (or every every-th) with a vowel mark after it, as one word.
std::wstring MarkedArabic(size_t letters, size_t every = 1)
{
    const std::u16string word = rtftest::MarkedArabicWord(letters, every);
    return std::wstring(word.begin(), word.end());
}

// Words made by word(index), joined by the separator.
std::wstring Joined(size_t count, const std::wstring& separator, const std::function<std::wstring(size_t)>& word)
{
    std::wstring text;
    for (size_t i = 0; i < count; i++)
        text += (i ? separator : L"") + word(i);
    return text;
}

// The text as RTF, each character past ASCII as \uN, each line end a paragraph end, a
// backslash or a brace escaped.
std::string AsRtf(const std::wstring& text)
{
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
    for (size_t at = 0; at < text.size(); at++)
    {
        const wchar_t c = text[at];
        if (c == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n')
            continue;
        if (c == L'\r' || c == L'\n')
            rtf += "\\par\n";
        else if (c == L'\\' || c == L'{' || c == L'}')
            rtf += std::string("\\") + (char)c;
        else if (c < 0x80)
            rtf += (char)c;
        else
            rtf += "\\u" + std::to_string((int)(int16_t)c) + "?";
    }
    return rtf + "}";
}

bool SetTextEx(SRichEditCtrl& edit, const void* text, UINT codePage)
{
    SETTEXTEX options = {ST_DEFAULT, codePage};
    return edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)text) != 0;
}

// Puts UTF-16 text on the clipboard.
bool PutTextOnClipboard(HWND owner, const std::wstring& text)
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (block)
    {
        memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
    }
    const bool set = block && SetClipboardData(CF_UNICODETEXT, block) != nullptr;
    if (block && !set)
        GlobalFree(block);
    CloseClipboard();
    return set;
}

bool PasteUtf16(SRichEditCtrl& edit, const std::wstring& text)
{
    edit.SetWindowText("");
    const bool set = PutTextOnClipboard(edit.GetHandle(), text);
    edit.SendMessage(WM_PASTE, 0, 0);
    return set;
}

// A way the library hands a text to the control.
struct TextRoute
{
    const char* name;
    std::function<bool(SRichEditCtrl&, const std::wstring&)> set;
};

// Each route the library hands text over on, plain and as RTF.
std::vector<TextRoute> TextRoutes()
{
    return {
        {"LoadFile of UTF-8", [](SRichEditCtrl& edit, const std::wstring& text) {
             return LoadFileBytes(edit, "\xEF\xBB\xBF" + Utf8Bytes(text));
         }},
        {"LoadFile of RTF", [](SRichEditCtrl& edit, const std::wstring& text) {
             SFileMem stream;
             const std::string rtf = AsRtf(text);
             if (stream.Write(rtf.data(), (int)rtf.size()) != (int)rtf.size())
                 return false;
             stream.Seek(0);
             return edit.LoadFile(&stream, true);
         }},
        {"WM_SETTEXT of RTF", [](SRichEditCtrl& edit, const std::wstring& text) {
             return edit.SendMessage(WM_SETTEXT, 0, (LPARAM)AsRtf(text).c_str()) != 0;
         }},
        {"EM_SETTEXTEX in UTF-16", [](SRichEditCtrl& edit, const std::wstring& text) {
             return SetTextEx(edit, text.c_str(), 1200);
         }},
        {"EM_SETTEXTEX in UTF-8", [](SRichEditCtrl& edit, const std::wstring& text) {
             return SetTextEx(edit, Utf8Bytes(text).c_str(), CP_UTF8);
         }},
        {"EM_STREAMIN of UTF-16", [](SRichEditCtrl& edit, const std::wstring& text) {
             const std::string wide((const char*)text.data(), text.size() * sizeof(wchar_t));
             DWORD error = 99;
             edit.SetWindowText("");
             return StreamInOddPieces(edit, wide, SF_TEXT | SF_UNICODE, &error) == (LRESULT)wide.size() && !error;
         }},
        {"pasted UTF-16", PasteUtf16},
    };
}
}

// Wine's text shaping read past its arrays on an Arabic word with vowel marks on its
// ligatures that was wider than the control's line, which the control then cuts inside,
// whatever joined the letters (a tab, a digit, punctuation, a joiner, Latin or Hebrew letters;
// only a space or a line break ends a word for it): the 64-bit program died. Text of every such shape reaches the control
// broken by each route the library hands text over on, and comes back whole with paragraph ends
// put in only inside those words; ordinary Arabic and Hebrew, whose words are short, comes back
// exactly as it went in. Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(LongRightToLeftWordsWithMarksReachTheControlBroken)
{
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    const std::wstring joiners[] = {L"\t", L"1", L"\u0661", L".", L"\u060c", L"\u200c", L"\u200d", L"\u00a0",
                                    L"a", L"\u05d0", L"\u0640", L"\u200f"};
    const std::wstring hebrew = L"\u05d1\u05b0\u05e8\u05b5\u05d0\u05e9\u05b4\u05c1\u05d9\u05ea";
    struct Case
    {
        const char* name;
        std::wstring text;
        bool broken; // the library breaks it
    };
    const Case cases[] = {
        {"100 paragraphs of 650 marked letters without a space",
         Joined(100, L"\r\n", [](size_t) { return MarkedArabic(325); }), true},
        {"124 marked letters", MarkedArabic(124), true},
        {"a mark on every fourth of 300 letters", MarkedArabic(300, 4), true},
        {"240 bare letters, then 5 marked", MarkedArabic(240, 1000) + MarkedArabic(5), true},
        {"600 Latin letters, then 30 marked Arabic ones", std::wstring(600, L'a') + MarkedArabic(30), true},
        {"words of 60 marked letters joined by what is no space",
         Joined(36, L"", [&](size_t i) { return MarkedArabic(60) + joiners[i % 12]; }), true},
        {"words of the most units left whole, joined by spaces",
         Joined(20, L"\r\n",
                [](size_t) {
                    return Joined(20, L" ", [](size_t) { return MarkedArabic(SRtfWriter::kMaxRightToLeftWord / 2); });
                }),
         false},
        {"100 paragraphs of 650 in words of 5 marked letters",
         Joined(100, L"\r\n", [](size_t) { return Joined(65, L" ", [](size_t) { return MarkedArabic(5); }); }),
         false},
        {"300 paragraphs of 900 in words of Hebrew with points and of Arabic with marks",
         Joined(300, L"\r\n",
                [&](size_t) {
                    return Joined(45, L" ", [&](size_t i) { return i % 2 ? hebrew : MarkedArabic(4); }).substr(0, 900);
                }),
         false},
    };
    const std::vector<TextRoute> routes = TextRoutes();
    for (const Case& c : cases)
        for (const TextRoute& route : routes)
        {
            SCOPED_TRACE(std::string(c.name) + ", " + route.name);
            EXPECT_TRUE(route.set(f.edit, c.text));
            ShowEveryLine(f.edit);
            size_t breaks = 0;
            EXPECT_EQ("", BrokenOnlyInLongWords(AsHeld(c.text), RichEditShownText(f.edit), &breaks));
            EXPECT_EQ(c.broken, breaks > 0) << breaks << " breaks";
        }
    // CJK letters among marked Arabic ones count as wide as they are: a part of 48 units with
    // 25 of them was wider than a control 160 pixels wide, which cut it and ended the program.
    RichEditFixture narrow(160, 200);
    ASSERT_TRUE(narrow.created);
    const std::wstring mixed = Joined(10, L"\r\n", [](size_t) {
        return Joined(8, L"", [](size_t) { return L"\u65e5\u672c\u8a9e\u6f22\u5b57" + MarkedArabic(3); });
    });
    for (const TextRoute& route : routes)
    {
        SCOPED_TRACE(std::string("CJK with marked Arabic, 160 pixels, ") + route.name);
        EXPECT_TRUE(route.set(narrow.edit, mixed));
        ShowEveryLine(narrow.edit);
        size_t breaks = 0;
        EXPECT_EQ("", BrokenOnlyInLongWords(AsHeld(mixed), RichEditShownText(narrow.edit), &breaks));
        EXPECT_GE(breaks, 10u * 3);
    }
}

namespace
{
// Words of Quran text, each followed by a space and a pause mark (or a vowel or a
// superscript alef) on that space, as the Quran's common layout puts them.
// Words each with a mark on the space after it: pause marks, and Arabic vowels unless shown
// is true (under Wine only the pause marks stay there).
std::wstring PauseMarked(size_t words, bool shown = false)
{
    return Joined(words, L" ", [shown](size_t i) {
        const wchar_t mark = L"\u06da\u06d7\u06d6\u064e\u06dc\u0670"[i % 6];
        const bool vowel = mark == L'\u064e' || mark == L'\u0670';
        return L"\u0642\u064e\u064a\u0651\u064f\u0648\u0645\u064f " + (shown && vowel ? std::wstring() : std::wstring(1, mark));
    });
}
}

// Wine's shaping of an Arabic mark with no Arabic letter right before it read before the
// start of its glyphs: a 64-bit program died on a file holding a lone fatha, or one after a
// Latin letter, a digit, a tab or a line start, which any edit of a text may leave; and the
// control's wrapping of lines among letters with five marks ended it (Arabic, Hebrew) or never
// finished (Thai). Such marks (of every right-to-left script, and of any script past
// SRtfWriter::kMaxSameMarks on one letter) are dropped by every route; the marks of ordinary
// text, on their own letters, stay. Run in a child process, so that a crash fails this case
// alone.
TEST_IN_CHILD(MarksWithoutTheirLetterOrPiledAreDropped)
{
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    const std::wstring piled(9, L'\u064e'), kept(SRtfWriter::kMaxSameMarks, L'\u064e');
    struct Case
    {
        const char* name;
        std::wstring text, shown;
    };
    const Case cases[] = {
        {"a lone fatha", L"\u064e", L""},
        {"a shadda and a fatha starting a line", L"x\r\n\u0651\u064e\u0628", L"x\r\n\u0628"},
        {"after Latin letters, and on a space after them", L"ab\u064e \u0654c", L"ab c"},
        {"after digits", L"1\u064e \u0661\u064e", L"1 \u0661"},
        {"after a tab, a full stop, a joiner", L"\u0628\t\u064e\u0628.\u064e\u0628\u200d\u064e",
         L"\u0628\t\u0628.\u0628\u200d"},
        {"after a zero-width no-break space", L"x\ufeff\u064e", L"x\ufeff"},
        {"an Arabic mark after a Hebrew letter", L"\u05e9\u064e\u05e9\u05b4", L"\u05e9\u05e9\u05b4"},
        {"an Arabic mark after a Thai one on an Arabic letter", L"\u0644\u0e31\u064e", L"\u0644\u0e31"},
        {"a Hebrew point after a Latin letter", L"x\u05b4", L"x"},
        {"Arabic and Hebrew marks on a dotted circle and a no-break space",
         L"\u25cc\u064e \u00a0\u0651 \u25cc\u05b0 \u00a0\u05b7", L"\u25cc \u00a0 \u25cc \u00a0"},
        {"an Arabic vowel after a mark for symbols, a half mark, an extended mark or a variation selector",
         L"\u0628\u20d0\u064e\u0628\ufe20\u064e\u0628\u1ab0\u064e\u0628\ufe00\u064e",
         L"\u0628\u20d0\u0628\ufe20\u0628\u1ab0\u0628\ufe00"},
        {"nine marks on one letter", L"\u0628" + piled, L"\u0628" + kept},
        {"Thai and Latin marks piled on a letter and at a line start",
         L"\u0e01" + std::wstring(300, L'\u0e38') + L" e" + std::wstring(40, L'\u0301') + L"\r\n" + std::wstring(9, L'\u0e48'),
         L"\u0e01" + std::wstring(SRtfWriter::kMaxSameMarks, L'\u0e38') + L" e" + std::wstring(SRtfWriter::kMaxSameMarks, L'\u0301') +
             L"\r\n" + std::wstring(SRtfWriter::kMaxSameMarks, L'\u0e48')},
        {"words of letters with five marks, wrapped",
         Joined(300, L" ", [](size_t i) { return std::wstring(1, L"\u0628\u05e9\u0e01"[i % 3]) + std::wstring(5, L"\u064e\u05b4\u0e38"[i % 3]); }),
         Joined(300, L" ", [](size_t i) { return std::wstring(1, L"\u0628\u05e9\u0e01"[i % 3]) + std::wstring(SRtfWriter::kMaxSameMarks, L"\u064e\u05b4\u0e38"[i % 3]); })},
        {"Thai words with their vowels and tones", L"\u0e01\u0e38\u0e48\u0e07 \u0e19\u0e49\u0e33\u0e43\u0e08 \u0e40\u0e1b\u0e47\u0e19",
         L"\u0e01\u0e38\u0e48\u0e07 \u0e19\u0e49\u0e33\u0e43\u0e08 \u0e40\u0e1b\u0e47\u0e19"},
        {"marks on their letters", L"\u0643\u064e\u062a\u064e\u0628\u064e \u0628\u0651\u064e \u0645\u064f\u062d\u064e\u0645\u0651\u064e\u062f",
         L"\u0643\u064e\u062a\u064e\u0628\u064e \u0628\u0651\u064e \u0645\u064f\u062d\u064e\u0645\u0651\u064e\u062f"},
        {"on a tatweel and presentation forms", L"\u0640\u064e \ufe8f\u064e\ufefb\u064b", L"\u0640\u064e \ufe8f\u064e\ufefb\u064b"},
        {"Hebrew points and Syriac vowels on their letters", L"\u05d1\u05b0\u05e8\u05b5\u05d0\u05e9\u05b4\u05c1 \u0710\u0730",
         L"\u05d1\u05b0\u05e8\u05b5\u05d0\u05e9\u05b4\u05c1 \u0710\u0730"},
        {"Latin accents", L"e\u0301a\u0308", L"e\u0301a\u0308"},
        {"Quranic pause marks and vowels on the spaces after words, wrapped: the vowels dropped", PauseMarked(40),
         PauseMarked(40, true)},
        {"a pause mark on a space after a Latin word, and a Hebrew point on one after an Arabic word",
         L"\u0642\u064e x \u06da \u0642\u064e \u05b0", L"\u0642\u064e x  \u0642\u064e "},
    };
    for (const Case& c : cases)
        for (const TextRoute& route : TextRoutes())
        {
            SCOPED_TRACE(std::string(c.name) + ", " + route.name);
            EXPECT_TRUE(route.set(f.edit, c.text));
            ShowEveryLine(f.edit);
            const std::wstring wanted = AsHeld(c.shown), read = RichEditText(f.edit);
            EXPECT_TRUE(wanted == read) << FirstDifference(wanted, read);
        }
}

// Ordinary text the rules against Wine's crashes once changed comes back from the control
// exactly as it went in, by every route: a mark belongs to the letter its cluster starts with
// whatever shared marks stand between (a combining grapheme joiner between two Hebrew points,
// a Syriac tilde or seyame before a vowel), a letter keeps five different marks, and no paragraph break goes into a long word that has no
// right-to-left letter with a mark on it (a byte order mark is no right-to-left character),
// nor into a CJK sentence that quotes a marked word, as the control shows it. Run
// in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(OrdinaryTextKeepsEveryCharacter)
{
    const std::wstring arabicWord = L"\u0627\u0644\u0639\u0631\u0628\u064a\u0629";
    const std::wstring hebrewWord = L"\u05de\u05e1\u05de\u05db\u05d9\u05dd";
    const std::wstring shin = L"\u05e9\u05bc\u05c1\u05b8\u05bd\u05a3";
    struct Case
    {
        const char* name;
        std::wstring text;
    };
    const Case cases[] = {
        {"Jerusalem with a grapheme joiner between patah and hiriq",
         L"\u05d9\u05b0\u05e8\u05d5\u05bc\u05e9\u05c1\u05b8\u05dc\u05b7\u034f\u05b4\u05dd"},
        {"Sureth ch with its tilde and a vowel, and a plural with seyame",
         L"\u071f\u0330\u0732\u071d \u0721\u0730\u0720\u071f\u0308\u0736\u0710"},
        {"an Arabic URL", L"https://ar.wikipedia.org/wiki/" + Joined(4, L"_", [&](size_t) { return arabicWord; })},
        {"a hashtag of Arabic words", L"#" + Joined(8, L"_", [&](size_t) { return arabicWord; })},
        {"a tab-separated row of Hebrew", Joined(12, L"\t", [&](size_t) { return hebrewWord; })},
        {"a Windows path with Hebrew folders", L"C:\\" + Joined(9, L"\\", [&](size_t) { return hebrewWord; }) + L"\\a.txt"},
        {"Arabic words joined by no-break spaces", Joined(9, L"\u00a0", [&](size_t) { return arabicWord; })},
        {"Japanese without spaces quoting a Hebrew letter",
         std::wstring(50, L'\u65e5') + L"\u300c\u05d0\u300d" + std::wstring(50, L'\u672c')},
        {"Chinese without spaces quoting an Arabic letter", std::wstring(98, L'\u4e2d') + L"\u0639" + std::wstring(30, L'\u6587')},
        {"a hash after a stray byte order mark", L"sha256:\ufeff" + Joined(4, L"", [](size_t) { return std::wstring(L"0123456789abcdef"); })},
        {"a shin with five marks and a Tibetan stack", shin + L" \u0f66\u0f9f\u0fb2\u0f71\u0f72\u0f7e"},
        {"a Japanese sentence quoting a vowelled Arabic word",
         L"\u30a2\u30e9\u30d3\u30a2\u8a9e\u306e\u300c\u0643\u0650\u062a\u064e\u0627\u0628\u300d\u306f\u672c\u3092\u610f\u5473\u3059\u308b\u3002"},
        {"a Japanese sentence quoting a pointed Hebrew word",
         L"\u30d8\u30d6\u30e9\u30a4\u8a9e\u306e\u300c\u05d1\u05bc\u05b0\u05e8\u05b5\u05d0\u05e9\u05c1\u05b4\u05d9\u05ea\u300d\u306f"
         L"\u300c\u521d\u3081\u306b\u300d\u3068\u3044\u3046\u610f\u5473\u3067\u3059\u3002"},
        {"a Chinese sentence quoting a vowelled Arabic word",
         L"\u963f\u62c9\u4f2f\u8bed\u7684\u300c\u0633\u064e\u0644\u064e\u0627\u0645\u064c\u300d\u610f\u601d\u662f\u548c\u5e73\u3002"},
        {"60 wrapped words of five marks in Hebrew and in Thai",
         Joined(60, L" ", [&](size_t i) { return i % 2 ? shin + L"\u05dc\u05d5\u05b9\u05dd" : std::wstring(L"\u0e01\u0e38\u0e48\u0e4c\u0e31\u0e4d"); })},
    };
    for (int width : {500, 160})
    {
        RichEditFixture f(width, 300);
        ASSERT_TRUE(f.created);
        for (const Case& c : cases)
            for (const TextRoute& route : TextRoutes())
            {
                SCOPED_TRACE(std::string(c.name) + ", " + route.name + ", " + std::to_string(width) + " pixels");
                EXPECT_TRUE(route.set(f.edit, c.text));
                ShowEveryLine(f.edit);
                const std::wstring wanted = AsHeld(c.text), read = RichEditText(f.edit);
                EXPECT_TRUE(wanted == read) << FirstDifference(wanted, read);
                const std::wstring shown = RichEditShownText(f.edit);
                EXPECT_TRUE(wanted == shown) << "shown: " << FirstDifference(wanted, shown);
            }
    }
}

namespace
{
// The text in the system's code page; false when it has a character the code page lacks.
bool InSystemCodePage(const std::wstring& text, std::string* bytes)
{
    BOOL lost = FALSE;
    bytes->assign(text.size() * 2 + 1, '\0');
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), (int)text.size(), &(*bytes)[0], (int)bytes->size(),
                                         nullptr, &lost);
    bytes->resize((size_t)std::max(size, 0));
    return !lost;
}

// The routes of TextRoutes, and those of plain text in the system's code page (for text the
// code page holds) and of UTF-8 streamed in.
std::vector<TextRoute> EveryTextRoute()
{
    std::vector<TextRoute> routes = TextRoutes();
    routes.push_back({"WM_SETTEXT in the system's code page", [](SRichEditCtrl& edit, const std::wstring& text) {
                          std::string bytes;
                          InSystemCodePage(text, &bytes);
                          return edit.SendMessage(WM_SETTEXT, 0, (LPARAM)bytes.c_str()) != 0;
                      }});
    routes.push_back({"EM_SETTEXTEX in the system's code page", [](SRichEditCtrl& edit, const std::wstring& text) {
                          std::string bytes;
                          InSystemCodePage(text, &bytes);
                          return SetTextEx(edit, bytes.c_str(), CP_ACP);
                      }});
    routes.push_back({"EM_STREAMIN of text in the system's code page", [](SRichEditCtrl& edit, const std::wstring& text) {
                          std::string bytes;
                          InSystemCodePage(text, &bytes);
                          DWORD error = 99;
                          edit.SetWindowText("");
                          return StreamInOddPieces(edit, bytes, SF_TEXT, &error) == (LRESULT)bytes.size() && !error;
                      }});
    routes.push_back({"EM_STREAMIN of UTF-8", [](SRichEditCtrl& edit, const std::wstring& text) {
                          const std::string bytes = Utf8Bytes(text);
                          DWORD error = 99;
                          edit.SetWindowText("");
                          return StreamInOddPieces(edit, bytes, SF_TEXT | SF_USECODEPAGE | (CP_UTF8 << 16), &error) ==
                                     (LRESULT)bytes.size() &&
                                 !error;
                      }});
    return routes;
}
}

// On Windows the system's control shows every text the library changes for Wine's faults, so
// there the control gets exactly the writer's characters and paragraphs, by every route: a
// fifth mark on a letter, a vowelled word longer than the library's parts, Quranic pause marks
// after a space, ordinary text in every script. (A text that ends Wine's control when it is
// given as it is, such as a Hebrew point on a dotted circle in RTF's Arial, is checked as the
// library writes it.) Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(OutsideWineTextReachesTheControlAsWritten)
{
    rtftest::WineAnswerScope windows(SSystem::WineAnswer::WINDOWS);
    struct Case
    {
        const char* name;
        std::wstring text;
    };
    const Case cases[] = {
        {"Latin with accents, two paragraphs", L"Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e, na\u00efve fa\u00e7ade\r\n\u00c6r\u00f8sk\u00f8bing"},
        {"a fifth fatha on a letter", L"\u0628\u064e\u064e\u064e\u064e\u064e \u0643\u062a\u0628"},
        {"a vowelled word of 66 units", Joined(6, L"", [](size_t) { return std::wstring(L"\u0671\u0644\u0652\u0645\u064f\u0633\u0652\u062a\u064e\u0634\u0652"); })},
        {"Quranic pause marks after a space",
         L"\u0671\u0644\u0652\u0642\u064e\u064a\u0651\u064f\u0648\u0645\u064f \u06da \u0644\u064e\u0627 "
         L"\u0646\u064e\u0648\u0652\u0645\u064c \u06da \u0627\u0644\u0652\u0623\u064e\u0631\u0652\u0636\u0650 \u06d7 "
         L"\u062e\u064e\u0644\u0652\u0641\u064e\u0647\u064f\u0645\u0652 \u06d6 \u0648\u064e"},
        {"Hebrew with points and accents", L"\u05d1\u05bc\u05b0\u05e8\u05b5\u05d0\u05e9\u05c1\u05b4\u05d9\u05ea \u05e9\u05bc\u05c1\u05b8\u05bd\u05a3\u05dc\u05d5\u05b9\u05dd"},
        {"Japanese quoting a vowelled Arabic word",
         L"\u30a2\u30e9\u30d3\u30a2\u8a9e\u306e\u300c\u0643\u0650\u062a\u064e\u0627\u0628\u300d\u306f\u672c\u3092\u610f\u5473\u3059\u308b\u3002"},
        {"Cyrillic, Thai, Devanagari and emoji",
         L"\u0421\u044a\u0435\u0448\u044c \u0435\u0449\u0451 \u0e01\u0e38\u0e48\u0e07 \u0e19\u0e49\u0e33\u0e43\u0e08 "
         L"\u0915\u094d\u0937\u0924\u094d\u0930\u093f\u092f \U0001f44d\U0001f3fd"},
    };
    RichEditFixture f(900, 300);
    ASSERT_TRUE(f.created);
    for (const Case& c : cases)
        for (const TextRoute& route : EveryTextRoute())
        {
            SCOPED_TRACE(std::string(c.name) + ", " + route.name);
            std::string bytes;
            if (std::string(route.name).find("system's code page") != std::string::npos && !InSystemCodePage(c.text, &bytes))
                continue;
            EXPECT_TRUE(route.set(f.edit, c.text));
            ShowEveryLine(f.edit);
            const std::wstring wanted = AsHeld(c.text), read = RichEditShownText(f.edit);
            EXPECT_TRUE(wanted == read) << FirstDifference(wanted, read);
        }
}

namespace
{
// Bytes a control streams out, appended to the string the cookie points to.
DWORD CALLBACK AppendStreamed(DWORD_PTR cookie, LPBYTE bytes, LONG size, LONG* written)
{
    ((std::string*)cookie)->append((const char*)bytes, (size_t)size);
    *written = size;
    return 0;
}
}

// The paragraph breaks the library puts into long words of marked Arabic keep Wine's shaping
// away from words the control would cut; the control shows them, but plain text read back
// whole as a program saves it (WM_GETTEXT, EM_GETTEXTEX, EM_STREAMOUT of text) is the text as
// it went in, after the user's edits elsewhere too, and a paragraph end the user types is the
// user's. Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(BreaksTheLibraryPutInAreNotReadBack)
{
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    const std::wstring text = MarkedArabic(60) + L" x\r\n" + MarkedArabic(100), wanted = AsHeld(text);
    std::wstring crlf;
    for (wchar_t c : wanted)
        crlf += c == L'\r' ? std::wstring(L"\r\n") : std::wstring(1, c);
    for (const TextRoute& route : TextRoutes())
    {
        // RTF and pasted text keep their breaks in what is read back.
        const std::string name = route.name;
        if (name.find("RTF") != std::string::npos || name.find("pasted") != std::string::npos)
            continue;
        SCOPED_TRACE(name);
        EXPECT_TRUE(route.set(f.edit, text));
        ShowEveryLine(f.edit);
        size_t breaks = 0;
        EXPECT_EQ("", BrokenOnlyInLongWords(wanted, RichEditShownText(f.edit), &breaks));
        EXPECT_GE(breaks, 4u);
        std::wstring read = RichEditText(f.edit);
        EXPECT_TRUE(wanted == read) << "EM_GETTEXTEX " << FirstDifference(wanted, read);
        std::vector<wchar_t> buffer(crlf.size() + 1);
        GETTEXTEX get = {(DWORD)(buffer.size() * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr};
        read.assign(buffer.data(), (size_t)f.edit.SendMessage(EM_GETTEXTEX, (WPARAM)&get, (LPARAM)buffer.data()));
        EXPECT_TRUE(crlf == read) << "EM_GETTEXTEX with CR LF " << FirstDifference(crlf, read);
        std::string ansi(crlf.size(), '\0');
        ansi.resize((size_t)WideCharToMultiByte(CP_ACP, 0, crlf.data(), (int)crlf.size(), &ansi[0], (int)ansi.size(),
                                                nullptr, nullptr));
        EXPECT_EQ((LRESULT)ansi.size(), f.edit.SendMessage(WM_GETTEXTLENGTH, 0, 0));
        EXPECT_EQ(ansi, std::string(f.edit.GetText()));
        std::string streamed;
        EDITSTREAM stream = {(DWORD_PTR)&streamed, 0, AppendStreamed};
        EXPECT_EQ((LRESULT)(crlf.size() * sizeof(wchar_t)), f.edit.SendMessage(EM_STREAMOUT, SF_TEXT | SF_UNICODE, (LPARAM)&stream));
        EXPECT_TRUE(streamed == std::string((const char*)crlf.data(), crlf.size() * sizeof(wchar_t))) << "EM_STREAMOUT";
        // Typed before the text, and a paragraph end typed between two letters of the first word.
        CHARRANGE start = {0, 0}, inside = {12, 12};
        f.edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&start);
        f.edit.SendMessage(EM_REPLACESEL, TRUE, (LPARAM) "ab");
        f.edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&inside);
        f.edit.SendMessage(EM_REPLACESEL, TRUE, (LPARAM) "\r");
        const std::wstring edited = L"ab" + wanted.substr(0, 10) + L"\r" + wanted.substr(10);
        read = RichEditText(f.edit);
        EXPECT_TRUE(edited == read) << "after edits " << FirstDifference(edited, read);
    }
}

namespace
{
// Japanese text in code page 932 whose bytes put a lead byte at the last byte of every piece
// the control reads; the characters whose second byte is '\' (表, ソ) or '|' (ポ) among them.
std::wstring LeadBytesAtEveryBound(size_t readBytes, size_t length, std::string* bytes)
{
    const std::wstring letters = L"\u65e5\u672c\u8a9e\u8868\u30bd\u30dd\u6771\u4eac\u306e\u30c6\u30ad\u30b9\u30c8";
    std::wstring text;
    bytes->clear();
    size_t bound = readBytes;
    for (size_t i = 0; bytes->size() < length; i++)
    {
        wchar_t c = i % 40 == 39 ? L'\n' : i % 9 == 8 ? L' ' : letters[i % letters.size()];
        // Near a bound only double-byte characters, one of which starts at its last byte: one
        // byte more where it would end there.
        if (bytes->size() + 4 >= bound)
        {
            c = letters[i % letters.size()];
            if (bytes->size() + 2 == bound)
            {
                text += L'a';
                *bytes += 'a';
            }
        }
        if (c == L'\n')
        {
            text += L"\r\n";
            *bytes += "\r\n";
            continue;
        }
        char encoded[4];
        const int size = WideCharToMultiByte(932, 0, &c, 1, encoded, 4, nullptr, nullptr);
        text += c;
        bytes->append(encoded, (size_t)size);
        if (bytes->size() > bound)
            bound += readBytes;
    }
    return text;
}
}

// Under code page 932, a text file of that code page (no byte order mark) whose pieces each end
// on a lead byte loads as its characters by LoadFile and by a caller's EM_STREAMIN in odd pieces,
// as WM_SETTEXT of the same bytes does: the control read the lead byte at a piece's end as
// U+30FB and the next character wrong. Run by the controls_cp932 entry.
TEST(SRichEditCtrlCodePage932, TextWithALeadByteAtEveryPiecesEndLoadsWhole)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "the system code page is " << GetACP() << ", not 932";
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    std::string bytes;
    const std::wstring text = LeadBytesAtEveryBound(4096, 20000, &bytes);
    size_t bounds = 0;
    for (size_t bound = 4096; bound < bytes.size(); bound += 4096, bounds++)
    {
        // The bytes from the start decoded up to the bound's last byte leave it a lead byte.
        size_t at = 0;
        while (at < bound - 1)
            at += IsDBCSLeadByteEx(932, (BYTE)bytes[at]) ? 2 : 1;
        ASSERT_EQ(bound - 1, at) << "no character starts at byte " << bound - 1;
        ASSERT_TRUE(IsDBCSLeadByteEx(932, (BYTE)bytes[bound - 1])) << bound;
    }
    ASSERT_GE(bounds, 3u);
    ExpectLoadsAs(f.edit, bytes, SF_TEXT, text);
    f.edit.SendMessage(WM_SETTEXT, 0, (LPARAM)bytes.c_str());
    const std::wstring wanted = AsHeld(text), set = RichEditText(f.edit);
    EXPECT_TRUE(wanted == set) << "WM_SETTEXT " << FirstDifference(wanted, set);
}

namespace
{
// Presses a key through the system input queue with the modifiers held, and dispatches this
// thread's messages until changed is true (bounded); false when it never was.
bool PressKeyUntil(BYTE key, std::initializer_list<int> modifiers, const std::function<bool()>& changed)
{
    for (int modifier : modifiers)
        SetKeyDown(modifier, true);
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    const bool done = PumpUntil(changed, 10000);
    for (int modifier : modifiers)
        SetKeyDown(modifier, false);
    PumpPending();
    return done;
}

// Presses a key through the system input queue with the modifiers held, and dispatches this
// thread's messages until the control's text, selection, or whether it can undo or redo has
// changed, or done (when given) is true (bounded); false when nothing changed.
bool PressKeyIn(SRichEditCtrl& edit, BYTE key, std::initializer_list<int> modifiers = {},
                const std::function<bool()>& done = nullptr)
{
    const std::wstring text = RichEditShownText(edit);
    CHARRANGE before = {0, 0};
    edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&before);
    const LRESULT canUndo = edit.SendMessage(EM_CANUNDO, 0, 0), canRedo = edit.SendMessage(EM_CANREDO, 0, 0);
    return PressKeyUntil(key, modifiers, [&] {
        CHARRANGE now = {0, 0};
        edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&now);
        return now.cpMin != before.cpMin || now.cpMax != before.cpMax || RichEditShownText(edit) != text ||
               edit.SendMessage(EM_CANUNDO, 0, 0) != canUndo || edit.SendMessage(EM_CANREDO, 0, 0) != canRedo ||
               (done && done());
    });
}

// A control for the keys of the system input queue; Ctrl and Shift are let go however the case
// ends.
struct KeysFixture : EncodingFixture
{
    KeysReleasedAtEnd released = {VK_CONTROL, VK_SHIFT};

    // Created, and the control has the keyboard, as a user's click gives it.
    bool Ready()
    {
        if (!created)
            return false;
        parent.SetForegroundWindow();
        edit.SetFocus();
        return PumpUntil([&] { return GetFocus() == edit.GetHandle(); }, 10000);
    }
    // Ready, and a first key without modifiers pressed: the first key after the focus moved may
    // lose the modifiers held (Wine takes them from the X server's state then).
    bool ReadyForModifiedKeys()
    {
        if (!Ready() || !SetTextEx(edit, L"ab", 1200))
            return false;
        edit.SendMessage(EM_SETSEL, 0, 0);
        return PressKeyIn(edit, VK_END);
    }
};

// Empty when every route that reads the whole text back as a program saves it gives the text
// wanted (as the control holds it, each paragraph end one CR); else the routes that do not.
std::string ReadBackDifferences(SRichEditCtrl& edit, const std::wstring& wanted)
{
    std::wstring crlf;
    for (wchar_t c : wanted)
        crlf += c == L'\r' ? std::wstring(L"\r\n") : std::wstring(1, c);
    std::string wrong;
    std::wstring read = RichEditText(edit);
    if (read != wanted)
        wrong += "EM_GETTEXTEX " + FirstDifference(wanted, read) + "; ";
    std::vector<wchar_t> buffer(crlf.size() + 8);
    GETTEXTEX get = {(DWORD)(buffer.size() * sizeof(wchar_t)), GT_USECRLF, 1200, nullptr, nullptr};
    read.assign(buffer.data(), (size_t)edit.SendMessage(EM_GETTEXTEX, (WPARAM)&get, (LPARAM)buffer.data()));
    if (read != crlf)
        wrong += "EM_GETTEXTEX with CR LF " + FirstDifference(crlf, read) + "; ";
    std::string ansi(crlf.size() * 2 + 1, '\0');
    ansi.resize((size_t)WideCharToMultiByte(CP_ACP, 0, crlf.data(), (int)crlf.size(), &ansi[0], (int)ansi.size(), nullptr, nullptr));
    if (edit.SendMessage(WM_GETTEXTLENGTH, 0, 0) != (LRESULT)ansi.size())
        wrong += "WM_GETTEXTLENGTH " + std::to_string(edit.SendMessage(WM_GETTEXTLENGTH, 0, 0)) + "; ";
    if (std::string(edit.GetText()) != ansi)
        wrong += "GetText; ";
    std::vector<char> bytes(ansi.size() + 8);
    const LRESULT got = edit.SendMessage(WM_GETTEXT, bytes.size(), (LPARAM)bytes.data());
    if (std::string(bytes.data(), (size_t)std::max(got, (LRESULT)0)) != ansi)
        wrong += "WM_GETTEXT; ";
    std::string streamed;
    EDITSTREAM stream = {(DWORD_PTR)&streamed, 0, AppendStreamed};
    edit.SendMessage(EM_STREAMOUT, SF_TEXT | SF_UNICODE, (LPARAM)&stream);
    if (streamed != std::string((const char*)crlf.data(), crlf.size() * sizeof(wchar_t)))
        wrong += "EM_STREAMOUT; ";
    return wrong;
}
}

// After a plain load puts a paragraph break into a long marked Arabic hashtag, what every
// route reads back after the user's edits is what the user has: a CR the user typed, pasted or
// put in by EM_REPLACESEL is never left out, even where the library's break stood or beside it;
// the library's break is never read back, wherever undo or redo puts it back, whether the text
// was read between or not. The keys come through the system's input queue, as a user types
// them. Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(ReadBackAfterEditsIsWhatTheUserHas)
{
    KeysFixture f;
    ASSERT_TRUE(f.Ready());
    // A hashtag of 61 units, its one mark a tanwin on its last letter.
    const std::wstring tag = L"#" + MarkedArabic(58, 1000) + L"\u0627\u064b";
    const std::wstring text = L"ab " + tag + L" cd\r\nef", wanted = AsHeld(text);
    const size_t word = 3, wordEnd = word + tag.size();
    // Edits at a break that stands at unit at of the control's text (of wanted, the unit
    // after it), and the text then wanted.
    struct Case
    {
        const char* name;
        std::function<bool(SRichEditCtrl&, LONG at)> edit;
        std::function<std::wstring(size_t at)> result;
    };
    auto caret = [](SRichEditCtrl& edit, LONG from, LONG to) { edit.SendMessage(EM_SETSEL, from, to); };
    auto type = [](SRichEditCtrl& edit) { return PressKeyIn(edit, 'X'); };
    auto enter = [](SRichEditCtrl& edit) { return PressKeyIn(edit, VK_RETURN); };
    auto undo = [](SRichEditCtrl& edit) { return PressKeyIn(edit, 'Z', {VK_CONTROL}); };
    auto redo = [](SRichEditCtrl& edit) { return PressKeyIn(edit, 'Y', {VK_CONTROL}); };
    auto read = [](SRichEditCtrl& edit) { return !RichEditText(edit).empty(); };
    auto with = [&](size_t at, const std::wstring& put, size_t removed = 0) {
        return wanted.substr(0, at) + put + wanted.substr(at + removed);
    };
    const Case cases[] = {
        {"typed before the word", [&](SRichEditCtrl& e, LONG) { caret(e, (LONG)word, (LONG)word); return type(e); },
         [&](size_t) { return with(word, L"x"); }},
        {"typed inside the word before the break", [&](SRichEditCtrl& e, LONG at) { caret(e, at - 5, at - 5); return type(e); },
         [&](size_t at) { return with(at - 5, L"x"); }},
        {"typed inside the word after the break", [&](SRichEditCtrl& e, LONG at) { caret(e, at + 4, at + 4); return type(e); },
         [&](size_t at) { return with(at + 3, L"x"); }},
        {"typed after the word", [&](SRichEditCtrl& e, LONG) { caret(e, (LONG)wordEnd + 1, (LONG)wordEnd + 1); return type(e); },
         [&](size_t) { return with(wordEnd, L"x"); }},
        {"Enter just before the break", [&](SRichEditCtrl& e, LONG at) { caret(e, at, at); return enter(e); },
         [&](size_t at) { return with(at, L"\r"); }},
        {"Enter just after the break", [&](SRichEditCtrl& e, LONG at) { caret(e, at + 1, at + 1); return enter(e); },
         [&](size_t at) { return with(at, L"\r"); }},
        {"Enter just after the break, then Backspace",
         [&](SRichEditCtrl& e, LONG at) { caret(e, at + 1, at + 1); return enter(e) && PressKeyIn(e, VK_BACK); },
         [&](size_t) { return wanted; }},
        {"deleted across the break", [&](SRichEditCtrl& e, LONG at) { caret(e, at - 2, at + 3); return PressKeyIn(e, VK_DELETE); },
         [&](size_t at) { return with(at - 2, L"", 4); }},
        {"deleted across the break, read, undone",
         [&](SRichEditCtrl& e, LONG at) { caret(e, at - 2, at + 3); return PressKeyIn(e, VK_DELETE) && read(e) && undo(e); },
         [&](size_t) { return wanted; }},
        {"deleted across the break, undone, redone",
         [&](SRichEditCtrl& e, LONG at) { caret(e, at - 2, at + 3); return PressKeyIn(e, VK_DELETE) && undo(e) && redo(e); },
         [&](size_t at) { return with(at - 2, L"", 4); }},
        {"deleted across the break, undone, read, redone, read, undone",
         [&](SRichEditCtrl& e, LONG at) {
             caret(e, at - 2, at + 3);
             return PressKeyIn(e, VK_DELETE) && undo(e) && read(e) && redo(e) && read(e) && undo(e);
         },
         [&](size_t) { return wanted; }},
        {"the break taken by Backspace, then Enter",
         [&](SRichEditCtrl& e, LONG at) { caret(e, at + 1, at + 1); return PressKeyIn(e, VK_BACK) && enter(e); },
         [&](size_t at) { return with(at, L"\r"); }},
        // Typed in a row, as one step of undo: the text after it is the text before it.
        {"the break taken by Backspace, then Enter, undone",
         [&](SRichEditCtrl& e, LONG at) { caret(e, at + 1, at + 1); return PressKeyIn(e, VK_BACK) && enter(e) && undo(e); },
         [&](size_t) { return wanted; }},
        {"the break taken by Backspace, then Enter, undone, redone",
         [&](SRichEditCtrl& e, LONG at) {
             caret(e, at + 1, at + 1);
             return PressKeyIn(e, VK_BACK) && enter(e) && undo(e) && read(e) && redo(e);
         },
         [&](size_t at) { return with(at, L"\r"); }},
        {"the word's start through the break selected, a letter and Enter typed",
         [&](SRichEditCtrl& e, LONG at) { caret(e, (LONG)word, at + 1); return type(e) && enter(e); },
         [&](size_t at) { return wanted.substr(0, word) + L"x\r" + wanted.substr(at); }},
        {"a CR put over the break by EM_REPLACESEL",
         [&](SRichEditCtrl& e, LONG at) {
             caret(e, at, at + 1);
             e.SendMessage(EM_REPLACESEL, TRUE, (LPARAM) "\r");
             return true;
         },
         [&](size_t at) { return with(at, L"\r"); }},
        {"text with a line end pasted over the break by Ctrl+V",
         [&](SRichEditCtrl& e, LONG at) {
             caret(e, at, at + 1);
             return PutTextOnClipboard(e.GetHandle(), L"p\r\nq") && PressKeyIn(e, 'V', {VK_CONTROL});
         },
         [&](size_t at) { return with(at, L"p\rq"); }},
        {"all selected and typed over", [&](SRichEditCtrl& e, LONG) { caret(e, 0, -1); return type(e); },
         [&](size_t) { return std::wstring(L"x"); }},
        {"all selected, typed over, undone", [&](SRichEditCtrl& e, LONG) { caret(e, 0, -1); return type(e) && undo(e); },
         [&](size_t) { return wanted; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SETTEXTEX options = {ST_DEFAULT, 1200};
        ASSERT_TRUE(f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)text.c_str()));
        const std::wstring shown = RichEditShownText(f.edit);
        // The library's break: the first unit where the control's text has a CR more.
        size_t at = 0;
        while (at < wanted.size() && at < shown.size() && wanted[at] == shown[at])
            at++;
        ASSERT_TRUE(at > word + 5 && at + 4 < wordEnd && shown[at] == L'\r' && shown.size() == wanted.size() + 1)
            << "the hashtag is not broken once: " << FirstDifference(wanted, shown);
        ASSERT_EQ("", ReadBackDifferences(f.edit, wanted));
        ASSERT_TRUE(c.edit(f.edit, (LONG)at));
        EXPECT_EQ("", ReadBackDifferences(f.edit, c.result(at)));
        // And again once read.
        EXPECT_EQ("", ReadBackDifferences(f.edit, c.result(at)));
    }
}

// A CR CR LF, which the control reads as a space, leaves the library's breaks out of what is
// read back, on every route plain text is set whole on. Run in a child process, so that a
// crash fails this case alone.
TEST_IN_CHILD(BreaksAreLeftOutBesideACrCrLf)
{
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    const std::wstring tag = L"#" + MarkedArabic(58, 1000) + L"\u0627\u064b";
    const std::wstring texts[] = {L"ab\r\r\ncd " + tag + L" ef", L"ab " + tag + L" cd\r\r\nef\r\n" + tag};
    for (const std::wstring& text : texts)
        for (const TextRoute& route : TextRoutes())
        {
            const std::string name = route.name;
            if (name.find("RTF") != std::string::npos || name.find("pasted") != std::string::npos)
                continue;
            SCOPED_TRACE(name);
            ASSERT_TRUE(route.set(f.edit, text));
            std::wstring spaced = text;
            for (size_t at; (at = spaced.find(L"\r\r\n")) != std::wstring::npos;)
                spaced.replace(at, 3, L" ");
            const std::wstring wanted = AsHeld(spaced), shown = RichEditShownText(f.edit);
            EXPECT_GT(shown.size(), wanted.size()) << "no break put in";
            EXPECT_EQ("", ReadBackDifferences(f.edit, wanted));
        }
}

// Typed or pasted text never lands between a letter and its marks (typing a Latin letter
// between an alef and its tanwin ended the program in Wine's shaping): the caret and the
// selection's ends stay out of a cluster, whether a caller (EM_SETSEL, EM_EXSETSEL), the arrow
// keys with or without Shift, or a click put them there. Run in a child process, so that a
// crash fails this case alone.
TEST_IN_CHILD(TypedTextNeverLandsInsideACluster)
{
    KeysFixture f;
    ASSERT_TRUE(f.Ready());
    // Clusters at [1, 3) of each text: an alef and its tanwin, e and two accents, a surrogate pair.
    const std::wstring texts[] = {L"\u0628\u0627\u064b \u0628", L"ae\u0301 b", L"a\U0001F600 b"};
    auto setText = [&](const std::wstring& text) {
        SETTEXTEX options = {ST_DEFAULT, 1200};
        f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)text.c_str());
    };
    auto selection = [&] {
        CHARRANGE range = {0, 0};
        f.edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&range);
        return range;
    };
    auto outside = [](LONG at) { return at <= 1 || at >= 3; };
    for (const std::wstring& text : texts)
    {
        SCOPED_TRACE(FirstDifference(text, L""));
        const std::wstring before = text.substr(0, 1) + L"x" + text.substr(1), after = text.substr(0, 3) + L"x" + text.substr(3);
        // A caret a caller puts inside, then a letter typed.
        struct Place
        {
            const char* name;
            std::function<void()> put;
        };
        const Place places[] = {
            {"EM_SETSEL", [&] { f.edit.SendMessage(EM_SETSEL, 2, 2); }},
            {"EM_EXSETSEL", [&] { CHARRANGE range = {2, 2}; f.edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&range); }},
            {"Home, Right, Right", [&] {
                 f.edit.SendMessage(EM_SETSEL, 0, 0);
                 PressKeyIn(f.edit, VK_RIGHT);
                 PressKeyIn(f.edit, VK_RIGHT);
             }},
            {"End, Left, Left, Left", [&] {
                 f.edit.SendMessage(EM_SETSEL, 5, 5);
                 PressKeyIn(f.edit, VK_LEFT);
                 PressKeyIn(f.edit, VK_LEFT);
                 PressKeyIn(f.edit, VK_LEFT);
             }},
        };
        for (const Place& place : places)
        {
            SCOPED_TRACE(place.name);
            setText(text);
            place.put();
            const CHARRANGE put = selection();
            EXPECT_TRUE(outside(put.cpMin) && put.cpMin == put.cpMax) << put.cpMin << "-" << put.cpMax;
            ASSERT_TRUE(PressKeyIn(f.edit, 'X'));
            const std::wstring read = RichEditText(f.edit);
            EXPECT_TRUE(read == before || read == after) << FirstDifference(before, read);
        }
        // A selection a caller or Shift with the arrows gives ends outside too.
        setText(text);
        f.edit.SendMessage(EM_SETSEL, 2, 4);
        CHARRANGE range = selection();
        EXPECT_TRUE(outside(range.cpMin) && outside(range.cpMax)) << range.cpMin << "-" << range.cpMax;
        f.edit.SendMessage(EM_SETSEL, 0, 0);
        for (int press = 0; press < 4; press++)
        {
            PressKeyIn(f.edit, VK_RIGHT, {VK_SHIFT});
            range = selection();
            EXPECT_TRUE(outside(range.cpMin) && outside(range.cpMax)) << range.cpMin << "-" << range.cpMax;
        }
        ASSERT_TRUE(PressKeyIn(f.edit, 'X'));
        EXPECT_EQ(text.substr(range.cpMax), RichEditText(f.edit).substr(1));
        // A click anywhere on the line.
        setText(text);
        for (int x = 0; x < 120; x++)
        {
            f.edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 5));
            f.edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
            range = selection();
            EXPECT_TRUE(outside(range.cpMin) && outside(range.cpMax)) << "click at " << x << ": " << range.cpMin;
        }
    }
}

// A paragraph's end cut or copied and pasted by the keys stays a line end, on both settings of
// the Wine rules: the fragment's RTF ends with its paragraph mark, which the rewrite hands on.
// Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(AParagraphEndCutAndPastedStays)
{
    KeysFixture f;
    ASSERT_TRUE(f.ReadyForModifiedKeys());
    // "b" and the paragraph end after it taken, then put after the "e" of what is left.
    struct Case { const char* name; BYTE key; const wchar_t* left; const wchar_t* pasted; };
    const Case cases[] = {
        {"cut", 'X', L"acd ef", L"acd eb\rf"},
        {"copied", 'C', L"ab\rcd ef", L"ab\rcd eb\rf"},
    };
    for (const SSystem::WineAnswer answer : {SSystem::WineAnswer::WINE, SSystem::WineAnswer::WINDOWS})
    {
        rtftest::WineAnswerScope scope(answer);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (answer == SSystem::WineAnswer::WINE ? " (Wine)" : ""));
            ASSERT_TRUE(SetTextEx(f.edit, L"ab\rcd ef", 1200));
            f.edit.SendMessage(EM_SETSEL, 1, 3);
            // A copy changes nothing in the control: it is done once the clipboard has changed.
            const DWORD clipboard = GetClipboardSequenceNumber();
            ASSERT_TRUE(PressKeyIn(f.edit, c.key, {VK_CONTROL}, [&] { return GetClipboardSequenceNumber() != clipboard; }));
            EXPECT_EQ(std::wstring(c.left), RichEditText(f.edit));
            const LONG afterE = (LONG)std::wstring(c.left).find(L'e') + 1;
            f.edit.SendMessage(EM_SETSEL, afterE, afterE);
            ASSERT_TRUE(PressKeyIn(f.edit, 'V', {VK_CONTROL}));
            EXPECT_EQ(std::wstring(c.pasted), RichEditText(f.edit));
        }
    }
}

// On Windows, whose control keeps a letter and its marks together itself, a caller's caret
// and selection stay where the caller put them, inside a cluster too, and text put there
// lands there. Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(OutsideWineACallersCaretStaysWhereItIsPut)
{
    rtftest::WineAnswerScope windows(SSystem::WineAnswer::WINDOWS);
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    auto selection = [&] {
        CHARRANGE range = {0, 0};
        f.edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&range);
        return std::make_pair(range.cpMin, range.cpMax);
    };
    // A beh and its tanwin, e and two accents: clusters at [0, 2) and [1, 4).
    for (const wchar_t* text : {L"\u0628\u064c b", L"ae\u0301\u0300 b"})
    {
        SCOPED_TRACE(FirstDifference(text, L""));
        ASSERT_TRUE(SetTextEx(f.edit, text, 1200));
        f.edit.SendMessage(EM_SETSEL, 1, 1);
        EXPECT_EQ(std::make_pair(1L, 1L), selection());
        CHARRANGE range = {2, 3};
        f.edit.SendMessage(EM_EXSETSEL, 0, (LPARAM)&range);
        EXPECT_EQ(std::make_pair(2L, 3L), selection());
    }
    // Text a caller puts between a Latin letter and its accents lands there.
    f.edit.SendMessage(EM_SETSEL, 2, 2);
    f.edit.SendMessage(EM_REPLACESEL, TRUE, (LPARAM) "x");
    EXPECT_EQ(std::wstring(L"aex\u0301\u0300 b"), RichEditText(f.edit));
}

// Under Wine the caret kept out of a cluster stands at its start; no edit then leaves a mark
// without its letter (a vowel left at a paragraph's start ended the program): Delete, cutting
// and typing over a selection take whole clusters. Run in a child process, so that a crash
// fails this case alone.
TEST_IN_CHILD(UnderWineNoEditLeavesAMarkWithoutItsLetter)
{
    rtftest::WineAnswerScope wine(SSystem::WineAnswer::WINE);
    KeysFixture f;
    ASSERT_TRUE(f.Ready());
    // كِتَابٌ جَمِيلٌ, then سَلَامٌ at 16: seen at 16, a fatha at 17, lam at 18, a fatha at 19.
    const std::wstring first = L"\u0643\u0650\u062a\u064e\u0627\u0628\u064c \u062c\u064e\u0645\u0650\u064a\u0644\u064c\r";
    const std::wstring second = L"\u0633\u064e\u0644\u064e\u0627\u0645\u064c";
    struct Case { const char* name; LONG from, to; BYTE key; std::initializer_list<int> held; std::wstring left; };
    const Case cases[] = {
        {"Delete at 17", 17, 17, VK_DELETE, {}, first + second.substr(2)},
        {"Delete at 18", 18, 18, VK_DELETE, {}, first + second.substr(0, 2) + second.substr(4)},
        {"Delete over 17 to 19", 17, 19, VK_DELETE, {}, first + second.substr(4)},
        {"Ctrl+X over 17 to 19", 17, 19, 'X', {VK_CONTROL}, first + second.substr(4)},
        {"typing over 17 to 19", 17, 19, 'X', {}, first + L"x" + second.substr(4)},
        {"Backspace at 17", 17, 17, VK_BACK, {}, first.substr(0, 15) + second},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetTextEx(f.edit, (first + second).c_str(), 1200));
        f.edit.SendMessage(EM_SETSEL, c.from, c.to);
        ASSERT_TRUE(PressKeyIn(f.edit, c.key, c.held));
        const std::wstring left = RichEditText(f.edit);
        EXPECT_EQ(c.left, left) << FirstDifference(c.left, left);
    }
}

// Under Wine a right-to-left mark is kept where Wine's control alone shows it and dropped
// where it ended the program: a vowel on a space after an Arabic word with a combining
// grapheme joiner between is dropped (the joiner stays); a pause mark after two spaces, and a
// mark pasted or put as text right after its letter, are kept; an edit right before a marked
// space judges the mark again. Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(UnderWineMarksStayWhereTheControlShowsThem)
{
    rtftest::WineAnswerScope wine(SSystem::WineAnswer::WINE);
    KeysFixture f;
    ASSERT_TRUE(f.Ready());
    const std::wstring kataba = L"\u0643\u062a\u0628", qalam = L"\u0642\u0644\u0645";
    // Set whole, as plain text and as RTF.
    struct Whole { const char* name; std::wstring text, shown; };
    const Whole wholes[] = {
        {"a vowel after a joiner on a space", kataba + L" \u034f\u064e" + qalam, kataba + L" \u034f" + qalam},
        {"a pause mark after two spaces", kataba + L"  \u06da " + qalam, kataba + L"  \u06da " + qalam},
    };
    for (const Whole& c : wholes)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetTextEx(f.edit, c.text.c_str(), 1200));
        EXPECT_EQ(c.shown, RichEditText(f.edit)) << "plain text";
        std::string rtf = "{\\rtf1 ";
        for (wchar_t unit : c.text)
            rtf += "\\u" + std::to_string((int)(int16_t)unit) + "?";
        f.edit.SetWindowText((rtf + "}").c_str());
        EXPECT_EQ(c.shown, RichEditText(f.edit)) << "RTF";
    }
    // A fatha put right after the beh of "kataba" at the end of the text: as text it goes into
    // the beh's run and is kept; as RTF its format starts a run of its own, where it would have
    // no letter, and it is dropped.
    struct Put { const char* name; std::function<void()> put; std::wstring shown; };
    const Put puts[] = {
        {"pasted", [&] {
             ASSERT_TRUE(PutTextOnClipboard(f.edit.GetHandle(), L"\u064e"));
             f.edit.SendMessage(WM_PASTE, 0, 0);
         }, kataba + L"\u064e"},
        {"put as text over the selection", [&] {
             SETTEXTEX options = {ST_SELECTION, 1200};
             f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)L"\u064e");
         }, kataba + L"\u064e"},
        {"streamed in as text over the selection", [&] {
             const std::string data((const char*)L"\u064e", sizeof(wchar_t));
             StreamSource source = {&data, 0};
             EDITSTREAM stream = {(DWORD_PTR)&source, 0, ReadStreamSource};
             f.edit.SendMessage(EM_STREAMIN, SF_TEXT | SF_UNICODE | SFF_SELECTION, (LPARAM)&stream);
         }, kataba + L"\u064e"},
        {"put as RTF over the selection", [&] {
             SETTEXTEX options = {ST_SELECTION, CP_ACP};
             f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM) "{\\rtf1 \\u1614?}");
         }, kataba},
    };
    for (const Put& c : puts)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetTextEx(f.edit, kataba.c_str(), 1200));
        f.edit.SendMessage(EM_SETSEL, 3, 3);
        c.put();
        EXPECT_EQ(c.shown, RichEditText(f.edit));
    }
    // A mark on the space after "kataba", then an edit right before that space: a Latin
    // letter typed or put there (a fatha on the space then ended the program), the word
    // deleted, cut or taken back, or a paragraph end typed there take the mark off, as the
    // space then follows no Arabic letter; an Arabic letter put there keeps it. Undo and redo
    // go through text the control shows.
    auto press = [&](BYTE key, std::initializer_list<int> held, int times) {
        for (int i = 0; i < times; i++)
            ASSERT_TRUE(PressKeyIn(f.edit, key, held));
    };
    for (const wchar_t mark : {L'\u06d6', L'\u06da'})
    {
        const std::wstring marked = kataba + L" " + mark + L" " + qalam;
        struct Edit { const char* name; LONG from, to; std::function<void()> edit; std::wstring shown; };
        const Edit edits[] = {
            {"x typed", 3, 3, [&] { press('X', {}, 1); }, kataba + L"x  " + qalam},
            {"x put over the selection", 3, 3, [&] { f.edit.SendMessage(EM_REPLACESEL, TRUE, (LPARAM) "x"); },
             kataba + L"x  " + qalam},
            {"x typed, undone", 3, 3, [&] { press('X', {}, 1); press('Z', {VK_CONTROL}, 1); }, marked},
            {"x typed, undone and redone", 3, 3, [&] { press('X', {}, 1); press('Z', {VK_CONTROL}, 1); press('Y', {VK_CONTROL}, 1); },
             kataba + L"x  " + qalam},
            {"a dal put over the selection", 3, 3, [&] {
                 SETTEXTEX options = {ST_SELECTION, 1200};
                 f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)L"\u062f");
             }, kataba + L"\u062f " + mark + L" " + qalam},
            {"the word deleted", 0, 3, [&] { press(VK_DELETE, {}, 1); }, L"  " + qalam},
            {"the word deleted letter by letter", 0, 0, [&] { press(VK_DELETE, {}, 3); }, L"  " + qalam},
            {"the word taken back", 3, 3, [&] { press(VK_BACK, {}, 3); }, L"  " + qalam},
            {"the word cut", 0, 3, [&] { press('X', {VK_CONTROL}, 1); }, L"  " + qalam},
            {"a paragraph end typed", 3, 3, [&] { press(VK_RETURN, {}, 1); }, kataba + L"\r  " + qalam},
        };
        for (const Edit& c : edits)
        {
            SCOPED_TRACE(std::string(c.name) + (mark == L'\u06d6' ? " (U+06D6)" : " (U+06DA)"));
            ASSERT_TRUE(SetTextEx(f.edit, marked.c_str(), 1200));
            f.edit.SendMessage(EM_SETSEL, c.from, c.to);
            c.edit();
            UpdateWindow(f.edit.GetHandle());
            const std::wstring shown = RichEditText(f.edit);
            EXPECT_EQ(c.shown, shown) << FirstDifference(c.shown, shown);
        }
    }
}


// What is cut or copied by the keys and pasted back is the text as it was, on both settings of
// the Wine rules, the text's last paragraph and the whole text too: a selection of all of it
// (Ctrl+A, or a caller's up to -1) takes the last paragraph's mark as well, which no edit
// removes, and pasting that mark back added a line end. Run in a child process, so that a
// crash fails this case alone.
TEST_IN_CHILD(WhatIsCutOrCopiedAndPastedBackIsTheTextAsItWas)
{
    KeysFixture f;
    ASSERT_TRUE(f.ReadyForModifiedKeys());
    struct Key { BYTE key; int held; };
    const Key cuts[] = {{'X', VK_CONTROL}, {VK_DELETE, VK_SHIFT}};
    const Key copies[] = {{'C', VK_CONTROL}, {VK_INSERT, VK_CONTROL}};
    const Key pastes[] = {{'V', VK_CONTROL}, {VK_INSERT, VK_SHIFT}};
    struct Take { std::string name; const Key* keys; };
    const Take takes[] = {{"cut and pasted back, ", cuts}, {"copied and pasted over itself, ", copies}};
    // A selection of the text (the whole of it by Ctrl+A), cut and pasted where it was, or
    // copied and pasted over itself.
    struct Case { const wchar_t* text; LONG from, to; bool all; };
    const Case cases[] = {
        {L"ab\rcd", 0, 0, true},
        {L"ab\rcd", 0, -1, false},
        {L"ab\rcd", 3, -1, false},
        {L"ab\rcd\r", 0, 0, true},
        {L"ab\rcd\r", 3, -1, false},
        {L"\u0643\u064e\u062a\u064e\u0628\u064e \u062c\u064e\u0645\u0650\u064a\u0644\u064c\r\u0633\u064e\u0644\u064e\u0627\u0645\u064c", 0, 0, true},
        {L"\u0643\u064e\u062a\u064e\u0628\u064e \u062c\u064e\u0645\u0650\u064a\u0644\u064c\r\u0633\u064e\u0644\u064e\u0627\u0645\u064c", 7, -1, false},
        {L"ab\rcd\ref", 3, 6, false},
    };
    auto select = [&](const Case& c) {
        if (c.all)
            return PressKeyIn(f.edit, 'A', {VK_CONTROL});
        f.edit.SendMessage(EM_SETSEL, c.from, c.to);
        return true;
    };
    auto press = [&](const Key& key) {
        const DWORD clipboard = GetClipboardSequenceNumber();
        return PressKeyIn(f.edit, key.key, {key.held}, [&] { return GetClipboardSequenceNumber() != clipboard; });
    };
    for (const SSystem::WineAnswer answer : {SSystem::WineAnswer::WINE, SSystem::WineAnswer::WINDOWS})
    {
        rtftest::WineAnswerScope scope(answer);
        for (const Case& c : cases)
            for (size_t k = 0; k < 2; k++)
            {
                const std::string where = FirstDifference(c.text, L"") + (c.all ? " all" : " from " + std::to_string(c.from)) +
                                          (answer == SSystem::WineAnswer::WINE ? " (Wine)" : "");
                for (const Take& take : takes)
                {
                    SCOPED_TRACE(take.name + where);
                    ASSERT_TRUE(SetTextEx(f.edit, c.text, 1200));
                    ASSERT_TRUE(select(c));
                    ASSERT_TRUE(press(take.keys[k]));
                    ASSERT_TRUE(press(pastes[k]));
                    const std::wstring read = RichEditText(f.edit);
                    EXPECT_EQ(std::wstring(c.text), read) << FirstDifference(c.text, read);
                }
            }
    }
}

// Under Wine every key that deletes at the caret (Delete, Backspace, with Ctrl too, and
// Shift+Delete, which deletes as Delete where nothing is selected) takes the whole cluster
// beside it, as a reader sees one: a letter and its marks, a surrogate pair, emoji joined by
// ZWJ, a flag. Wine's control deleted one UTF-16 unit: Ctrl+Delete and Shift+Delete left a
// letter's marks behind (at a paragraph's start they ended the program), Backspace and
// Shift+Delete half a surrogate pair. Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(UnderWineEveryDeletingKeyTakesWholeClusters)
{
    rtftest::WineAnswerScope wine(SSystem::WineAnswer::WINE);
    KeysFixture f;
    ASSERT_TRUE(f.ReadyForModifiedKeys());
    // Each text has a cluster at [1, end): a key forward at 1, one back at end.
    struct Text { const wchar_t* text; LONG end; };
    const Text texts[] = {
        {L"\u0628\u0644\u064e\u0651\u0628", 4},     // beh; lam, fatha and shadda; beh
        {L"a\U0001F600b", 3},                       // a surrogate pair
        {L"a\U0001F469\u200D\U0001F467b", 6},       // woman, ZWJ, girl
        {L"a\U0001F1EF\U0001F1F5b", 5},             // a flag
        {L"ae\u0301\u0300b", 4},                    // e and two accents
        {L"x\u05e9\u05c1\u05bc\u05b8 x", 5},         // shin, shin dot, dagesh, qamats
    };
    struct Key { const char* name; BYTE key; std::initializer_list<int> held; bool forward; };
    const Key keys[] = {
        {"Delete", VK_DELETE, {}, true},
        {"Ctrl+Delete", VK_DELETE, {VK_CONTROL}, true},
        {"Backspace", VK_BACK, {}, false},
        {"Ctrl+Backspace", VK_BACK, {VK_CONTROL}, false},
        {"Shift+Delete", VK_DELETE, {VK_SHIFT}, true},
    };
    for (const Text& t : texts)
    {
        const std::wstring text = t.text;
        for (const Key& k : keys)
        {
            SCOPED_TRACE(std::string(k.name) + " in " + FirstDifference(text, L""));
            const LONG at = k.forward ? 1 : t.end;
            const std::wstring left = text.substr(0, 1) + text.substr((size_t)t.end);
            ASSERT_TRUE(SetTextEx(f.edit, text.c_str(), 1200));
            f.edit.SendMessage(EM_SETSEL, at, at);
            ASSERT_TRUE(PressKeyIn(f.edit, k.key, k.held));
            UpdateWindow(f.edit.GetHandle());
            const std::wstring read = RichEditText(f.edit);
            EXPECT_EQ(left, read) << FirstDifference(left, read);
        }
    }
    // A letter alone with its mark, the caret before it, as the control was seen to end on.
    for (const Key& k : keys)
    {
        SCOPED_TRACE(std::string(k.name) + " over a lam and its fatha alone");
        ASSERT_TRUE(SetTextEx(f.edit, L"\u0644\u064e", 1200));
        f.edit.SendMessage(EM_SETSEL, k.forward ? 0 : 2, k.forward ? 0 : 2);
        ASSERT_TRUE(PressKeyIn(f.edit, k.key, k.held));
        UpdateWindow(f.edit.GetHandle());
        EXPECT_EQ(std::wstring(), RichEditText(f.edit));
    }
}

namespace
{
// Presses a key as PressKeyIn does, but watches only what needs no selection of its own (the
// caret, the selection's ends, the text read back whole), so that the caret stays inside a
// cluster and the selection's moving end stays the one the keys moved; false when nothing changed.
bool PressKeyAsTheUser(SRichEditCtrl& edit, BYTE key, std::initializer_list<int> modifiers = {})
{
    const std::wstring text = RichEditText(edit);
    CHARRANGE before = {0, 0};
    edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&before);
    return PressKeyUntil(key, modifiers, [&] {
        CHARRANGE now = {0, 0};
        edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&now);
        return now.cpMin != before.cpMin || now.cpMax != before.cpMax || RichEditText(edit) != text;
    });
}
}

// Under Wine a caret that an edit left inside a cluster (a letter typed before the marks that
// start a paragraph, an emoji pasted from a menu before the skin tone that starts one) is where the deleting keys
// start from, and no key leaves half a surrogate pair or a mark without its letter: Delete,
// Ctrl+Delete and Shift+Delete take what follows the caret to the cluster's end, which leaves
// the letter before the caret with the marks it has; Backspace and Ctrl+Backspace take the whole
// cluster, whose marks after the caret would have no letter otherwise. Wine's control took one
// unit forward (half the skin tone stayed) and the library nothing back (Backspace left the
// marks at the paragraph's start). Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(UnderWineDeletingKeysFromInsideAClusterLeaveNoPiece)
{
    rtftest::WineAnswerScope wine(SSystem::WineAnswer::WINE);
    KeysFixture f;
    ASSERT_TRUE(f.ReadyForModifiedKeys());
    const std::wstring thumb = L"\U0001F44D", tone = L"\U0001F3FB";
    // The text, the caret, the edit there and the text it makes with the caret inside a cluster;
    // what is left by a key forward and by one back.
    struct Edit
    {
        const char* name;
        std::wstring text;
        LONG at;
        std::function<bool()> edit;
        std::wstring made;
        LONG caret;
        std::wstring forward, back;
    };
    auto typeE = [&] { return PressKeyAsTheUser(f.edit, 'E'); };
    auto pasteThumb = [&] {
        if (!PutTextOnClipboard(f.edit.GetHandle(), thumb))
            return false;
        f.edit.SendMessage(WM_PASTE, 0, 0);
        return true;
    };
    const Edit edits[] = {
        {"e typed before an acute that starts a paragraph", L"ab\r\u0301c", 3, typeE, L"ab\re\u0301c", 4, L"ab\rec", L"ab\rc"},
        {"e typed before two accents that start the text", L"\u0301\u0300c", 0, typeE, L"e\u0301\u0300c", 1, L"ec", L"c"},
        {"a thumb pasted before a skin tone that starts a paragraph", L"a\r" + tone + L"b", 2, pasteThumb,
         L"a\r" + thumb + tone + L"b", 4, L"a\r" + thumb + L"b", L"a\rb"},
    };
    struct Key { const char* name; BYTE key; std::initializer_list<int> held; bool forward; };
    const Key keys[] = {
        {"Delete", VK_DELETE, {}, true},
        {"Ctrl+Delete", VK_DELETE, {VK_CONTROL}, true},
        {"Shift+Delete", VK_DELETE, {VK_SHIFT}, true},
        {"Backspace", VK_BACK, {}, false},
        {"Ctrl+Backspace", VK_BACK, {VK_CONTROL}, false},
    };
    for (const Edit& e : edits)
        for (const Key& k : keys)
        {
            SCOPED_TRACE(std::string(k.name) + " after " + e.name);
            ASSERT_TRUE(SetTextEx(f.edit, e.text.c_str(), 1200));
            f.edit.SendMessage(EM_SETSEL, e.at, e.at);
            ASSERT_TRUE(e.edit());
            ASSERT_EQ(e.made, RichEditText(f.edit)) << FirstDifference(e.made, RichEditText(f.edit));
            CHARRANGE caret = {0, 0};
            f.edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&caret);
            ASSERT_TRUE(caret.cpMin == e.caret && caret.cpMax == e.caret) << "the edit left the caret at " << caret.cpMin;
            ASSERT_TRUE(PressKeyAsTheUser(f.edit, k.key, k.held));
            UpdateWindow(f.edit.GetHandle());
            const std::wstring left = k.forward ? e.forward : e.back, read = RichEditText(f.edit);
            EXPECT_EQ(left, read) << FirstDifference(left, read);
        }
}

// Under Wine Ctrl+Right and Ctrl+Left move by words as Windows' rich edit does: Ctrl+Right to
// the start of the next word, past the spaces after the one the caret is in (a run of
// punctuation and a paragraph end are words of their own, spaces that start a line lead to its
// first word); Ctrl+Left to the start of the word the caret is in or of the one before it (from
// a line's first word to the line's start); never inside a cluster. With Shift they move the end
// of the selection that moved last. Wine's control moved past the text's end, where the next
// Right ended the program, and left the caret where the control reported it elsewhere, so that
// typed text went in at another place. Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(UnderWineCtrlArrowsMoveByWords)
{
    rtftest::WineAnswerScope wine(SSystem::WineAnswer::WINE);
    KeysFixture f;
    ASSERT_TRUE(f.ReadyForModifiedKeys());
    // The key with Ctrl held (and Shift where asked), and the selection after it.
    struct Step { BYTE key; bool shift; LONG from, to; };
    struct Case { const char* name; std::wstring text; LONG caret; std::vector<Step> steps; std::wstring typed; };
    const BYTE R = VK_RIGHT, L = VK_LEFT;
    // e with an acute, a thumb with a skin tone, a beh with a fatha.
    const std::wstring clusters = L"e\u0301te \U0001F44D\U0001F3FBok \u0628\u064e\u062a";
    const Case cases[] = {
        {"words", L"abc def ghi", 0, {{R, 0, 4, 4}, {R, 0, 8, 8}, {R, 0, 11, 11}, {L, 0, 8, 8}, {L, 0, 4, 4}, {L, 0, 0, 0}},
         L"xabc def ghi"},
        {"typed after a move", L"abc def ghi", 0, {{R, 0, 4, 4}}, L"abc xdef ghi"},
        {"spaces and punctuation", L"abc  def, ghi", 0,
         {{R, 0, 5, 5}, {R, 0, 8, 8}, {R, 0, 10, 10}, {R, 0, 13, 13}, {L, 0, 10, 10}, {L, 0, 8, 8}, {L, 0, 5, 5}},
         L"abc  xdef, ghi"},
        {"paragraphs", L"ab\r  cd", 0,
         {{R, 0, 2, 2}, {R, 0, 3, 3}, {R, 0, 5, 5}, {R, 0, 7, 7}, {L, 0, 5, 5}, {L, 0, 3, 3}, {L, 0, 2, 2}, {L, 0, 0, 0}},
         L"xab\r  cd"},
        {"clusters", clusters, 0, {{R, 0, 5, 5}, {R, 0, 12, 12}, {R, 0, 15, 15}, {L, 0, 12, 12}, {L, 0, 5, 5}},
         clusters.substr(0, 5) + L"x" + clusters.substr(5)},
        {"Shift forward", L"abc def ghi", 4, {{R, 1, 4, 8}, {R, 1, 4, 11}, {L, 1, 4, 8}}, L"abc xghi"},
        {"Shift back", L"abc def ghi", 8, {{L, 1, 4, 8}, {L, 1, 0, 8}, {R, 1, 4, 8}}, L"abc xghi"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetTextEx(f.edit, c.text.c_str(), 1200));
        f.edit.SendMessage(EM_SETSEL, c.caret, c.caret);
        for (size_t i = 0; i < c.steps.size(); i++)
        {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            if (step.shift)
                ASSERT_TRUE(PressKeyAsTheUser(f.edit, step.key, {VK_CONTROL, VK_SHIFT}));
            else
                ASSERT_TRUE(PressKeyAsTheUser(f.edit, step.key, {VK_CONTROL}));
            CHARRANGE selection = {0, 0};
            f.edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&selection);
            EXPECT_EQ(std::make_pair(step.from, step.to), std::make_pair(selection.cpMin, selection.cpMax));
        }
        ASSERT_TRUE(PressKeyAsTheUser(f.edit, 'X'));
        const std::wstring read = RichEditText(f.edit);
        EXPECT_EQ(c.typed, read) << FirstDifference(c.typed, read);
    }
    // Ctrl+End, Ctrl+Left, Ctrl+Right and Right: the last changes nothing, and the letter typed
    // after it (its keys come after Right's) goes in at the end.
    ASSERT_TRUE(SetTextEx(f.edit, L"abc def", 1200));
    f.edit.SendMessage(EM_SETSEL, 0, 0);
    ASSERT_TRUE(PressKeyAsTheUser(f.edit, VK_END, {VK_CONTROL}));
    ASSERT_TRUE(PressKeyAsTheUser(f.edit, VK_LEFT, {VK_CONTROL}));
    ASSERT_TRUE(PressKeyAsTheUser(f.edit, VK_RIGHT, {VK_CONTROL}));
    keybd_event(VK_RIGHT, 0, 0, 0);
    keybd_event(VK_RIGHT, 0, KEYEVENTF_KEYUP, 0);
    ASSERT_TRUE(PressKeyAsTheUser(f.edit, 'X'));
    EXPECT_EQ(std::wstring(L"abc defx"), RichEditText(f.edit));
}

// Under Wine only the marks Wine's shaping showed at a line's start stand on a space, wherever
// text is set whole (plain text and RTF): the control wraps a line right after a space too,
// which then starts the next line with the space's marks, and an Arabic vowel there ended the
// program, whatever followed it, in a control as wide as the README asks for the font. Quranic
// pause marks stay. Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(UnderWineOnlyMarksShownAtALineStartStayOnASpace)
{
    rtftest::WineAnswerScope wine(SSystem::WineAnswer::WINE);
    EncodingFixture f;
    ASSERT_TRUE(f.created);
    // 10 points, the size the control was seen to end the program at.
    CHARFORMAT2W format;
    memset(&format, 0, sizeof(format));
    format.cbSize = sizeof(format);
    format.dwMask = CFM_SIZE;
    format.yHeight = 200;
    ASSERT_TRUE(f.edit.SendMessage(EM_SETCHARFORMAT, SCF_DEFAULT, (LPARAM)&format));
    const std::wstring kataba = L"\u0643\u062a\u0628", qalam = L"\u0642\u0644\u0645";
    struct Case { std::wstring piece, shown; };
    const Case cases[] = {
        {kataba + L" \u064e" + qalam + L" ", kataba + L" " + qalam + L" "},
        {kataba + L" \u064e " + qalam + L" ", kataba + L"  " + qalam + L" "},
        {kataba + L" \u0650\u0651" + qalam + L" ", kataba + L" " + qalam + L" "},
        {kataba + L" \u0670 " + qalam + L" ", kataba + L"  " + qalam + L" "},
        {kataba + L" \u064e." + qalam + L" ", kataba + L" ." + qalam + L" "},
        {kataba + L"  \u064e " + qalam + L" ", kataba + L"   " + qalam + L" "},
        {kataba + L" \u06da" + qalam + L" ", kataba + L" \u06da" + qalam + L" "},
        {kataba + L"  \u06e1 " + qalam + L" ", kataba + L"  \u06e1 " + qalam + L" "},
    };
    for (const Case& c : cases)
    {
        std::wstring text, shown;
        for (int i = 0; i < 12; i++)
        {
            text += c.piece;
            shown += c.shown;
        }
        std::string rtf = "{\\rtf1\\fs20 ";
        for (wchar_t unit : text)
            rtf += "\\u" + std::to_string((int)(int16_t)unit) + "?";
        rtf += "}";
        for (int width = 400; width <= 600; width += 25)
        {
            SCOPED_TRACE(FirstDifference(c.piece, L"") + " at " + std::to_string(width) + " pixels");
            ASSERT_TRUE(SetWindowPos(f.edit.GetHandle(), nullptr, 0, 0, width, 300, SWP_NOMOVE | SWP_NOZORDER));
            ASSERT_TRUE(SetTextEx(f.edit, text.c_str(), 1200));
            UpdateWindow(f.edit.GetHandle());
            std::wstring read = RichEditText(f.edit);
            EXPECT_TRUE(shown == read) << "plain text " << FirstDifference(shown, read);
            f.edit.SetWindowText(rtf.c_str());
            UpdateWindow(f.edit.GetHandle());
            read = RichEditText(f.edit);
            EXPECT_TRUE(shown == read) << "RTF " << FirstDifference(shown, read);
        }
    }
}

// Under Wine an edit right before a space that carries a mark takes the mark off first and
// puts it back after as far as the text keeps it (see UnderWineMarksStayWhereTheControlShowsThem):
// still one undo takes the edit back to the text before it, and one redo does it again, as
// without the mark. Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(UnderWineOneUndoTakesBackAnEditBeforeAMarkedSpace)
{
    rtftest::WineAnswerScope wine(SSystem::WineAnswer::WINE);
    KeysFixture f;
    ASSERT_TRUE(f.ReadyForModifiedKeys());
    const std::wstring kataba = L"\u0643\u062a\u0628", qalam = L"\u0642\u0644\u0645";
    const std::wstring marked = kataba + L" \u06da " + qalam;
    auto press = [&](BYTE key, std::initializer_list<int> held = {}) { return PressKeyIn(f.edit, key, held); };
    struct Edit { const char* name; LONG from, to; std::function<bool()> edit; std::wstring done; };
    const Edit edits[] = {
        {"a dal put before the space", 3, 3, [&] {
             SETTEXTEX options = {ST_SELECTION | ST_KEEPUNDO, 1200};
             return f.edit.SendMessage(EM_SETTEXTEX, (WPARAM)&options, (LPARAM)L"\u062f") != 0;
         }, kataba + L"\u062f \u06da " + qalam},
        {"x typed", 3, 3, [&] { return press('X'); }, kataba + L"x  " + qalam},
        {"x and y typed", 3, 3, [&] { return press('X') && press('Y'); }, kataba + L"xy  " + qalam},
        {"Backspace", 3, 3, [&] { return press(VK_BACK); }, L"\u0643\u062a \u06da " + qalam},
        {"the word deleted", 0, 3, [&] { return press(VK_DELETE); }, L"  " + qalam},
        {"the word cut", 0, 3, [&] { return press('X', {VK_CONTROL}); }, L"  " + qalam},
        {"Enter", 3, 3, [&] { return press(VK_RETURN); }, kataba + L"\r  " + qalam},
    };
    for (const Edit& c : edits)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetTextEx(f.edit, marked.c_str(), 1200));
        f.edit.SendMessage(EM_SETSEL, c.from, c.to);
        ASSERT_TRUE(c.edit());
        std::wstring read = RichEditText(f.edit);
        EXPECT_EQ(c.done, read) << "edited " << FirstDifference(c.done, read);
        ASSERT_TRUE(press('Z', {VK_CONTROL}));
        read = RichEditText(f.edit);
        EXPECT_EQ(marked, read) << "undone once " << FirstDifference(marked, read);
        ASSERT_TRUE(press('Y', {VK_CONTROL}));
        read = RichEditText(f.edit);
        EXPECT_EQ(c.done, read) << "redone once " << FirstDifference(c.done, read);
        ASSERT_TRUE(press('Z', {VK_CONTROL}));
        read = RichEditText(f.edit);
        EXPECT_EQ(marked, read) << "undone again " << FirstDifference(marked, read);
    }
}

namespace
{
const char* kClipboardTextVariable = "MELVORA_RICHEDIT_CLIPBOARD_TEXT";

// Puts UTF-16 text on the clipboard from another process, as another program does: a child
// process of this program runs SRichEditCtrlClipboardOwner.PutsTheTextOnTheClipboard and ends.
bool PutTextOnClipboardFromAnotherProcess(const std::wstring& text)
{
    SetEnvironmentVariableW(L"MELVORA_RICHEDIT_CLIPBOARD_TEXT", text.c_str());
    std::string why;
    const bool put = RunCaseInChild("SRichEditCtrlClipboardOwner.PutsTheTextOnTheClipboard", &why);
    SetEnvironmentVariableA(kClipboardTextVariable, nullptr);
    EXPECT_TRUE(put) << why;
    return put && SClipboard::GetUnicodeText() == text;
}

// Counts the keys of each code this thread has taken from its queue and let go, while it lives.
class KeyReleases
{
public:
    KeyReleases()
    {
        memset(s_released, 0, sizeof(s_released));
        m_hook = SetWindowsHookExA(WH_KEYBOARD, Count, nullptr, GetCurrentThreadId());
    }
    ~KeyReleases()
    {
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
    }
    KeyReleases(const KeyReleases&) = delete;
    KeyReleases& operator=(const KeyReleases&) = delete;
    bool Hooked() const { return m_hook != nullptr; }
    unsigned Of(BYTE key) const { return s_released[key]; }

private:
    static LRESULT CALLBACK Count(int code, WPARAM key, LPARAM flags)
    {
        if (code == HC_ACTION && (flags & 0x80000000) && key < 256)
            s_released[key]++;
        return CallNextHookEx(nullptr, code, key, flags);
    }
    static unsigned s_released[256];
    HHOOK m_hook = nullptr;
};

unsigned KeyReleases::s_released[256];

// Presses a key that may change nothing the control shows, and waits until the control's
// thread has taken it from its queue, the press and the release.
bool PressKeyTaken(SRichEditCtrl& edit, BYTE key, std::initializer_list<int> held)
{
    KeyReleases releases;
    return releases.Hooked() && PressKeyIn(edit, key, held, [&] { return releases.Of(key) > 0; });
}
}

// The process another program's clipboard comes from (see PutTextOnClipboardFromAnotherProcess);
// skipped where it is not run as one.
TEST(SRichEditCtrlClipboardOwner, PutsTheTextOnTheClipboard)
{
    wchar_t text[256] = {0};
    if (!getenv(kChildVariable) || !GetEnvironmentVariableW(L"MELVORA_RICHEDIT_CLIPBOARD_TEXT", text, 256))
        GTEST_SKIP() << "run as another program by the clipboard cases";
    // A window of messages alone, which takes no focus from the control of the case.
    const HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner != nullptr);
    EXPECT_TRUE(PutTextOnClipboard(owner, text));
    DestroyWindow(owner);
}

// Ctrl+Insert copies, Shift+Delete over a selection cuts and Shift+Insert pastes, as Ctrl+C,
// Ctrl+X and Ctrl+V, WM_COPY and WM_CUT do, on both settings of the Wine rules: what the
// clipboard then holds is the selection (all the text but its last paragraph's mark, for a
// selection of all of it), a cut takes it away and pasting it puts it back. Wine's control
// took Ctrl+Insert for nothing and Shift+Delete for Delete, leaving the clipboard as it was.
// Run in a child process, so that a crash fails this case alone.
TEST_IN_CHILD(EveryClipboardKeyCutsCopiesAndPastesAsOnWindows)
{
    KeysFixture f;
    ASSERT_TRUE(f.ReadyForModifiedKeys());
    struct Route { const char* name; BYTE key; int held; UINT message; bool cuts; BYTE pasteKey; int pasteHeld; };
    const Route routes[] = {
        {"Ctrl+X", 'X', VK_CONTROL, 0, true, VK_INSERT, VK_SHIFT},
        {"Shift+Delete", VK_DELETE, VK_SHIFT, 0, true, 'V', VK_CONTROL},
        {"Shift+Delete", VK_DELETE, VK_SHIFT, 0, true, VK_INSERT, VK_SHIFT},
        {"WM_CUT", 0, 0, WM_CUT, true, VK_INSERT, VK_SHIFT},
        {"Ctrl+C", 'C', VK_CONTROL, 0, false, VK_INSERT, VK_SHIFT},
        {"Ctrl+Insert", VK_INSERT, VK_CONTROL, 0, false, 'V', VK_CONTROL},
        {"Ctrl+Insert", VK_INSERT, VK_CONTROL, 0, false, VK_INSERT, VK_SHIFT},
        {"WM_COPY", 0, 0, WM_COPY, false, 'V', VK_CONTROL},
    };
    // Texts in several scripts, a part of each selected (from, to) or all of it by Ctrl+A.
    struct Case { std::wstring text; LONG from, to; bool all; };
    const std::wstring arabic = L"\u0643\u064e\u062a\u064e\u0628\u064e \u062c\u064e\u0645\u0650\u064a\u0644\u064c";
    const Case cases[] = {
        {L"abc def\rghi", 4, 7, false},
        {L"abc def\rghi", 0, 0, true},
        {arabic + L"\r\u0633\u064e\u0644\u064e\u0627\u0645\u064c", 7, 15, false},
        {arabic + L"\r\u0633\u064e\u0644\u064e\u0627\u0645\u064c", 0, 0, true},
        {L"\u6771\u4eac\u3068\u5927\u962a\r\u041c\u043e\u0441\u043a\u0432\u0430", 2, 9, false},
        {L"a\U0001F600b \u05e9\u05b8\u05dc\u05d5\u05b9\u05dd\r", 1, 3, false},
        {L"a\U0001F600b \u05e9\u05b8\u05dc\u05d5\u05b9\u05dd\r", 0, 0, true},
    };
    for (const SSystem::WineAnswer answer : {SSystem::WineAnswer::WINE, SSystem::WineAnswer::WINDOWS})
    {
        rtftest::WineAnswerScope scope(answer);
        for (const Case& c : cases)
            for (const Route& r : routes)
            {
                const std::wstring selected = c.all ? c.text : c.text.substr((size_t)c.from, (size_t)(c.to - c.from));
                std::wstring copied;
                for (wchar_t unit : selected)
                    copied += unit == L'\r' ? std::wstring(L"\r\n") : std::wstring(1, unit);
                SCOPED_TRACE(std::string(r.name) + (c.all ? " over all of " : " over part of ") + FirstDifference(c.text, L"") +
                             (answer == SSystem::WineAnswer::WINE ? " (Wine)" : ""));
                ASSERT_TRUE(PutTextOnClipboard(f.edit.GetHandle(), L"what was there"));
                ASSERT_TRUE(SetTextEx(f.edit, c.text.c_str(), 1200));
                if (c.all)
                {
                    ASSERT_TRUE(PressKeyIn(f.edit, 'A', {VK_CONTROL}));
                }
                else
                {
                    f.edit.SendMessage(EM_SETSEL, c.from, c.to);
                }
                CHARRANGE before = {0, 0};
                f.edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&before);
                if (r.message)
                {
                    f.edit.SendMessage(r.message, 0, 0);
                }
                else
                {
                    ASSERT_TRUE(PressKeyTaken(f.edit, r.key, {r.held}));
                }
                const std::wstring held = SClipboard::GetUnicodeText();
                EXPECT_EQ(copied, held) << "on the clipboard " << FirstDifference(copied, held);
                std::wstring read = RichEditText(f.edit);
                std::wstring left = c.text;
                if (r.cuts)
                    left.erase(c.all ? 0 : (size_t)c.from, selected.size());
                EXPECT_EQ(left, read) << "left " << FirstDifference(left, read);
                CHARRANGE after = {0, 0};
                f.edit.SendMessage(EM_EXGETSEL, 0, (LPARAM)&after);
                if (!r.cuts)
                {
                    EXPECT_EQ(before.cpMin, after.cpMin);
                    EXPECT_EQ(before.cpMax, after.cpMax);
                    // Pasted over itself.
                    f.edit.SendMessage(EM_SETSEL, c.all ? 0 : c.from, c.all ? (LONG)selected.size() : c.to);
                }
                ASSERT_TRUE(PressKeyIn(f.edit, r.pasteKey, {r.pasteHeld}));
                read = RichEditText(f.edit);
                EXPECT_EQ(c.text, read) << "pasted back " << FirstDifference(c.text, read);
            }
    }
}

// A cut or copy of nothing leaves the clipboard as another program left it, on every route:
// Ctrl+X, Ctrl+C, Ctrl+Insert, Shift+Delete, WM_CUT and WM_COPY with the caret inside the text
// or at its end, or all of an empty text selected; nor does Shift+Delete at a caret, which
// deletes, touch it. Wine's control emptied it. Run in a child process, so that a crash fails
// this case alone.
TEST_IN_CHILD(CuttingOrCopyingNothingLeavesAnotherProgramsClipboard)
{
    KeysFixture f;
    const std::wstring theirs = L"another program's \u6771\u4eac \u05e9\u05dc\u05d5\u05dd";
    ASSERT_TRUE(PutTextOnClipboardFromAnotherProcess(theirs));
    ASSERT_TRUE(f.ReadyForModifiedKeys());
    struct Route { const char* name; BYTE key; int held; UINT message; };
    const Route routes[] = {
        {"Ctrl+X", 'X', VK_CONTROL, 0}, {"Ctrl+C", 'C', VK_CONTROL, 0},     {"Ctrl+Insert", VK_INSERT, VK_CONTROL, 0},
        {"Shift+Delete", VK_DELETE, VK_SHIFT, 0}, {"WM_CUT", 0, 0, WM_CUT}, {"WM_COPY", 0, 0, WM_COPY},
    };
    struct Case { const char* name; const wchar_t* text; LONG at; bool all; };
    const Case cases[] = {
        {"the caret inside", L"abc \u0645\u0631\u062d\u0628\u0627", 2, false},
        {"the caret at the end", L"abc \u0645\u0631\u062d\u0628\u0627", 9, false},
        {"all of an empty text", L"", 0, true},
    };
    for (const SSystem::WineAnswer answer : {SSystem::WineAnswer::WINE, SSystem::WineAnswer::WINDOWS})
    {
        rtftest::WineAnswerScope scope(answer);
        for (const Case& c : cases)
            for (const Route& r : routes)
            {
                SCOPED_TRACE(std::string(r.name) + " with " + c.name + (answer == SSystem::WineAnswer::WINE ? " (Wine)" : ""));
                // Put back where a route failed before, so that each route is judged alone.
                if (SClipboard::GetUnicodeText() != theirs)
                {
                    ASSERT_TRUE(PutTextOnClipboardFromAnotherProcess(theirs) && f.ReadyForModifiedKeys());
                }
                ASSERT_TRUE(SetTextEx(f.edit, c.text, 1200));
                if (c.all)
                {
                    ASSERT_TRUE(PressKeyTaken(f.edit, 'A', {VK_CONTROL}));
                }
                else
                {
                    f.edit.SendMessage(EM_SETSEL, c.at, c.at);
                }
                if (r.message)
                    f.edit.SendMessage(r.message, 0, 0);
                else
                    ASSERT_TRUE(PressKeyTaken(f.edit, r.key, {r.held}));
                const std::wstring held = SClipboard::GetUnicodeText();
                EXPECT_EQ(theirs, held) << FirstDifference(theirs, held);
            }
    }
}

// Text copied within the control and pasted is the text copied, its format kept: Wine's control
// puts the code page's nearest character in its RTF for one the code page cannot hold (U+0301
// as U+00B4), beside the exact text, and the library pasted the RTF.
TEST_IN_CHILD(WhatIsCopiedWithinTheControlIsPastedAsItWas)
{
    KeysFixture f;
    ASSERT_TRUE(f.ReadyForModifiedKeys());
    struct Case { std::wstring copied; };
    const Case cases[] = {
        {L"cafe\u0301"},
        {L"Vie\u0323\u0302t"},
        {L"\u0101\u0113 \u0142\u00f3d\u017a"},
        {L"\u03b1\u0301\u03c9 \u0430\u0301"},
        {L"e\u0301\r\u0161"},
    };
    struct Keys { const char* name; BYTE copy; int copyHeld; BYTE paste; int pasteHeld; };
    const Keys keys[] = {{"Ctrl+C, Ctrl+V", 'C', VK_CONTROL, 'V', VK_CONTROL},
                         {"Ctrl+Insert, Shift+Insert", VK_INSERT, VK_CONTROL, VK_INSERT, VK_SHIFT}};
    for (const Case& c : cases)
        for (const Keys& k : keys)
        {
            SCOPED_TRACE(std::string(k.name) + " of " + FirstDifference(c.copied, L""));
            // The copied text bold, then a plain space.
            const std::wstring text = c.copied + L" ";
            ASSERT_TRUE(SetTextEx(f.edit, text.c_str(), 1200));
            CHARFORMAT2W bold;
            memset(&bold, 0, sizeof(bold));
            bold.cbSize = sizeof(bold);
            bold.dwMask = CFM_BOLD;
            bold.dwEffects = CFE_BOLD;
            f.edit.SendMessage(EM_SETSEL, 0, (LPARAM)c.copied.size());
            ASSERT_TRUE(f.edit.SendMessage(EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&bold));
            const DWORD clipboard = GetClipboardSequenceNumber();
            ASSERT_TRUE(PressKeyIn(f.edit, k.copy, {k.copyHeld}, [&] { return GetClipboardSequenceNumber() != clipboard; }));
            const LONG end = (LONG)text.size();
            f.edit.SendMessage(EM_SETSEL, end, end);
            ASSERT_TRUE(PressKeyIn(f.edit, k.paste, {k.pasteHeld}));
            const std::wstring wanted = text + c.copied, read = RichEditText(f.edit);
            EXPECT_EQ(wanted, read) << FirstDifference(wanted, read);
            const CHARFORMAT2W pasted = RichEditFormatOver(f.edit, {end, end + (LONG)c.copied.size()}, CFM_BOLD);
            EXPECT_TRUE((pasted.dwMask & CFM_BOLD) && (pasted.dwEffects & CFE_BOLD)) << "the pasted text is bold";
        }
}
