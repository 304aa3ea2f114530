#pragma once
// The system rich edit control ("RichEdit20A") as a library control: loads a
// stream as plain text or RTF, prints into a device context and reports mouse
// buttons to its parent.
#include <windows.h>

#include <richedit.h>

#include <string>
#include <vector>

#include "SWnd.h"

class SFile;

class SRichEditCtrl : public SWnd
{
public:
    SRichEditCtrl();
    ~SRichEditCtrl() override;

    // Creates the rich edit child (always multi-line). Text set as the caption, by
    // WM_SETTEXT or by EM_SETTEXTEX that the system would read as RTF, RTF streamed in by
    // EM_STREAMIN and RTF pasted are all rewritten as LoadFile rewrites RTF. Plain text a
    // caller streams in by EM_STREAMIN is decoded whole before it reaches the control (which
    // decodes each piece of a stream on its own): UTF-16 with SF_UNICODE or with SF_USECODEPAGE
    // and 1200 in the high word; else UTF-8 after its byte order mark (skipped), as the control
    // reads it; else in the code page SF_USECODEPAGE names in the high word, as callers of the
    // Windows control give CP_UTF8 there (Wine's control does not read the flag), or else in
    // the system's code page. The message then answers the bytes the caller gave.
    bool Create(const char* caption, DWORD style, DWORD exStyle, const RECT* rect, HWND parent,
                UINT_PTR id = 0, LPARAM creationParam = 0);
    // Replaces the text by the rest of the stream, as RTF or plain text; false when there is
    // no source or no window, reading the stream fails, RTF is wanted and the data does not
    // start with "{\rtf", or plain text does not fit in memory decoded (the control is then
    // left empty). RTF is read by the library and handed to the system's reader rewritten (see
    // SRtfWriter): what the library does not carry is dropped, never refused. Plain text is
    // UTF-8 or UTF-16 (either byte order) after its byte order mark, which is left out, else in
    // the system's code page; it is handed over decoded whole, as UTF-16.
    bool LoadFile(SFile* source, bool rtf = false);

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void PrintClient(HDC dc);
    // The number of characters, each paragraph mark one.
    LONG TextLength();
    // Deletes the text from the end a piece at a time (see the source) until at most one is left.
    void DeletePieces();
    // Empties the control and its undo buffer, a piece at a time.
    void Empty();
    // Hands on to the control a message that sets text (WM_SETTEXT, EM_SETTEXTEX with the
    // given flags); one that replaces the whole text and empties the undo buffer costs what
    // LoadFile costs, and leaves the control as the message itself leaves it.
    LRESULT SetWholeText(UINT msg, WPARAM wParam, LPARAM lParam, DWORD flags);
    // Pastes the clipboard's RTF as the library rewrites it, or else its text, over the selection.
    void Paste();
    // Streams what the reader gives into the control in the given format; the control's
    // answer goes to result when given.
    bool StreamIn(DWORD_PTR cookie, EDITSTREAMCALLBACK reader, UINT format, LRESULT* result = nullptr);
    // A caller's EM_STREAMIN of RTF: reads the caller's stream and streams in its rewrite.
    LRESULT StreamInRewritten(UINT format, EDITSTREAM* stream);

    // The control's text as it holds it, each paragraph end one CR.
    std::u16string HeldText();
    // Finds where the control's text has the breaks that plain text handed over whole got
    // (see SRtfWriter::BreakPlainText), given the text before them; nothing when unbroken is
    // empty or the control's text is not that text with its breaks.
    void RememberBreaks(const std::u16string& unbroken);
    void ForgetBreaks();
    // The control's text without the breaks that still stand where the library put them.
    std::u16string SavedText();
    // Answers a message that reads the whole text back (WM_GETTEXT, WM_GETTEXTLENGTH,
    // EM_GETTEXTEX, EM_STREAMOUT of text) from SavedText; false when the control answers it.
    bool ReadBack(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    bool m_streaming = false; // the library itself is streaming into the control
    // The paragraph breaks the library put into plain text it handed over whole, which no
    // text read back holds: the control's text when they were last looked for, and where they
    // stood in it. A break stays known as long as the text around it is as it was; one the
    // user edits about becomes the user's.
    std::u16string m_held;
    std::vector<size_t> m_breaks;
};
