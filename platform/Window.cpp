/*
 * Runs a classic message-driven window layer on top of Qt. Qt events arrive at WndWidget, become
 * MSG values and pass through Route, PreTranslateMessage, Dispatch and Deliver to WindowProc,
 * which tries the message maps and then DefWindowProc. Windows draw into one backing image per
 * top-level window, and Qt's paint events merely copy that image out. The state of the loop, such
 * as live windows, focus, capture, pumps and held events, sits in one LoopState reached through
 * S(). Dialogs are built from templates and run in nested event loops, and the functions at the
 * end drive all this from tests.
 */
#include "platform/Window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <set>

#include "platform/Gdi.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "platform/WindowImpl.h"

namespace {

// Both numbers lie in the range Qt leaves to applications from QEvent::User up. WndWidget::event
// tells the two kinds apart by them before it casts, so they must stay distinct.
constexpr QEvent::Type kPaintRequest = static_cast<QEvent::Type>(QEvent::User + 101);
constexpr QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::User + 102);

class PostedMessageEvent : public QEvent {
public:
    explicit PostedMessageEvent(const MSG& m) : QEvent(kPostedMessage), msg(m) {}
    // A held event is stored as a clone. Without this override the copy would be a plain QEvent
    // with no msg, and the cast in WndWidget::event would read past it.
    PostedMessageEvent* clone() const override { return new PostedMessageEvent(*this); }
    MSG msg;
};

class PaintRequestEvent : public QEvent {
public:
    PaintRequestEvent() : QEvent(kPaintRequest) {}
    PaintRequestEvent* clone() const override { return new PaintRequestEvent(*this); }
};

// Lives on the stack of PumpMessages, as hook points at that call's argument. Route raises count
// for each message it hands to the pump, and PumpMessages turns it into its answer.
struct PumpFrame {
    CWnd* wnd;
    const std::function<void(const MSG&)>* hook;
    int count = 0;
};

struct LoopState {
    // Windows from their creation until DestroyWindow. Handlers can destroy windows at nearly any
    // point, so a stored pointer is looked up here before it is followed.
    std::set<const CWnd*> live;
    // The messages being delivered, innermost last. It grows when a handler sends another message,
    // so GetCurrentMessage still finds the right one after the inner call returns.
    std::vector<MSG> current;
    std::vector<PumpFrame*> pumps;
    int holdDepth = 0;
    bool inputHeld = false;
    // Events put aside while GetInputState looks at the queue, in order of arrival. The QPointer
    // becomes null if the receiving widget dies before they are posted again.
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held;
    CWnd* focus = nullptr;
    CWnd* capture = nullptr;
    // The modifier keys of the latest mouse or key event. GetKeyState answers from this, not from
    // the keyboard, so it agrees with the message being handled.
    Qt::KeyboardModifiers modifiers;
    // While set, SetTimer records a timer without starting one in Qt; it then fires through
    // FireTimer alone.
    bool manualTimers = false;
    int modalDepth = 0;
    unsigned modalRuns = 0; // outermost modal loops ended
    bool scriptedMenu = false;
    UINT_PTR menuChoice = 0;
    std::vector<std::vector<std::string>> menus;
};

LoopState& S() {
    static LoopState s;
    return s;
}

// Compares the address without following it, so it can be asked about a pointer whose window has
// already been destroyed.
bool IsLive(const CWnd* w) {
    return w != nullptr && S().live.count(w) != 0;
}

// The walk ends at the first top-level window, because GetParent gives null there. A dialog is
// therefore not counted as a child of the window that owns it.
bool IsSelfOrChild(CWnd* w, CWnd* top) {
    for (; w != nullptr; w = w->GetParent()) {
        if (w == top) {
            return true;
        }
    }
    return false;
}

CWnd* TopLevel(CWnd* w) {
    while (w != nullptr && w->m_impl->isControl) {
        w = w->m_impl->parent;
    }
    return w;
}

// Keeps the message on the current stack while WindowProc runs, which Default and the message map
// thunks rely on. The handler may destroy the window, so the target is not touched after the call.
LRESULT Deliver(const MSG& msg) {
    if (!IsLive(msg.hwnd)) {
        return 0;
    }
    S().current.push_back(msg);
    const LRESULT r = msg.hwnd->WindowProc(msg.message, msg.wParam, msg.lParam);
    S().current.pop_back();
    return r;
}

MSG MakeMsg(CWnd* w, UINT message, WPARAM wp = 0, LPARAM lp = 0) {
    MSG m;
    m.hwnd = w;
    m.message = message;
    m.wParam = wp;
    m.lParam = lp;
    // The cursor's place now, not when the cause of the message occurred. Mouse replaces it with
    // the position the event carries.
    const QPoint p = QCursor::pos();
    m.pt = {p.x(), p.y()};
    return m;
}

void RunPaint(CWnd* w);

// WM_PAINT goes by way of RunPaint, which erases, tracks validation and redraws the controls
// around the delivery. Handing it straight to Deliver would leave the update region uncleared when
// the handler does not validate.
void Dispatch(const MSG& msg) {
    if (!IsLive(msg.hwnd)) {
        return;
    }
    if (msg.message == WM_PAINT) {
        RunPaint(msg.hwnd);
    } else {
        Deliver(msg);
    }
}

// A message read from the window system: the innermost pump takes what belongs to its window;
// everything else is pre-translated from the target up to its top-level window, then dispatched.
void Route(const MSG& msg) {
    if (!IsLive(msg.hwnd)) {
        return;
    }
    // Messages for the pump's window or its controls skip PreTranslateMessage: the hook sees them
    // first, then they are counted and dispatched. Messages for other windows fall through to the
    // normal path, even while a pump runs.
    if (!S().pumps.empty() && IsSelfOrChild(msg.hwnd, S().pumps.back()->wnd)) {
        PumpFrame* f = S().pumps.back();
        if (*f->hook) {
            (*f->hook)(msg);
        }
        ++f->count;
        Dispatch(msg);
        return;
    }
    // A copy, since PreTranslateMessage may change the message; what it changes is seen by the
    // windows further up and by Dispatch.
    MSG m = msg;
    for (CWnd* w = m.hwnd; w != nullptr; w = w->GetParent()) {
        if (!IsLive(w)) {
            return;
        }
        if (w->PreTranslateMessage(&m)) {
            return;
        }
        if (!w->m_impl->isControl) {
            break;
        }
    }
    Dispatch(m);
}

// Letters and digits map to their ASCII codes and function keys count up from VK_F1: F5 gives 0x70
// + 4 = 0x74, which is VK_F5. A result of 0 means the layer has no code for the key, and
// WndWidget::Key then leaves it to Qt.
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
    case Qt::Key_Tab:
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
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    default:
        return 0;
    }
}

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
        return true;
    default:
        return false;
    }
}

// Besides input, this takes in everything that could run a window's handler: moves, timers, paints
// and posted messages. GetInputState can so process the queue without side effects in the windows,
// while only the kinds in IsInput make it answer TRUE.
bool IsHeldInHold(QEvent::Type t) {
    return IsInput(t) || t == QEvent::MouseMove || t == QEvent::Timer || t == kPaintRequest ||
           t == kPostedMessage;
}

void OnClientResized(CWnd* w, QSize size);
void SetOuterGeometry(CWnd* w, const QRect& outer);
QMargins FrameMargins(const QWidget* w);
void TrackSystemMenu(CWnd* top, QPoint global);
void DoSysCommand(CWnd* w, UINT cmd);

} // namespace

// The Qt side of every window of the layer.
class WndWidget : public QWidget {
public:
    WndWidget(CWnd* owner, QWidget* parent, Qt::WindowFlags flags)
        : QWidget(parent, flags), m_owner(owner) {
        // Without tracking, Qt reports moves only while a button is down, and hovering would send
        // no WM_MOUSEMOVE.
        setMouseTracking(true);
        if (parent == nullptr || (flags & Qt::Window)) {
            // paintEvent covers the exposed area from the backing image, so Qt need not fill the
            // background first, which could flicker.
            setAttribute(Qt::WA_OpaquePaintEvent);
        }
    }
    // Not owned. DestroyWindow sets it to null, because the widget lives on until Qt deletes it
    // and may still receive events in between.
    CWnd* m_owner;

protected:
    bool event(QEvent* e) override {
        if (m_owner == nullptr || !IsLive(m_owner)) {
            return QWidget::event(e);
        }
        if (S().holdDepth > 0 && IsHeldInHold(e->type())) {
            S().inputHeld = S().inputHeld || IsInput(e->type());
            // Qt deletes the original event after delivery, so a clone is kept. GetInputState
            // posts the clones again once the outermost hold ends.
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
        case QEvent::Timer: {
            const int qtId = static_cast<QTimerEvent*>(e)->timerId();
            // Translates Qt's timer id back to the id given to SetTimer. The loop is left right
            // after Route, since the handler may set or kill timers and so change the map being
            // walked.
            for (const auto& [id, t] : m_owner->m_impl->timers) {
                if (t.first == qtId) {
                    Route(MakeMsg(m_owner, WM_TIMER, id));
                    return true;
                }
            }
            return QWidget::event(e);
        }
        case QEvent::WindowStateChange: {
            if (isMinimized()) {
                Deliver(MakeMsg(m_owner, WM_SIZE, SIZE_MINIMIZED, 0));
            } else if (isMaximized()) {
                // The window manager's maximise goes through the window's own system command,
                // which applies its size limits.
                setWindowState(Qt::WindowNoState);
                // Posted, not sent, so the maximise runs after this state change has been dealt
                // with.
                PostMessageTo(WM_SYSCOMMAND, SC_MAXIMIZE);
            }
            return QWidget::event(e);
        }
        case QEvent::FocusIn:
            S().focus = m_owner;
            return QWidget::event(e);
        case QEvent::Move:
        case QEvent::Show: {
            // A window manager adds its frame after the window is shown: the outer rectangle
            // asked for then takes the frame into account.
            const bool handled = QWidget::event(e);
            CWnd::Impl& d = *m_owner->m_impl;
            // SetOuterGeometry records the frame it used before it moves the widget. The Move
            // event it causes then finds equal margins here, and the correction does not repeat
            // itself without end.
            if (!d.isControl && d.requestedOuter.isValid() &&
                FrameMargins(this) != d.appliedFrame) {
                SetOuterGeometry(m_owner, d.requestedOuter);
            }
            return handled;
        }
        case QEvent::ContextMenu:
            // Qt's own context menu event is swallowed. The layer makes WM_CONTEXTMENU itself when
            // the right button is released, and handling both would open the menu twice.
            return true;
        default:
            break;
        }
        if (e->type() == kPaintRequest) {
            // Cleared before painting, so that an invalidation made by the paint handler can post
            // a new request; cleared afterwards, that request would be lost.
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

    void paintEvent(QPaintEvent* e) override {
        // Controls have no picture of their own: what they draw lands in the top-level window's
        // image, which that window's widget copies out.
        if (m_owner == nullptr || m_owner->m_impl->isControl) {
            return;
        }
        QPainter p(this);
        p.drawImage(e->rect(), m_owner->m_impl->backing, e->rect());
    }

    void resizeEvent(QResizeEvent* e) override {
        if (m_owner != nullptr && !m_owner->m_impl->isControl) {
            OnClientResized(m_owner, e->size());
        }
    }

    void closeEvent(QCloseEvent* e) override {
        // An accepted close event would let Qt hide the window by itself. It is refused, and
        // SC_CLOSE becomes WM_CLOSE, so the window decides: a plain one is destroyed, a dialog
        // cancels.
        e->ignore();
        if (m_owner != nullptr) {
            Route(MakeMsg(m_owner, WM_SYSCOMMAND, SC_CLOSE));
        }
    }

private:
    void PostMessageTo(UINT message, WPARAM wp) {
        // The event queue takes ownership of the event, hence the release from the unique_ptr.
        QCoreApplication::postEvent(
            this, std::make_unique<PostedMessageEvent>(MakeMsg(m_owner, message, wp)).release());
    }

    bool Mouse(QMouseEvent* e) {
        // Stored before routing, so a handler that calls GetKeyState sees the modifiers of this
        // very event.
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
            // There is no right double-click message here, so the second press of a quick pair
            // arrives as another WM_RBUTTONDOWN.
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
        // Other buttons are consumed without a message; otherwise a middle click would pass as a
        // left one, as everything that is not the right button maps to left.
        if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton &&
            message != WM_MOUSEMOVE) {
            return true;
        }
        // With the mouse captured, the capturing window gets the input.
        CWnd* target = m_owner;
        // Relative to the window that gets the message. With capture it can lie outside that
        // window and be negative; MAKELPARAM keeps 16 bits of it and GET_X_LPARAM restores the
        // sign, so -5 travels as 0xFFFB and comes back as -5.
        QPoint pos = local;
        if (S().capture != nullptr && S().capture != m_owner && IsLive(S().capture) &&
            S().capture->m_impl->widget) {
            target = S().capture;
            pos = S().capture->m_impl->widget->mapFromGlobal(global);
        }
        MSG m = MakeMsg(target, message, MouseKeys(e->buttons(), e->modifiers()),
                        MAKELPARAM(pos.x(), pos.y()));
        // The event's own position replaces the cursor's. For events made by the test functions
        // the real cursor is somewhere else.
        m.pt = {global.x(), global.y()};
        Route(m);
        e->accept();
        return true;
    }

    bool Key(QKeyEvent* e) {
        S().modifiers = e->modifiers();
        const UINT vk = KeyToVk(e->key());
        if (vk == 0) {
            return QWidget::event(e);
        }
        const bool alt = (e->modifiers() & Qt::AltModifier) != 0;
        const bool down = e->type() == QEvent::KeyPress;
        UINT message = down ? WM_KEYDOWN : WM_KEYUP;
        // With Alt held the key arrives as a system key, and DefWindowProc looks for Alt+Space and
        // Alt+F4 among those. Pre-translation that tests for WM_KEYDOWN does not see it.
        if (alt) {
            message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
        }
        // Bit 30 of lParam is the previous-key-state flag, set here for auto-repeat, so a handler
        // can tell a held key from its first press.
        Route(MakeMsg(m_owner, message, vk, e->isAutoRepeat() ? (1 << 30) : 0));
        e->accept();
        return true;
    }
};

namespace {

// RECT's right and bottom lie just outside the rectangle: {10, 20, 110, 70} is 100 by 50. ToRect
// adds width and height back, because QRect::right() would give 109.
QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}
RECT ToRect(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}

QWidget* W(const CWnd* w) {
    return w->m_impl->widget.data();
}

// One request is in the queue at a time, and it has low priority. Several invalidations, and the
// input queued among them, are handled first and end in a single paint of the joined region.
void PostPaint(CWnd* w) {
    if (!w->m_impl->paintPosted && W(w) != nullptr) {
        w->m_impl->paintPosted = true;
        QCoreApplication::postEvent(W(w), std::make_unique<PaintRequestEvent>().release(),
                                    Qt::LowEventPriority);
    }
}

void DrawControl(CWnd* c) {
    CWnd* parent = c->m_impl->parent;
    // The region is cleared even when nothing is drawn below. A control that Qt draws itself, or a
    // hidden one, would otherwise stay in need of painting.
    c->m_impl->update = QRegion();
    if (c->m_impl->kind != ControlKind::OwnerDrawButton || !IsLive(parent) || W(c)->isHidden()) {
        return;
    }
    CDC dc;
    dc.AttachToWindow(c, nullptr);
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(c->m_impl->id);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState =
        (c->m_impl->pressed ? UINT{ODS_SELECTED} : 0u) | (S().focus == c ? UINT{ODS_FOCUS} : 0u);
    dis.hwndItem = c;
    dis.hDC = &dc;
    dis.rcItem = {0, 0, W(c)->width(), W(c)->height()};
    // The parent draws its button: lParam points at a structure on this stack, so a handler must
    // not keep the pointer beyond the message.
    Deliver(MakeMsg(parent, WM_DRAWITEM, static_cast<WPARAM>(c->m_impl->id),
                    reinterpret_cast<LPARAM>(&dis)));
}

// Tells RunPaint whether the paint handler called ValidateRect. It is shared by all windows, so
// RunPaint saves and restores it around each delivery to allow for nested paints.
bool g_validated = false;

void RunPaint(CWnd* w) {
    CWnd::Impl& d = *w->m_impl;
    if (d.update.isEmpty() || W(w) == nullptr) {
        return;
    }
    if (d.isControl) {
        DrawControl(w);
        return;
    }
    // Taken before any handler runs, since painting changes the region. The redraw of the controls
    // and the flush at the end need the area as it was at the start.
    const QRect bounds = d.update.boundingRect();
    if (d.erase) {
        // Cleared before the erase message, so an erase asked for by the handler is kept for a
        // later paint.
        d.erase = false;
        CDC dc;
        const RECT clip = ToRect(bounds);
        dc.AttachToWindow(w, &clip);
        Deliver(MakeMsg(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc)));
    }
    const bool outer = g_validated;
    g_validated = false;
    Deliver(MakeMsg(w, WM_PAINT));
    // A handler that never validated would leave the region set, so it is cleared for it. One that
    // validated a part keeps the rest, which UpdateWindow or a later request then paints.
    if (!g_validated && IsLive(w)) {
        d.update = QRegion();
    }
    g_validated = outer;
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

void OnClientResized(CWnd* w, QSize size) {
    CWnd::Impl& d = *w->m_impl;
    // Reached twice for one change, directly from SetOuterGeometry and from Qt's resize event.
    // Whichever comes second finds the image already at that size and stops, so WM_SIZE goes out
    // once.
    if (d.backing.size() == size || size.isEmpty()) {
        return;
    }
    QImage old = d.backing;
    d.backing = QImage(size, QImage::Format_RGB32);
    d.backing.fill(QColor(0, 0, 0));
    {
        QPainter p(&d.backing);
        // The old picture stays at the top left, so only new area needs painting: growing from
        // 100x80 to 120x80 exposes the 20x80 strip at x = 100. Shrinking exposes nothing and posts
        // no paint.
        p.drawImage(0, 0, old);
    }
    QRegion exposed(QRect(QPoint(0, 0), size));
    exposed -= QRect(QPoint(0, 0), old.size());
    if (!exposed.isEmpty()) {
        d.update += exposed;
        d.erase = true;
        PostPaint(w);
    }
    const UINT kind = d.zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
    // Sent last, when the image has its new size, so the handler can draw or invalidate in the
    // whole new client area.
    Deliver(MakeMsg(w, WM_SIZE, kind, MAKELPARAM(size.width(), size.height())));
}

// Before the window is shown there is no frame to measure, so the margins are zero.
// SetOuterGeometry is then run again from the Show or Move event once the real ones are known.
QMargins FrameMargins(const QWidget* w) {
    if (w->windowHandle() != nullptr && w->isVisible()) {
        return w->windowHandle()->frameMargins();
    }
    return {};
}

void SetOuterGeometry(CWnd* w, const QRect& outer) {
    QWidget* q = W(w);
    const QMargins m = FrameMargins(q);
    w->m_impl->requestedOuter = outer;
    w->m_impl->appliedFrame = m;
    // The outer size includes the frame: 400x300 with margins of 4 left, right and bottom and 28
    // on top leaves a client of 392x268. At least one pixel is kept, as an empty size would not
    // get an image.
    const QSize client(std::max(1, outer.width() - m.left() - m.right()),
                       std::max(1, outer.height() - m.top() - m.bottom()));
    // Equal limits mark a window of fixed size, and Qt would clamp a plain resize to them. The
    // limits therefore move along with the new size.
    if (q->minimumSize() == q->maximumSize()) {
        q->setFixedSize(client);
    }
    q->move(outer.topLeft());
    q->resize(client);
    // Called directly because Qt puts off the resize event of a hidden widget until it is shown,
    // while callers expect the image and WM_SIZE at once.
    OnClientResized(w, client);
}

// Offers the screen's free area as the default and lets the window change it in WM_GETMINMAXINFO;
// of the answer, just the largest tracking size is applied, less the frame. It belongs after
// show(), since the frame is unknown before. Fixed-size windows are left alone.
void ApplySizeLimits(CWnd* w) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    MINMAXINFO mmi{};
    mmi.ptMaxSize = {avail.width(), avail.height()};
    mmi.ptMaxPosition = {avail.x(), avail.y()};
    mmi.ptMaxTrackSize = {avail.width(), avail.height()};
    Deliver(MakeMsg(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)));
    QWidget* q = W(w);
    if (q->minimumSize() != q->maximumSize()) {
        const QMargins m = FrameMargins(q);
        q->setMaximumSize(std::max(1, mmi.ptMaxTrackSize.x - m.left() - m.right()),
                          std::max(1, mmi.ptMaxTrackSize.y - m.top() - m.bottom()));
    }
}

void DoSysCommand(CWnd* w, UINT cmd) {
    QWidget* q = W(w);
    CWnd::Impl& d = *w->m_impl;
    // The low four bits do not belong to the command: 0xF063 is treated as SC_CLOSE, 0xF060.
    switch (cmd & 0xFFF0) {
    case SC_CLOSE:
        w->SendMessage(WM_CLOSE);
        break;
    case SC_MINIMIZE:
        q->showMinimized();
        break;
    case SC_MAXIMIZE: {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        MINMAXINFO mmi{};
        mmi.ptMaxSize = {avail.width(), avail.height()};
        mmi.ptMaxPosition = {avail.x(), avail.y()};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        w->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // Kept on the first maximise only. A second one would otherwise store the maximised
        // rectangle, and restoring would change nothing.
        if (!d.zoomed) {
            RECT rc;
            w->GetWindowRect(&rc);
            d.normalRect = ToQRect(rc);
        }
        // Set before the geometry changes, so that the WM_SIZE sent on the way says
        // SIZE_MAXIMIZED; SC_RESTORE clears it early for the same reason.
        d.zoomed = true;
        SetOuterGeometry(
            w, QRect(mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y));
        break;
    }
    case SC_RESTORE:
        // A window minimised while maximised needs two restores: the first brings it back still
        // maximised, as zoomed is untouched, and the second returns it to normalRect.
        if (q->isMinimized()) {
            q->showNormal();
        } else if (d.zoomed) {
            d.zoomed = false;
            SetOuterGeometry(w, d.normalRect);
        }
        break;
    default:
        break;
    }
}

// While scripted, the menu is not shown: its texts are recorded and the scripted id counts as the
// choice. Otherwise a popup runs until the user picks an item or dismisses it.
void TrackSystemMenu(CWnd* top, QPoint global) {
    CMenu* menu = top->GetSystemMenu(FALSE);
    if (menu == nullptr) {
        return;
    }
    UINT_PTR chosen = 0;
    if (S().scriptedMenu) {
        std::vector<std::string> texts;
        for (const auto& item : menu->Items()) {
            texts.push_back(item.text);
        }
        S().menus.push_back(texts);
        chosen = S().menuChoice;
    } else {
        QMenu popup;
        for (const auto& item : menu->Items()) {
            if (item.flags & MF_SEPARATOR) {
                popup.addSeparator();
            } else {
                QAction* a = popup.addAction(QString::fromLocal8Bit(item.text.c_str()));
                a->setData(QVariant::fromValue<qulonglong>(item.id));
            }
        }
        if (QAction* a = popup.exec(global); a != nullptr) {
            chosen = static_cast<UINT_PTR>(a->data().toULongLong());
        }
    }
    // Zero means the menu was left without a choice. The popup runs an event loop of its own, in
    // which the window may have been destroyed, so it is checked before the command is sent.
    if (chosen != 0 && IsLive(top)) {
        top->SendMessage(WM_SYSCOMMAND, chosen);
    }
}

} // namespace

// Sums the positions of the nested controls on the way up. For a control at (10, 20) directly in
// its dialog, its point (3, 4) is pixel (13, 24) of the dialog's image.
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

// Schedules a copy and returns; the pixels reach the screen in a later paintEvent. The rectangle
// is in w's own client coordinates.
void FlushToScreen(CWnd* w, const QRect& clientRect) {
    QPoint off;
    CWnd* top = BackingOwner(w, &off);
    if (top != nullptr && W(top) != nullptr) {
        W(top)->update(clientRect.translated(off));
    }
}

QFont DialogFont(const std::string& name, int pointSize) {
    // The desktop's sans-serif stands for the classic dialog font.
    QFont f(name == "MS Sans Serif" || name.empty() ? QString("Sans Serif")
                                                    : QString::fromStdString(name));
    f.setStyleHint(QFont::SansSerif);
    // A size of zero or less, as in a template that names none, falls back to 8 points.
    f.setPointSize(pointSize > 0 ? pointSize : 8);
    return f;
}

// ---------------------------------------------------------------------------------------------

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const std::string& text) {
    m_items.push_back({flags, id, text});
    return TRUE;
}

CWnd::CWnd() : m_impl(std::make_unique<Impl>()) {}

// The live set and the widget hold plain pointers to this object, so a window still open has to be
// taken out of both before the memory goes.
CWnd::~CWnd() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    if (S().focus == this) {
        S().focus = nullptr;
    }
}

int CWnd::GetDlgCtrlID() const {
    return m_impl->id;
}

// Looks at direct controls, in template order. With duplicate ids the first one wins, and controls
// already destroyed are passed over.
CWnd* CWnd::GetDlgItem(int id) const {
    for (const auto& c : m_impl->controls) {
        if (c->m_impl->id == id && c->m_hWnd != nullptr) {
            return c.get();
        }
    }
    return nullptr;
}

// Null for a top-level window, even for a dialog that has an owner. The loops that climb with
// GetParent end there because of it.
CWnd* CWnd::GetParent() const {
    return m_impl->isControl ? m_impl->parent : nullptr;
}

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
        const QMargins m = FrameMargins(q);
        // For a top-level widget Qt's pos() includes the frame but size() does not, so the margins
        // are added to the size alone.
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

// The first argument, a place in the stacking order, is ignored. For a control, x and y are in the
// parent's client area; for a top-level window, all four values describe the outer rectangle with
// its frame.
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
        if (after != before && !q->isHidden()) {
            // The control's pixels are part of the shared image, so moving the widget does not
            // move them. The parent paints again, and the second call, with erase, clears the
            // picture left at the old place.
            m_impl->parent->InvalidateRect(nullptr, FALSE);
            const RECT old = ToRect(before);
            m_impl->parent->InvalidateRect(&old, TRUE);
        }
    } else {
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
    // Shown after being placed, so the window does not flash up at its old position.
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
    // Half the spare room goes on each side: a window 300 wide in an area 800 wide starts 250 from
    // its left edge. A window larger than the area gets a negative offset and sticks out evenly.
    q->move(area.x() + (area.width() - r.width()) / 2, area.y() + (area.height() - r.height()) / 2);
}

BOOL CWnd::ShowWindow(int cmd) {
    QWidget* q = W(this);
    if (q == nullptr) {
        return FALSE;
    }
    // The return value is the visibility before the call, not success; FALSE also comes back when
    // there is no widget.
    const BOOL wasVisible = !q->isHidden();
    switch (cmd) {
    case SW_HIDE:
        if (wasVisible) {
            q->hide();
            if (m_impl->isControl) {
                // The hidden button's pixels remain in the parent's image until the parent erases
                // and paints that spot.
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
        DoSysCommand(this, SC_MAXIMIZE);
        break;
    case SW_RESTORE:
        DoSysCommand(this, SC_RESTORE);
        break;
    default:
        if (!wasVisible) {
            q->show();
            InvalidateRect(nullptr, TRUE);
        }
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    // A control counts as visible only if every window above it, up to its top-level window, is
    // not hidden either.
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
        q->setWindowTitle(s);
        if (auto* label = q->findChild<QLabel*>(); label != nullptr) {
            label->setText(s);
        }
        if (auto* button = q->findChild<QPushButton*>(); button != nullptr) {
            button->setText(s);
        }
    }
}

std::string CWnd::GetWindowText() const {
    // The widget title serves as the store for the text of controls as well as windows;
    // SetWindowText and CreateControl put it there.
    return W(this) != nullptr ? W(this)->windowTitle().toLocal8Bit().toStdString() : std::string();
}

BOOL CWnd::DestroyWindow() {
    // Makes repeated calls harmless: WM_CLOSE, DoModal and the destructors may each get here for
    // the same window.
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    for (auto& [id, t] : m_impl->timers) {
        if (t.first != 0 && W(this) != nullptr) {
            W(this)->killTimer(t.first);
        }
    }
    m_impl->timers.clear();
    // Must come before the window leaves the live set, because ReleaseCapture lets go of Qt's
    // mouse grab for live windows only.
    if (S().capture == this) {
        ReleaseCapture();
    }
    for (auto& c : m_impl->controls) {
        c->DestroyWindow();
    }
    if (S().focus == this) {
        S().focus = nullptr;
    }
    S().live.erase(this);
    m_hWnd = nullptr;
    if (auto* q = static_cast<WndWidget*>(m_impl->widget.data()); q != nullptr) {
        // From here on, late events find no owner and fall to plain QWidget handling.
        q->m_owner = nullptr;
        if (!m_impl->isControl) {
            q->hide();
            // Deletion is deferred because this call often comes from a handler running inside the
            // widget's own event function. The widgets of controls are Qt children of this one and
            // go with it.
            q->deleteLater();
        }
    }
    if (!m_impl->isControl) {
        m_impl->controls.clear();
    }
    m_impl->widget = nullptr;
    m_impl->backing = QImage();
    m_impl->update = QRegion();
    m_impl->paintPosted = false;
    return TRUE;
}

void CWnd::Invalidate(BOOL erase) {
    InvalidateRect(nullptr, erase);
}

void CWnd::InvalidateRect(const RECT* rc, BOOL erase) {
    if (W(this) == nullptr) {
        return;
    }
    const QRect client(QPoint(0, 0), W(this)->size());
    // Clipped to the client area; a rectangle wholly outside it causes no paint.
    const QRect r = rc != nullptr ? ToQRect(*rc).intersected(client) : client;
    if (r.isEmpty()) {
        return;
    }
    m_impl->update += r;
    // The flag is raised here but not lowered: an erase already asked for survives a later call
    // without one and then covers the whole joined area.
    if (erase) {
        m_impl->erase = true;
    }
    PostPaint(this);
}

// Even a partial validation sets the flag, which tells RunPaint to keep whatever region is left
// instead of clearing it.
void CWnd::ValidateRect(const RECT* rc) {
    g_validated = true;
    if (rc == nullptr) {
        m_impl->update = QRegion();
    } else {
        m_impl->update -= ToQRect(*rc);
    }
}

// Paints at once, without waiting for the queue. A request already posted still arrives, finds the
// region empty and does nothing.
void CWnd::UpdateWindow() {
    if (!m_impl->update.isEmpty()) {
        RunPaint(this);
    }
}

BOOL CWnd::GetUpdateRect(RECT* rc) const {
    *rc = ToRect(m_impl->update.boundingRect());
    return !m_impl->update.isEmpty();
}

// Runs the handler before returning and does not pass through Route, so neither
// PreTranslateMessage nor a pump's hook sees the message. WM_PAINT has an effect only when
// something is invalid.
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        RunPaint(this);
        return 0;
    }
    return Deliver(MakeMsg(this, message, wParam, lParam));
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (W(this) == nullptr) {
        return FALSE;
    }
    // Delivered later through Route, and dropped by Qt if the widget is deleted first. Whatever a
    // pointer in wParam or lParam refers to has to last until then.
    QCoreApplication::postEvent(
        W(this),
        std::make_unique<PostedMessageEvent>(MakeMsg(this, message, wParam, lParam)).release());
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

const MSG* CWnd::GetCurrentMessage() {
    return S().current.empty() ? nullptr : &S().current.back();
}

// Repeats the innermost message with the parameters it was delivered with, so arguments a handler
// has changed for itself have no effect here.
LRESULT CWnd::Default() {
    const MSG* m = GetCurrentMessage();
    return m != nullptr ? DefWindowProc(m->message, m->wParam, m->lParam) : 0;
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    // The root of each chain of maps. An entry with a null thunk ends a table, and a null base
    // function ends the chain; FindEntry needs both to stop.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

namespace {
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, UINT id) {
    // Starts with the most derived class and goes on to its bases, and the first match wins. An
    // entry in a derived class thus hides one for the same message and id further down.
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->thunk != nullptr; ++e) {
            if (e->message == message && id >= e->idFirst && id <= e->idLast) {
                return e;
            }
        }
    }
    return nullptr;
}
} // namespace

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The command id is the low word of wParam. The thunk gets the message from the current stack,
    // so this has to run within a delivery, as it does when called from WindowProc.
    const UINT id = static_cast<UINT>(LOWORD(wParam));
    if (const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), WM_COMMAND, id); e != nullptr) {
        e->thunk(this, *GetCurrentMessage());
        return TRUE;
    }
    return FALSE;
}

bool CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        *result = 0;
        return OnCommand(wParam, lParam) != FALSE;
    }
    // Ordinary messages are looked up with id 0, so their entries must have a range that includes
    // 0. A command-update message takes the id from the CCmdUI its lParam points to.
    UINT id = 0;
    if (message == WM_AFX_UPDATECOMMANDUI) {
        id = reinterpret_cast<CCmdUI*>(lParam)->m_nID;
    }
    if (const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), message, id); e != nullptr) {
        *result = e->thunk(this, *GetCurrentMessage());
        return true;
    }
    return false;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    Impl& d = *m_impl;
    switch (message) {
    case WM_PAINT:
        // Counts everything as painted, which ends the paint for a window that has no handler of
        // its own.
        ValidateRect(nullptr);
        return 0;
    case WM_ERASEBKGND:
        if (auto* dc = reinterpret_cast<CDC*>(wParam); dc != nullptr) {
            RECT rc;
            GetClientRect(&rc);
            dc->FillSolidRect(rc, RGB(240, 240, 240));
        }
        return 1;
    case WM_CLOSE:
        DestroyWindow();
        return 0;
    case WM_SYSCOMMAND:
        DoSysCommand(this, static_cast<UINT>(wParam));
        return 0;
    case WM_KEYDOWN:
        // F1 in a control becomes WM_HELP with that control's id, and the WM_HELP case below
        // passes it up to the parent. The structure lives on this stack for the length of the
        // send.
        if (wParam == VK_F1) {
            HELPINFO hi;
            hi.iCtrlId = d.id;
            const QPoint p = QCursor::pos();
            hi.MousePos = {p.x(), p.y()};
            SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
        } else if (d.isControl && d.kind == ControlKind::OwnerDrawButton && wParam == VK_SPACE &&
                   IsLive(d.parent)) {
            d.parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(d.id),
                                  reinterpret_cast<LPARAM>(this));
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_SPACE) {
            CWnd* top = TopLevel(this);
            POINT p{0, 0};
            top->ClientToScreen(&p);
            TrackSystemMenu(top, QPoint(p.x, p.y));
        } else if (wParam == VK_F1 + 3) {
            TopLevel(this)->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        }
        return 0;
    case WM_RBUTTONUP: {
        const MSG* m = GetCurrentMessage();
        const POINT pt = m != nullptr ? m->pt : POINT{0, 0};
        // The position is in screen coordinates, so a control can pass the message to its parent
        // unchanged.
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this), MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        if (d.isControl) {
            return IsLive(d.parent) ? d.parent->SendMessage(message, wParam, lParam) : 0;
        }
        if (d.hasSystemMenu) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The popup needs the screen position while the excluded area is in client
            // coordinates, so the point is saved before ScreenToClient overwrites it.
            const QPoint global(p.x, p.y);
            ScreenToClient(&p);
            if (!d.menuExclusion.contains(QPoint(p.x, p.y))) {
                TrackSystemMenu(this, global);
            }
        }
        return 0;
    case WM_HELP:
        if (d.isControl && IsLive(d.parent)) {
            return d.parent->SendMessage(message, wParam, lParam);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (d.isControl && d.kind == ControlKind::OwnerDrawButton) {
            SetFocus();
            // Capture brings the moves and the release here even when the pointer leaves the
            // button, which is how a press can be taken back. The pressed look is drawn at once,
            // not through a posted paint. A double-click counts as a further press, so quick
            // clicks are not lost.
            SetCapture();
            d.pressed = true;
            DrawControl(this);
            FlushToScreen(this, QRect(QPoint(0, 0), W(this)->size()));
        }
        return 0;
    case WM_MOUSEMOVE:
        if (d.isControl && d.kind == ControlKind::OwnerDrawButton && S().capture == this) {
            const bool inside = QRect(QPoint(0, 0), W(this)->size())
                                    .contains(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // Redraws only when the pointer crosses the edge, not at each move. While outside,
            // pressed is false, and a release there sends no command.
            if (inside != d.pressed) {
                d.pressed = inside;
                DrawControl(this);
                FlushToScreen(this, QRect(QPoint(0, 0), W(this)->size()));
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (d.isControl && d.kind == ControlKind::OwnerDrawButton && S().capture == this) {
            ReleaseCapture();
            // Read before it is reset for drawing. The command goes last, because its handler may
            // close the dialog and free this button.
            const bool clicked = d.pressed;
            d.pressed = false;
            DrawControl(this);
            FlushToScreen(this, QRect(QPoint(0, 0), W(this)->size()));
            if (clicked && IsLive(d.parent)) {
                d.parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(d.id),
                                      reinterpret_cast<LPARAM>(this));
            }
        }
        return 0;
    default:
        return 0;
    }
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse) {
    if (W(this) == nullptr) {
        return 0;
    }
    // Setting an id that is already running replaces it; the old Qt timer would otherwise go on
    // firing with an id nobody knows.
    KillTimer(id);
    // At least 1 ms, since Qt fires a timer of 0 whenever its loop is idle. In manual mode the Qt
    // id is 0, and the code that kills timers takes 0 to mean there is none in Qt.
    const int qtId =
        S().manualTimers ? 0 : W(this)->startTimer(static_cast<int>(std::max(1u, elapse)));
    m_impl->timers[id] = {qtId, elapse};
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    auto it = m_impl->timers.find(id);
    if (it == m_impl->timers.end()) {
        return FALSE;
    }
    if (it->second.first != 0 && W(this) != nullptr) {
        W(this)->killTimer(it->second.first);
    }
    m_impl->timers.erase(it);
    return TRUE;
}

CWnd* CWnd::SetFocus() {
    CWnd* old = S().focus;
    // Recorded here too, as Qt reports FocusIn only once the window is active. GetFocus is right
    // immediately, even for a window not yet shown.
    S().focus = this;
    if (W(this) != nullptr) {
        W(this)->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

CWnd* CWnd::GetFocus() {
    return IsLive(S().focus) ? S().focus : nullptr;
}

CWnd* CWnd::SetCapture() {
    CWnd* old = S().capture;
    S().capture = this;
    // Qt can grab the mouse for a visible widget only. Without a grab, Mouse still redirects
    // events that reach other windows of this layer to the one recorded in S().capture.
    if (W(this) != nullptr && W(this)->isVisible()) {
        W(this)->grabMouse();
    }
    return old;
}

CWnd* CWnd::GetCapture() {
    return IsLive(S().capture) ? S().capture : nullptr;
}

void ReleaseCapture() {
    CWnd* c = S().capture;
    S().capture = nullptr;
    if (IsLive(c) && W(c) != nullptr) {
        W(c)->releaseMouse();
    }
}

CMenu* CWnd::GetSystemMenu(BOOL) {
    if (!m_impl->hasSystemMenu) {
        return nullptr;
    }
    // Built on first use and then kept, so items a caller appends are still there when
    // TrackSystemMenu shows it. The window owns the menu; without the system menu style the answer
    // is null.
    if (!m_impl->systemMenu) {
        m_impl->systemMenu = std::make_unique<CMenu>();
        m_impl->systemMenu->AppendMenu(MF_STRING, SC_RESTORE, "&Restore");
        m_impl->systemMenu->AppendMenu(MF_STRING, SC_MINIMIZE, "Mi&nimize");
        m_impl->systemMenu->AppendMenu(MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        m_impl->systemMenu->AppendMenu(MF_SEPARATOR);
        m_impl->systemMenu->AppendMenu(MF_STRING, SC_CLOSE, "&Close");
    }
    return m_impl->systemMenu.get();
}

void CWnd::SetSystemMenuExclusion(const RECT& clientRect) {
    m_impl->menuExclusion = ToQRect(clientRect);
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon) {
    // The old big icon is returned whichever size was asked for; the small one is not stored. The
    // widget's icon is set in both cases.
    HICON old = m_impl->bigIcon;
    if (bigIcon) {
        m_impl->bigIcon = icon;
    }
    if (W(this) != nullptr && icon != 0) {
        if (const IndexedImage* img = AfxGetResourceTables().icon
                                          ? AfxGetResourceTables().icon(static_cast<int>(icon))
                                          : nullptr;
            img != nullptr && img->width > 0) {
            QImage q(img->width, img->height, QImage::Format_ARGB32);
            for (int y = 0; y < img->height; ++y) {
                for (int x = 0; x < img->width; ++x) {
                    const size_t k = static_cast<size_t>(y) * img->width + x;
                    // Pixels are stored row by row from the top. An index missing from short data
                    // counts as 0, and one beyond the palette gives colour 0, so damaged data does
                    // not read out of bounds.
                    const BYTE idx = k < img->indices.size() ? img->indices[k] : 0;
                    const COLORREF c = idx < img->palette.size() ? img->palette[idx] : 0;
                    q.setPixelColor(x, y, ToQColor(c));
                }
            }
            W(this)->setWindowIcon(QIcon(QPixmap::fromImage(q)));
        }
    }
    return old;
}

short GetKeyState(int vk) {
    Qt::KeyboardModifiers m = S().modifiers;
    bool down = false;
    switch (vk) {
    case VK_CONTROL:
        down = (m & Qt::ControlModifier) != 0;
        break;
    case VK_SHIFT:
        down = (m & Qt::ShiftModifier) != 0;
        break;
    case VK_MENU:
        down = (m & Qt::AltModifier) != 0;
        break;
    default:
        break;
    }
    // The top bit marks a key as down and makes the short negative, hence callers test for < 0.
    // Keys other than the three modifiers are reported as up.
    return down ? static_cast<short>(0x8000) : 0;
}

BOOL TranslateAccelerator(CWnd* wnd, HACCEL accel, MSG* msg) {
    if (accel == 0 || msg == nullptr || wnd == nullptr ||
        (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) {
        return FALSE;
    }
    const auto& lookup = AfxGetResourceTables().accelerators;
    const std::vector<AccelEntry>* table = lookup ? lookup(static_cast<int>(accel)) : nullptr;
    if (table == nullptr) {
        return FALSE;
    }
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    for (const AccelEntry& e : *table) {
        // The modifiers have to match exactly in both directions: an entry for Ctrl+C does not
        // fire on Ctrl+Shift+C. A match consumes the key whether or not anything handles the
        // command.
        if (e.key == msg->wParam && ((e.fVirt & FCONTROL) != 0) == ctrl &&
            ((e.fVirt & FSHIFT) != 0) == shift && ((e.fVirt & FALT) != 0) == alt) {
            wnd->SendMessage(WM_COMMAND, e.cmd, 0);
            return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------

namespace {
// Kept per dialog object. loop is set only while DoModal runs its event loop, and EndDialog uses
// it to stop that loop; baseUnits is needed later by MapDialogRect.
struct DialogState {
    QEventLoop* loop = nullptr;
    bool ended = false;
    int result = 0;
    QSize baseUnits{6, 13};
};
std::map<const CDialog*, DialogState>& Dialogs() {
    static std::map<const CDialog*, DialogState> d;
    return d;
}

QSize BaseUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const QString sample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Averages the width of the 52 letters, rounded to the nearest pixel: a sample 338 wide gives
    // 338 / 26 = 13, then (13 + 1) / 2 = 7 for a true average of 6.5.
    const int width = (fm.horizontalAdvance(sample) / 26 + 1) / 2;
    return {std::max(1, width), std::max(1, fm.height())};
}

// A dialog unit is a quarter of the average character width and an eighth of its height, rounded
// to the nearest pixel. With a base of 6x13, x = 50 becomes (300 + 2) / 4 = 75 and y = 14 becomes
// (182 + 4) / 8 = 23.
QRect MapDu(QSize base, int x, int y, int cx, int cy) {
    auto mx = [&](int v) { return (v * base.width() + 2) / 4; };
    auto my = [&](int v) { return (v * base.height() + 4) / 8; };
    return QRect(mx(x), my(y), mx(cx), my(cy));
}

void CreateControl(CDialog* dlg, const DialogControl& c, QSize base, const QFont& font) {
    auto child = std::make_unique<CWnd>();
    CWnd::Impl& d = *child->m_impl;
    d.isControl = true;
    d.parent = dlg;
    d.id = c.id;
    d.kind = c.kind;
    // The parent widget owns this one, while the dialog's controls list owns the CWnd.
    // DestroyWindow cuts the link between them before either goes.
    auto* q = new WndWidget(child.get(), W(dlg), Qt::Widget);
    d.widget = q;
    q->setGeometry(MapDu(base, c.x, c.y, c.cx, c.cy));
    q->setFont(font);
    q->setWindowTitle(QString::fromLocal8Bit(c.text.c_str()));
    switch (c.kind) {
    case ControlKind::OwnerDrawButton:
        q->setFocusPolicy(Qt::StrongFocus);
        break;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* b = new QPushButton(QString::fromLocal8Bit(c.text.c_str()), q);
        b->setGeometry(0, 0, q->width(), q->height());
        b->setDefault(c.kind == ControlKind::DefPushButton);
        const int id = c.id;
        // Qt handles these buttons itself, and a click enters the layer here. With q as context
        // the connection ends with the control's widget, and the check covers a dialog already
        // destroyed whose widget still exists.
        QObject::connect(b, &QPushButton::clicked, q, [dlg, id] {
            if (IsLive(dlg)) {
                dlg->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), 0);
            }
        });
        break;
    }
    case ControlKind::StaticText: {
        auto* l = new QLabel(QString::fromLocal8Bit(c.text.c_str()), q);
        l->setGeometry(0, 0, q->width(), q->height());
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        Qt::Alignment a = (c.style & SS_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
        a |= (c.style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop;
        l->setAlignment(a);
        break;
    }
    case ControlKind::Icon: {
        auto* l = new QLabel(q);
        l->setGeometry(0, 0, q->width(), q->height());
        break;
    }
    }
    q->show();
    // A window's handle is its own address. It becomes live before it joins the list, as a window
    // absent from the live set gets no messages.
    child->m_hWnd = child.get();
    S().live.insert(child.get());
    dlg->m_impl->controls.push_back(std::move(child));
}

bool CreateFromTemplate(CDialog* dlg, UINT idTemplate, CWnd* parent) {
    const auto& lookup = AfxGetResourceTables().dialog;
    const DialogTemplate* tpl = lookup ? lookup(static_cast<int>(idTemplate)) : nullptr;
    // Creating fails without a template, and also when the dialog is already open, so one object
    // never has two windows.
    if (tpl == nullptr || dlg->m_hWnd != nullptr) {
        return false;
    }
    Qt::WindowFlags flags = Qt::Window;
    if (tpl->style & WS_CAPTION) {
        // The customise hint turns off Qt's default decorations; just the buttons named by the
        // template's style bits then appear.
        flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
        if (tpl->style & WS_SYSMENU) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (tpl->style & WS_MINIMIZEBOX) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (tpl->style & WS_MAXIMIZEBOX) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    QWidget* parentWidget = parent != nullptr && IsLive(parent) ? W(TopLevel(parent)) : nullptr;
    auto* q = new WndWidget(dlg, parentWidget, flags);
    dlg->m_impl->widget = q;
    dlg->m_impl->isControl = false;
    dlg->m_impl->hasSystemMenu = (tpl->style & WS_SYSMENU) != 0;
    const QFont font = DialogFont(tpl->fontName, tpl->pointSize);
    q->setFont(font);
    const QSize base = BaseUnits(font);
    Dialogs()[dlg].baseUnits = base;
    const QSize client = MapDu(base, 0, 0, tpl->cx, tpl->cy).size();
    q->resize(client);
    if (!(tpl->style & WS_THICKFRAME)) {
        // Equal minimum and maximum sizes are how SetOuterGeometry and ApplySizeLimits later
        // recognise a window the user cannot resize.
        q->setFixedSize(client);
    }
    q->setWindowTitle(QString::fromLocal8Bit(tpl->caption.c_str()));
    q->setFocusPolicy(Qt::StrongFocus);
    // The image exists before the first paint and at the widget's size, so the resize event that
    // comes with showing the window finds nothing to do and sends no WM_SIZE.
    dlg->m_impl->backing = QImage(client, QImage::Format_RGB32);
    dlg->m_impl->backing.fill(QColor(240, 240, 240));
    dlg->m_hWnd = dlg;
    S().live.insert(dlg);
    if (tpl->style & DS_CENTER) {
        dlg->CenterWindow();
    }
    for (const DialogControl& c : tpl->controls) {
        CreateControl(dlg, c, base, font);
    }
    dlg->InvalidateRect(nullptr, TRUE);
    return true;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT idTemplate, CWnd* parent) : m_nIDTemplate(idTemplate), m_pParentWnd(parent) {}

// The window goes first, while the object is still a CDialog. The state belongs to the object, not
// the window: DestroyWindow leaves it, and a dialog run again has it reset by DoModal.
CDialog::~CDialog() {
    DestroyWindow();
    Dialogs().erase(this);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    return CWnd::OnCommand(wParam, lParam);
}

// Creates the window, sends WM_INITDIALOG, runs a nested loop until EndDialog, then destroys the
// window and returns the result; -1 means it could not be created. If initialisation already ended
// the dialog, it is never shown and the loop is skipped.
INT_PTR CDialog::DoModal() {
    if (!CreateFromTemplate(this, m_nIDTemplate, m_pParentWnd)) {
        return -1;
    }
    DialogState& st = Dialogs()[this];
    st.ended = false;
    st.result = 0;
    SendMessage(WM_INITDIALOG);
    if (!Dialogs()[this].ended && m_hWnd != nullptr) {
        QWidget* q = W(this);
        if (m_pParentWnd != nullptr && IsLive(m_pParentWnd)) {
            q->setWindowModality(Qt::WindowModal);
        }
        q->show();
        ApplySizeLimits(this);
        InvalidateRect(nullptr, TRUE);
        QEventLoop loop;
        Dialogs()[this].loop = &loop;
        ++S().modalDepth;
        // Asked again because showing and sizing run handlers that may end the dialog. An exit
        // asked for before exec() has no effect, so the loop would then never stop.
        if (!Dialogs()[this].ended) {
            loop.exec();
        }
        --S().modalDepth;
        Dialogs()[this].loop = nullptr;
    }
    if (S().modalDepth == 0) {
        // Counted when the outermost dialog is done, even if its loop never ran, so test actions
        // still waiting for it are dropped.
        ++S().modalRuns;
    }
    const int result = Dialogs()[this].result;
    DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT idTemplate, CWnd* parent) {
    m_nIDTemplate = idTemplate;
    m_pParentWnd = parent;
    if (!CreateFromTemplate(this, idTemplate, parent)) {
        return FALSE;
    }
    Dialogs()[this].ended = false;
    SendMessage(WM_INITDIALOG);
    const auto& lookup = AfxGetResourceTables().dialog;
    const DialogTemplate* tpl = lookup(static_cast<int>(idTemplate));
    // A dialog made this way returns at once and stays hidden unless its template has the visible
    // style. Initialisation may have destroyed it, in which case the caller gets FALSE.
    if (m_hWnd != nullptr && (tpl->style & WS_VISIBLE)) {
        ShowWindow(SW_SHOW);
    }
    return m_hWnd != nullptr;
}

// Hides the dialog and stops the loop but destroys nothing; DoModal does that once the loop has
// returned. A dialog made with Create has no loop and stays alive, hidden, until DestroyWindow.
void CDialog::EndDialog(int result) {
    DialogState& st = Dialogs()[this];
    st.result = result;
    st.ended = true;
    if (W(this) != nullptr) {
        W(this)->hide();
    }
    if (st.loop != nullptr) {
        st.loop->exit(result);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    // The flag gives the direction: TRUE reads the controls into the variables, FALSE writes the
    // variables to the controls, as DDX_Text shows. OnInitDialog uses FALSE to fill the dialog.
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    if (pDX->m_bSaveAndValidate) {
        value = pDX->m_pDlgWnd->GetDlgItemText(id);
    } else {
        pDX->m_pDlgWnd->SetDlgItemText(id, value);
    }
}
void CDialog::OnOK() {
    EndDialog(IDOK);
}
void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Route offers a key to the focused control first and then to its dialog, which is where Escape
// and Return are caught. Return presses the focused owner-drawn button, or else OK if the dialog
// has one, and is consumed even when neither applies.
BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN || !IsSelfOrChild(msg->hwnd, this)) {
        return FALSE;
    }
    if (msg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    if (msg->wParam == VK_RETURN) {
        CWnd* focus = GetFocus();
        if (focus != nullptr && focus->GetParent() == this &&
            focus->m_impl->kind == ControlKind::OwnerDrawButton) {
            SendMessage(WM_COMMAND, static_cast<WPARAM>(focus->GetDlgCtrlID()),
                        reinterpret_cast<LPARAM>(focus));
        } else if (GetDlgItem(IDOK) != nullptr) {
            SendMessage(WM_COMMAND, IDOK, 0);
        }
        return TRUE;
    }
    return FALSE;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_CLOSE:
        // Closing counts as cancelling, so OnCancel runs and the modal loop ends with IDCANCEL.
        // The base class would destroy the window with the loop still running.
        SendMessage(WM_COMMAND, IDCANCEL, 0);
        return 0;
    default:
        return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CDialog::MapDialogRect(RECT* rc) const {
    auto it = Dialogs().find(this);
    const QSize base = it != Dialogs().end() ? it->second.baseUnits : QSize(6, 13);
    const QRect r = MapDu(base, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top);
    // The right and bottom edges are converted as positions, so neighbouring rectangles still meet
    // after rounding. With a base width of 6, units 1 to 2 become pixels 2 to 3, while a converted
    // width of 1 would be 2 pixels and overlap the next.
    const QRect br = MapDu(base, rc->right, rc->bottom, 0, 0);
    *rc = {r.x(), r.y(), br.x(), br.y()};
}

void CDialog::SetDlgItemText(int id, const std::string& text) {
    if (CWnd* c = GetDlgItem(id); c != nullptr) {
        c->SetWindowText(text);
    }
}

std::string CDialog::GetDlgItemText(int id) const {
    CWnd* c = GetDlgItem(id);
    return c != nullptr ? c->GetWindowText() : std::string();
}

// ---------------------------------------------------------------------------------------------

bool PumpMessages(CWnd* wnd, const std::function<void(const MSG&)>& hook) {
    PumpFrame frame{wnd, &hook};
    // The frame is on this stack and must leave the list before the function returns. Pumps nest,
    // and Route serves the innermost one.
    S().pumps.push_back(&frame);
    // Handles what is waiting and does not wait for more. The result is true if at least one
    // message was for wnd or its controls, not if any event ran.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    S().pumps.pop_back();
    return frame.count > 0;
}

// Lets Qt process its queue while WndWidget sets the events aside, then reports whether a click,
// key or wheel was among them. Pure mouse moves are held but do not count.
BOOL GetInputState() {
    ++S().holdDepth;
    const bool outer = S().inputHeld;
    S().inputHeld = false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const bool input = S().inputHeld;
    // An enclosing call also learns of input found by this one, since it too was asked whether any
    // is waiting.
    S().inputHeld = outer || input;
    --S().holdDepth;
    if (S().holdDepth == 0) {
        // Only the outermost call gives the events back; posted earlier, they would be caught
        // again by the hold still in force. They keep their order among themselves but go behind
        // whatever was queued meanwhile.
        auto held = std::move(S().held);
        S().held.clear();
        for (auto& [receiver, ev] : held) {
            if (receiver) {
                QCoreApplication::postEvent(receiver, ev.release());
            }
        }
    }
    return input ? TRUE : FALSE;
}

// ---------------------------------------------------------------------------------------------
// Test seams

void SetManualTimers(bool manual) {
    S().manualTimers = manual;
}

std::vector<ArmedTimer> ArmedTimers() {
    std::vector<ArmedTimer> out;
    // The order follows the windows' addresses, so a test should search the list by window and id
    // instead of relying on positions.
    for (const CWnd* w : S().live) {
        for (const auto& [id, t] : w->m_impl->timers) {
            out.push_back({const_cast<CWnd*>(w), id, t.second});
        }
    }
    return out;
}

bool FireTimer(CWnd* wnd, UINT_PTR id) {
    if (!IsLive(wnd) || wnd->m_impl->timers.count(id) == 0) {
        return false;
    }
    // Takes the same way as a real timer event, pre-translation and pumps included. The timer
    // stays armed until KillTimer.
    Route(MakeMsg(wnd, WM_TIMER, id));
    return true;
}

namespace {
// Waits for the loop the action was meant for; dropped once that loop has ended without it.
void RunTestActionInLoop(std::function<void()> action, unsigned run) {
    QTimer::singleShot(0, [action = std::move(action), run]() mutable {
        // An action posted when modalRuns is 3 is dropped once it reads 4: its dialog has ended,
        // and it must not strike the next one.
        if (S().modalRuns != run) {
            return;
        }
        // Until a modal loop is running, and neither a pump nor an input check is active inside
        // it, the action puts itself back in the queue with a zero timer.
        if (S().modalDepth > 0 && S().pumps.empty() && S().holdDepth == 0) {
            action();
        } else {
            RunTestActionInLoop(std::move(action), run);
        }
    });
}
} // namespace

void PostTestAction(std::function<void()> action) {
    RunTestActionInLoop(std::move(action), S().modalRuns);
}

namespace {
void SendMouse(CWnd* wnd, QEvent::Type type, POINT client, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return;
    }
    QWidget* q = W(wnd);
    const QPointF local(client.x, client.y);
    const QPointF global = q->mapToGlobal(local);
    QMouseEvent ev(type, local, global, button, buttons, Qt::NoModifier);
    // sendEvent delivers directly, so every handler has finished when a test call returns, and the
    // event can live on the stack.
    QApplication::sendEvent(q, &ev);
}
} // namespace

void TestMouseDown(CWnd* wnd, POINT client) {
    SendMouse(wnd, QEvent::MouseButtonPress, client, Qt::LeftButton, Qt::LeftButton);
}
void TestMouseUp(CWnd* wnd, POINT client) {
    SendMouse(wnd, QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton);
}
void TestMouseMove(CWnd* wnd, POINT client, bool leftDown) {
    SendMouse(wnd, QEvent::MouseMove, client, Qt::NoButton,
              leftDown ? Qt::LeftButton : Qt::NoButton);
}
void TestClick(CWnd* wnd, POINT client) {
    TestMouseDown(wnd, client);
    TestMouseUp(wnd, client);
}
// Follows the order Qt uses for a real double-click: press, release, double-click, release. The
// window therefore sees a full single click first.
void TestDoubleClick(CWnd* wnd, POINT client) {
    TestClick(wnd, client);
    SendMouse(wnd, QEvent::MouseButtonDblClick, client, Qt::LeftButton, Qt::LeftButton);
    TestMouseUp(wnd, client);
}
void TestRightClick(CWnd* wnd, POINT client) {
    SendMouse(wnd, QEvent::MouseButtonPress, client, Qt::RightButton, Qt::RightButton);
    SendMouse(wnd, QEvent::MouseButtonRelease, client, Qt::RightButton, Qt::NoButton);
}

void TestKey(CWnd* wnd, UINT vk, bool ctrl, bool alt) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return;
    }
    int key = 0;
    // Finds the Qt key by trying candidates through KeyToVk, so the two directions cannot
    // disagree. Letters and digits need no search, as Qt numbers them by their ASCII codes.
    for (int k : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Space), int(Qt::Key_Up),
                  int(Qt::Key_Down), int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_F1),
                  int(Qt::Key_F4), int(Qt::Key_Tab)}) {
        if (KeyToVk(k) == vk) {
            key = k;
        }
    }
    if (key == 0 && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
        key = static_cast<int>(vk);
    }
    Qt::KeyboardModifiers mods;
    if (ctrl) {
        mods |= Qt::ControlModifier;
    }
    if (alt) {
        mods |= Qt::AltModifier;
    }
    wnd->SetFocus();
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(W(wnd), &press);
    // The key press may have closed the window, for example with Escape in a dialog, so it is
    // checked again before the release is sent.
    if (IsLive(wnd) && W(wnd) != nullptr) {
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(W(wnd), &release);
    }
}

void TestPostClick(CWnd* wnd, POINT client) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return;
    }
    QWidget* q = W(wnd);
    const QPointF local(client.x, client.y);
    const QPointF global = q->mapToGlobal(local);
    // Queued, not sent: the click waits for the next loop, so a test can have GetInputState find
    // it or PumpMessages deliver it. Qt owns and deletes the events.
    QCoreApplication::postEvent(q, new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(q, new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Reads the backing image, not the screen, so drawing shows up before Qt has copied it out. Labels
// and push buttons drawn by Qt are not in it. Outside the image the result is 0xFFFFFFFF, which no
// RGB colour equals.
COLORREF TestGetPixel(CWnd* wnd, int x, int y) {
    QPoint off;
    CWnd* top = BackingOwner(wnd, &off);
    if (top == nullptr || !top->m_impl->backing.valid(x + off.x(), y + off.y())) {
        return 0xFFFFFFFF;
    }
    const QRgb c = top->m_impl->backing.pixel(x + off.x(), y + off.y());
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// From now on system menus are recorded instead of shown, and each one answers with choice; 0 acts
// like a menu dismissed. Earlier records are dropped.
void ScriptSystemMenu(UINT_PTR choice) {
    S().scriptedMenu = true;
    S().menuChoice = choice;
    S().menus.clear();
}

void StopScriptingSystemMenu() {
    S().scriptedMenu = false;
    // The records go as well, so a test has to read RecordedSystemMenus before this call.
    S().menus.clear();
}

const std::vector<std::vector<std::string>>& RecordedSystemMenus() {
    // A reference to the live list, which later menus extend and both scripting calls empty; copy
    // it to keep it.
    return S().menus;
}
