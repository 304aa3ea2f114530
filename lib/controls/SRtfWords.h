#pragma once
// The control words the RTF reader acts on, found by name through a hash table.
#include <stddef.h>
#include <stdint.h>

enum SRtfWord : uint8_t
{
    W_UNKNOWN,
    // Destinations
    W_FONTTBL, W_COLORTBL, W_PICT, W_NESTTABLEPROPS, W_DROPPED, W_TRANSPARENT, W_LISTTEXT, W_SHPINST,
    W_SN, W_SV,
    // Shapes
    W_SHP, W_SHPRSLT,
    // Document
    W_ANSI, W_ANSICPG, W_MAC, W_PC, W_PCA, W_DEFF, W_UC, W_U, W_BIN,
    // A style's number: its look is given by the words after it, and its text shows
    W_STYLE,
    // Fonts and colours
    W_F, W_FCHARSET, W_AF, W_LOCH, W_HICH, W_DBCH, W_RED, W_GREEN, W_BLUE,
    // Characters
    W_PLAIN, W_B, W_I, W_UL, W_ULNONE, W_STRIKE, W_FS, W_CF, W_SUPER, W_SUB, W_NOSUPERSUB, W_UP, W_DN, W_V,
    // Paragraphs
    W_PARD, W_QL, W_QC, W_QR, W_QJ, W_LI, W_RI, W_FI, W_SB, W_SA, W_TX, W_TQC, W_TQR, W_TQDEC, W_TB,
    W_INTBL, W_ITAP,
    // Tables
    W_TROWD, W_CELLX, W_TRGAPH, W_TRLEFT, W_CELL, W_ROW, W_NESTCELL, W_NESTROW,
    // Breaks and special characters
    W_PAR, W_SECT, W_LINE, W_PAGE, W_TAB, W_CHARACTER,
    // Pictures
    W_PNGBLIP, W_JPEGBLIP, W_DIBITMAP, W_OTHERPICTURE, W_PICW, W_PICH, W_PICWGOAL, W_PICHGOAL,
    W_PICSCALEX, W_PICSCALEY
};

struct SRtfWordEntry
{
    const char* name;
    SRtfWord word;
    char16_t character; // the character a W_CHARACTER word stands for
};

class SRtfWords
{
public:
    // The entry of a control word; null for a word the reader does not know.
    static const SRtfWordEntry* Find(const char* name);
};
