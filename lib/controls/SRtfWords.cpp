#include "SRtfWords.h"

#include <string.h>

#include <vector>

namespace
{
// Every word the reader knows.
const SRtfWordEntry kWords[] = {
    {"fonttbl", W_FONTTBL, 0}, {"colortbl", W_COLORTBL, 0}, {"pict", W_PICT, 0},
    {"nesttableprops", W_NESTTABLEPROPS, 0},
    // Destinations whose content is dropped.
    {"stylesheet", W_DROPPED, 0}, {"info", W_DROPPED, 0}, {"header", W_DROPPED, 0},
    {"headerl", W_DROPPED, 0}, {"headerr", W_DROPPED, 0}, {"headerf", W_DROPPED, 0},
    {"footer", W_DROPPED, 0}, {"footerl", W_DROPPED, 0}, {"footerr", W_DROPPED, 0},
    {"footerf", W_DROPPED, 0}, {"footnote", W_DROPPED, 0}, {"annotation", W_DROPPED, 0},
    {"atnid", W_DROPPED, 0}, {"atnauthor", W_DROPPED, 0}, {"atndate", W_DROPPED, 0},
    {"atnref", W_DROPPED, 0}, {"atntime", W_DROPPED, 0}, {"atnicn", W_DROPPED, 0},
    {"atnparent", W_DROPPED, 0}, {"atrfstart", W_DROPPED, 0}, {"atrfend", W_DROPPED, 0},
    {"pgdsctbl", W_DROPPED, 0}, {"latentstyles", W_DROPPED, 0}, {"themedata", W_DROPPED, 0},
    {"datastore", W_DROPPED, 0}, {"generator", W_DROPPED, 0}, {"listtable", W_DROPPED, 0},
    {"listoverridetable", W_DROPPED, 0}, {"revtbl", W_DROPPED, 0}, {"rsidtbl", W_DROPPED, 0},
    {"fldinst", W_DROPPED, 0}, {"pn", W_DROPPED, 0}, {"pntxta", W_DROPPED, 0},
    {"pntxtb", W_DROPPED, 0}, {"objdata", W_DROPPED, 0}, {"objclass", W_DROPPED, 0},
    {"objname", W_DROPPED, 0}, {"nonshppict", W_DROPPED, 0}, {"nonesttables", W_DROPPED, 0},
    {"bkmkstart", W_DROPPED, 0}, {"bkmkend", W_DROPPED, 0},
    {"xe", W_DROPPED, 0}, {"tc", W_DROPPED, 0}, {"txe", W_DROPPED, 0}, {"rxe", W_DROPPED, 0},
    {"template", W_DROPPED, 0}, {"falt", W_DROPPED, 0}, {"panose", W_DROPPED, 0},
    {"fname", W_DROPPED, 0}, {"userprops", W_DROPPED, 0}, {"docvar", W_DROPPED, 0},
    {"colorschememapping", W_DROPPED, 0}, {"listpicture", W_DROPPED, 0}, {"filetbl", W_DROPPED, 0},
    {"xmlnstbl", W_DROPPED, 0}, {"mmathPr", W_DROPPED, 0}, {"author", W_DROPPED, 0},
    {"operator", W_DROPPED, 0}, {"title", W_DROPPED, 0}, {"subject", W_DROPPED, 0},
    {"keywords", W_DROPPED, 0}, {"comment", W_DROPPED, 0}, {"doccomm", W_DROPPED, 0},
    {"company", W_DROPPED, 0}, {"fchars", W_DROPPED, 0}, {"lchars", W_DROPPED, 0},
    {"ftnsep", W_DROPPED, 0}, {"ftnsepc", W_DROPPED, 0}, {"ftncn", W_DROPPED, 0},
    {"aftnsep", W_DROPPED, 0}, {"aftnsepc", W_DROPPED, 0}, {"aftncn", W_DROPPED, 0},
    {"private", W_DROPPED, 0}, {"protusertbl", W_DROPPED, 0}, {"pnseclvl", W_DROPPED, 0},
    {"listname", W_DROPPED, 0}, {"background", W_DROPPED, 0}, {"defchp", W_DROPPED, 0},
    {"defpap", W_DROPPED, 0}, {"ud", W_DROPPED, 0},
    // Groups whose content is read as if they were not there.
    {"field", W_TRANSPARENT, 0}, {"fldrslt", W_TRANSPARENT, 0}, {"object", W_TRANSPARENT, 0},
    {"result", W_TRANSPARENT, 0}, {"shppict", W_TRANSPARENT, 0}, {"upr", W_TRANSPARENT, 0},
    // A list item's number or bullet, and a drawn shape with its picture and its result.
    {"listtext", W_LISTTEXT, 0}, {"pntext", W_LISTTEXT, 0}, {"shp", W_SHP, 0}, {"shpinst", W_SHPINST, 0},
    {"sn", W_SN, 0}, {"sv", W_SV, 0}, {"shprslt", W_SHPRSLT, 0},
    {"ansi", W_ANSI, 0}, {"ansicpg", W_ANSICPG, 0}, {"mac", W_MAC, 0}, {"pc", W_PC, 0},
    {"pca", W_PCA, 0}, {"deff", W_DEFF, 0}, {"uc", W_UC, 0}, {"u", W_U, 0}, {"bin", W_BIN, 0},
    {"s", W_STYLE, 0}, {"cs", W_STYLE, 0}, {"ds", W_STYLE, 0}, {"ts", W_STYLE, 0},
    {"f", W_F, 0}, {"fcharset", W_FCHARSET, 0}, {"af", W_AF, 0}, {"loch", W_LOCH, 0},
    {"hich", W_HICH, 0}, {"dbch", W_DBCH, 0}, {"red", W_RED, 0}, {"green", W_GREEN, 0},
    {"blue", W_BLUE, 0},
    {"plain", W_PLAIN, 0}, {"b", W_B, 0}, {"i", W_I, 0}, {"ul", W_UL, 0}, {"uld", W_UL, 0},
    {"uldash", W_UL, 0}, {"uldashd", W_UL, 0}, {"uldashdd", W_UL, 0}, {"uldb", W_UL, 0},
    {"ulhwave", W_UL, 0}, {"ulldash", W_UL, 0}, {"ulth", W_UL, 0}, {"ulthd", W_UL, 0},
    {"ulthdash", W_UL, 0}, {"ulthdashd", W_UL, 0}, {"ulthdashdd", W_UL, 0}, {"ulthldash", W_UL, 0},
    {"ululdbwave", W_UL, 0}, {"ulw", W_UL, 0}, {"ulwave", W_UL, 0}, {"ulnone", W_ULNONE, 0},
    {"strike", W_STRIKE, 0}, {"striked", W_STRIKE, 0}, {"fs", W_FS, 0}, {"cf", W_CF, 0},
    {"super", W_SUPER, 0}, {"sub", W_SUB, 0}, {"nosupersub", W_NOSUPERSUB, 0}, {"up", W_UP, 0},
    {"dn", W_DN, 0}, {"v", W_V, 0},
    {"pard", W_PARD, 0}, {"ql", W_QL, 0}, {"qc", W_QC, 0}, {"qr", W_QR, 0}, {"qj", W_QJ, 0},
    {"qd", W_QJ, 0}, {"li", W_LI, 0}, {"lin", W_LI, 0}, {"ri", W_RI, 0}, {"rin", W_RI, 0},
    {"fi", W_FI, 0}, {"sb", W_SB, 0}, {"sa", W_SA, 0}, {"tx", W_TX, 0}, {"tqc", W_TQC, 0},
    {"tqr", W_TQR, 0}, {"tqdec", W_TQDEC, 0}, {"tb", W_TB, 0}, {"intbl", W_INTBL, 0},
    {"itap", W_ITAP, 0},
    {"trowd", W_TROWD, 0}, {"cellx", W_CELLX, 0}, {"trgaph", W_TRGAPH, 0}, {"trleft", W_TRLEFT, 0},
    {"cell", W_CELL, 0}, {"row", W_ROW, 0}, {"nestcell", W_NESTCELL, 0}, {"nestrow", W_NESTROW, 0},
    {"par", W_PAR, 0}, {"sect", W_SECT, 0}, {"line", W_LINE, 0}, {"page", W_PAGE, 0},
    {"tab", W_TAB, 0},
    {"emdash", W_CHARACTER, 0x2014}, {"endash", W_CHARACTER, 0x2013}, {"bullet", W_CHARACTER, 0x2022},
    {"lquote", W_CHARACTER, 0x2018}, {"rquote", W_CHARACTER, 0x2019},
    {"ldblquote", W_CHARACTER, 0x201C}, {"rdblquote", W_CHARACTER, 0x201D},
    {"emspace", W_CHARACTER, 0x2003}, {"enspace", W_CHARACTER, 0x2002},
    {"qmspace", W_CHARACTER, 0x2005}, {"zwj", W_CHARACTER, 0x200D}, {"zwnj", W_CHARACTER, 0x200C},
    {"pngblip", W_PNGBLIP, 0}, {"jpegblip", W_JPEGBLIP, 0}, {"dibitmap", W_DIBITMAP, 0},
    {"wmetafile", W_OTHERPICTURE, 0}, {"emfblip", W_OTHERPICTURE, 0}, {"macpict", W_OTHERPICTURE, 0},
    {"pmmetafile", W_OTHERPICTURE, 0}, {"wbitmap", W_OTHERPICTURE, 0}, {"picw", W_PICW, 0},
    {"pich", W_PICH, 0}, {"picwgoal", W_PICWGOAL, 0}, {"pichgoal", W_PICHGOAL, 0},
    {"picscalex", W_PICSCALEX, 0}, {"picscaley", W_PICSCALEY, 0},
};

uint32_t Hash(const char* name)
{
    uint32_t hash = 2166136261u;
    for (; *name; name++)
        hash = (hash ^ (uint8_t)*name) * 16777619u;
    return hash;
}

// An open-addressing table of indexes into kWords, four times as many slots as words.
class Table
{
public:
    Table()
    {
        const size_t count = sizeof(kWords) / sizeof(kWords[0]);
        while (m_mask + 1 < count * 4)
            m_mask = m_mask * 2 + 1;
        m_slots.assign(m_mask + 1, -1);
        for (size_t i = 0; i < count; i++)
        {
            uint32_t slot = Hash(kWords[i].name) & m_mask;
            while (m_slots[slot] >= 0)
                slot = (slot + 1) & m_mask;
            m_slots[slot] = (int)i;
        }
    }

    const SRtfWordEntry* Find(const char* name) const
    {
        for (uint32_t slot = Hash(name) & m_mask; m_slots[slot] >= 0; slot = (slot + 1) & m_mask)
            if (strcmp(kWords[m_slots[slot]].name, name) == 0)
                return &kWords[m_slots[slot]];
        return nullptr;
    }

private:
    uint32_t m_mask = 1;
    std::vector<int> m_slots;
};
}

const SRtfWordEntry* SRtfWords::Find(const char* name)
{
    static const Table table;
    return table.Find(name);
}
