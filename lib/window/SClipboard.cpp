#include "SClipboard.h"

#include <stdint.h>
#include <string.h>

#include "SFile.h"

namespace {

// Opens the clipboard for this thread. Another program may hold it a moment: a clipboard
// viewer or history on Windows, the bridge to the display's selection under Wine, which
// opens it to answer another program's request. Waits for it, bounded, before giving up.
bool OpenClipboardWaiting()
{
    const int attempts = 50;
    for (int attempt = 0; attempt < attempts; attempt++) {
        if (OpenClipboard(nullptr))
            return true;
        Sleep(10);
    }
    return false;
}

// Empties the clipboard and hands it a block in a format; the block is freed when refused.
bool PutOnClipboard(UINT format, HGLOBAL block)
{
    if (!OpenClipboardWaiting()) {
        GlobalFree(block);
        return false;
    }
    bool done = false;
    if (EmptyClipboard())
        done = SetClipboardData(format, block) != nullptr;
    CloseClipboard();
    if (!done)
        GlobalFree(block);
    return done;
}

} // namespace

bool SClipboard::SetText(const char* text)
{
    if (!text)
        text = "";
    size_t bytes = strlen(text) + 1;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes);
    if (!block)
        return false;
    memcpy(block, text, bytes);
    return PutOnClipboard(CF_TEXT, block);
}

// The clipboard's data in a format as characters up to the first 0 within the block.
template <typename Char> std::basic_string<Char> ClipboardCharacters(UINT format)
{
    std::basic_string<Char> text;
    if (!OpenClipboardWaiting())
        return text;
    HANDLE data = GetClipboardData(format);
    const Char* block = data ? static_cast<const Char*>(GlobalLock(data)) : nullptr;
    if (block) {
        const size_t count = GlobalSize(data) / sizeof(Char);
        size_t length = 0;
        while (length < count && block[length])
            length++;
        text.assign(block, length);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

SString SClipboard::GetText()
{
    const std::string text = GetBytes(CF_TEXT);
    return SString(text.data(), (int)(text.size() > 0x7FFFFFFF ? 0x7FFFFFFF : text.size()));
}

std::string SClipboard::GetBytes(UINT format) { return ClipboardCharacters<char>(format); }

std::wstring SClipboard::GetUnicodeText() { return ClipboardCharacters<wchar_t>(CF_UNICODETEXT); }

bool SClipboard::SetData(SFile* stream, int count)
{
    if (!stream)
        return false;
    int remaining = stream->GetRemaining();
    if (count < 0)
        count = remaining;
    if (count == 0 || count > remaining)
        return false;
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, (SIZE_T)count + 5);
    if (!block)
        return false;
    uint8_t* bytes = static_cast<uint8_t*>(block);
    const uint32_t size = (uint32_t)count;
    bytes[0] = (uint8_t)size;
    bytes[1] = (uint8_t)(size >> 8);
    bytes[2] = (uint8_t)(size >> 16);
    bytes[3] = (uint8_t)(size >> 24);
    if (stream->Read(bytes + 4, count) != count) {
        GlobalFree(block);
        return false;
    }
    bytes[4 + count] = 0;
    return PutOnClipboard(CLIPBOARD_FORMAT_BINARY, block);
}

int SClipboard::GetData(SFile* stream)
{
    if (!stream)
        return 0;
    if (!OpenClipboardWaiting())
        return 0;
    int written = 0;
    HANDLE data = GetClipboardData(CLIPBOARD_FORMAT_BINARY);
    if (data) {
        const uint8_t* bytes = static_cast<const uint8_t*>(GlobalLock(data));
        if (bytes) {
            SIZE_T size = GlobalSize(data);
            if (size >= 4) {
                uint32_t count = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | ((uint32_t)bytes[3] << 24);
                // Another program may have put anything under this number: trust the block's size only.
                if (count > 0 && count <= size - 4 && count <= 0x7FFFFFFFu)
                    written = stream->Write(bytes + 4, (int)count);
            }
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return written;
}
