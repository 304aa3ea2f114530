#include "SLcdCtrl.h"

#include <mmsystem.h>

#include <climits>

#include <string>

#include "SControl.h"
#include "SRound.h"

namespace
{
const UINT_PTR kTickerTimer = 82;
const double kDefaultSpeed = 5.0;

// The printable ASCII characters ' ' to '~' of a classic 5 x 7 font, five
// columns each with bit 0 as the top row; the display wants bit 7 on top.
const unsigned char kAsciiFont[95][5] = {
    {0x00, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x5F, 0x00, 0x00}, {0x00, 0x07, 0x00, 0x07, 0x00},
    {0x14, 0x7F, 0x14, 0x7F, 0x14}, {0x24, 0x2A, 0x7F, 0x2A, 0x12}, {0x23, 0x13, 0x08, 0x64, 0x62},
    {0x36, 0x49, 0x55, 0x22, 0x50}, {0x00, 0x05, 0x03, 0x00, 0x00}, {0x00, 0x1C, 0x22, 0x41, 0x00},
    {0x00, 0x41, 0x22, 0x1C, 0x00}, {0x08, 0x2A, 0x1C, 0x2A, 0x08}, {0x08, 0x08, 0x3E, 0x08, 0x08},
    {0x00, 0x50, 0x30, 0x00, 0x00}, {0x08, 0x08, 0x08, 0x08, 0x08}, {0x00, 0x60, 0x60, 0x00, 0x00},
    {0x20, 0x10, 0x08, 0x04, 0x02}, {0x3E, 0x51, 0x49, 0x45, 0x3E}, {0x00, 0x42, 0x7F, 0x40, 0x00},
    {0x42, 0x61, 0x51, 0x49, 0x46}, {0x21, 0x41, 0x45, 0x4B, 0x31}, {0x18, 0x14, 0x12, 0x7F, 0x10},
    {0x27, 0x45, 0x45, 0x45, 0x39}, {0x3C, 0x4A, 0x49, 0x49, 0x30}, {0x01, 0x71, 0x09, 0x05, 0x03},
    {0x36, 0x49, 0x49, 0x49, 0x36}, {0x06, 0x49, 0x49, 0x29, 0x1E}, {0x00, 0x36, 0x36, 0x00, 0x00},
    {0x00, 0x56, 0x36, 0x00, 0x00}, {0x08, 0x14, 0x22, 0x41, 0x00}, {0x14, 0x14, 0x14, 0x14, 0x14},
    {0x00, 0x41, 0x22, 0x14, 0x08}, {0x02, 0x01, 0x51, 0x09, 0x06}, {0x32, 0x49, 0x79, 0x41, 0x3E},
    {0x7E, 0x11, 0x11, 0x11, 0x7E}, {0x7F, 0x49, 0x49, 0x49, 0x36}, {0x3E, 0x41, 0x41, 0x41, 0x22},
    {0x7F, 0x41, 0x41, 0x22, 0x1C}, {0x7F, 0x49, 0x49, 0x49, 0x41}, {0x7F, 0x09, 0x09, 0x01, 0x01},
    {0x3E, 0x41, 0x41, 0x51, 0x32}, {0x7F, 0x08, 0x08, 0x08, 0x7F}, {0x00, 0x41, 0x7F, 0x41, 0x00},
    {0x20, 0x40, 0x41, 0x3F, 0x01}, {0x7F, 0x08, 0x14, 0x22, 0x41}, {0x7F, 0x40, 0x40, 0x40, 0x40},
    {0x7F, 0x02, 0x04, 0x02, 0x7F}, {0x7F, 0x04, 0x08, 0x10, 0x7F}, {0x3E, 0x41, 0x41, 0x41, 0x3E},
    {0x7F, 0x09, 0x09, 0x09, 0x06}, {0x3E, 0x41, 0x51, 0x21, 0x5E}, {0x7F, 0x09, 0x19, 0x29, 0x46},
    {0x46, 0x49, 0x49, 0x49, 0x31}, {0x01, 0x01, 0x7F, 0x01, 0x01}, {0x3F, 0x40, 0x40, 0x40, 0x3F},
    {0x1F, 0x20, 0x40, 0x20, 0x1F}, {0x7F, 0x20, 0x18, 0x20, 0x7F}, {0x63, 0x14, 0x08, 0x14, 0x63},
    {0x03, 0x04, 0x78, 0x04, 0x03}, {0x61, 0x51, 0x49, 0x45, 0x43}, {0x00, 0x00, 0x7F, 0x41, 0x41},
    {0x02, 0x04, 0x08, 0x10, 0x20}, {0x41, 0x41, 0x7F, 0x00, 0x00}, {0x04, 0x02, 0x01, 0x02, 0x04},
    {0x40, 0x40, 0x40, 0x40, 0x40}, {0x00, 0x01, 0x02, 0x04, 0x00}, {0x20, 0x54, 0x54, 0x54, 0x78},
    {0x7F, 0x48, 0x44, 0x44, 0x38}, {0x38, 0x44, 0x44, 0x44, 0x20}, {0x38, 0x44, 0x44, 0x48, 0x7F},
    {0x38, 0x54, 0x54, 0x54, 0x18}, {0x08, 0x7E, 0x09, 0x01, 0x02}, {0x08, 0x14, 0x54, 0x54, 0x3C},
    {0x7F, 0x08, 0x04, 0x04, 0x78}, {0x00, 0x44, 0x7D, 0x40, 0x00}, {0x20, 0x40, 0x44, 0x3D, 0x00},
    {0x00, 0x7F, 0x10, 0x28, 0x44}, {0x00, 0x41, 0x7F, 0x40, 0x00}, {0x7C, 0x04, 0x18, 0x04, 0x78},
    {0x7C, 0x08, 0x04, 0x04, 0x78}, {0x38, 0x44, 0x44, 0x44, 0x38}, {0x7C, 0x14, 0x14, 0x14, 0x08},
    {0x08, 0x14, 0x14, 0x18, 0x7C}, {0x7C, 0x08, 0x04, 0x04, 0x08}, {0x48, 0x54, 0x54, 0x54, 0x20},
    {0x04, 0x3F, 0x44, 0x40, 0x20}, {0x3C, 0x40, 0x40, 0x20, 0x7C}, {0x1C, 0x20, 0x40, 0x20, 0x1C},
    {0x3C, 0x40, 0x30, 0x40, 0x3C}, {0x44, 0x28, 0x10, 0x28, 0x44}, {0x0C, 0x50, 0x50, 0x50, 0x3C},
    {0x44, 0x64, 0x54, 0x4C, 0x44}, {0x00, 0x08, 0x36, 0x41, 0x00}, {0x00, 0x00, 0x7F, 0x00, 0x00},
    {0x00, 0x41, 0x36, 0x08, 0x00}, {0x08, 0x04, 0x08, 0x10, 0x08},
};

unsigned char TopRowFirst(unsigned char column)
{
    unsigned char out = 0;
    for (int row = 0; row < 7; row++)
        if (column & (1 << row))
            out |= (unsigned char)(0x80 >> row);
    return out;
}

SString Blanks(int count)
{
    SString text;
    for (int i = 0; i < count; i++)
        text.AppendChar(' ');
    return text;
}

// Whole-character offset of a scroll position, within the int range on either side.
int ScrollOffset(int chars, double position)
{
    long long offset = SRound::Truncate64(chars + position) - (long long)chars;
    return offset > INT_MAX ? INT_MAX : (offset < -INT_MAX ? -INT_MAX : (int)offset);
}

// How many cells of the pitch reach into extent pixels, at most count.
int VisibleCount(long long extent, long long pitch, int count)
{
    if (extent <= 0)
        return 0;
    long long visible = (extent + pitch - 1) / pitch;
    return visible < count ? (int)visible : count;
}

// A rectangle of 64-bit edges cut to the client (one pixel of margin), so it fits a RECT.
RECT ClientPart(long long left, long long top, long long right, long long bottom, const RECT& client)
{
    auto cut = [](long long value, long long high) { return (LONG)(value < -1 ? -1 : (value > high ? high : value)); };
    RECT rect = {cut(left, client.right + 1LL), cut(top, client.bottom + 1LL), cut(right, client.right + 1LL),
                 cut(bottom, client.bottom + 1LL)};
    return rect;
}
}

SLcdCtrl::SLcdCtrl()
    : m_cellColor(RGB(75, 162, 209)), m_dotColor(RGB(10, 10, 10)), m_dotWidth(2), m_dotHeight(2),
      m_charCount(16), m_lineCount(1), m_alignment(0), m_scrolling(false), m_lastTick(0), m_paintedCells(0),
      m_paintedCharacters(0)
{
    SetKind(SKIND_LCD);
    m_speeds.Add(kDefaultSpeed);
    m_positions.Add(0.0);
}

SLcdCtrl::~SLcdCtrl()
{
    if (GetHandle() && m_scrolling)
        KillTimer(kTickerTimer);
}

bool SLcdCtrl::Create(const char* text, DWORD style, DWORD exStyle, const RECT* rect, HWND parent,
                      UINT_PTR id, LPARAM creationParam)
{
    return SWnd::Create(text, SControlStyle(style), exStyle, rect, parent, id, creationParam);
}

void SLcdCtrl::SetPixelSize(int width, int height)
{
    if (width == m_dotWidth && height == m_dotHeight)
        return;
    m_dotWidth = width < 1 ? 1 : width;
    m_dotHeight = height < 1 ? 1 : height;
    if (GetHandle())
        Redraw();
}

void SLcdCtrl::SetLineCount(int count)
{
    m_lineCount = count < 1 ? 1 : count;
    m_speeds.RemoveAll();
    m_positions.RemoveAll();
    m_speeds.Add(kDefaultSpeed, -1, m_lineCount);
    m_positions.Add(0.0, -1, m_lineCount);
}

void SLcdCtrl::SetCharCount(int count)
{
    m_charCount = count < 1 ? 1 : count;
}

void SLcdCtrl::SetLineSpeed(int line, double speed)
{
    if (line < -1 || line >= m_lineCount)
        return;
    m_speeds.SetAt(line, speed);
}

double SLcdCtrl::GetLineSpeed(int line) const
{
    return m_speeds.GetAt(line);
}

double SLcdCtrl::GetLinePosition(int line) const
{
    return m_positions.GetAt(line);
}

void SLcdCtrl::SetScroll(bool on)
{
    if (on)
    {
        m_scrolling = true;
        m_positions.SetAt(-1, -(double)m_charCount);
        m_lastTick = timeGetTime();
        if (GetHandle())
            SetTimer(kTickerTimer, 20);
    }
    else
    {
        if (GetHandle())
            KillTimer(kTickerTimer);
        m_scrolling = false;
    }
}

void SLcdCtrl::SetAlignment(int flags)
{
    if (flags == m_alignment)
        return;
    m_alignment = (flags & 3) == 3 ? 3 : (flags & 2) ? 2 : (flags & 1) ? 1 : 0;
    if (GetHandle())
        Redraw();
}

void SLcdCtrl::SetCellColor(COLORREF color)
{
    if (color != SCOLOR_NONE)
        m_cellColor = color;
}

void SLcdCtrl::SetDotColor(COLORREF color)
{
    if (color != SCOLOR_NONE)
        m_dotColor = color;
}

std::shared_ptr<SLcdCtrl::_SText> SLcdCtrl::Text()
{
    if (m_text)
        return m_text;
    std::shared_ptr<_SText> text = std::make_shared<_SText>();
    text->text = GetText();
    // Before the window exists its text is still to come.
    if (GetHandle())
        m_text = text;
    return text;
}

bool SLcdCtrl::FindLine(_SText& text, int line, int* start, int* length)
{
    const char* p = text.text;
    int size = text.text.GetLength();
    while ((int)text.lines.size() <= line)
    {
        int from = 0;
        if (!text.lines.empty())
        {
            // The next line begins behind the last one's break (CR, LF or CR LF); a break
            // at the very end starts no line.
            from = text.lines.back().first + text.lines.back().second;
            if (from >= size)
                return false;
            from += p[from] == '\r' && from + 1 < size && p[from + 1] == '\n' ? 2 : 1;
            if (from >= size)
                return false;
        }
        int end = from;
        while (end < size && p[end] != '\r' && p[end] != '\n')
            end++;
        text.lines.push_back({from, end - from});
    }
    *start = text.lines[line].first;
    *length = text.lines[line].second;
    return true;
}

void SLcdCtrl::StepLine(int line, int length, double elapsed, int* blanks, int* skip)
{
    *blanks = *skip = 0;
    // Text lines beyond the display's lines keep no ticker state of their own.
    double speed = line < m_lineCount ? m_speeds.GetAt(line) : 0.0;
    if (speed == 0.0)
        return;
    double position = m_positions.GetAt(line);
    int oldOffset = ScrollOffset(m_charCount, position);
    position += speed * elapsed / 1000.0;
    int newOffset = ScrollOffset(m_charCount, position);
    if (newOffset < 0)
    {
        // Blanks beyond the display's width would never show.
        *blanks = -newOffset < m_charCount ? -newOffset : m_charCount;
    }
    else if (newOffset > length)
    {
        *blanks = m_charCount;
        position = -(double)m_charCount;
        newOffset = -m_charCount;
    }
    else
        *skip = newOffset;
    m_positions.SetAt(line, position);
    if (newOffset != oldOffset)
        OnScrollStep(line, newOffset);
}

SString SLcdCtrl::ComposeText(DWORD now)
{
    std::shared_ptr<_SText> held = Text();
    const SString& text = held->text;
    if (!m_scrolling)
    {
        SString out(text);
        if (m_alignment >= 1 && m_alignment <= 3)
            out.AlignText(m_alignment, m_charCount, true);
        return out;
    }
    double elapsed = (double)(DWORD)(now - m_lastTick);
    m_lastTick = now;
    SString out;
    int start = 0;
    for (int line = 0; start < text.GetLength() || line == 0; line++)
    {
        int next = text.GetLength();
        SString part = text.GetLine(start, &next);
        int blanks = 0, skip = 0;
        StepLine(line, part.GetLength(), elapsed, &blanks, &skip);
        if (blanks > 0)
            part = Blanks(blanks) + part;
        else if (skip > 0)
            part = part.Mid(skip);
        if (line > 0)
            out.Append("\r\n");
        out.Append(part);
        if (next <= start)
            break;
        start = next;
    }
    return out;
}

SString SLcdCtrl::ComposeShownText(DWORD now)
{
    std::string cells = ComposeCells(now, m_charCount, m_lineCount);
    return SString(cells.data(), (int)cells.size());
}

std::string SLcdCtrl::ComposeCells(DWORD now, int columns, int lines)
{
    std::shared_ptr<_SText> held = Text();
    std::string out;
    if (!m_scrolling && m_alignment >= 1 && m_alignment <= 3)
    {
        const _SText& aligned = AlignedLines(*held, lines, columns);
        for (size_t line = 0; line < aligned.alignedLines.size() && line < (size_t)lines; line++)
        {
            if (line > 0)
                out += "\r\n";
            int length = aligned.alignedLines[line].second;
            out.append((const char*)aligned.aligned + aligned.alignedLines[line].first,
                       (size_t)(length < columns ? length : columns));
        }
        return out;
    }
    double elapsed = 0;
    if (m_scrolling)
    {
        elapsed = (double)(DWORD)(now - m_lastTick);
        m_lastTick = now;
    }
    for (int line = 0; line < m_lineCount; line++)
    {
        // Lines below the composed ones still move their tickers.
        if (line >= lines && !m_scrolling)
            break;
        int start = 0, length = 0;
        if (!FindLine(*held, line, &start, &length))
            break;
        int blanks = 0, skip = 0;
        if (m_scrolling)
            StepLine(line, length, elapsed, &blanks, &skip);
        if (line >= lines)
            continue;
        if (line > 0)
            out += "\r\n";
        int shownBlanks = blanks < columns ? blanks : columns;
        out.append((size_t)shownBlanks, ' ');
        int room = columns - shownBlanks;
        int count = length - skip < room ? length - skip : room;
        if (count > 0)
            out.append((const char*)held->text + start + skip, (size_t)count);
    }
    return out;
}

const SLcdCtrl::_SText& SLcdCtrl::AlignedLines(_SText& text, int lines, int columns)
{
    // Lines and columns already aligned serve any request within them.
    int* key = text.alignedKey;
    if (key[0] == m_alignment && key[1] == m_charCount && key[2] >= lines && key[3] >= columns)
        return text;
    // Only the cells asked for are laid out, read from the text in place: an aligned line of
    // millions of characters costs the columns that show.
    text.aligned = text.text.AlignColumns(m_alignment, m_charCount, true, lines, columns);
    text.alignedLines.clear();
    const char* p = text.aligned;
    int size = text.aligned.GetLength();
    // The lines come joined with CR LF, and none holds a CR or LF of its own.
    if (lines > 0)
        for (int at = 0, start = 0; at <= size; at++)
            if (at == size || p[at] == '\r')
            {
                text.alignedLines.push_back({start, at - start});
                start = at + 2;
                at++;
            }
    key[0] = m_alignment;
    key[1] = m_charCount;
    key[2] = lines;
    key[3] = columns;
    return text;
}

void SLcdCtrl::GetCharColumns(char ch, unsigned char columns[5])
{
    unsigned char code = (unsigned char)ch;
    static const unsigned char euro[5] = {16, 56, 84, 68, 40};
    static const unsigned char yen[5] = {168, 104, 62, 104, 168};
    static const unsigned char macron[5] = {128, 128, 128, 128, 128};
    const unsigned char* special = nullptr;
    if (code == 0x80)
        special = euro;
    else if (code == 0xA5)
        special = yen;
    else if (code == 0xAF)
        special = macron;
    for (int i = 0; i < 5; i++)
    {
        if (special)
            columns[i] = special[i];
        else if (code == '\t')
            columns[i] = 0;
        else if (code >= 0x20 && code <= 0x7E)
            columns[i] = TopRowFirst(kAsciiFont[code - 0x20][i]);
        else
            columns[i] = 0xFE;
    }
}

void SLcdCtrl::Paint(HDC dc)
{
    m_paintedCells = 0;
    m_paintedCharacters = 0;
    RECT client = {0, 0, 0, 0};
    GetClientRect(&client);
    // Sizes and places in 64 bits: counts and dot sizes are any int, and their products are not.
    long long dotWidth = m_dotWidth, dotHeight = m_dotHeight;
    long long cellWidth = 6 * dotWidth, cellHeight = 8 * dotHeight;
    long long displayWidth = cellWidth * m_charCount, displayHeight = cellHeight * m_lineCount;
    long long left = 0, top = 0;
    if (displayWidth - dotWidth < client.right)
        left = (client.right + dotWidth - displayWidth) / 2;
    if (displayHeight - dotHeight < client.bottom)
        top = (client.bottom + dotHeight - displayHeight) / 2;
    // Only the cells that reach into the window are composed and drawn: a display of millions
    // of cells costs what its window shows.
    int columns = VisibleCount(client.right - left, cellWidth, m_charCount);
    int lines = VisibleCount(client.bottom - top, cellHeight, m_lineCount);
    std::string cells = ComposeCells(timeGetTime(), columns, lines);

    HBRUSH cell = CreateSolidBrush(m_cellColor);
    if (cell)
    {
        for (int line = 0; line < lines; line++)
            for (int column = 0; column < columns; column++)
            {
                long long x = left + column * cellWidth, y = top + line * cellHeight;
                RECT rect = ClientPart(x, y, x + 5 * dotWidth, y + 7 * dotHeight, client);
                FillRect(dc, &rect, cell);
                m_paintedCells++;
            }
        DeleteObject(cell);
    }
    DrawCharacters(dc, cells, left, top, client);
}

void SLcdCtrl::DrawCharacters(HDC dc, const std::string& cells, long long left, long long top, const RECT& client)
{
    HBRUSH dot = CreateSolidBrush(m_dotColor);
    if (!dot)
        return;
    long long dotWidth = m_dotWidth, dotHeight = m_dotHeight;
    int line = 0, column = 0;
    for (size_t i = 0; i < cells.size(); i++)
    {
        char ch = cells[i];
        // The cells come as lines joined with CR LF.
        if (ch == '\r' || ch == '\n')
        {
            if (ch == '\r' && i + 1 < cells.size() && cells[i + 1] == '\n')
                i++;
            line++;
            column = 0;
            continue;
        }
        unsigned char columnBits[5];
        GetCharColumns(ch, columnBits);
        long long x = left + column * 6 * dotWidth, y = top + line * 8 * dotHeight;
        for (int c = 0; c < 5; c++)
            for (int row = 0; row < 7; row++)
                if (columnBits[c] & (0x80 >> row))
                {
                    RECT rect = ClientPart(x + c * dotWidth, y + row * dotHeight, x + (c + 1) * dotWidth,
                                           y + (row + 1) * dotHeight, client);
                    FillRect(dc, &rect, dot);
                }
        column++;
        m_paintedCharacters++;
    }
    DeleteObject(dot);
}

void SLcdCtrl::OnScrollStep(int, int)
{
}

LRESULT SLcdCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_S_CREATED:
        SetBackColor(RGB(108, 190, 226));
        m_scrolling = false;
        m_text.reset();
        break;
    case WM_SETTEXT:
    {
        LRESULT result = SWnd::OnMessage(msg, wParam, lParam);
        m_text.reset();
        Redraw();
        return result;
    }
    case WM_ERASEBKGND:
        if (lParam)
            Paint((HDC)lParam);
        break;
    case WM_PRINTCLIENT:
        EraseBackground((HDC)wParam, (HDC)wParam);
        Paint((HDC)wParam);
        break;
    case WM_TIMER:
        if (wParam == kTickerTimer)
            Redraw();
        break;
    default:
        SControlForwardMouse(this, msg, lParam, SBLOCK_LCD);
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
