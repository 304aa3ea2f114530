#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SGraphemeBreaks.h"

namespace
{
// The text cut at every boundary the breaks report.
std::vector<std::u16string> Clusters(const std::u16string& text)
{
    std::vector<std::u16string> clusters;
    SGraphemeBreaks breaks;
    for (size_t at = 0; at < text.size();)
    {
        char32_t point = 0;
        const size_t units = SGraphemeBreaks::CodePointAt(text.data(), text.size(), at, &point);
        if (breaks.Before(point) || clusters.empty())
            clusters.emplace_back();
        clusters.back().append(text, at, units);
        at += units;
    }
    return clusters;
}

std::string Hex(const std::vector<std::u16string>& clusters)
{
    std::string shown;
    for (const std::u16string& cluster : clusters)
    {
        shown += "[";
        for (char16_t unit : cluster)
            shown += " " + std::to_string((unsigned)unit);
        shown += " ]";
    }
    return shown;
}
}

// What a reader sees as one character stays one: the cases are Unicode's own examples of
// extended grapheme clusters, and the places where they end.
TEST(SGraphemeBreaks, CutsTextBetweenTheCharactersAReaderSees)
{
    const std::u16string family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    struct Case
    {
        const char* name;
        std::vector<std::u16string> clusters;
    };
    const Case cases[] = {
        {"letters", {u"a", u"b", u" ", u"c"}},
        {"a letter and its marks", {u"e\u0301\u0323", u"x", u" \u0301"}},
        {"CR LF, CR, LF", {u"\r\n", u"\r", u"a", u"\n", u"\n"}},
        {"controls stand alone", {u"a", u"\u0007", u"\u0301", u"\u200B", u"b"}},
        {"an emoji and its skin tone", {u"\U0001F44D\U0001F3FD", u"\U0001F44D\U0001F3FF", u"\U0001F44D"}},
        {"a family joined by ZWJ", {family, u"\U0001F468"}},
        {"a ZWJ joins pictographs only", {u"a\u200D", u"\U0001F469", u"\U0001F469\u200D", u"b"}},
        {"a heart as an emoji", {u"\u2764\uFE0F", u"\u2764\uFE0F\u200D\U0001F525"}},
        {"flags pair regional indicators from the first",
         {u"\U0001F1E9\U0001F1EA", u"\U0001F1EB\U0001F1F7", u"\U0001F1EE", u"x", u"\U0001F1EE\U0001F1F9"}},
        {"a flag of tags", {u"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", u"a"}},
        {"Devanagari conjuncts across a virama",
         {u"\u0915\u094D\u0937", u"\u0915\u093C\u094D\u200D\u0937\u093F", u"\u0915", u"\u0937\u0902"}},
        {"Devanagari vowel signs that take room", {u"\u0915\u093F", u"\u0928\u0940", u"\u0930\u094B"}},
        {"a Bengali conjunct", {u"\u0995\u09CD\u09B7", u"\u09AE"}},
        {"a Tamil virama joins no conjunct", {u"\u0B95\u0BCD", u"\u0BB7"}},
        {"a virama after a vowel joins nothing", {u"\u0905\u094D", u"\u0915"}},
        {"Thai SARA AM", {u"\u0E01\u0E33", u"\u0E01"}},
        {"Hangul jamo and syllables", {u"\u1100\u1161\u11A8", u"\uAC00\u11A8", u"\uAC01", u"\uAC01\u11A8", u"\u1100\uAC00"}},
        {"Hangul jamo in the wrong order", {u"\u1161", u"\u1100", u"\u11A8", u"\u1161"}},
        {"an Arabic number sign and its digits", {u"\u0600\u0661", u"\u0662"}},
        {"a lone surrogate stands alone", {u"a", u"\xD83D", u"b", u"\xDE00", u"\u0301"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::u16string text;
        for (const std::u16string& cluster : c.clusters)
            text += cluster;
        const std::vector<std::u16string> found = Clusters(text);
        EXPECT_TRUE(c.clusters == found) << Hex(found);
    }
}

// A new text starts a cluster, whatever the last one left open.
TEST(SGraphemeBreaks, ResetStartsAfresh)
{
    SGraphemeBreaks breaks;
    const char32_t open[] = {0x1F468, 0x200D, 0x0915, 0x094D, 0x1F1E9};
    for (char32_t point : open)
        breaks.Before(point);
    breaks.Reset();
    EXPECT_TRUE(breaks.Before(0x1F1EA));
    EXPECT_FALSE(breaks.Before(0x1F1EB));
    EXPECT_TRUE(breaks.Before(0x0915));
    EXPECT_FALSE(breaks.Before(0x0301));
}
