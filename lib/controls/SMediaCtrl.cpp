#include "SMediaCtrl.h"

#include <windowsx.h>
#include <gdiplus.h>
#include <math.h>
#include <mmsystem.h>
#include <string.h>
#include <wchar.h>

#include "SCodePage.h"
#include "SControl.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SLibrary.h"
#include "SMediaGdi.h"
#include "SMediaMeasureCache.h"
#include "SResource.h"
#include "SRound.h"
#include "SWndThreadRecord.h"

using namespace Gdiplus;

namespace
{

const float kUnlimited = 2147483648.0f;
// Library cursor number of the hand shown over links.
const int kHandCursor = 3;
// Longest image name looked up in the resource pack.
const int kLongestImageName = MAX_PATH;
// Most distinct image names one text may look up; further names show as text.
const int kMostImages = 256;

// The window's font, or the stock GUI font when it has none.
HFONT WindowFont(SWnd* window)
{
    HFONT font = window->GetFont();
    return font ? font : (HFONT)GetStockObject(DEFAULT_GUI_FONT);
}

// Where a text's lines start when DrawString puts its whole box, contentHeight tall, at the
// format's line alignment in the drawing box.
float TextTopInBox(const StringFormat* format, const RectF& box, float contentHeight)
{
    StringAlignment lineAlignment = format->GetLineAlignment();
    float textTop = box.Y;
    if (lineAlignment == StringAlignmentCenter)
        textTop += (box.Height - contentHeight) / 2;
    else if (lineAlignment == StringAlignmentFar)
        textTop += box.Height - contentHeight;
    return textTop;
}

// Cuts the rows from top to bottom to the update box, when the paint is limited to it.
void LimitRowsToUpdate(bool limit, const RECT& update, float* top, float* bottom)
{
    if (!limit)
        return;
    *top = *top > (float)update.top ? *top : (float)update.top;
    *bottom = *bottom < (float)update.bottom ? *bottom : (float)update.bottom;
}

// A device context to measure the window's text on: the thread's measuring DC with
// its state restored afterwards, or the window's own DC, released with the holder.
class MeasureDC
{
public:
    explicit MeasureDC(SWnd* window) : m_window(window), m_dc(nullptr), m_saved(0)
    {
        SWndThreadRecord* record = FindThreadRecord(0);
        HDC shared = record ? record->GetMeasureDC() : nullptr;
        m_saved = shared ? SaveDC(shared) : 0;
        if (m_saved)
            m_dc = shared;
        else
            m_dc = window->GetDC();
    }
    ~MeasureDC()
    {
        if (m_dc && m_saved)
            RestoreDC(m_dc, m_saved);
        else if (m_dc)
            m_window->ReleaseDC(m_dc);
    }
    MeasureDC(const MeasureDC&) = delete;
    MeasureDC& operator=(const MeasureDC&) = delete;
    HDC Get() const { return m_dc; }

private:
    SWnd* m_window;
    HDC m_dc;
    int m_saved;
};

}

SMediaCtrl::SMediaCtrl()
    : m_wideLength(0), m_textColor(SMediaArgb(SCOLOR_SYSTEM + COLOR_WINDOWTEXT)), m_image(nullptr),
      m_alignment(0x10), m_wrapping(false), m_trimming(true), m_marginLeft(1), m_marginTop(1),
      m_marginRight(1), m_marginBottom(1), m_contentWidth(0), m_contentHeight(0), m_checkedFont(nullptr),
      m_checkedFontUsable(false), m_plainHeight(0), m_plainWidth(0), m_plainFont(nullptr), m_laidOut(0),
      m_scrollX(0), m_scrollY(0), m_scrolling(false), m_loop(true), m_vertical(true), m_positionX(0),
      m_positionY(0), m_speedX(0), m_speedY(0), m_lastTick(0), m_tags(false),
      m_linkColor(SMediaArgb(SCOLOR_SYSTEM + COLOR_HIGHLIGHT)), m_resources(nullptr), m_opaqueSurface(false),
      m_limitToUpdate(false), m_updateBox()
{
    SetKind(SKIND_MEDIA);
    // As a view it reports its double clicks to the parent, which gives them their
    // meaning; in button mode they are second clicks all the same.
    SetOwnDoubleClicks(SMOUSE_LEFT | SMOUSE_MIDDLE | SMOUSE_RIGHT);
}

SMediaCtrl::~SMediaCtrl()
{
    ClearLinks();
    m_layout.Clear();
    FreeImages();
}

// --- colours and options ---

void SMediaCtrl::SetTextColor(unsigned color)
{
    m_textColor = SMediaArgb(color);
    if (m_tags)
        Parse();
}

void SMediaCtrl::SetLinkColor(unsigned color)
{
    m_linkColor = SMediaArgb(color);
    if (GetHandle())
        Redraw();
}

void SMediaCtrl::SetTags(bool on)
{
    if (m_tags == on)
        return;
    m_tags = on;
    RelayoutAndRedraw();
}

void SMediaCtrl::SetWrapping(bool on)
{
    if (m_wrapping == on)
        return;
    m_wrapping = on;
    RelayoutAndRedraw();
}

void SMediaCtrl::SetTrimming(bool on)
{
    if (m_trimming == on)
        return;
    m_trimming = on;
    RelayoutAndRedraw();
}

void SMediaCtrl::SetAlignment(unsigned flags)
{
    if (flags == m_alignment)
        return;
    unsigned horizontal = (flags & 3) == 3 ? 3 : (flags & 2) ? 2 : (flags & 1) ? 1 : 0;
    unsigned vertical = (flags & 0x20) ? 0x20 : (flags & 0x10) ? 0x10 : 0;
    m_alignment = horizontal | vertical;
    RelayoutAndRedraw();
}

void SMediaCtrl::SetMargins(int left, int top, int right, int bottom)
{
    m_marginLeft = left < 0 ? 0 : left;
    m_marginTop = top < 0 ? 0 : top;
    m_marginRight = right < 0 ? 0 : right;
    m_marginBottom = bottom < 0 ? 0 : bottom;
    RelayoutAndRedraw();
}

void SMediaCtrl::GetMargins(int* left, int* top, int* right, int* bottom) const
{
    if (left)
        *left = m_marginLeft;
    if (top)
        *top = m_marginTop;
    if (right)
        *right = m_marginRight;
    if (bottom)
        *bottom = m_marginBottom;
}

bool SMediaCtrl::SetButtonImages(SResource* resources, const char* disabled, const char* checked,
                                 const char* pushed, const char* over)
{
    bool loaded = LoadStateImages(resources, over, pushed, checked, disabled);
    if (GetHandle())
        Redraw();
    return loaded;
}

void SMediaCtrl::SetChecked(bool checked)
{
    SetCheckedState(checked);
}

// --- text and layout ---

void SMediaCtrl::StoreText(const char* text)
{
    m_text = text ? text : "";
    SMediaWiden(m_text, m_text.GetLength(), &m_wide, &m_positions);
    m_wideLength = m_wide.GetLength();
}

void SMediaCtrl::FreeImages()
{
    for (int i = 0; i < m_images.GetCount(); i++)
        delete m_images.GetAt(i);
    m_images.RemoveAll();
}

SImage* SMediaCtrl::LoadImage(const char* name)
{
    if (!m_resources || !name || !name[0] || strlen(name) > (size_t)kLongestImageName)
        return nullptr;
    for (int i = 0; i < m_images.GetCount(); i++)
    {
        SImage* cached = m_images.GetAt(i);
        if (cached->GetName().CompareNoCase(name) == 0)
            return cached->IsLoaded() ? cached : nullptr;
    }
    if (m_images.GetCount() >= kMostImages)
        return nullptr;
    SString entry("image\\");
    entry += name;
    SFileMem memory;
    SImage* image = new SImage();
    if (!m_resources->Extract(&memory, entry, true) || !image->Load(&memory))
        image->Dispose();
    // A name that gives no picture is remembered too, so each name is looked up once per text.
    image->SetName(name);
    m_images.Add(image);
    return image->IsLoaded() ? image : nullptr;
}

bool SMediaCtrl::GetTextRect(RECT* out) const
{
    RECT client;
    if (!out || !GetHandle() || !GetClientRect(&client))
        return false;
    out->left = client.left + m_marginLeft;
    if (out->left > client.right)
        out->left = client.right;
    out->right = client.right - m_marginRight;
    if (out->right < out->left)
        out->right = out->left;
    out->top = client.top + m_marginTop;
    if (out->top > client.bottom)
        out->top = client.bottom;
    out->bottom = client.bottom - m_marginBottom;
    if (out->bottom < out->top)
        out->bottom = out->top;
    return true;
}

void SMediaCtrl::Parse()
{
    if (!GetHandle())
        return;
    RECT client;
    GetClientRect(&client);
    int width = client.right - m_marginLeft - m_marginRight;
    // The cached images serve one text only; the runs pointing at them go with them
    // (the measures of the text runs stay for the layout to reuse).
    m_layout.ClearLines();
    m_painter.Reset();
    FreeImages();
    m_tagList.Parse(m_text, m_text.GetLength());

    MeasureDC dc(this);
    if (!dc.Get())
        return;
    HFONT windowFont = WindowFont(this);
    SMediaLayoutInput input;
    memset(&input, 0, sizeof(input));
    GetObjectA(windowFont, sizeof(input.font), &input.font);
    {
        Graphics graphics(dc.Get());
        Font font(dc.Get(), windowFont);
        float height = font.GetLastStatus() == Ok ? font.GetHeight(&graphics) : 0.0f;
        input.fontHeight = height > 0 ? SRound::Truncate(height) : 0;
    }
    input.text = m_text;
    input.wide = m_wide;
    input.positions = m_positions.empty() ? nullptr : m_positions.data();
    input.length = m_text.GetLength();
    // Without positions the copy matches the text one for one, as far as it goes.
    if (!input.positions && m_wideLength < input.length)
        input.length = m_wideLength;
    input.width = width > 0 ? width : 0;
    input.wrapping = m_wrapping;
    input.alignment = m_alignment;
    input.textColor = m_textColor;
    input.linkColor = m_linkColor;
    SMediaGdiMeasurer measurer(dc.Get(), m_wrapping);
    SMediaMeasureCache measures(&measurer);
    m_layout.Layout(m_tagList, input, &measures, this);
    m_laidOut += measurer.GetLaidOutCharacters();
    m_contentWidth = m_layout.GetContentWidth();
    m_contentHeight = m_layout.GetContentHeight();
}

void SMediaCtrl::Remeasure()
{
    m_plainLines.starts.clear();
    m_plainHeight = 0;
    if (!GetHandle())
        return;
    m_layout.Clear();
    FreeImages();
    ClearLinks();
    SIZE size = MeasureWide(m_wide, m_wideLength, &m_plainLines);
    m_contentWidth = size.cx;
    m_contentHeight = size.cy;
}

SIZE SMediaCtrl::MeasureText(const char* text)
{
    if (!text)
        return MeasureWide(m_wide, m_wideLength, nullptr);
    SUniString converted;
    SMediaWiden(text, (int)strlen(text), &converted);
    return MeasureWide(converted, converted.GetLength(), nullptr);
}

SIZE SMediaCtrl::MeasureWide(const wchar_t* wide, int length, SMediaLineBreaks* lines)
{
    SIZE size = {0, 0};
    if (!GetHandle())
        return size;
    RECT area = {0, 0, 0, 0};
    GetTextRect(&area);
    const HFONT windowFont = WindowFont(this);
    if (length <= 0 && windowFont == m_checkedFont)
    {
        // A control gets its empty text, margins and alignment one by one while it is
        // made: each would measure nothing through a new GDI+ font otherwise.
        size.cx = size.cy = m_checkedFontUsable ? 1 : 0;
        return size;
    }
    MeasureDC dc(this);
    if (!dc.Get())
        return size;
    Graphics graphics(dc.Get());
    Font font(dc.Get(), windowFont);
    StringFormat* format = SMediaCreateFormat(m_wrapping, m_alignment);
    m_checkedFont = windowFont;
    m_checkedFontUsable = format && font.GetLastStatus() == Ok;
    if (format && font.GetLastStatus() == Ok && length > 0)
    {
        float width = m_wrapping ? (float)(area.right - area.left) : kUnlimited;
        // GDI+ lays out each line of a string by measuring all the rest of it: a long text is
        // measured a line at a time instead, to the same box, and its lines are kept for drawing.
        LOGFONTA description;
        bool described = GetObjectA(windowFont, sizeof(description), &description) == sizeof(description);
        unsigned horizontal = m_alignment & 0x0F;
        int alignment = horizontal == 1 ? 1 : horizontal == 2 ? 2 : 0;
        SMediaBox box = {0, 0, 0, 0};
        SMediaLineBreaks breaks;
        bool byLines = false;
        if (length >= SMediaGdiMeasurer::kLongRun && described)
        {
            SMediaGdiMeasurer measurer(dc.Get(), m_wrapping);
            byLines = measurer.MeasureLines(wide, length, description, alignment, width, &box, &breaks);
            m_laidOut += measurer.GetLaidOutCharacters();
        }
        RectF bounds;
        INT fitted = 0, filled = 0;
        bool measured = byLines;
        if (!byLines && graphics.MeasureString(wide, length, &font, RectF(0, 0, width, kUnlimited), format,
                                               &bounds, &fitted, &filled) == Ok)
        {
            m_laidOut += (long long)length * (filled > 1 ? filled : 1);
            box = {bounds.X, bounds.Y, bounds.Width, bounds.Height};
            measured = true;
        }
        // A short text of several lines without wrapping is drawn a line at a time as a long one
        // is, so that it shows alike: its lines are kept when they make the box GDI+ measured
        // whole. (One line shows the same drawn whole.)
        if (!byLines && measured && lines && !m_wrapping && described && wmemchr(wide, L'\n', length))
        {
            SMediaGdiMeasurer measurer(dc.Get(), false);
            SMediaBox lineBox = {0, 0, 0, 0};
            if (!measurer.MeasureLinesOfAnyLength(wide, length, description, alignment, width, &lineBox, &breaks) ||
                lineBox.height != box.height)
                breaks.starts.clear();
            m_laidOut += measurer.GetLaidOutCharacters();
        }
        if (measured)
        {
            size.cx = SRound::Truncate(box.width) + 1;
            size.cy = SRound::Truncate(box.height) + 1;
        }
        if (measured && lines)
        {
            lines->starts.swap(breaks.starts);
            lines->lineHeight = breaks.lineHeight;
            m_plainHeight = box.height;
            m_plainWidth = area.right - area.left;
            m_plainFont = windowFont;
        }
    }
    else if (format && font.GetLastStatus() == Ok)
        size.cx = size.cy = 1;
    delete format;
    return size;
}

void SMediaCtrl::Relayout()
{
    if (m_tags)
        Parse();
    else
        Remeasure();
}

void SMediaCtrl::RelayoutAndRedraw()
{
    Relayout();
    if (GetHandle())
        Redraw();
}

// --- drawing ---

void SMediaCtrl::Paint(HDC dc)
{
    PaintTo(dc, false);
}

unsigned SMediaCtrl::TextArgb(unsigned color) const
{
    // On the window's own surface alpha 254 and 255 give the same pixels, but GDI+ draws
    // opaque text several times faster; surfaces that keep alpha (layered windows) get it as is.
    return m_opaqueSurface && color >= 0xFE000000u ? color | 0xFF000000u : color;
}

void SMediaCtrl::PaintTo(HDC dc, bool opaqueSurface)
{
    m_opaqueSurface = opaqueSurface;
    RECT client;
    if (!dc || !GetHandle() || !GetClientRect(&client))
        return;
    int width = client.right, height = client.bottom;
    RECT area = {m_marginLeft, m_marginTop, m_marginLeft + width - m_marginLeft - m_marginRight,
                 m_marginTop + height - m_marginTop - m_marginBottom};
    if (area.right < area.left)
        area.right = area.left;
    if (area.bottom < area.top)
        area.bottom = area.top;

    Graphics graphics(dc);
    if (graphics.GetLastStatus() != Ok)
        return;
    if (m_image && area.right > area.left && area.bottom > area.top)
        m_image->Draw(&graphics, &area);
    if (IsHotTracking() && !HasStateImages())
        PaintFrame(graphics, width, height);
    if (m_tags)
        PaintTagged(dc, graphics, area);
    else
        PaintPlain(dc, graphics, area);
}

void SMediaCtrl::PaintFrame(Graphics& graphics, int width, int height)
{
    int state = -1;
    if (!IsEnabled())
        state = 3;
    else if (IsCheckedState())
        state = 2;
    else if (IsHovered() && IsPressed())
        state = 1;
    else if (IsHovered())
        state = 0;
    if (state < 0 || state == 3)
        return;
    Pen white(Color(254, 255, 255, 255), 1);
    Pen grey(Color(254, 160, 160, 160), 1);
    Pen& light = state == 0 ? white : grey;
    Pen& dark = state == 0 ? grey : white;
    graphics.DrawLine(&light, 0, 0, width - 1, 0);
    graphics.DrawLine(&light, 0, 0, 0, height - 1);
    graphics.DrawLine(&dark, width - 1, 0, width - 1, height);
    graphics.DrawLine(&dark, 0, height - 1, width, height - 1);
}

void SMediaCtrl::PaintTagged(HDC dc, Graphics& graphics, const RECT& area)
{
    ClearLinks();
    graphics.SetClip(Rect(area.left, area.top, area.right - area.left, area.bottom - area.top));
    int originX = area.left + m_scrollX;
    int originY = area.top + m_scrollY;
    if (!IsScrollingY())
    {
        unsigned vertical = m_alignment & 0xF0;
        if (vertical == 0x10)
            originY = SRound::Truncate((area.top + area.bottom) / 2.0 - m_contentHeight / 2);
        else if (vertical == 0x20)
            originY = area.bottom - m_contentHeight;
    }
    // GDI+ and GDI clip apart: the runs that go straight to GDI are clipped to the area here.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    // What lies above the area, or above the update region being repainted, never shows.
    float shownTop = (float)(m_limitToUpdate && m_updateBox.top > area.top ? m_updateBox.top : area.top);
    // Lines above the area are found, not walked: painting stays proportional to what shows.
    for (int l = m_layout.FindLine(-originY); l < m_layout.GetLineCount(); l++)
    {
        const SMediaLine* line = m_layout.GetLine(l);
        int top = originY + line->top;
        if (top >= area.bottom)
            break;
        for (int r = 0; r < line->runCount; r++)
        {
            const SMediaRun* run = m_layout.GetRun(line, r);
            float x = originX + run->x, y = top + run->y;
            // Runs outside the update region still give their links; only their drawing is left out.
            bool draw = !m_limitToUpdate || (y < m_updateBox.bottom && y + run->height + 1 > m_updateBox.top);
            if (draw && run->image)
                run->image->DrawAt(&graphics, SRound::Truncate(x), SRound::Truncate(y));
            else if (draw && run->start + run->length <= m_wideLength && m_layout.GetFont(run->font))
                m_painter.DrawRun(dc, graphics, (const wchar_t*)m_wide + run->start, *run,
                                  *m_layout.GetFont(run->font), x, y, TextArgb(run->color), m_wrapping,
                                  m_opaqueSurface, shownTop, (float)area.bottom);
            if (run->link)
            {
                m_linkTexts.Add(m_text.Mid(run->textStart, run->textLength));
                RECT rect = {SRound::Truncate(x), SRound::Truncate(y), SRound::Truncate(x + run->width),
                             SRound::Truncate(y + run->height)};
                m_linkRects.Add(rect);
            }
        }
    }
    RestoreDC(dc, saved);
}

void SMediaCtrl::PaintPlain(HDC dc, Graphics& graphics, const RECT& area)
{
    if (m_wideLength <= 0)
        return;
    Font font(dc, WindowFont(this));
    StringFormat* format = SMediaCreateFormat(m_wrapping, m_alignment);
    if (!format || font.GetLastStatus() != Ok)
    {
        delete format;
        return;
    }
    bool scrollingX = IsScrollingX(), scrollingY = IsScrollingY();
    format->SetTrimming(m_trimming && !scrollingX ? StringTrimmingEllipsisCharacter : StringTrimmingNone);
    if (scrollingX)
        format->SetAlignment(StringAlignmentNear);
    if (scrollingY)
        format->SetLineAlignment(StringAlignmentNear);
    int width = area.right - area.left, height = area.bottom - area.top;
    graphics.SetClip(Rect(area.left, area.top, width, height));
    RectF box((float)(area.left + m_scrollX), (float)(area.top + m_scrollY), (float)width,
              scrollingY ? kUnlimited : (float)height);
    unsigned vertical = m_alignment & 0xF0;
    if (m_wrapping && !scrollingY && vertical && m_plainHeight > box.Height && m_plainWidth == width &&
        m_plainFont == WindowFont(this))
    {
        // A wrapped text taller than its box shows the lines that its whole box puts there, placed
        // in the middle or at the bottom as a shorter text is; GDI+ would stop laying out at the
        // box's height first. It is drawn from that top at the near edge, clipped to the box.
        // (A text without wrapping is placed a line at a time below.)
        graphics.IntersectClip(box);
        float offset = (box.Height - m_plainHeight) / (vertical == 0x10 ? 2 : 1);
        box.Y += offset;
        box.Height -= offset;
        format->SetLineAlignment(StringAlignmentNear);
    }
    SolidBrush brush{Color(TextArgb(m_textColor))};
    // Without wrapping GDI+ measures every line over all the rest of the text to place them in
    // the middle or at the bottom, lays out every line over the rest in a box of unlimited height,
    // and under Wine stops at the first line wider than the box (measuring and drawing): the view
    // places the lines itself, and every line shows, cut at the box, as GDI+ on Windows shows them.
    if (!m_wrapping && PaintUnwrappedLines(graphics, font, format, box, area, brush))
    {
        delete format;
        return;
    }
    if (!PaintPlainLines(graphics, font, format, box, area, brush))
    {
        // GDI+ lays out each line over all the rest of the text; away from the top it first
        // measures every line to place them.
        float lineHeight = font.GetHeight(&graphics);
        long long lines = lineHeight > 0 ? (long long)(m_contentHeight / lineHeight) + 1 : 1;
        m_laidOut += m_wideLength * lines;
        graphics.DrawString((const wchar_t*)m_wide, m_wideLength, &font, box, format, &brush);
    }
    delete format;
}

bool SMediaCtrl::PaintPlainLines(Graphics& graphics, Font& font, StringFormat* format, const RectF& box,
                                 const RECT& area, const Brush& brush)
{
    const SMediaLineBreaks& lines = m_plainLines;
    if (!m_wrapping || lines.starts.empty() || !(lines.lineHeight > 0) || lines.starts.back() >= m_wideLength ||
        m_plainWidth != (int)box.Width || m_plainFont != WindowFont(this))
        return false;
    // GDI+ puts the whole text's box at the line alignment in the drawing box.
    float textTop = TextTopInBox(format, box, lines.lineHeight * (float)lines.starts.size());
    // What shows: the box within the area. A box of unlimited height reaches past what a clip
    // region can hold, so the whole text's clip to its box is cut at the area.
    float left = box.X > (float)area.left ? box.X : (float)area.left;
    float right = box.X + box.Width < (float)area.right ? box.X + box.Width : (float)area.right;
    float top = box.Y > (float)area.top ? box.Y : (float)area.top;
    float bottom = box.Y + box.Height < (float)area.bottom ? box.Y + box.Height : (float)area.bottom;
    if (!(left < right) || !(top < bottom))
        return true;
    graphics.IntersectClip(RectF(left, top, right - left, bottom - top));
    LimitRowsToUpdate(m_limitToUpdate, m_updateBox, &top, &bottom);
    SMediaShownPiece shown;
    if (!SMediaFindShownPiece(lines, m_wideLength, textTop, top, bottom, &shown))
        return true;
    RectF piece(box.X, shown.firstTop, box.Width, box.Y + box.Height - shown.firstTop);
    format->SetLineAlignment(StringAlignmentNear);
    graphics.DrawString((const wchar_t*)m_wide + shown.begin, shown.end - shown.begin, &font, piece, format,
                        &brush);
    m_laidOut += (long long)(shown.end - shown.begin) * shown.lines;
    return true;
}

bool SMediaCtrl::PaintUnwrappedLines(Graphics& graphics, Font& font, StringFormat* format, const RectF& box,
                                     const RECT& area, const Brush& brush)
{
    const SMediaLineBreaks& lines = m_plainLines;
    int count = (int)lines.starts.size();
    if (m_wrapping || count == 0 || !(lines.lineHeight > 0) || lines.starts.back() >= m_wideLength ||
        m_plainFont != WindowFont(this))
        return false;
    // The whole text's box sits at the line alignment in the drawing box, taller than it or not.
    float textTop = TextTopInBox(format, box, lines.lineHeight * (float)count);
    float top = box.Y > (float)area.top ? box.Y : (float)area.top;
    float bottom = box.Y + box.Height < (float)area.bottom ? box.Y + box.Height : (float)area.bottom;
    if (!(top < bottom) || !(box.Width > 0))
        return true;
    graphics.IntersectClip(RectF(box.X, top, box.Width, bottom - top));
    LimitRowsToUpdate(m_limitToUpdate, m_updateBox, &top, &bottom);
    // The lines that reach into what shows, and one more on each side for glyphs that reach
    // past their line.
    double before = floor((top - textTop) / lines.lineHeight) - 1;
    double after = ceil((bottom - textTop) / lines.lineHeight) + 1;
    int first = before < 0 ? 0 : before > count ? count : (int)before;
    int past = after < 0 ? 0 : after > count ? count : (int)after;
    format->SetLineAlignment(StringAlignmentNear);
    float boxBottom = box.Y + box.Height;
    for (int l = first; l < past; l++)
    {
        // A line runs to its line end; empty lines after it take no height.
        int begin = lines.starts[l];
        int limit = l + 1 < count ? lines.starts[l + 1] : m_wideLength;
        const wchar_t* text = (const wchar_t*)m_wide;
        int end = begin;
        while (end < limit && text[end] != L'\n')
            end++;
        float lineTop = textTop + lines.lineHeight * (float)l;
        float height = boxBottom - lineTop > lines.lineHeight ? boxBottom - lineTop : lines.lineHeight;
        graphics.DrawString(text + begin, end - begin, &font, RectF(box.X, lineTop, box.Width, height), format,
                            &brush);
        m_laidOut += end - begin;
    }
    return true;
}

// --- links ---

void SMediaCtrl::ClearLinks()
{
    m_linkTexts.RemoveAll();
    m_linkRects.RemoveAll();
}

bool SMediaCtrl::GetLinkRect(int index, RECT* out) const
{
    const RECT* rect = m_linkRects.GetPtr(index);
    if (!rect || !out)
        return false;
    *out = *rect;
    return true;
}

int SMediaCtrl::HitTestLink(int x, int y) const
{
    POINT point = {x, y};
    for (int i = 0; i < m_linkRects.GetCount(); i++)
        if (PtInRect(m_linkRects.GetPtr(i), point))
            return i;
    return -1;
}

void SMediaCtrl::UpdateCursor(const POINT* point)
{
    POINT where;
    if (point)
        where = *point;
    else if (!GetCursorPos(&where))
        return;
    bool overLink = m_tags && HitTestLink(where.x, where.y) >= 0;
    SetCursor(overLink ? GetCursorHandle(kHandCursor) : nullptr);
}

void SMediaCtrl::OpenLink(const char* target)
{
    // '@' (0x40) is also the second byte of ァ or the wide blank: only a whole '@' makes a mail address.
    if (SCodePage::System().Find(target, '@'))
        m_network.OpenMailto(target, nullptr, nullptr);
    else
        m_disk.Run(target, "", false, false, SW_SHOWNORMAL);
}

void SMediaCtrl::OnLeftButtonDown(LPARAM lParam)
{
    if (!m_tags)
        return;
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    UpdateCursor(&point);
    int link = HitTestLink(point.x, point.y);
    if (link < 0)
        return;
    // The parent sees a copy: painting during its answer may rebuild the link list.
    SString target = m_linkTexts.GetAt(link);
    if (!SendMessageToParent(WM_S_MEDIA_LINK, (WPARAM)this, (LPARAM)(const char*)target))
        OpenLink(target);
}

// --- automatic scrolling ---

bool SMediaCtrl::IsScrollingX() const
{
    return m_scrollX != 0 || (m_scrolling && m_speedX != 0);
}

bool SMediaCtrl::IsScrollingY() const
{
    return m_scrollY != 0 || (m_scrolling && m_speedY != 0);
}

void SMediaCtrl::SetAutoScrollLoop(bool on)
{
    m_loop = on;
    m_vertical = on;
}

void SMediaCtrl::StopScrolling()
{
    KillTimer(kScrollTimer);
    m_scrolling = false;
}

void SMediaCtrl::SetAutoScroll(double speedX, double speedY, bool noFitTest, const POINT* start)
{
    RECT area = {0, 0, 0, 0};
    GetTextRect(&area);
    bool moveX = noFitTest || area.right - area.left < m_contentWidth;
    bool moveY = noFitTest || area.bottom - area.top < m_contentHeight;
    m_speedX = moveX ? speedX / 1000.0 : 0;
    m_speedY = moveY ? speedY / 1000.0 : 0;
    if (m_speedX == 0 && m_speedY == 0)
    {
        StopScrolling();
        m_scrollX = m_scrollY = 0;
        if (GetHandle())
            Redraw();
        return;
    }
    SIZE client = GetClientSize();
    if (start)
    {
        m_scrollX = start->x;
        m_scrollY = start->y;
    }
    else if (m_loop)
    {
        m_vertical = m_speedY != 0;
        if (m_vertical)
            m_scrollY = client.cy - m_marginBottom - m_marginTop;
        else
            m_scrollX = client.cx - m_marginRight - m_marginLeft;
    }
    KillTimer(kScrollTimer);
    SetTimer(kScrollTimer, kScrollPeriod);
    m_scrolling = true;
    m_positionX = m_scrollX;
    m_positionY = m_scrollY;
    m_lastTick = timeGetTime();
    if (GetHandle())
        Redraw();
}

void SMediaCtrl::OnScrollTick(DWORD now)
{
    if (!m_scrolling)
        return;
    DWORD elapsed = now - m_lastTick;
    m_lastTick = now;
    m_positionX += elapsed * m_speedX;
    m_positionY += elapsed * m_speedY;
    int x = SRound::Truncate(m_positionX), y = SRound::Truncate(m_positionY);
    if (x == m_scrollX && y == m_scrollY)
        return;
    m_scrollX = x;
    m_scrollY = y;
    if (m_loop)
    {
        SIZE client = GetClientSize();
        // Content that has left the area at the top or left comes back in at the bottom or right,
        // where scrolling started.
        if (m_vertical && m_contentHeight + m_scrollY < 0)
        {
            m_scrollY = client.cy - m_marginBottom - m_marginTop;
            m_positionY = m_scrollY;
        }
        else if (!m_vertical && m_contentWidth + m_scrollX < 0)
        {
            m_scrollX = client.cx - m_marginRight - m_marginLeft;
            m_positionX = m_scrollX;
        }
    }
    if (GetHandle())
    {
        Redraw();
        UpdateCursor(nullptr);
    }
}

// --- messages ---

LRESULT SMediaCtrl::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_S_CREATED:
    {
        SetBackColor(GetSysColor(COLOR_BTNFACE));
        // Through the window, so the text, its wide copy and the layout exist.
        SString text = GetText();
        SetWindowText(text);
        break;
    }
    case WM_SETTEXT:
    {
        m_scrollX = m_scrollY = 0;
        if (m_scrolling)
            StopScrolling();
        StoreText((const char*)lParam);
        Relayout();
        LRESULT result = SWnd::OnMessage(msg, wParam, lParam);
        Redraw();
        return result;
    }
    case WM_SIZE:
    case WM_SETFONT:
        Relayout();
        break;
    case WM_ENABLE:
        Redraw();
        break;
    case WM_ERASEBKGND:
        // The framework's painting protocol: lParam is the window's prepared surface.
        if (lParam)
        {
            m_limitToUpdate = wParam && GetClipBox((HDC)wParam, &m_updateBox) != ERROR;
            PaintTo((HDC)lParam, true);
            m_limitToUpdate = false;
        }
        break;
    case WM_PRINTCLIENT:
        EraseBackground((HDC)wParam, (HDC)wParam);
        Paint((HDC)wParam);
        break;
    case WM_MOUSEMOVE:
        if (m_tags)
        {
            POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            UpdateCursor(&point);
        }
        break;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(lParam);
        SControlForwardMouse(this, msg, lParam, SBLOCK_MEDIA);
        break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_S_MCLICK:
    case WM_S_RCLICK:
        SControlForwardMouse(this, msg, lParam, SBLOCK_MEDIA);
        break;
    case WM_S_LCLICK:
        if (IsHotTracking() && IsEnabled())
            SendMessageToParent(WM_S_MEDIA_CLICK, (WPARAM)this, 0);
        SControlForwardMouse(this, msg, lParam, SBLOCK_MEDIA);
        break;
    case WM_TIMER:
        if (wParam == kScrollTimer && m_scrolling)
            OnScrollTick(timeGetTime());
        break;
    default:
        break;
    }
    return SWnd::OnMessage(msg, wParam, lParam);
}
