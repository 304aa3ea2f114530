#pragma once
// An in-memory dialog template for CreateDialogIndirectParam. The dialog manager starts each
// item on a DWORD boundary of its address, not of its offset, so the template lives in DWORD
// storage and every item is placed at a multiple of four bytes from its start. A packed
// structure on the stack may start at an address of 2 mod 4 and then reads as garbage.
#include <windows.h>

#include <string.h>
#include <vector>

class DialogTemplate
{
public:
    // A dialog of the given style and size in dialog units, without menu, class or font.
    DialogTemplate(DWORD style, short width, short height, const wchar_t* title = L"")
    {
        DLGTEMPLATE header = {};
        header.style = style;
        header.cx = width;
        header.cy = height;
        Add(&header, sizeof(header));
        AddWord(0);
        AddWord(0);
        AddText(title);
    }

    // Appends an item of a class given by name; the item count of the header follows.
    void AddItem(const wchar_t* className, const wchar_t* text, DWORD style, WORD id, short x, short y,
                 short width, short height)
    {
        while (m_size % 4)
            AddWord(0);
        m_itemOffsets.push_back(m_size);
        DLGITEMTEMPLATE item = {};
        item.style = style;
        item.x = x;
        item.y = y;
        item.cx = width;
        item.cy = height;
        item.id = id;
        Add(&item, sizeof(item));
        AddText(className);
        AddText(text);
        AddWord(0);
        DLGTEMPLATE header;
        memcpy(&header, Bytes(), sizeof(header));
        header.cdit++;
        memcpy(Bytes(), &header, sizeof(header));
    }

    const DLGTEMPLATE* Get() const { return (const DLGTEMPLATE*)m_storage.data(); }
    // Where the item of that index starts.
    const void* Item(size_t index) const { return (const BYTE*)m_storage.data() + m_itemOffsets.at(index); }
    size_t GetItemCount() const { return m_itemOffsets.size(); }
    // The template's length in bytes.
    size_t GetSize() const { return m_size; }

private:
    BYTE* Bytes() { return (BYTE*)m_storage.data(); }
    void Add(const void* data, size_t size)
    {
        m_storage.resize((m_size + size + 3) / 4);
        memcpy(Bytes() + m_size, data, size);
        m_size += size;
    }
    void AddWord(WORD value) { Add(&value, sizeof(value)); }
    void AddText(const wchar_t* text) { Add(text, (wcslen(text) + 1) * sizeof(wchar_t)); }

    std::vector<DWORD> m_storage;
    size_t m_size = 0;
    std::vector<size_t> m_itemOffsets;
};
