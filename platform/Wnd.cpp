// SPDX-License-Identifier: GPL-3.0-or-later
// The window object: its controls, geometry, showing and hiding, title, icon and destruction, and
// how its client area follows the size of the Qt widget.

#include "platform/Wnd.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/GdiInternal.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/UiThread.h"
#include "platform/WindowImpl.h"
#include "platform/WndWidget.h"

using namespace winsys;

namespace winsys {

// Gives a CWnd its place, visibility, title, icon and end of life on top of a Qt widget. A
// top-level window goes through SetOuterGeometry, which takes the frame off the outer rectangle,
// then OnClientResized, which replaces the backing image, queues a paint and delivers WM_SIZE. A
// control is placed directly, and its parent is invalidated instead. W() gives the widget, which
// is null after DestroyWindow. The shared state behind S() holds the live windows, focus and
// capture, and DestroyWindow takes the window out of it.
QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
// The right and bottom edges are exclusive, so they come from x + width: QRect::right() would be
// one less. A QRect at x 10 with width 5 gives right 15, and ToQRect turns that back into width 5.
RECT ToRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QWidget* W(const CWnd* w) {
    AssertUiThread("a window");
    return w->m_impl->widget.data();
}

// The image is sized in device pixels but keeps the ratio, so painters work in logical units: 101
// x 50 at ratio 1.5 gives 152 x 75 pixels. Its pixels are uninitialised, so the caller has to fill
// it.
QImage NewBacking(const QWidget* q, QSize size) {
    const qreal ratio = q != nullptr ? q->devicePixelRatioF() : 1.0;
    QImage image(QSizeF(size.width() * ratio, size.height() * ratio).toSize(),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}

// Reached both from SetOuterGeometry and from the widget's resizeEvent. Whichever comes second
// with the same size and scale returns early, so one change of size gives one WM_SIZE.
void OnClientResized(CWnd* w, QSize size) {
    CWnd::Impl& d = *w->m_impl;
    const qreal ratio = W(w) != nullptr ? W(w)->devicePixelRatioF() : 1.0;
    const bool rescaled = !d.backing.isNull() && d.backing.devicePixelRatio() != ratio;
    if ((LogicalRect(d.backing).size() == size && !rescaled) || size.isEmpty()) {
        return;
    }
    // This copy keeps the old pixels while the backing is replaced, so that the part still in view
    // need not be drawn again.
    QImage old = d.backing;
    d.backing = NewBacking(W(w), size);
    d.backing.fill(QColor(0, 0, 0));
    {
        // The painter's scope ends here because a WM_SIZE handler may draw on the same image, and
        // an image takes one painter at a time.
        QPainter p(&d.backing);
        p.drawImage(0, 0, old);
    }
    // A new scale draws everything again at the new pixels.
    QRegion exposed(QRect(QPoint(0, 0), size));
    // Growing from 200 x 100 to 300 x 100 exposes only the strip from x = 200. Shrinking exposes
    // nothing, so no paint is queued, though WM_SIZE still goes out.
    if (!rescaled) {
        exposed -= LogicalRect(old);
    }
    if (!exposed.isEmpty()) {
        d.update += exposed;
        d.erase = true;
        PostPaint(w);
    }
    const UINT kind = d.zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
    // Delivered last, so that a handler finds the new backing in place; w is not touched
    // afterwards.
    Deliver(MakeMsg(w, WM_SIZE, kind, MAKELPARAM(size.width(), size.height())));
}

// A window not yet visible reports no frame, so its outer and client sizes are taken as equal. The
// widget's Show and Move events compare the margins again and repeat the request once a frame
// appears.
QMargins FrameMargins(const QWidget* w) {
    if (w->windowHandle() != nullptr && w->isVisible()) {
        return w->windowHandle()->frameMargins();
    }
    return {};
}

void SetOuterGeometry(CWnd* w, const QRect& outer) {
    QWidget* q = W(w);
    const QMargins m = FrameMargins(q);
    // The request and the margins used for it are kept so that the widget's Move and Show events
    // can see that the frame has changed and apply the same outer rectangle again.
    w->m_impl->requestedOuter = outer;
    w->m_impl->appliedFrame = m;
    // An outer size of 400 x 300 with margins of 4 left, right and bottom and 30 on top leaves a
    // client of 392 x 266. The size stays at least 1, because OnClientResized ignores an empty
    // one.
    const QSize client(std::max(1, outer.width() - m.left() - m.right()),
                       std::max(1, outer.height() - m.top() - m.bottom()));
    // Equal limits mean a fixed-size window. The limits have to move first, or resize() would be
    // held to the old size.
    if (q->minimumSize() == q->maximumSize()) {
        q->setFixedSize(client);
    }
    q->move(outer.topLeft());
    q->resize(client);
    // Qt may put off the resize event of a hidden widget, so the backing and WM_SIZE are brought
    // up to date here. The later event finds the same size and does nothing.
    OnClientResized(w, client);
}

void MaximiseBySystem(CWnd* w) {
    CWnd::Impl& d = *w->m_impl;
    QWidget* q = W(w);
    // Set before the geometry changes, because OnClientResized reads zoomed to choose between
    // SIZE_MAXIMIZED and SIZE_RESTORED.
    d.zoomed = true;
    d.systemZoomed = true;
    // Until the window system answers, the window takes the work area: all of the screen from
    // (0, 0) where no window manager will answer. A fractional scale rounds the logical work
    // area up, past the screen's last pixel; the size is kept within those pixels.
    const qreal ratio = q->devicePixelRatioF();
    // At ratio 1.5 a logical 1281 covers 1921.5 pixels; flooring to 1921 and dividing back gives
    // 1280, which ends on a whole pixel.
    const auto within = [ratio](int logical) {
        return static_cast<int>(std::floor(std::floor(logical * ratio) / ratio));
    };
    QRect area = WorkArea();
    area.setSize(QSize(within(area.width()), within(area.height())));
    SetOuterGeometry(w, area);
    // The work area is only provisional. Left in place, this request would be applied again by the
    // Show or Move event when the frame's margins change.
    d.requestedOuter = QRect();
    // The scripted rectangle is applied by the widget's Show event, so Qt is not asked to maximise
    // as well.
    if (ScriptedMaximisedRect().isValid()) {
        return;
    }
    if (q->isVisible()) {
        q->showMaximized();
    } else {
        // showMaximized() would also show the window; setting the state leaves it hidden until it
        // is shown.
        q->setWindowState(q->windowState() | Qt::WindowMaximized);
    }
}

void RaiseOwnedWindows(CWnd* w) {
    QWindow* window = W(w) != nullptr ? W(w)->windowHandle() : nullptr;
    for (const CWnd* o : S().live) {
        QWidget* q = o->m_impl->owner == w && !o->m_impl->isControl ? W(o) : nullptr;
        if (q == nullptr || !q->isVisible()) {
            continue;
        }
        // A window made before its owner had one learns it now, so the desktop keeps it above.
        if (q->windowHandle() != nullptr && window != nullptr) {
            q->windowHandle()->setTransientParent(window);
        }
        q->raise();
    }
}

void KeepAboveOwner(CWnd* w) {
    const CWnd* owner = w->m_impl->owner;
    QWidget* q = W(w);
    // The owner may have been destroyed already, so IsLive is asked before W() reads through the
    // pointer.
    QWidget* o = owner != nullptr && IsLive(owner) ? W(owner) : nullptr;
    if (q == nullptr || o == nullptr) {
        return;
    }
    // The window system learns the owner when the window is first shown: both need their
    // native windows now.
    (void)o->winId();
    (void)q->winId();
    q->windowHandle()->setTransientParent(o->windowHandle());
}

const CWnd* WndOfWindow(const QWindow* window) {
    for (const CWnd* w : S().live) {
        // Without the null test, a null argument would match the first window whose widget has no
        // native window yet.
        if (window != nullptr && W(w) != nullptr && W(w)->windowHandle() == window) {
            return w;
        }
    }
    return nullptr;
}

void ApplySizeLimits(CWnd* w) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    MINMAXINFO mmi{};
    mmi.ptMaxSize = {avail.width(), avail.height()};
    mmi.ptMaxPosition = {avail.x(), avail.y()};
    mmi.ptMaxTrackSize = {avail.width(), avail.height()};
    // The handler changes mmi in place through the pointer. Only ptMaxTrackSize is read back; it
    // is an outer size, so the frame is taken off before Qt gets it as a client limit.
    Deliver(MakeMsg(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)));
    QWidget* q = W(w);
    // A fixed-size window keeps its size: a new maximum would break the equality that
    // SetOuterGeometry tests.
    if (q->minimumSize() != q->maximumSize()) {
        const QMargins m = FrameMargins(q);
        q->setMaximumSize(std::max(1, mmi.ptMaxTrackSize.x - m.left() - m.right()),
                          std::max(1, mmi.ptMaxTrackSize.y - m.top() - m.bottom()));
    }
}

} // namespace winsys

CWnd::CWnd() : m_impl(std::make_unique<Impl>()) {}

CWnd::~CWnd() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    // DestroyWindow does not run for an object without a window, so the focus is tested again
    // here; otherwise it would point to a freed object.
    if (S().focus == this) {
        S().focus = nullptr;
    }
}

int CWnd::GetDlgCtrlID() const {
    return m_impl->id;
}

// Searches direct controls only and returns the first match. A control destroyed by itself stays
// in the list with a null m_hWnd, so it is passed over.
CWnd* CWnd::GetDlgItem(int id) const {
    for (const auto& c : m_impl->controls) {
        if (c->m_impl->id == id && c->m_hWnd != nullptr) {
            return c.get();
        }
    }
    return nullptr;
}

// A top-level window gives null even when it has an owner, which is what ends the climb in
// IsWindowVisible.
CWnd* CWnd::GetParent() const {
    return m_impl->isControl ? m_impl->parent : nullptr;
}

// The pointers are borrowed: they last until this window's DestroyWindow clears the list of
// controls.
std::vector<CWnd*> CWnd::GetChildren() const {
    std::vector<CWnd*> out;
    for (const auto& c : m_impl->controls) {
        out.push_back(c.get());
    }
    return out;
}

void CWnd::GetClientRect(RECT* rc) const {
    *rc = {0, 0, 0, 0};
    if (W(this) != nullptr) {
        rc->right = W(this)->width();
        rc->bottom = W(this)->height();
    }
}

double CWnd::DevicePixelRatio() const {
    return W(this) != nullptr ? W(this)->devicePixelRatioF() : 1.0;
}

void CWnd::GetWindowRect(RECT* rc) const {
    *rc = {0, 0, 0, 0};
    const QWidget* q = W(this);
    if (q == nullptr) {
        return;
    }
    if (m_impl->isControl) {
        const QPoint g = q->mapToGlobal(QPoint(0, 0));
        *rc = ToRect(QRect(g, q->size()));
    } else {
        // For a top-level widget pos() includes the frame but size() does not, so the margins are
        // added to the size alone.
        const QMargins m = FrameMargins(q);
        const QRect outer(q->pos(), q->size().grownBy(m));
        *rc = ToRect(outer);
    }
}

void CWnd::ScreenToClient(POINT* pt) const {
    if (W(this) != nullptr) {
        const QPoint p = W(this)->mapFromGlobal(QPoint(pt->x, pt->y));
        *pt = {p.x(), p.y()};
    }
}

void CWnd::ScreenToClient(RECT* rc) const {
    POINT a{rc->left, rc->top}, b{rc->right, rc->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *rc = {a.x, a.y, b.x, b.y};
}

void CWnd::ClientToScreen(POINT* pt) const {
    if (W(this) != nullptr) {
        const QPoint p = W(this)->mapToGlobal(QPoint(pt->x, pt->y));
        *pt = {p.x(), p.y()};
    }
}

void CWnd::ClientToScreen(RECT* rc) const {
    POINT a{rc->left, rc->top}, b{rc->right, rc->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *rc = {a.x, a.y, b.x, b.y};
}

BOOL CWnd::SetWindowPos(const CWnd*, int x, int y, int cx, int cy, UINT flags) {
    QWidget* q = W(this);
    if (q == nullptr) {
        return FALSE;
    }
    if (m_impl->isControl) {
        const QRect before = q->geometry();
        QRect after = before;
        if (!(flags & SWP_NOMOVE)) {
            after.moveTo(x, y);
        }
        if (!(flags & SWP_NOSIZE)) {
            after.setSize(QSize(cx, cy));
        }
        q->setGeometry(after);
        // Controls are drawn into their parent's backing, so the parent has to paint when one
        // moves, and the place it left has to be erased. A hidden control left no picture there.
        if (after != before && !q->isHidden()) {
            m_impl->parent->InvalidateRect(nullptr, FALSE);
            const RECT old = ToRect(before);
            m_impl->parent->InvalidateRect(&old, TRUE);
        }
    } else {
        // Starting from the present outer rectangle lets SWP_NOMOVE and SWP_NOSIZE each keep their
        // part of it.
        RECT rc;
        GetWindowRect(&rc);
        QRect outer = ToQRect(rc);
        if (!(flags & SWP_NOMOVE)) {
            outer.moveTo(x, y);
        }
        if (!(flags & SWP_NOSIZE)) {
            outer.setSize(QSize(cx, cy));
        }
        SetOuterGeometry(this, outer);
    }
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(SW_SHOW);
    }
    return TRUE;
}

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL) {
    SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    QWidget* q = W(this);
    if (q == nullptr) {
        return;
    }
    QRect area;
    if (alternateOwner != nullptr && W(alternateOwner) != nullptr) {
        area = W(alternateOwner)->frameGeometry();
    } else if (QScreen* s = QGuiApplication::primaryScreen(); s != nullptr) {
        area = s->availableGeometry();
    }
    RECT rc;
    GetWindowRect(&rc);
    const QRect r = ToQRect(rc);
    // Half the spare space goes on each side: a 400 x 300 window in a 1000 x 800 area at (0, 0)
    // moves to (300, 250).
    q->move(area.x() + (area.width() - r.width()) / 2, area.y() + (area.height() - r.height()) / 2);
}

BOOL CWnd::ShowWindow(int cmd) {
    QWidget* q = W(this);
    if (q == nullptr) {
        return FALSE;
    }
    // isHidden() tells the window's own state. isVisible() would also be false for a shown control
    // inside a hidden dialog.
    const BOOL wasVisible = !q->isHidden();
    switch (cmd) {
    case SW_HIDE:
        if (wasVisible) {
            q->hide();
            if (m_impl->isControl) {
                // The hidden control's picture is still in the parent's backing, so that rectangle
                // is erased and painted again.
                const RECT r = ToRect(q->geometry());
                m_impl->parent->InvalidateRect(&r, TRUE);
            }
        }
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        q->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        if (!m_impl->isControl) {
            MaximiseBySystem(this);
        }
        break;
    case SW_RESTORE:
        DoSysCommand(this, SC_RESTORE);
        break;
    default:
        if (!wasVisible) {
            q->show();
            if (!m_impl->isControl) {
                RaiseOwnedWindows(this);
            }
            InvalidateRect(nullptr, TRUE);
        }
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    for (const CWnd* w = this; w != nullptr; w = w->GetParent()) {
        if (W(w) == nullptr || W(w)->isHidden()) {
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CWnd::IsIconic() const {
    return W(this) != nullptr && W(this)->isMinimized();
}
BOOL CWnd::IsZoomed() const {
    return m_impl->zoomed;
}

void CWnd::BringWindowToTop() {
    if (W(this) != nullptr) {
        W(this)->raise();
        W(this)->activateWindow();
    }
}

void CWnd::SetWindowText(const std::string& text) {
    if (QWidget* q = W(this); q != nullptr) {
        const QString s = QString::fromLocal8Bit(text.c_str());
        // The title is the stored text for controls too: GetWindowText reads it back, not the
        // label or button.
        q->setWindowTitle(s);
        // A control shows its text; a dialog's title must not reach the controls inside it.
        if (m_impl->isControl) {
            if (auto* label = q->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
                label != nullptr) {
                label->setText(s);
            }
            if (auto* button = q->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
                button != nullptr) {
                button->setText(s);
            }
        }
    }
}

std::string CWnd::GetWindowText() const {
    return W(this) != nullptr ? W(this)->windowTitle().toLocal8Bit().toStdString() : std::string();
}

// Runs once: m_hWnd is cleared on the way, so a later call, such as the destructor's, returns
// FALSE. Timers are killed while the widget is still there, and controls go before their parent.
BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    for (auto& [id, t] : m_impl->timers) {
        if (t.first != 0 && W(this) != nullptr) {
            W(this)->killTimer(t.first);
        }
    }
    m_impl->timers.clear();
    if (S().capture == this) {
        ReleaseCapture();
    }
    for (auto& c : m_impl->controls) {
        c->DestroyWindow();
    }
    if (S().focus == this) {
        S().focus = nullptr;
    }
    if (!m_impl->isControl) {
        DropAccessibleArea(this);
    }
    S().live.erase(this);
    m_hWnd = nullptr;
    if (auto* q = static_cast<WndWidget*>(m_impl->widget.data()); q != nullptr) {
        // The widget outlives this call and can still receive events. With no owner it handles
        // them as a plain QWidget and does not reach back into this object.
        q->m_owner = nullptr;
        if (!m_impl->isControl) {
            q->hide();
            // A window some other code made over this one belongs to that code: it leaves with
            // its own owner, never with this window's widget.
            for (QWidget* child : q->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (child->isWindow()) {
                    child->setParent(nullptr, child->windowFlags());
                }
            }
            // Deletion waits for the event loop, because this call may come from a handler running
            // inside one of the widget's own events.
            q->deleteLater();
        }
    }
    if (!m_impl->isControl) {
        m_impl->controls.clear();
    }
    m_impl->widget = nullptr;
    m_impl->backing = QImage();
    m_impl->update = QRegion();
    // A paint event still queued now meets a widget without an owner and cannot clear this flag,
    // so it is cleared here.
    m_impl->paintPosted = false;
    return TRUE;
}

QImage IconImage(int id) {
    const IndexedImage* img =
        AfxGetResourceTables().icon ? AfxGetResourceTables().icon(id) : nullptr;
    if (img == nullptr || img->width <= 0) {
        return {};
    }
    QImage q(img->width, img->height, QImage::Format_ARGB32);
    for (int y = 0; y < img->height; ++y) {
        for (int x = 0; x < img->width; ++x) {
            // Indices are stored row by row: at width 16, the pixel (3, 2) is entry 35. An entry
            // past the end counts as index 0, and an index past the palette gives colour 0.
            const size_t k = static_cast<size_t>(y) * img->width + x;
            const BYTE idx = k < img->indices.size() ? img->indices[k] : 0;
            const COLORREF c = idx < img->palette.size() ? img->palette[idx] : 0;
            q.setPixelColor(x, y, ToQColor(c));
        }
    }
    return q;
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    HICON old = m_impl->bigIcon;
    if (bigIcon) {
        m_impl->bigIcon = icon;
    }
    // The handle is used as the icon's resource id. Zero or an id with no image leaves the present
    // window icon alone.
    if (W(this) != nullptr && icon != 0) {
        if (const QImage q = IconImage(static_cast<int>(icon)); !q.isNull()) {
            W(this)->setWindowIcon(QIcon(QPixmap::fromImage(q)));
        }
    }
    return old;
}
