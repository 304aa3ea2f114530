#include "SCharText.h"

#include <string.h>

#include "SCodePage.h"

bool SCharText::EndsWith(const char* text, char ch)
{
    return text && SCodePage::System().EndsWith(text, (int)strlen(text), ch);
}

bool SCharText::EndsWithSeparator(const char* text)
{
    return EndsWith(text, '\\') || EndsWith(text, '/');
}
