#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

// A test program that CTest runs as several entries, each under its own time limit, runs one
// part of its cases in each: --part=FILTER (in --gtest_filter's form) keeps the cases that both
// the part and the filter the caller gave (GTEST_FILTER or --gtest_filter) select, so that
// `GTEST_FILTER=... tools/test -R entry` still picks cases within the entry's part.
namespace casepart
{
// Whether a name matches one pattern of a filter: '*' any run of characters, '?' any one.
inline bool Matches(const char* pattern, const char* end, const char* name)
{
    if (pattern == end)
        return *name == 0;
    if (*pattern == '*')
        return Matches(pattern + 1, end, name) || (*name && Matches(pattern, end, name + 1));
    return *name && (*pattern == '?' || *pattern == *name) && Matches(pattern + 1, end, name + 1);
}

// Whether a name matches any of the patterns parted by ':'.
inline bool MatchesAny(const std::string& patterns, const std::string& name)
{
    size_t start = 0;
    while (start <= patterns.size())
    {
        size_t end = patterns.find(':', start);
        if (end == std::string::npos)
            end = patterns.size();
        if (end > start && Matches(patterns.data() + start, patterns.data() + end, name.c_str()))
            return true;
        start = end + 1;
    }
    return false;
}

// Whether a filter selects a case: it matches a pattern before the first '-' (every case when
// there is none) and none after it.
inline bool Selects(const std::string& filter, const std::string& name)
{
    const size_t dash = filter.find('-');
    const std::string positive = filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? "" : filter.substr(dash + 1);
    return MatchesAny(positive.empty() ? "*" : positive, name) && !MatchesAny(negative, name);
}
}

// After InitGoogleTest: narrows the filter to the cases of the part that --part names, if any.
inline void KeepCasePart(int argc, char** argv)
{
    const char* part = nullptr;
    for (int i = 1; i < argc; i++)
        if (strncmp(argv[i], "--part=", 7) == 0)
            part = argv[i] + 7;
    if (!part)
        return;
    const std::string filter = GTEST_FLAG_GET(filter);
    if (filter == "*")
    {
        GTEST_FLAG_SET(filter, part);
        return;
    }
    std::string kept;
    const testing::UnitTest* unit = testing::UnitTest::GetInstance();
    for (int suite = 0; suite < unit->total_test_suite_count(); suite++)
    {
        const testing::TestSuite* cases = unit->GetTestSuite(suite);
        for (int test = 0; test < cases->total_test_count(); test++)
        {
            const std::string name = std::string(cases->name()) + "." + cases->GetTestInfo(test)->name();
            if (casepart::Selects(part, name) && casepart::Selects(filter, name))
                kept += (kept.empty() ? "" : ":") + name;
        }
    }
    // "-*" selects nothing: a part that holds none of the asked cases runs none.
    GTEST_FLAG_SET(filter, kept.empty() ? "-*" : kept);
}
