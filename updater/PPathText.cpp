#include "PPathText.h"

#include "SCodePage.h"

SString PPathText::WithSeparator(const SString& folder)
{
    if (folder.IsEmpty() || SCodePage::System().EndsWith(folder, folder.GetLength(), '\\'))
        return folder;
    return folder + "\\";
}

std::string PPathText::Folded(const SString& name)
{
    return std::string(name.ToLower());
}
