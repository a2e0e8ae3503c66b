// SPDX-License-Identifier: GPL-3.0-or-later
// Painting: the invalid region of a window, the paint it queues, owner-drawn controls drawn over
// their parent, and the backing image flushed to the screen.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QWindow>
#include <chrono>
#include <thread>

#include "platform/Gdi.h"
#include "platform/MessageLoop.h"
#include "platform/WindowImpl.h"

using namespace winsys;

namespace {
// Turns invalid regions into drawing. InvalidateRect gathers the region and posts one paint
// request; RunPaint then erases, delivers WM_PAINT, draws the controls over the result and asks Qt
// to show it. Controls reach the screen through their top-level window, found by BackingOwner.
// UpdateWindow does the same work at once. This flag, shared by all windows, tells RunPaint
// whether the WM_PAINT handler called ValidateRect.
bool g_validated = false;
// How long a paint waits for a window just shown to reach the screen.
constexpr int kExposeWaitMs = 250;
} // namespace

namespace winsys {

// At most one request is pending per window; the widget clears paintPosted when it arrives. Low
// priority lets other posted events go first, so several invalidations end in one paint.
void PostPaint(CWnd* w) {
    if (!w->m_impl->paintPosted && W(w) != nullptr) {
        w->m_impl->paintPosted = true;
        QCoreApplication::postEvent(W(w), std::make_unique<PaintRequestEvent>().release(),
                                    Qt::LowEventPriority);
    }
}

void DrawControl(CWnd* c) {
    CWnd* parent = c->m_impl->parent;
    // Cleared before the early return, so a control that is not drawn here does not keep an
    // invalid region either.
    c->m_impl->update = QRegion();
    TellPressedState(c);
    if (c->m_impl->kind != ControlKind::OwnerDrawButton || !IsLive(parent) || W(c)->isHidden()) {
        return;
    }
    CDC dc;
    dc.AttachToWindow(c, nullptr);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(c->m_impl->id);
    dis.itemAction = ODA_DRAWENTIRE;
    const CWnd* top = TopLevel(c);
    // The states are combined as bits. A focused button still carries ODS_NOFOCUSRECT until
    // ShowFocusCues has set the flag on its top-level window.
    dis.itemState = (c->m_impl->pressed ? UINT{ODS_SELECTED} : 0u) |
                    (S().focus == c ? UINT{ODS_FOCUS} : 0u) |
                    (top != nullptr && top->m_impl->focusCues ? 0u : UINT{ODS_NOFOCUSRECT});
    dis.hwndItem = c;
    dis.hDC = &dc;
    dis.rcItem = {0, 0, W(c)->width(), W(c)->height()};
    // dis and dc live on this stack frame, so the parent may use the pointer only while it handles
    // the message.
    Deliver(MakeMsg(parent, WM_DRAWITEM, static_cast<WPARAM>(c->m_impl->id),
                    reinterpret_cast<LPARAM>(&dis)));
}

void RedrawControl(CWnd* c) {
    if (!IsLive(c) || W(c) == nullptr) {
        return;
    }
    DrawControl(c);
    FlushToScreen(c, QRect(QPoint(0, 0), W(c)->size()));
}

void ShowFocusCues(CWnd* top) {
    if (!IsLive(top) || top->m_impl->focusCues) {
        return;
    }
    // Set before the redraw, because DrawControl reads it to decide on the focus rectangle.
    top->m_impl->focusCues = true;
    if (CWnd* focus = S().focus; IsLive(focus) && focus != top && IsSelfOrChild(focus, top)) {
        RedrawControl(focus);
    }
}

void RunPaint(CWnd* w) {
    CWnd::Impl& d = *w->m_impl;
    if (d.update.isEmpty() || W(w) == nullptr) {
        return;
    }
    if (d.isControl) {
        DrawControl(w);
        return;
    }
    // Copied now because the region is emptied before the controls are drawn and the result is
    // flushed.
    const QRect bounds = d.update.boundingRect();
    if (d.erase) {
        // Cleared before delivery, so that an erase asked for by the handler itself is kept for
        // the next paint.
        d.erase = false;
        CDC dc;
        const RECT clip = ToRect(bounds);
        dc.AttachToWindow(w, &clip);
        Deliver(MakeMsg(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc)));
    }
    // A handler can cause another window to paint inside this one. Saving and restoring the flag
    // keeps the inner paint from answering for the outer.
    const bool outer = g_validated;
    g_validated = false;
    Deliver(MakeMsg(w, WM_PAINT));
    // A handler that called ValidateRect has settled the region itself; otherwise all of it counts
    // as painted.
    if (!g_validated && IsLive(w)) {
        d.update = QRegion();
    }
    g_validated = outer;
    // The handler may have destroyed the window, so this is asked before d is used again.
    if (!IsLive(w)) {
        return;
    }
    // Controls are not clipped out of their parent: they draw again over the painted part.
    for (auto& c : d.controls) {
        if (IsLive(c.get()) && !W(c.get())->isHidden() &&
            W(c.get())->geometry().intersects(bounds)) {
            DrawControl(c.get());
        }
    }
    FlushToScreen(w, bounds);
}

} // namespace winsys

// Climbs to the top-level window, adding up positions: a control at (10, 20) inside one at (5, 5)
// gives the offset (15, 25).
CWnd* BackingOwner(CWnd* w, QPoint* offset) {
    *offset = QPoint(0, 0);
    while (w != nullptr && w->m_impl->isControl) {
        if (W(w) != nullptr) {
            *offset += W(w)->pos();
        }
        w = w->m_impl->parent;
    }
    return w;
}

void FlushToScreen(CWnd* w, const QRect& clientRect) {
    QPoint off;
    CWnd* top = BackingOwner(w, &off);
    if (top != nullptr && W(top) != nullptr) {
        // update() only schedules the copy to the screen, so Qt can merge several; UpdateWindow
        // uses repaint() when it cannot wait.
        W(top)->update(clientRect.translated(off));
    }
}

void CWnd::Invalidate(BOOL erase) {
    InvalidateRect(nullptr, erase);
}

void CWnd::InvalidateRect(const RECT* rc, BOOL erase) {
    if (W(this) == nullptr) {
        return;
    }
    const QRect client(QPoint(0, 0), W(this)->size());
    const QRect r = rc != nullptr ? ToQRect(*rc).intersected(client) : client;
    if (r.isEmpty()) {
        return;
    }
    m_impl->update += r;
    // The flag is only ever raised here: a later call with erase FALSE does not cancel an erase
    // already asked for.
    if (erase) {
        m_impl->erase = true;
    }
    PostPaint(this);
}

void CWnd::ValidateRect(const RECT* rc) {
    g_validated = true;
    if (rc == nullptr) {
        m_impl->update = QRegion();
    } else {
        m_impl->update -= ToQRect(*rc);
    }
}

void CWnd::UpdateWindow() {
    if (m_impl->update.isEmpty()) {
        return;
    }
    RunPaint(this);
    // The paint reaches the screen before the caller goes on. A window just shown is not on the
    // screen until the window system says so: that is waited for, a short while at most.
    QPoint offset;
    CWnd* top = BackingOwner(this, &offset);
    // The paint just run may have destroyed the top-level window, so it is checked again before
    // use.
    QWidget* q = top != nullptr && IsLive(top) ? W(top) : nullptr;
    if (q == nullptr || !q->isVisible()) {
        return;
    }
    const QDeadlineTimer deadline(kExposeWaitMs);
    while (q->windowHandle() != nullptr && !q->windowHandle()->isExposed() &&
           !deadline.hasExpired()) {
        // Other windows' paints go on during the wait, and their handlers can destroy this one,
        // hence the test that follows.
        ProcessPendingPaints();
        if (!IsLive(top)) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    q->repaint();
}

BOOL CWnd::GetUpdateRect(RECT* rc) const {
    *rc = ToRect(m_impl->update.boundingRect());
    return !m_impl->update.isEmpty();
}
