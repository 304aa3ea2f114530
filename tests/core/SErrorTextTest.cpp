#include <gtest/gtest.h>

#include <string>

#include "SErrorText.h"

// A system error reads as the system's words, ready to follow a path and ": " in a list.
TEST(SErrorText, GivesTheSystemsWordsOrTheFallback)
{
    for (DWORD code : {(DWORD)ERROR_FILE_NOT_FOUND, (DWORD)ERROR_ACCESS_DENIED, (DWORD)ERROR_SHARING_VIOLATION,
                       (DWORD)ERROR_DISK_FULL})
    {
        std::string text = (const char*)SErrorText::Of(code, "fallback");
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_NE(text, "fallback") << code;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << code << ": " << text;
        EXPECT_NE(text.back(), '.') << code << ": " << text;
        EXPECT_NE(text.back(), ' ') << code << ": " << text;
    }
    // No error, or one the system has no text for (a code of an application's own).
    EXPECT_STREQ(SErrorText::Of(0, "fallback"), "fallback");
    EXPECT_STREQ(SErrorText::Of(0x2000ABCD, "fallback"), "fallback");
    EXPECT_STREQ(SErrorText::Of(0, nullptr), "");
    ::SetLastError(ERROR_SHARING_VIOLATION);
    SString last = SErrorText::OfLastError("fallback");
    EXPECT_STREQ(last, SErrorText::Of(ERROR_SHARING_VIOLATION, "other"));
}
