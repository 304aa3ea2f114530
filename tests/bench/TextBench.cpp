// Measures SString::AlignText on one long line against copying the same characters
// once with memcpy. Not a test: `make bench` runs it.
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "BenchSupport.h"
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
    return 0;
}
