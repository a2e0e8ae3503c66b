// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing objects and device contexts over a raster image.
#include "platform/Gdi.h"

#include "platform/DcImpl.h"
#include "platform/GdiInternal.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/Resources.h"
#include "platform/System.h"
#include "platform/UiThread.h"
#include "platform/WindowImpl.h"

// Renders pens, brushes, fonts, text and bitmaps onto QImages through device contexts. A context
// draws on one target image: the backing image of a window's top-level owner, a selected bitmap,
// or a 1x1 placeholder. Coordinates passed in are moved by the origin and cut by the clip. Drawing
// calls check that the context can be drawn on, paint through a DcPainter, then report the area
// with Touch. For a window, the collected dirty area reaches the screen in Release, which also
// runs on destruction and before attaching to another window.
BOOL CPen::CreatePen(int style, int width, COLORREF color) {
    m_nStyle = style;
    m_nWidth = width;
    m_cr = color;
    m_bCreated = true;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
    m_nHatch = -1;
    m_cr = color;
    m_bCreated = true;
    return TRUE;
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF color) {
    m_nHatch = hatch;
    m_cr = color;
    m_bCreated = true;
    return TRUE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT& lf) {
    m_lf = lf;
    m_bCreated = true;
    return TRUE;
}

// ---------------------------------------------------------------------------------------------

struct CBitmap::Impl {
    QImage image;
};

// The pixels live behind m_impl, so moving a bitmap hands over the Impl and leaves the source
// without one. A moved-from bitmap must be assigned to again before its other methods are called,
// as they dereference m_impl unchecked.
CBitmap::CBitmap() : m_impl(std::make_unique<Impl>()) {}
CBitmap::~CBitmap() = default;
CBitmap::CBitmap(CBitmap&&) noexcept = default;
CBitmap& CBitmap::operator=(CBitmap&&) noexcept = default;

BOOL CBitmap::CreateFromIndexed(int width, int height, const COLORREF* palette, int paletteSize,
                                const BYTE* indices) {
    // Nothing has been stored yet at this point, so rejected arguments leave the previous image in
    // place. The length of indices cannot be checked here: the caller must supply width * height
    // bytes.
    if (width <= 0 || height <= 0 || palette == nullptr || paletteSize <= 0 || indices == nullptr) {
        return FALSE;
    }
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The cast makes the product a size_t, so a large image does not overflow int. With
            // width 4, the pixel at x = 1, y = 2 is read from index 9.
            const int k = indices[static_cast<size_t>(y) * width + x];
            // An index beyond the colour table becomes black instead of reading past its end: with
            // 16 entries, index 16 gives 0.
            const COLORREF c = k < paletteSize ? palette[k] : 0;
            // COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the channels are
            // taken apart and put together again.
            line[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    }
    m_impl->image = std::move(img);
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT id) {
    const auto& lookup = AfxGetResourceTables().bitmap;
    const IndexedImage* img = lookup ? lookup(static_cast<int>(id)) : nullptr;
    // The index count is compared with the image size here because CreateFromIndexed takes only a
    // bare pointer. An image with surplus indices is accepted and the rest is ignored.
    if (img == nullptr ||
        img->indices.size() < static_cast<size_t>(img->width) * static_cast<size_t>(img->height)) {
        return FALSE;
    }
    return CreateFromIndexed(img->width, img->height, img->palette.data(),
                             static_cast<int>(img->palette.size()), img->indices.data());
}

BOOL CBitmap::CreateBitmap(int width, int height) {
    if (width <= 0 || height <= 0) {
        return FALSE;
    }
    m_impl->image = QImage(width, height, QImage::Format_RGB32);
    // A QImage made from a size and a format has uninitialised pixels, so the fill is what makes
    // the bitmap black.
    m_impl->image.fill(Qt::black);
    return TRUE;
}

CSize CBitmap::GetSize() const {
    return {m_impl->image.width(), m_impl->image.height()};
}
bool CBitmap::IsNull() const {
    return m_impl->image.isNull();
}
void CBitmap::DeleteObject() {
    m_impl->image = QImage();
}

COLORREF CBitmap::GetPixel(int x, int y) const {
    if (!m_impl->image.valid(x, y)) {
        // RGB() uses only the low 24 bits, so this value cannot be mistaken for a pixel's colour.
        return 0xFFFFFFFF;
    }
    const QRgb c = m_impl->image.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// The pointer refers to the image inside the bitmap, not to a copy. It must not be used after the
// bitmap is destroyed, and an empty bitmap gives null.
const QImage* BitmapImage(const CBitmap& bitmap) {
    return bitmap.m_impl->image.isNull() ? nullptr : &bitmap.m_impl->image;
}

// ---------------------------------------------------------------------------------------------

CDC::CDC() : m_impl(std::make_unique<Impl>()) {
    AssertUiThread("a device context");
}

CDC::~CDC() {
    Release();
}

void CDC::Release() {
    // Only a window context with something drawn needs a flush. Clearing the fields afterwards
    // makes a second call, such as the one from the destructor, do nothing.
    if (m_impl->window != nullptr && !m_impl->dirty.isEmpty()) {
        QPoint off;
        CWnd* top = BackingOwner(m_impl->window, &off);
        if (top != nullptr) {
            FlushToScreen(top, m_impl->dirty);
        }
    }
    m_impl->dirty = QRect();
    m_impl->window = nullptr;
    m_impl->target = nullptr;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    Release();
    // Until a bitmap is selected the context draws on this single black pixel, so it has a valid
    // target from the start. The context passed in is not consulted.
    m_impl->memoryDefault = QImage(1, 1, QImage::Format_RGB32);
    m_impl->memoryDefault.fill(Qt::black);
    m_impl->target = &m_impl->memoryDefault;
    m_impl->clip = QRect(0, 0, 1, 1);
    m_impl->origin = QPoint(0, 0);
    return TRUE;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    CBitmap* old = m_impl->bitmap;
    m_impl->bitmap = bitmap;
    if (bitmap != nullptr && !bitmap->IsNull()) {
        // The target points into the selected bitmap, so the bitmap must outlive the selection.
        // The clip is reset to the whole image, dropping any earlier one, while the origin stays
        // as it was.
        m_impl->target = &bitmap->m_impl->image;
        m_impl->clip = LogicalRect(*m_impl->target);
    } else {
        // Selecting null or an empty bitmap goes back to the placeholder pixel, which lets go of
        // the previous bitmap's image.
        m_impl->target = &m_impl->memoryDefault;
        m_impl->clip = QRect(0, 0, 1, 1);
    }
    return old;
}

CPen* CDC::SelectObject(CPen* pen) {
    if (pen != nullptr) {
        // The pen is copied, so it may be destroyed or changed afterwards without affecting the
        // context. No previous pen is returned, and passing that null back changes nothing;
        // brushes work the same way.
        m_impl->pen = *pen;
    }
    return nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush) {
    if (brush != nullptr) {
        m_impl->brush = *brush;
    }
    return nullptr;
}

CFont* CDC::SelectObject(CFont* font) {
    CFont* old = m_impl->font;
    // Unlike pens and brushes, the font is kept by pointer and must stay alive while selected.
    // Null is stored too, so handing back the returned value restores the earlier state.
    m_impl->font = font;
    return old;
}

void CDC::SelectStockObject(int object) {
    switch (object) {
    case NULL_BRUSH:
        // Starting from a fresh brush drops the colour and hatch of the one selected before.
        m_impl->brush = CBrush();
        m_impl->brush.m_bNull = true;
        break;
    case NULL_PEN:
        m_impl->pen = CPen(PS_NULL, 0, 0);
        break;
    case BLACK_BRUSH:
        m_impl->brush = CBrush(RGB(0, 0, 0));
        break;
    case WHITE_BRUSH:
        m_impl->brush = CBrush(RGB(255, 255, 255));
        break;
    default:
        break;
    }
}

COLORREF CDC::SetTextColor(COLORREF color) {
    return std::exchange(m_impl->textColor, color);
}
COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_impl->bkColor, color);
}
int CDC::SetBkMode(int mode) {
    return std::exchange(m_impl->bkMode, mode);
}

int CDC::GetDeviceCaps(int index) const {
    switch (index) {
    case BITSPIXEL:
        // A print job answers with its own depth and page size; other contexts use the display's
        // depth and the target's logical size, or 0 without a target.
        return m_impl->job != nullptr ? 24 : GetDisplayBitsPerPixel();
    case HORZRES:
        return m_impl->job != nullptr ? m_impl->deviceSize.width()
               : m_impl->Ready()      ? LogicalRect(*m_impl->target).width()
                                      : 0;
    case VERTRES:
        return m_impl->job != nullptr ? m_impl->deviceSize.height()
               : m_impl->Ready()      ? LogicalRect(*m_impl->target).height()
                                      : 0;
    default:
        return 0;
    }
}

void CDC::FillSolidRect(const RECT& rc, COLORREF color) {
    // The background colour changes even when nothing can be drawn, and it stays changed: later
    // opaque text is drawn on this colour.
    SetBkColor(color);
    if (!m_impl->Drawable()) {
        return;
    }
    const QRect r(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    DcPainter p(*m_impl);
    p->fillRect(r, ToQColor(color));
    m_impl->Touch(r);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    FillSolidRect(RECT{x, y, x + cx, y + cy}, color);
}

void CDC::FillRect(const RECT& rc, CBrush* brush) {
    if (!m_impl->Drawable() || brush == nullptr) {
        return;
    }
    const QRect r(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    DcPainter p(*m_impl);
    m_impl->SetBackground(*p);
    p->fillRect(r, m_impl->MakeBrush(*brush));
    m_impl->Touch(r);
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
    if (!m_impl->Drawable() || r <= l || b <= t) {
        return FALSE;
    }
    DcPainter p(*m_impl);
    m_impl->SetBackground(*p);
    const bool pen = m_impl->pen.m_nStyle != PS_NULL;
    // The outline lies on the rectangle's inner edge; without a pen the fill stops one pixel
    // short of right and bottom.
    const QRect inner =
        pen ? QRect(l + 1, t + 1, r - l - 2, b - t - 2) : QRect(l, t, r - l - 1, b - t - 1);
    if (!inner.isEmpty()) {
        p->fillRect(inner, m_impl->MakeBrush(m_impl->brush));
    }
    if (pen) {
        p->setPen(QPen(ToQColor(m_impl->pen.m_cr), 1));
        p->setBrush(Qt::NoBrush);
        m_impl->AlignStrokes(*p);
        // A one-pixel outline from drawRect reaches one pixel beyond the given width and height,
        // hence the extra 1 taken off: a width of 9 from column 0 ends on column 9.
        p->drawRect(QRect(l, t, r - l - 1, b - t - 1));
    }
    m_impl->Touch(QRect(l, t, r - l, b - t));
    return TRUE;
}

BOOL CDC::RoundRect(const RECT& rc, POINT ellipse) {
    if (!m_impl->Drawable() || rc.right <= rc.left || rc.bottom <= rc.top) {
        return FALSE;
    }
    DcPainter p(*m_impl);
    m_impl->SetBackground(*p);
    const bool pen = m_impl->pen.m_nStyle != PS_NULL;
    p->setPen(pen ? QPen(ToQColor(m_impl->pen.m_cr), std::max(1, m_impl->pen.m_nWidth))
                  : QPen(Qt::NoPen));
    p->setBrush(m_impl->MakeBrush(m_impl->brush));
    const QRect r(rc.left, rc.top, rc.right - rc.left - 1, rc.bottom - rc.top - 1);
    if (pen) {
        m_impl->AlignStrokes(*p);
    }
    // The ellipse gives the full width and height of a corner, while Qt wants radii: 10 by 6
    // becomes 5 and 3.
    p->drawRoundedRect(r, ellipse.x / 2.0, ellipse.y / 2.0);
    m_impl->Touch(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
    return TRUE;
}

BOOL CDC::FrameRect(const RECT& rc, CBrush* brush, int cx, int cy) {
    if (brush == nullptr) {
        return FALSE;
    }
    // Top and bottom bands take the full width and the side bands fit between them, so corners are
    // not filled twice. For (0, 0, 10, 10) with cx 2 and cy 1, the sides cover rows 1 to 8.
    FillRect(RECT{rc.left, rc.top, rc.right, rc.top + cy}, brush);
    FillRect(RECT{rc.left, rc.bottom - cy, rc.right, rc.bottom}, brush);
    FillRect(RECT{rc.left, rc.top + cy, rc.left + cx, rc.bottom - cy}, brush);
    FillRect(RECT{rc.right - cx, rc.top + cy, rc.right, rc.bottom - cy}, brush);
    return TRUE;
}

void CDC::DrawFocusRect(const RECT& rc) {
    // In a frame one pixel high or wide, opposite edges would coincide, and inverting the same
    // dots twice would erase them.
    if (!m_impl->Drawable() || rc.right - rc.left < 2 || rc.bottom - rc.top < 2) {
        return;
    }
    DcPainter p(*m_impl);
    // XOR with white inverts the colour underneath, and doing it again restores it.
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Every other pixel of the edge, each pixel once, so that a second frame takes it away.
    auto dot = [&p](int x, int y) {
        if (((x + y) & 1) == 0) {
            p->fillRect(QRect(x, y, 1, 1), Qt::white);
        }
    };
    for (int x = rc.left; x < rc.right; ++x) {
        dot(x, rc.top);
        dot(x, rc.bottom - 1);
    }
    // The corners were already handled by the horizontal edges; visiting them here would invert
    // them back.
    for (int y = rc.top + 1; y < rc.bottom - 1; ++y) {
        dot(rc.left, y);
        dot(rc.right - 1, y);
    }
    m_impl->Touch(QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
}

CPoint CDC::MoveTo(int x, int y) {
    const QPoint old = std::exchange(m_impl->pos, QPoint(x, y));
    return {old.x(), old.y()};
}

BOOL CDC::LineTo(int x, int y) {
    const QPoint from = m_impl->pos;
    const QPoint to(x, y);
    // The position moves on even if nothing is drawn, so a following LineTo still starts from the
    // right point.
    m_impl->pos = to;
    if (!m_impl->Drawable() || m_impl->pen.m_nStyle == PS_NULL || from == to) {
        return TRUE;
    }
    DcPainter p(*m_impl);
    const int w = std::max(1, m_impl->pen.m_nWidth);
    if (w == 1) {
        // Bresenham from the start, leaving out the end point.
        p->setPen(QPen(ToQColor(m_impl->pen.m_cr), 1));
        m_impl->AlignStrokes(*p);
        int x0 = from.x(), y0 = from.y();
        const int dx = std::abs(x - x0), sx = x0 < x ? 1 : -1;
        const int dy = -std::abs(y - y0), sy = y0 < y ? 1 : -1;
        // err tracks the distance from the ideal line, with dy held negative. From (0, 0) to (3,
        // 1) it starts at 2 and the loop draws (0, 0), (1, 0) and (2, 1), then stops on reaching
        // (3, 1).
        int err = dx + dy;
        while (x0 != x || y0 != y) {
            p->drawPoint(x0, y0);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    } else {
        // A wide line covers both end pixels whole and stops there, square at each end.
        QPen pen(ToQColor(m_impl->pen.m_cr), w);
        pen.setCapStyle(Qt::FlatCap);
        p->setPen(pen);
        const QPointF a = QPointF(from) + QPointF(0.5, 0.5);
        const QPointF b = QPointF(to) + QPointF(0.5, 0.5);
        const QPointF d = b - a;
        // This is half a pixel along the line's direction. The length cannot be zero, as equal end
        // points returned earlier. From (0, 0) to (10, 0) the stroke runs from x = 0 to x = 11,
        // covering columns 0 to 10 whole.
        const QPointF half = d * (0.5 / std::hypot(d.x(), d.y()));
        p->drawLine(a - half, b + half);
    }
    // The margin of w on each side takes in the pen's thickness, whichever way the line runs.
    m_impl->Touch(QRect(from, to).normalized().adjusted(-w, -w, w, w));
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const std::string& text) {
    if (!m_impl->Drawable()) {
        return FALSE;
    }
    // Going through c_str() ends the text at its first zero byte; GetTextExtent does the same, so
    // its measure agrees with the box drawn here.
    const QString s = QString::fromLocal8Bit(text.c_str());
    const QFont f = m_impl->MakeFont();
    const QFontMetrics fm(f);
    const QRect box(x, y, fm.horizontalAdvance(s), fm.height());
    DcPainter p(*m_impl);
    if (m_impl->bkMode == OPAQUE) {
        p->fillRect(box, ToQColor(m_impl->bkColor));
    }
    p->setFont(f);
    p->setPen(ToQColor(m_impl->textColor));
    // y is the top of the text, but drawText wants the baseline: with y = 20 and an ascent of 12
    // it is drawn at 32.
    p->drawText(QPoint(x, y + fm.ascent()), s);
    m_impl->Touch(box);
    return TRUE;
}

CSize CDC::GetTextExtent(const std::string& text) const {
    const QFontMetrics fm(m_impl->MakeFont());
    return {fm.horizontalAdvance(QString::fromLocal8Bit(text.c_str())), fm.height()};
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    if (tm == nullptr) {
        return FALSE;
    }
    const QFont f = m_impl->MakeFont();
    const QFontMetrics fm(f);
    tm->tmHeight = fm.height();
    tm->tmAveCharWidth = fm.averageCharWidth();
    // QFont would report the weight asked for; QFontInfo reports that of the font actually
    // matched.
    tm->tmWeight = QFontInfo(f).weight();
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int cx, int cy, CDC* src, int xSrc, int ySrc, UINT) {
    if (!m_impl->Drawable() || src == nullptr || !src->m_impl->Ready()) {
        return FALSE;
    }
    const QRect from(QPoint(xSrc, ySrc) + src->m_impl->origin, QSize(cx, cy));
    const qreal ratio = src->m_impl->target->devicePixelRatio();
    // The area is copied out before the painter is opened, so source and target may be the same
    // image.
    QImage part = src->m_impl->target->copy(ToDevice(from, ratio));
    part.setDevicePixelRatio(ratio); // drawn at its logical size whatever the target's pixels
    DcPainter p(*m_impl);
    p->drawImage(QPoint(x, y), part);
    m_impl->Touch(QRect(x, y, cx, cy));
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const {
    // The clip is stored in target coordinates, so the origin is added before testing. Ready()
    // comes first in the condition because the later tests dereference the target.
    const QPoint t = QPoint(x, y) + m_impl->origin;
    if (!m_impl->Ready() || !m_impl->clip.contains(t) ||
        !LogicalRect(*m_impl->target).contains(t)) {
        return 0xFFFFFFFF;
    }
    const qreal ratio = m_impl->target->devicePixelRatio();
    const QRgb c = m_impl->target->pixel(ToDevice(QRect(t, QSize(1, 1)), ratio).topLeft());
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void CDC::SetOriginAndClip(POINT origin, const RECT& clip) {
    // The origin must be set before the clip, which is translated by it. With origin (100, 50), a
    // clip of (0, 0, 200, 100) covers target columns 100 to 299 and rows 50 to 149, then is cut to
    // the image.
    m_impl->origin = QPoint(origin.x, origin.y);
    m_impl->clip = QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top)
                       .translated(m_impl->origin);
    if (m_impl->target != nullptr) {
        m_impl->clip &= LogicalRect(*m_impl->target);
    }
}

void CDC::AttachToWindow(CWnd* w, const RECT* clipClient) {
    // Drawing still pending for an earlier window is flushed before the target changes. If no
    // backing image is found below, the context stays without a target.
    Release();
    QPoint off;
    CWnd* top = BackingOwner(w, &off);
    if (top == nullptr || top->m_impl->backing.isNull()) {
        return;
    }
    m_impl->window = w;
    m_impl->target = &top->m_impl->backing;
    RECT client;
    w->GetClientRect(&client);
    RECT clip = client;
    if (clipClient != nullptr) {
        CRect c;
        c.IntersectRect(client, *clipClient);
        clip = c;
    }
    // A child shares its top-level owner's image, so its offset there becomes the origin. The
    // target must be set by now, or the clip would not be limited to the image.
    SetOriginAndClip({off.x(), off.y()}, clip);
}

CClientDC::CClientDC(CWnd* w) {
    AttachToWindow(w, nullptr);
}
CClientDC::~CClientDC() = default;

CPaintDC::CPaintDC(CWnd* w) {
    // The update rectangle has to be read before ValidateRect marks the window as painted. It is
    // kept for the caller and also limits the drawing.
    w->GetUpdateRect(&m_ps_rcPaint);
    AttachToWindow(w, &m_ps_rcPaint);
    w->ValidateRect(nullptr);
}
CPaintDC::~CPaintDC() = default;
