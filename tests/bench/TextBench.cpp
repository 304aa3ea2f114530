// Measures SString::AlignText on one long line against copying the same characters
// once with memcpy, and the searches that step by characters of the system code page
// (FindChar, ReverseFind, Find, CompareNoCase) against the C library's byte searches
// over the same text. Not a test: `make bench` runs it.
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "SCodePage.h"
#include "SString.h"

int main()
{
    const char* const words[] = {"alpha", "be", "gamma\tdelta", "e", "zeta", "etaeta", "theta"};
    const struct
    {
        int align;
        const char* name;
    } aligns[] = {{0, "left"}, {1, "centred"}, {3, "justified"}};
    const int lengths[] = {100000, 1000000};
    for (int length : lengths)
    {
        std::string line;
        for (size_t i = 0; (int)line.size() < length; i++)
        {
            line += words[i % (sizeof(words) / sizeof(words[0]))];
            line += (i % 5 == 4) ? "   " : " ";
        }
        line.resize((size_t)length);
        std::vector<char> copy(line.size());
        double copySeconds = BenchBest([&] { memcpy(copy.data(), line.data(), line.size()); }, 5);
        for (const auto& align : aligns)
        {
            SString aligned;
            double seconds = BenchBest([&] {
                aligned = line.c_str();
                aligned.AlignText(align.align, 40, true);
            });
            char what[96];
            snprintf(what, sizeof(what), "AlignText %s, width 40, %d-char line", align.name, length);
            BenchReport(what, seconds, "memcpy of the line", copySeconds);
        }
    }
    // A megabyte of path-like text with the searched character once, at its end.
    std::string paths;
    while (paths.size() < 1000000)
        paths += "C:\\Music\\Artist\\Album\\01 - Song.mp3\r\n";
    paths += "|";
    const SString text(paths.c_str());
    volatile long long sink = 0;
    const int rounds = 20;
    double bytes = BenchBest([&] { for (int i = 0; i < rounds; i++) sink += strchr(paths.c_str(), '|') - paths.c_str(); }, 5);
    double chars = BenchBest([&] { for (int i = 0; i < rounds; i++) sink += text.FindChar('|'); }, 5);
    BenchReport("SString::FindChar, 1 MB, 20 times", chars, "strchr", bytes);
    bytes = BenchBest([&] { for (int i = 0; i < rounds; i++) sink += strrchr(paths.c_str(), '{') == nullptr; }, 5);
    chars = BenchBest([&] { for (int i = 0; i < rounds; i++) sink += text.ReverseFind('{'); }, 5);
    BenchReport("SString::ReverseFind (absent), 1 MB, 20 times", chars, "strrchr", bytes);
    bytes = BenchBest([&] { for (int i = 0; i < rounds; i++) sink += strstr(paths.c_str(), "\\|") == nullptr; }, 5);
    chars = BenchBest([&] { for (int i = 0; i < rounds; i++) sink += text.Find("\\|"); }, 5);
    BenchReport("SString::Find, 1 MB, 20 times", chars, "strstr", bytes);
    const SString same(paths.c_str());
    bytes = BenchBest([&] { for (int i = 0; i < rounds; i++) sink += _stricmp(paths.c_str(), same); }, 5);
    chars = BenchBest([&] { for (int i = 0; i < rounds; i++) sink += text.CompareNoCase(same); }, 5);
    BenchReport("SString::CompareNoCase, 1 MB, 20 times", chars, "_stricmp", bytes);
    // The same text stepped as code page 932 would step it, whatever the system's code page.
    const SCodePage japanese(932);
    chars = BenchBest([&] { for (int i = 0; i < rounds; i++) sink += japanese.FindLast(paths.c_str(), '{') == nullptr; }, 5);
    bytes = BenchBest([&] { for (int i = 0; i < rounds; i++) sink += strrchr(paths.c_str(), '{') == nullptr; }, 5);
    BenchReport("SCodePage(932)::FindLast, 1 MB, 20 times", chars, "strrchr", bytes);
    return 0;
}
