#pragma once
// Small RTF documents, pictures and a readable outline of SRtfDocument for the RTF tests.
#include <string>
#include <vector>

#include "SRtfDocument.h"
#include "SSystem.h"

namespace rtftest
{
// Makes the library take the program as running on Windows, or under Wine, while it lives.
struct WineAnswerScope
{
    explicit WineAnswerScope(SSystem::WineAnswer answer) { SSystem::SetWineAnswer(answer); }
    ~WineAnswerScope() { SSystem::SetWineAnswer(SSystem::WineAnswer::ASK_SYSTEM); }
    WineAnswerScope(const WineAnswerScope&) = delete;
    WineAnswerScope& operator=(const WineAnswerScope&) = delete;
};

// Ordinary text the library changes for Wine's faults alone: a teaching text's Hebrew points
// and an Arabic vowel on a dotted circle and a no-break space, a fifth mark of a kind on a
// letter, and a vowelled Arabic word longer than a part.
struct WineChangedText
{
    const char* name;
    std::u16string text;
};

inline std::vector<WineChangedText> WineChangedTexts()
{
    std::u16string vowelled;
    for (int i = 0; i < 12; i++)
        vowelled += u"\u0671\u0644\u0652\u0645\u064f\u0633\u0652\u062a\u064e\u0634\u0652";
    return {
        {"points and a vowel on a dotted circle and a no-break space",
         u"\u05e9\u05c1 \u25cc\u05b0 \u25cc\u05b7 \u00a0\u05b8 \u25cc\u064e"},
        {"a fifth fatha on a letter", u"\u0628\u064e\u064e\u064e\u064e\u064e \u0643\u062a\u0628"},
        {"a long vowelled word", vowelled},
    };
}
// Arabic letters, every one (or every every-th) with a vowel mark after it, as one word.
inline std::u16string MarkedArabicWord(size_t letters, size_t every = 1)
{
    const std::u16string alphabet = u"\u0628\u062a\u062b\u062c\u062d\u062e\u062f\u0630\u0631\u0632\u0633\u0634"
                                    u"\u0635\u0636\u0637\u0638\u0639\u063a\u0641\u0642\u0643\u0644\u0645\u0646"
                                    u"\u0647\u0648\u064a";
    const std::u16string marks = u"\u064e\u064f\u0650\u0651\u0652\u064b\u064c";
    std::u16string word;
    for (size_t i = 0; i < letters; i++)
    {
        word += alphabet[i % alphabet.size()];
        if (i % every == every - 1)
            word += marks[i % marks.size()];
    }
    return word;
}

inline std::string Document(const std::string& body)
{
    return "{\\rtf1\\ansi " + body + "}";
}

inline std::string Times(const std::string& piece, int count)
{
    std::string out;
    out.reserve(piece.size() * (size_t)count);
    for (int i = 0; i < count; i++)
        out += piece;
    return out;
}

inline std::string Hex(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes)
    {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline std::vector<uint8_t> FromHex(const char* hex)
{
    std::vector<uint8_t> out;
    for (const char* at = hex; at[0] && at[1]; at += 2)
    {
        auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
        out.push_back((uint8_t)(value(at[0]) * 16 + value(at[1])));
    }
    return out;
}

// A whole 1 x 1 PNG of one red pixel.
inline std::vector<uint8_t> Png()
{
    return FromHex("89504e470d0a1a0a0000000d4948445200000001000000010802000000907753de0000000c49444154789c63f8cf"
                   "c0000003010100c9fe92ef0000000049454e44ae426082");
}

// A whole 2 x 2 JPEG, red.
inline std::vector<uint8_t> Jpeg()
{
    return FromHex(
        "ffd8ffe000104a46494600010100000100010000ffdb00430006040506050406060506070706080a100a0a09090a140e0f0c"
        "1017141818171416161a1d251f1a1b231c1616202c20232627292a29191f2d302d283025282928ffdb0043010707070a080a"
        "130a0a13281a161a282828282828282828282828282828282828282828282828282828282828282828282828282828282828"
        "2828282828282828ffc00011080002000203012200021101031101ffc4001500010100000000000000000000000000000007"
        "ffc40014100100000000000000000000000000000000ffc4001501010100000000000000000000000000000608ffc4001411"
        "0100000000000000000000000000000000ffda000c03010002110311003f009d001ca45fffd9");
}

// A bitmap information header of 2 x 2 pixels of 24 bits and its pixels (rows of 8 bytes).
inline std::vector<uint8_t> Dib(int width = 2, int height = 2, size_t pixelBytes = 16)
{
    std::vector<uint8_t> out(40 + pixelBytes, 0x80);
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; i++)
            out[at + i] = (uint8_t)(value >> (8 * i));
    };
    put(0, 40, 4);
    put(4, (uint32_t)width, 4);
    put(8, (uint32_t)height, 4);
    put(12, 1, 2);
    put(14, 24, 2);
    for (size_t at = 16; at < 40; at++)
        out[at] = 0;
    return out;
}

// The ARGB pixels of a picture like a camera's: a smooth scene with fine grain.
inline std::vector<uint32_t> PhotoPixels(int width, int height)
{
    std::vector<uint32_t> pixels((size_t)width * height);
    uint32_t seed = 12345;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            seed = seed * 1103515245u + 12345u;
            const uint32_t grain = (seed >> 16) & 3;
            const uint32_t red = (x * 200 / width + grain) & 0xff, green = (y * 200 / height + grain) & 0xff;
            const uint32_t blue = ((x + y) * 100 / (width + height) + grain) & 0xff;
            pixels[(size_t)y * width + x] = 0xff000000u | red << 16 | green << 8 | blue;
        }
    return pixels;
}

inline std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        if (c < 0x80)
            out += (char)c;
        else if (c < 0x800)
        {
            out += (char)(0xC0 | (c >> 6));
            out += (char)(0x80 | (c & 0x3F));
        }
        else
        {
            out += (char)(0xE0 | (c >> 12));
            out += (char)(0x80 | ((c >> 6) & 0x3F));
            out += (char)(0x80 | (c & 0x3F));
        }
    return out;
}

// The document's text in UTF-8: paragraphs end with '|' outside tables; a row is written
// "[cell|cell]", its cells' paragraphs separated by '/'; a picture is "<png>", "<jpeg>" or "<dib>".
inline std::string Outline(const SRtfDocument& document)
{
    static const char* const kinds[] = {"<png>", "<jpeg>", "<dib>"};
    std::string out;
    int row = -1;
    for (const SRtfParagraph& paragraph : document.paragraphs)
    {
        if (paragraph.row != row && row >= 0)
            out += "]";
        if (paragraph.row != row && paragraph.row >= 0)
            out += "[";
        row = paragraph.row;
        for (const SRtfRun& run : paragraph.runs)
            out += run.picture >= 0 ? kinds[document.pictures[run.picture].kind] : Utf8(run.text);
        out += row < 0 ? "|" : paragraph.cellEnd ? "|" : "/";
    }
    if (row >= 0)
        out += "]";
    return out;
}

// Ordinary text of a script as writers give it: words of three to eight letters between
// spaces (Thai puts a space between phrases, Chinese none), without punctuation, so that a
// paragraph is one run of the control's layout; the same words for the same seed.
enum class Script
{
    LATIN,
    ARABIC,
    HEBREW,
    CYRILLIC,
    CJK,
    DEVANAGARI,
    THAI,
    LATIN_WITH_EMOJI,
};

inline const char* ScriptName(Script script)
{
    static const char* const names[] = {"Latin", "Arabic", "Hebrew", "Cyrillic", "CJK", "Devanagari", "Thai",
                                        "Latin with emoji"};
    return names[(int)script];
}

inline bool RightToLeft(Script script)
{
    return script == Script::ARABIC || script == Script::HEBREW;
}

// A paragraph of about the given UTF-16 units.
inline std::u16string ScriptParagraph(Script script, size_t units, unsigned seed)
{
    unsigned state = seed * 2654435761u + 1;
    auto next = [&](unsigned range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    std::u16string text;
    for (unsigned word = 0; text.size() < units; word++)
    {
        if (!text.empty() && script != Script::CJK && (script != Script::THAI || word % 4 == 0))
            text += u' ';
        const unsigned letters = 3 + next(6);
        for (unsigned i = 0; i < letters; i++)
            switch (script)
            {
            case Script::LATIN:
            case Script::LATIN_WITH_EMOJI: text += (char16_t)(u'a' + next(26)); break;
            case Script::ARABIC: text += (char16_t)(0x0627 + next(20)); break;
            case Script::HEBREW: text += (char16_t)(0x05D0 + next(27)); break;
            case Script::CYRILLIC: text += (char16_t)(0x0430 + next(32)); break;
            case Script::CJK: text += (char16_t)(0x4E00 + next(2000)); break;
            case Script::DEVANAGARI:
                text += (char16_t)(0x0915 + next(36));
                if (next(2))
                    text += (char16_t)(0x093E + next(11));
                break;
            case Script::THAI: text += (char16_t)(0x0E01 + next(46)); break;
            }
        if (script == Script::LATIN_WITH_EMOJI && word % 5 == 4)
            text += next(2) ? u" \U0001F3B6" : u" \U0001F3B8";
    }
    return text;
}

// Paragraphs of the script as RTF: right-to-left ones marked so, every character as \uN?.
inline std::string ScriptRtf(Script script, const std::vector<std::u16string>& paragraphs)
{
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Tahoma;}}\\uc1\\pard";
    rtf += RightToLeft(script) ? "\\rtlpar\\f0\\fs24 " : "\\f0\\fs24 ";
    for (const std::u16string& paragraph : paragraphs)
    {
        for (char16_t c : paragraph)
            rtf += c < 0x80 ? std::string(1, (char)c) : "\\u" + std::to_string((int)(int16_t)c) + "?";
        rtf += "\\par\r\n";
    }
    return rtf + "}";
}
}
