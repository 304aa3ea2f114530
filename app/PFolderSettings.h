#pragma once
// A folder's settings: the ".ini" file beside the folder (its path + ".ini"), whose key
// "site" holds the folder's web address. The one reader and writer of that file, for the
// folder display and the Properties dialog alike, so that what one writes the other reads.
// The file is read and written as the other side files are (see PSideText).
#include "SString.h"

class PFolderSettings
{
public:
    // The site: key "site" of the unnamed section ("[]"), else a "site=" line before any
    // section, as hand-written files give it; "" when there is none or no readable file.
    static SString ReadSite(const char* path);
    // The same into site; false (site "") when the file is there but cannot be read, as when
    // another program holds it open without sharing: that is no file without a site.
    static bool ReadSite(const char* path, SString* site);
    // Sets the site where ReadSite takes one (the unnamed section's key and a line before
    // any section, whichever the file holds), else as a key of the unnamed section. The file
    // keeps its encoding and, byte for byte, every line but those set; a missing file is
    // created, and a file that would not change is not written. false when the file cannot
    // be read or written, or the site holds a line break.
    static bool WriteSite(const char* path, const char* site);
};
