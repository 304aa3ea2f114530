#include <gtest/gtest.h>

#include <string>

#include "../TestTime.h"

namespace
{
// Sets MELVORA_TIME_FACTOR (nullptr: unsets it) for the scope, then puts back what the run had.
struct FactorVariable
{
    explicit FactorVariable(const char* value)
    {
        char text[256] = {0};
        const DWORD length = GetEnvironmentVariableA("MELVORA_TIME_FACTOR", text, sizeof(text));
        had = length > 0 && length < sizeof(text);
        previous = had ? text : "";
        SetEnvironmentVariableA("MELVORA_TIME_FACTOR", value);
    }
    ~FactorVariable() { SetEnvironmentVariableA("MELVORA_TIME_FACTOR", had ? previous.c_str() : nullptr); }
    bool had = false;
    std::string previous;
};
} // namespace

TEST(TestTime, TheEnvironmentsFactorStretchesEveryWaitAndNothingElseShortensOne)
{
    struct Case
    {
        const char* value; // nullptr: not set
        double factor;
        DWORD fiveSeconds;
    };
    const Case cases[] = {
        {nullptr, 1, 5000}, {"10", 10, 50000}, {"2.5", 2.5, 12500}, {"abc", 1, 5000}, {"0", 1, 5000},
        {"", 1, 5000},      {"0.5", 1, 5000},  {"-3", 1, 5000},     {"1", 1, 5000},   {"10x", 1, 5000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value ? std::string("\"") + c.value + "\"" : std::string("unset"));
        FactorVariable variable(c.value);
        EXPECT_DOUBLE_EQ(c.factor, TestTimeFactor());
        EXPECT_EQ(c.fiveSeconds, ScaledWait(5000));
        EXPECT_EQ(0u, ScaledWait(0));
        EXPECT_EQ(INFINITE, ScaledWait(INFINITE));
    }
}

TEST(TestTime, AHugeFactorGivesTheLongestBoundedWait)
{
    FactorVariable variable("1e30");
    EXPECT_EQ(INFINITE - 1, ScaledWait(1));
    EXPECT_EQ(INFINITE - 1, ScaledWait(200000));
}
