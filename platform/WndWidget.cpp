// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt side of every window of the layer: turns Qt's events into the window's messages.

#include "platform/WndWidget.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QWheelEvent>
#include <cmath>

#include "platform/GdiInternal.h"
#include "platform/WindowImpl.h"

using namespace winsys;

namespace {

UINT MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    UINT k = 0;
    if (buttons & Qt::LeftButton) {
        k |= MK_LBUTTON;
    }
    if (buttons & Qt::RightButton) {
        k |= MK_RBUTTON;
    }
    if (mods & Qt::ShiftModifier) {
        k |= MK_SHIFT;
    }
    if (mods & Qt::ControlModifier) {
        k |= MK_CONTROL;
    }
    return k;
}

bool IsInput(QEvent::Type t) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

bool IsHeldInHold(QEvent::Type t) {
    return IsInput(t) || t == QEvent::MouseMove || t == QEvent::Timer || t == kPaintRequest ||
           t == kPostedMessage;
}

} // namespace

namespace winsys {

UINT KeyToVk(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return static_cast<UINT>(VK_F1 + (key - Qt::Key_F1));
    }
    switch (key) {
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Space:
        return VK_SPACE;
    // Shift+Tab arrives as a key of its own; Shift is in the modifiers.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    // The plus key is the equals key shifted on most layouts: both zoom in.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return VK_OEM_PLUS;
    case Qt::Key_Minus:
        return VK_OEM_MINUS;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Menu:
        return VK_APPS;
    default:
        return 0;
    }
}

} // namespace winsys

WndWidget::WndWidget(CWnd* owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_owner(owner) {
    InstallAccessibility();
    setMouseTracking(true);
    if (parent == nullptr || (flags & Qt::Window)) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
}

bool WndWidget::event(QEvent* e) {
    if (m_owner == nullptr || !IsLive(m_owner)) {
        return QWidget::event(e);
    }
    const bool paintRuns = e->type() == kPaintRequest && S().paintsRun && !IsPainting(m_owner);
    if (S().holdDepth > 0 && IsHeldInHold(e->type()) && !paintRuns) {
        S().inputHeld = S().inputHeld || IsInput(e->type());
        if (e->type() == QEvent::KeyPress) {
            S().keysHeld.push_back(KeyToVk(static_cast<QKeyEvent*>(e)->key()));
        }
        S().held.emplace_back(this, std::unique_ptr<QEvent>(e->clone()));
        e->accept();
        return true;
    }
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return Mouse(static_cast<QMouseEvent*>(e));
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return Key(static_cast<QKeyEvent*>(e));
    case QEvent::Wheel:
        return Wheel(static_cast<QWheelEvent*>(e));
    case QEvent::NativeGesture:
        return Pinch(static_cast<QNativeGestureEvent*>(e));
    case QEvent::Timer: {
        const int qtId = static_cast<QTimerEvent*>(e)->timerId();
        for (const auto& [id, t] : m_owner->m_impl->timers) {
            if (t.first == qtId) {
                Route(MakeMsg(m_owner, WM_TIMER, id));
                return true;
            }
        }
        return QWidget::event(e);
    }
    case QEvent::WindowStateChange: {
        CWnd::Impl& d = *m_owner->m_impl;
        if (isMinimized()) {
            Deliver(MakeMsg(m_owner, WM_SIZE, SIZE_MINIMIZED, 0));
        } else if (d.systemZoomed) {
            // Restored by the window manager from the maximised state the window system gave.
            if (!isMaximized()) {
                d.zoomed = false;
                d.systemZoomed = false;
            }
        } else if (isMaximized()) {
            // Maximised by the window manager's own control: it places the frame, within the
            // window's size limits; placing it again from here would fight it.
            d.zoomed = true;
            d.systemZoomed = true;
            d.requestedOuter = QRect();
        }
        return QWidget::event(e);
    }
    case QEvent::FocusIn:
        S().focus = m_owner;
        return QWidget::event(e);
    case QEvent::FocusOut:
        // A button pressed by Space and left by the focus springs back without clicking.
        if (CWnd::Impl& d = *m_owner->m_impl; d.spaceDown) {
            d.spaceDown = false;
            d.pressed = false;
            DrawControl(m_owner);
            FlushToScreen(m_owner, rect());
        }
        return QWidget::event(e);
    case QEvent::Move:
    case QEvent::Show: {
        // A window manager adds its frame after the window is shown: the outer rectangle
        // asked for then takes the frame into account.
        const bool handled = QWidget::event(e);
        CWnd::Impl& d = *m_owner->m_impl;
        if (!d.isControl && d.requestedOuter.isValid() && FrameMargins(this) != d.appliedFrame) {
            SetOuterGeometry(m_owner, d.requestedOuter);
        }
        // A scripted window system gives a maximised window its rectangle once it is shown.
        if (const QRect given = ScriptedMaximisedRect();
            e->type() == QEvent::Show && !d.isControl && d.systemZoomed && given.isValid()) {
            SetOuterGeometry(m_owner, given);
            d.requestedOuter = QRect();
        }
        return handled;
    }
    case QEvent::ContextMenu:
        return true;
    default:
        break;
    }
    if (e->type() == kPaintRequest) {
        m_owner->m_impl->paintPosted = false;
        Route(MakeMsg(m_owner, WM_PAINT));
        return true;
    }
    if (e->type() == kPostedMessage) {
        Route(static_cast<PostedMessageEvent*>(e)->msg);
        return true;
    }
    return QWidget::event(e);
}

void WndWidget::paintEvent(QPaintEvent* e) {
    if (m_owner == nullptr || m_owner->m_impl->isControl) {
        return;
    }
    // Device pixels to device pixels: no scaling, so nothing is blurred.
    const QImage& backing = m_owner->m_impl->backing;
    QPainter p(this);
    p.drawImage(QRectF(e->rect()), backing,
                QRectF(ToDevice(e->rect(), backing.devicePixelRatio())));
}

void WndWidget::resizeEvent(QResizeEvent* e) {
    if (m_owner != nullptr && !m_owner->m_impl->isControl) {
        OnClientResized(m_owner, e->size());
    }
}

void WndWidget::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (m_owner != nullptr) {
        Route(MakeMsg(m_owner, WM_SYSCOMMAND, SC_CLOSE));
    }
}

void WndWidget::PostMessageTo(UINT message, WPARAM wp) {
    QCoreApplication::postEvent(
        this, std::make_unique<PostedMessageEvent>(MakeMsg(m_owner, message, wp)).release());
}

bool WndWidget::Mouse(QMouseEvent* e) {
    S().modifiers = e->modifiers();
    const QPoint local = e->position().toPoint();
    const QPoint global = e->globalPosition().toPoint();
    UINT message = 0;
    const bool right = e->button() == Qt::RightButton;
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        message = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        break;
    case QEvent::MouseButtonRelease:
        message = right ? WM_RBUTTONUP : WM_LBUTTONUP;
        break;
    case QEvent::MouseButtonDblClick:
        message = right ? WM_RBUTTONDOWN : WM_LBUTTONDBLCLK;
        break;
    default:
        message = WM_MOUSEMOVE;
        // The class cursor comes back at every move, as the window system does.
        if (S().capture == nullptr || S().capture == m_owner) {
            unsetCursor();
        }
        break;
    }
    if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton &&
        message != WM_MOUSEMOVE) {
        return true;
    }
    // With the mouse captured, the capturing window gets the input.
    CWnd* target = m_owner;
    QPoint pos = local;
    if (S().capture != nullptr && S().capture != m_owner && IsLive(S().capture) &&
        S().capture->m_impl->widget) {
        target = S().capture;
        pos = S().capture->m_impl->widget->mapFromGlobal(global);
    }
    MSG m = MakeMsg(target, message, MouseKeys(e->buttons(), e->modifiers()),
                    MAKELPARAM(pos.x(), pos.y()));
    m.pt = {global.x(), global.y()};
    Route(m);
    e->accept();
    return true;
}

bool WndWidget::Key(QKeyEvent* e) {
    S().modifiers = e->modifiers();
    const UINT vk = KeyToVk(e->key());
    if (vk == 0) {
        return QWidget::event(e);
    }
    const bool alt = (e->modifiers() & Qt::AltModifier) != 0;
    const bool down = e->type() == QEvent::KeyPress;
    if (!down && e->isAutoRepeat()) {
        // A held key repeats its key-down only; it is released once, at the end.
        e->accept();
        return true;
    }
    UINT message = down ? WM_KEYDOWN : WM_KEYUP;
    if (alt) {
        message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    }
    Route(MakeMsg(m_owner, message, vk, e->isAutoRepeat() ? (1 << 30) : 0));
    e->accept();
    return true;
}

bool WndWidget::Wheel(QWheelEvent* e) {
    S().modifiers = e->modifiers();
    const int delta = e->angleDelta().y();
    if (delta == 0) {
        return QWidget::event(e);
    }
    SendWheel(delta, MouseKeys(e->buttons(), e->modifiers()), e->globalPosition().toPoint());
    e->accept();
    return true;
}

bool WndWidget::Pinch(QNativeGestureEvent* e) {
    if (e->gestureType() != Qt::ZoomNativeGesture) {
        return QWidget::event(e);
    }
    // A pinch comes as the wheel with Ctrl held, as touchpads send it on other desktops: a notch
    // for each fifth the fingers spread (or close), counted on the log scale and summed over the
    // pinches, so that spreading and closing by the same factor cancel out exactly.
    constexpr double kScalePerNotch = 1.2;
    const double factor = 1.0 + e->value();
    if (factor > 0) {
        m_pinchTotal += WHEEL_DELTA * std::log(factor) / std::log(kScalePerNotch);
    }
    const long delta = std::lround(m_pinchTotal) - m_pinchSent;
    if (delta != 0) {
        m_pinchSent += delta;
        SendWheel(static_cast<int>(delta), MK_CONTROL, e->globalPosition().toPoint());
    }
    e->accept();
    return true;
}

void WndWidget::SendWheel(int delta, UINT keys, QPoint global) {
    // Sent to the top-level window, as the window system sends the wheel to the focus window.
    CWnd* top = TopLevel(m_owner);
    const auto wp = static_cast<WPARAM>(MAKELPARAM(static_cast<int>(keys), delta));
    MSG m = MakeMsg(top, WM_MOUSEWHEEL, wp, MAKELPARAM(global.x(), global.y()));
    m.pt = {global.x(), global.y()};
    Route(m);
}
