#include "SImage.h"

#include "SDraw.h"

using namespace Gdiplus;

namespace {

// Library colour (COLORREF order) to a GDI+ colour, opaque.
Color ToGdiColor(uint32_t color)
{
    COLORREF rgb = ResolveColor(color);
    return Color(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

bool IsFillColor(uint32_t color)
{
    return color != COLOR_NONE && color != COLOR_TRANSPARENT;
}

} // namespace

bool SImage::Draw(Graphics* graphics, const RECT* destination, const RECT* source) const
{
    if (!m_bitmap || !graphics || !destination)
        return false;
    RECT from = {0, 0, GetWidth(), GetHeight()};
    if (source)
        from = *source;
    int sourceWidth = from.right - from.left, sourceHeight = from.bottom - from.top;
    if (sourceWidth <= 0 || sourceHeight <= 0)
        return false;
    const RECT& to = *destination;

    ImageAttributes attributes;
    bool keyed = m_colorKey != COLOR_NONE;
    if (keyed) {
        Color key = ToGdiColor(m_colorKey);
        attributes.SetColorKey(key, key);
    }
    ImageAttributes* useAttributes = keyed ? &attributes : nullptr;

    Status status = Ok;
    Rect drawn(0, 0, 0, 0);
    bool fillBack = true;
    if (m_drawMode == 9) {
        // Edge pixels are mirrored while scaling so that the borders keep their colour.
        attributes.SetWrapMode(WrapModeTileFlipXY);
        status = graphics->DrawImage(m_bitmap, Rect(to.left, to.top, to.right - to.left, to.bottom - to.top),
                                     from.left, from.top, sourceWidth, sourceHeight, UnitPixel, &attributes);
        fillBack = false;
    } else if (m_drawMode == 10) {
        Bitmap* tile = Usable(m_bitmap->Clone(from.left, from.top, sourceWidth, sourceHeight,
                                              m_bitmap->GetPixelFormat()));
        if (!tile)
            return false;
        ImageAttributes tiling;
        tiling.SetWrapMode(WrapModeTile);
        if (keyed) {
            Color key = ToGdiColor(m_colorKey);
            tiling.SetColorKey(key, key);
        }
        int width = to.right - to.left, height = to.bottom - to.top;
        status = graphics->DrawImage(tile, Rect(to.left, to.top, width, height), 0, 0, width, height, UnitPixel,
                                     &tiling);
        delete tile;
        fillBack = false;
    } else if (m_drawMode == 11 || m_drawMode == 12) {
        RECT fitted = FitRect(to.left, to.top, to.right, to.bottom, sourceWidth, sourceHeight, m_drawMode == 12);
        drawn = Rect(fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top);
        attributes.SetWrapMode(WrapModeTileFlipXY);
        if (drawn.Width > 0 && drawn.Height > 0)
            status = graphics->DrawImage(m_bitmap, drawn, from.left, from.top, sourceWidth, sourceHeight,
                                         UnitPixel, &attributes);
    } else {
        int x, y;
        switch (m_drawMode) {
        case 1: case 6: case 8: x = (to.left + to.right) / 2 - sourceWidth / 2; break;
        case 2: case 4: case 7: x = to.right - sourceWidth; break;
        default: x = to.left; break;
        }
        switch (m_drawMode) {
        case 3: case 4: case 8: y = (to.top + to.bottom) / 2 - sourceHeight / 2; break;
        case 5: case 6: case 7: y = to.bottom - sourceHeight; break;
        default: y = to.top; break;
        }
        int left = x < to.left ? to.left : x;
        int top = y < to.top ? to.top : y;
        int right = x + sourceWidth > to.right ? to.right : x + sourceWidth;
        int bottom = y + sourceHeight > to.bottom ? to.bottom : y + sourceHeight;
        if (right > left && bottom > top) {
            drawn = Rect(left, top, right - left, bottom - top);
            status = graphics->DrawImage(m_bitmap, drawn, from.left + (left - x), from.top + (top - y),
                                         drawn.Width, drawn.Height, UnitPixel, useAttributes);
        }
    }

    if (fillBack && IsFillColor(m_backColor)) {
        Region previous;
        graphics->GetClip(&previous);
        if (drawn.Width > 0 && drawn.Height > 0)
            graphics->ExcludeClip(drawn);
        SolidBrush brush(ToGdiColor(m_backColor));
        graphics->FillRectangle(&brush, (INT)to.left, (INT)to.top, (INT)(to.right - to.left),
                                (INT)(to.bottom - to.top));
        graphics->SetClip(&previous);
    }
    return status == Ok;
}

bool SImage::DrawAt(Graphics* graphics, int x, int y, int width, int height, const RECT* source) const
{
    RECT destination = {x, y, x + (width < 0 ? GetWidth() : width), y + (height < 0 ? GetHeight() : height)};
    return Draw(graphics, &destination, source);
}

bool SImage::DrawInRect(Graphics* graphics, RECT destination, const RECT* source) const
{
    return Draw(graphics, &destination, source);
}

TextureBrush* SImage::CreateTextureBrush() const
{
    if (!m_bitmap)
        return nullptr;
    TextureBrush* brush = new TextureBrush(m_bitmap);
    if (brush->GetLastStatus() != Ok) {
        delete brush;
        return nullptr;
    }
    return brush;
}

bool SImage::RedrawInto(int width, int height, PixelFormat format, int mode, bool clear)
{
    if (!m_bitmap || width <= 0 || height <= 0)
        return false;
    Bitmap* target = Usable(new Bitmap(width, height, format));
    if (!target)
        return false;
    Graphics* graphics = Graphics::FromImage(target);
    bool done = graphics && graphics->GetLastStatus() == Ok;
    if (done) {
        if (clear && IsFillColor(m_backColor))
            graphics->Clear(ToGdiColor(m_backColor));
        int previous = m_drawMode;
        m_drawMode = mode;
        RECT destination = {0, 0, width, height};
        done = Draw(graphics, &destination, nullptr);
        m_drawMode = previous;
    }
    delete graphics;
    if (!done) {
        delete target;
        return false;
    }
    Replace(target);
    return true;
}
