#include <gtest/gtest.h>

#include <windows.h>
#include <mmsystem.h>

#include "PCommandLine.h"
#include "PProgramWait.h"
#include "SNetwork.h"
#include "SSystem.h"

TEST(PCommandLine, SplitsTheMainProgramsCommandLine)
{
    const wchar_t* line =
        L"\"C:\\Program Files\\Melvora\\Update.exe\" 3735928559 \"http://127.0.0.1/p.bin\" "
        L"\"C:\\Program Files\\Melvora\\\" \"C:\\Program Files\\Melvora\\melvora.exe\"";
    EXPECT_EQ(PCommandLine::GetCommandArgCount(line), 4);
    EXPECT_STREQ(PCommandLine::GetCommandArg(line, 0, true), "3735928559");
    EXPECT_STREQ(PCommandLine::GetCommandArg(line, 1, true), "http://127.0.0.1/p.bin");
    // The folder keeps its trailing backslash and the next argument stays separate.
    EXPECT_STREQ(PCommandLine::GetCommandArg(line, 2, true), "C:\\Program Files\\Melvora\\");
    EXPECT_STREQ(PCommandLine::GetCommandArg(line, 3, true), "C:\\Program Files\\Melvora\\melvora.exe");
    EXPECT_STREQ(PCommandLine::GetCommandArg(line, 4, true), "");
    EXPECT_STREQ(PCommandLine::GetCommandArg(line, -1, true), "");
}

TEST(PCommandLine, ReadsEveryPackageLineTheMainProgramWrites)
{
    // Package addresses ending in runs of backslashes, holding blanks, tabs and inner runs.
    const char* const packages[] = {"http://h/p.bin\\", "http://h/p.bin\\\\", "http://h/p.bin\\\\\\",
                                    "http://h/a b/p\tc.bin", "http://h/\\\\x\\\\\\y\\p.bin",
                                    "\\\\server\\share\\", " p "};
    const char* const folder = "C:\\Program Files\\Melvora\\";
    const char* const program = "C:\\Program Files\\Melvora\\melvora.exe";
    for (const char* package : packages)
    {
        const SString parameters = SNetwork::BuildUpdateParameters("4294967295", package, folder, program);
        ASSERT_FALSE(parameters.IsEmpty()) << package;
        SString line = SString("\"") + folder + "Update.exe\" " + parameters;
        wchar_t* wide = line.ToWide();
        ASSERT_NE(wide, nullptr);
        EXPECT_EQ(PCommandLine::GetCommandArgCount(wide), 4) << line;
        EXPECT_STREQ(PCommandLine::GetCommandArg(wide, 0, true), "4294967295") << line;
        EXPECT_STREQ(PCommandLine::GetCommandArg(wide, 1, true), package) << line;
        EXPECT_STREQ(PCommandLine::GetCommandArg(wide, 2, true), folder) << line;
        EXPECT_STREQ(PCommandLine::GetCommandArg(wide, 3, true), program) << line;
        delete[] wide;
    }
    // What cannot be carried as one argument is not written at all.
    EXPECT_STREQ(SNetwork::BuildUpdateParameters("1", "http://h/\"p.bin", folder, program), "");
    EXPECT_STREQ(SNetwork::BuildUpdateParameters("1x", "http://h/p.bin", folder, program), "");
}

TEST(PCommandLine, CountsDecideTheMode)
{
    struct Case
    {
        const wchar_t* line;
        int count;
    };
    const Case cases[] = {
        {L"Update.exe", 0},
        {L"Update.exe 1 2 3", 3},
        {L"Update.exe 1 2 3 4", 4},
        {L"Update.exe 1 2 3 4 5", 5},
        {L"Update.exe \"\" \"\" \"\" \"\"", 4},
        {L"Update.exe 12 \"a b\" \"c\\\" d", 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PCommandLine::GetCommandArgCount(c.line), c.count) << c.count;
    EXPECT_EQ(PCommandLine::GetCommandArgCount(nullptr), 0);
}

TEST(PCommandLine, QuotesAreRemovedEitherWay)
{
    const wchar_t* line = L"Update.exe \"a b\" plain";
    EXPECT_STREQ(PCommandLine::GetCommandArg(line, 0, false), "a b");
    EXPECT_STREQ(PCommandLine::GetCommandArg(line, 0, true), "a b");
    EXPECT_STREQ(PCommandLine::GetCommandArg(line, 1, false), "plain");
}

TEST(PCommandLine, ChecksumIsOneToTenDigits)
{
    struct Case
    {
        const char* text;
        bool ok;
        uint32_t value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"2147483648", true, 0x80000000u},
        {"4294967295", true, 0xFFFFFFFFu},
        {"0000000001", true, 1},
        {"4294967296", false, 0},
        {"99999999999", false, 0},
        {"00000000001", false, 0},
        {"", false, 0},
        {"-1", false, 0},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"12a", false, 0},
        {"0x10", false, 0},
        {"\xd9\xa1", false, 0},
    };
    for (const Case& c : cases)
    {
        uint32_t value = 7;
        EXPECT_EQ(ParseChecksum(c.text, &value), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_FALSE(ParseChecksum(nullptr, nullptr));
}

namespace
{

// The wait's passes over the process list, counted by the counters below.
int g_passes = 0;

int CountRealList(const char* path)
{
    g_passes++;
    return SSystem::GetProcessCount(path);
}

// A program that never ends, counted at no cost.
int CountRunning(const char*)
{
    g_passes++;
    return 1;
}

struct CounterScope
{
    explicit CounterScope(ProgramCounter counter) : previous(SetProgramCounter(counter)) { g_passes = 0; }
    ~CounterScope() { SetProgramCounter(previous); }
    ProgramCounter previous;
};

uint64_t UserTicks()
{
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    return ((uint64_t)user.dwHighDateTime << 32) | user.dwLowDateTime;
}

} // namespace

TEST(PProgramWait, EndsAtOnceWhenTheProgramIsNotRunning)
{
    // One pass over the real process list, however long a busy machine takes for it.
    CounterScope counter(CountRealList);
    const DWORD pause = 120000;
    const DWORD start = timeGetTime();
    EXPECT_TRUE(WaitForProgramEnd("C:\\nowhere\\melvora-not-running.exe", 600000, pause));
    EXPECT_EQ(1, g_passes);
    // Generous: a pause taken before that pass would take two minutes.
    EXPECT_LT(timeGetTime() - start, pause / 2);
}

TEST(PProgramWait, GivesUpAfterTheLimitWithoutSpinning)
{
    const DWORD limit = 600, pause = 100;
    // This test program has itself loaded, so the wait never sees it end.
    {
        CounterScope counter(CountRealList);
        const DWORD start = timeGetTime();
        EXPECT_FALSE(WaitForProgramEnd(SSystem::GetAppPath(), limit, pause));
        EXPECT_GE(timeGetTime() - start, limit);
        EXPECT_GE(g_passes, 1);
    }
    // Passes that cost nothing: a wait that spins would make thousands within the limit.
    // Every pass is followed by a pause, so a slow machine makes fewer of them, never more.
    CounterScope counter(CountRunning);
    const uint64_t busyBefore = UserTicks();
    const DWORD start = timeGetTime();
    EXPECT_FALSE(WaitForProgramEnd("C:\\Program Files\\Melvora\\melvora.exe", limit, pause));
    EXPECT_GE(timeGetTime() - start, limit);
    EXPECT_GE(g_passes, 1);
    EXPECT_LE(g_passes, (int)(limit / pause) + 1);
    // Sleeping, it uses next to no processor time (spinning would use the whole 6,000,000
    // ticks of 100 ns); a busy machine gives a spinning wait less, never a sleeping one more.
    EXPECT_LT(UserTicks() - busyBefore, 3000000u);
}
