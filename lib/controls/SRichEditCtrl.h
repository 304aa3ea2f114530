#pragma once
// The system rich edit control ("RichEdit20A") as a library control: loads a
// stream as plain text or RTF, prints into a device context and reports mouse
// buttons to its parent.
#include <windows.h>

#include <richedit.h>

#include <stdint.h>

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
    // The clipboard command (WM_CUT, WM_COPY, WM_PASTE) a message or key gives; 0 for none.
    static UINT ClipboardCommand(UINT msg, WPARAM wParam);
    // Cuts or copies (command) the selection but its last paragraph's mark, for the message or
    // key given; a selection of nothing leaves the clipboard as it was.
    LRESULT CutOrCopy(UINT command, UINT msg, WPARAM wParam, LPARAM lParam);
    // Pastes the clipboard's RTF as the library rewrites it (with the characters of the text
    // beside it that the RTF could not hold), or else its text, over the selection.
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
    // The control's text without the library's breaks.
    std::u16string SavedText();
    // Answers a message that reads the whole text back (WM_GETTEXT, WM_GETTEXTLENGTH,
    // EM_GETTEXTEX, EM_STREAMOUT of text) from SavedText; false when the control answers it.
    bool ReadBack(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // How a message may change the text: it replaces the selection (typing, pasting,
    // EM_REPLACESEL), edits otherwise (other keys), takes back an edit or does one again.
    enum Edit
    {
        EDIT_NONE,
        EDIT_SELECTION,
        EDIT_OTHER,
        EDIT_UNDO,
        EDIT_REDO,
    };
    Edit EditOf(UINT msg, WPARAM wParam, LPARAM lParam);
    // A message the library did not send, that may edit or move the selection (CutOrCopy
    // having kept a cut or copy off the last paragraph's mark).
    LRESULT Edited(UINT msg, WPARAM wParam, LPARAM lParam);
    // The messages a caller sends, as the system control answers them (with the library's rewrites).
    LRESULT Answer(UINT msg, WPARAM wParam, LPARAM lParam);
    // Follows the library's breaks through a change of the text from m_held to the control's
    // text now; the selection before and after the change tells where it was.
    void FollowBreaks(Edit edit, const CHARRANGE& before, const CHARRANGE& after);
    // Moves the library's breaks through a change of m_held into text that replaced the units
    // [start, start + removed) of m_held, and makes text m_held.
    void MoveBreaks(std::u16string& text, size_t start, size_t removed);

    // The text from one character position to another, through the text object model.
    std::u16string TextBetween(LONG from, LONG to);
    // The start and end of the cluster (a letter and its marks) a position falls inside;
    // false when it falls on a boundary.
    bool ClusterAround(LONG at, LONG* start, LONG* end);
    // Moves the selection's ends that fall inside a cluster out of it, so that text typed or
    // pasted never lands between a letter and its marks, nor does an edit leave marks without
    // their letter: where the keys or the mouse moved an end, the way it moved from before;
    // else a caret and the selection's start to their cluster's start, the selection's end to
    // its cluster's end. Under Wine alone, whose shaping the rule is for.
    void KeepSelectionOffClusters(const CHARRANGE& before, bool moved);
    // Selects the whole cluster after a caret (forward) or before it, which Delete or
    // Backspace (with Ctrl too) then takes whole. From a caret inside a cluster, forward
    // selects the rest of it, back the whole of it. True when it selected.
    bool DeleteWholeCluster(const CHARRANGE& caret, bool forward);
    // Whether a key deletes at a caret: Delete or Backspace, with Ctrl or Shift too, but
    // Shift+Delete over a selection (a cut); forward for Delete.
    bool DeletesAtCaret(UINT msg, WPARAM wParam, const CHARRANGE& selection, bool* forward);

    // Under Wine, Ctrl+Left and Ctrl+Right (with Shift too) move by words in the library: Wine's
    // control moved past the text's end. True when the message was such a key, and handled.
    bool MovedByWord(UINT msg, WPARAM wParam);
    // Where a move by one word from a place leads: forward, past the rest of the word (or the
    // run of punctuation) and the spaces after it; back, to the start of the word before the
    // spaces before the place. A paragraph end is a word of its own; no place falls inside a
    // cluster.
    LONG WordMoveFrom(LONG at, bool forward);
    // Notes which end of the selection moves on with Shift, after a message that may have
    // moved it from before.
    void NoteSelectionMove(UINT msg, WPARAM wParam, LPARAM lParam, const CHARRANGE& before);
    // The text just before the selection, by which plain text put over it is judged under
    // Wine (see SRtfWriter::BreakPlainText); empty elsewhere. RTF is not: its format starts a
    // run of its own in the control, where a mark that leads it has no letter.
    std::u16string TextBeforeSelection();
    // Under Wine a right-to-left mark on a space is kept only as long as the space follows a
    // letter of the mark's script (see SRtfWriter::BreakPlainText): an edit right before such
    // spaces (a Latin letter typed, the word deleted) would leave the mark where the control's
    // shaping ended the program, as soon as the edit is laid out. So the marks on the spaces
    // at a place are taken off before the edit, and put back after it as far as the text then
    // before them keeps them: each step of the undo list is text the control shows, and one
    // undo or redo goes over the three (see StepOverMarkSteps). The spaces with their marks as
    // they were; empty when none carries a right-to-left mark. Putting back is true when it
    // changed the text.
    struct MarkStep
    {
        uint64_t before; // the text before the marks were taken off (its hash)
        uint64_t bare;   // the text then, without them
        uint64_t edited; // the text after the edit, before they were put back
        bool putBack;    // and then some were put back
    };
    std::u16string TakeMarksOffSpaces(LONG at, MarkStep* step);
    bool PutMarksBackOnSpaces(LONG at, const std::u16string& marked);
    // After an undo or redo that went into the steps of an edit whose marks were taken off,
    // takes the rest of them, so that the user goes from the text before the edit to the one
    // after it and back: where the further steps reach other texts than that edit's, they are
    // taken back.
    void StepOverMarkSteps(bool undo, uint64_t from);
    // Replaces count characters at a place by plain text, as one step of the undo list; the
    // selection stays.
    void ReplaceWithText(LONG at, size_t count, const std::u16string& text);

    bool m_streaming = false; // the library itself is streaming into the control
    int m_depth = 0;          // messages and loads of the library under way
    // The paragraph breaks the library put into plain text it handed over whole, which no
    // text read back holds: the control's text as last seen, and where they stand in it. They
    // are followed through each edit (a CR typed or pasted is the user's), and each text the
    // edits have made is remembered with its breaks (by a hash of it), so that an undo or redo
    // to it brings them back as the library's.
    struct BreakState
    {
        uint64_t hash;
        size_t length;
        std::vector<size_t> breaks;
    };
    std::u16string m_held;
    std::vector<size_t> m_breaks;
    std::vector<BreakState> m_states; // empty where no break of the library's is followed
    size_t m_state = 0;               // the state of the text now
    std::vector<MarkStep> m_markSteps; // the edits whose marks were taken off, in order
    CHARRANGE m_selection = {-1, -1}; // the selection as last seen under Wine
    LONG m_active = -1;                // and its end that moves on with Shift
};
