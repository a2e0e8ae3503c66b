// SPDX-License-Identifier: GPL-3.0-or-later
// Seams for tests only: manual timers, actions run inside a modal loop, input sent to windows,
// pixels read back from the backing image, and a scripted system menu.

#include "platform/TestSeams.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "platform/GdiInternal.h"
#include "platform/WindowImpl.h"

using namespace winsys;

// Only direct children count, and a label is taken before a push button. The result is empty for a
// dead window, one without a widget, or one with neither child.
std::string TestShownText(CWnd* control) {
    QWidget* q = IsLive(control) ? W(control) : nullptr;
    if (q == nullptr) {
        return {};
    }
    if (auto* label = q->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        label != nullptr) {
        return label->text().toLocal8Bit().toStdString();
    }
    if (auto* button = q->findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
        button != nullptr) {
        return button->text().toLocal8Bit().toStdString();
    }
    return {};
}

// BackingOwner gives the window that holds the image and the offset of wnd in it, so a control's
// point is first moved into that window. A failure returns 0, which is also the value of black.
COLORREF TestScreenPixel(CWnd* wnd, int x, int y) {
    QPoint offset;
    CWnd* top = IsLive(wnd) ? BackingOwner(wnd, &offset) : nullptr;
    QWidget* q = top != nullptr ? W(top) : nullptr;
    if (q == nullptr || q->screen() == nullptr) {
        return 0;
    }
    const QImage image =
        q->screen()->grabWindow(q->winId(), x + offset.x(), y + offset.y(), 1, 1).toImage();
    if (image.isNull()) {
        return 0;
    }
    const QColor c = image.pixelColor(0, 0);
    return RGB(c.red(), c.green(), c.blue());
}

// A new observer replaces the one before and stays in the shared state until the next call.
void ObservePaintWaits(std::function<void()> observer) {
    S().paintWaitObserver = std::move(observer);
}

void SetManualTimers(bool manual) {
    S().manualTimers = manual;
}

// The list is a snapshot taken window by window; firing or killing a timer later does not change
// it. The live set gives const pointers, hence the cast.
std::vector<ArmedTimer> ArmedTimers() {
    std::vector<ArmedTimer> out;
    for (const CWnd* w : S().live) {
        for (const auto& [id, t] : w->m_impl->timers) {
            out.push_back({const_cast<CWnd*>(w), id, t.second});
        }
    }
    return out;
}

// Nothing here takes the timer out of the window's map, so a test can fire the same timer again as
// long as the program has not killed it. The result says that the message was routed, not what the
// handler did with it.
bool FireTimer(CWnd* wnd, UINT_PTR id) {
    if (!IsLive(wnd) || wnd->m_impl->timers.count(id) == 0) {
        return false;
    }
    Route(MakeMsg(wnd, WM_TIMER, id));
    return true;
}

namespace {
// Waits for the loop the action was meant for; dropped once that loop has ended without it.
void RunTestActionInLoop(std::function<void()> action, unsigned run) {
    // A zero timer gives one try in each turn of the event loop, so waiting for the right loop
    // does not block the events that lead to it.
    QTimer::singleShot(0, [action = std::move(action), run]() mutable {
        // The run counter has passed the awaited run, so its loop can no longer take the action.
        // An action meant for run 3 is dropped once the counter is 4.
        if (S().modalRuns > run) {
            return;
        }
        // The right run number is not enough: a modal loop must be active, with no pump entered
        // and nothing held. Otherwise the action would run in the middle of other work rather than
        // in the loop itself.
        if (S().modalRuns == run && S().modalDepth > 0 && S().pumps.empty() && S().holdDepth == 0) {
            action();
        } else {
            // Too early, so the action is moved into a new timer and tried again in the next turn.
            RunTestActionInLoop(std::move(action), run);
        }
    });
}
} // namespace

// The run number is read now, at posting, and not when the timer fires.
void PostTestAction(std::function<void()> action) {
    RunTestActionInLoop(std::move(action), S().modalRuns);
}

void PostTestActionInNextRun(std::function<void()> action) {
    // With the counter at 3 the action waits through the rest of run 3, runs in run 4, and is
    // dropped if the counter reaches 5 first.
    RunTestActionInLoop(std::move(action), S().modalRuns + 1);
}

namespace {
// The event is handled before this returns, so the caller must expect wnd to be gone afterwards.
// It goes to wnd's own widget, whatever child lies at the point. The argument button is the one
// that changed, and buttons are those held down after the change.
void SendMouse(CWnd* wnd, QEvent::Type type, POINT client, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return;
    }
    QWidget* q = W(wnd);
    const QPointF local(client.x, client.y);
    const QPointF global = q->mapToGlobal(local);
    QMouseEvent ev(type, local, global, button, buttons, Qt::NoModifier);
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
    // A move changes no button, so a drag shows only in the set of held buttons.
    SendMouse(wnd, QEvent::MouseMove, client, Qt::NoButton,
              leftDown ? Qt::LeftButton : Qt::NoButton);
}
// Each half checks the window anew: when the press destroys it, the release is dropped.
void TestClick(CWnd* wnd, POINT client) {
    TestMouseDown(wnd, client);
    TestMouseUp(wnd, client);
}
// Qt reports the second press of a double click as a double-click event instead of a press, so the
// order is press, release, double click, release.
void TestDoubleClick(CWnd* wnd, POINT client) {
    TestClick(wnd, client);
    SendMouse(wnd, QEvent::MouseButtonDblClick, client, Qt::LeftButton, Qt::LeftButton);
    TestMouseUp(wnd, client);
}
void TestWheel(CWnd* wnd, POINT client, int delta) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return;
    }
    QWidget* q = W(wnd);
    const QPointF local(client.x, client.y);
    // The turn goes in as the vertical angle with an empty pixel distance and no scroll phase, as
    // from a plain mouse wheel.
    QWheelEvent ev(local, q->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(q, &ev);
}
void TestPinch(CWnd* wnd, POINT client, const std::vector<double>& values) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return;
    }
    QWidget* q = W(wnd);
    const QPointF local(client.x, client.y);
    const QPointF global = q->mapToGlobal(local);
    // The window is checked before each event, because the handler of an earlier one may have
    // closed it; the remaining events are then skipped.
    auto send = [&](Qt::NativeGestureType type, double value) {
        QNativeGestureEvent ev(type, QPointingDevice::primaryPointingDevice(), 2, local, local,
                               global, value, QPointF());
        if (IsLive(wnd) && W(wnd) != nullptr) {
            QApplication::sendEvent(q, &ev);
        }
    };
    // Two values make four events: the begin, two zooms and the end. An empty list still sends the
    // begin and the end.
    send(Qt::BeginNativeGesture, 0);
    for (double value : values) {
        send(Qt::ZoomNativeGesture, value);
    }
    send(Qt::EndNativeGesture, 0);
}

void TestRightClick(CWnd* wnd, POINT client) {
    SendMouse(wnd, QEvent::MouseButtonPress, client, Qt::RightButton, Qt::RightButton);
    SendMouse(wnd, QEvent::MouseButtonRelease, client, Qt::RightButton, Qt::NoButton);
}

namespace {

// Turns KeyToVk round by trying it on each candidate, so that both directions follow one table. A
// key that is missing from this list, and is no letter or digit, gives 0.
int QtKeyOf(UINT vk) {
    int key = 0;
    for (int k : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Space), int(Qt::Key_Up),
                  int(Qt::Key_Down), int(Qt::Key_Left), int(Qt::Key_Right), int(Qt::Key_F1),
                  int(Qt::Key_F4), int(Qt::Key_F5), int(Qt::Key_F10), int(Qt::Key_Menu),
                  int(Qt::Key_Tab), int(Qt::Key_PageUp), int(Qt::Key_PageDown), int(Qt::Key_Home),
                  int(Qt::Key_End), int(Qt::Key_Plus), int(Qt::Key_Minus)}) {
        if (KeyToVk(k) == vk) {
            key = k;
        }
    }
    // Qt numbers its letter and digit keys by their ASCII capitals and digits, as the virtual keys
    // do: 'A' is 65 in both, so the value passes through.
    if (key == 0 && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
        key = static_cast<int>(vk);
    }
    return key;
}

} // namespace

void TestKey(CWnd* wnd, UINT vk, bool ctrl, bool alt, bool shift) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return;
    }
    // Qt has a key of its own for Shift+Tab, which the search in QtKeyOf does not try. The Shift
    // modifier is still set below.
    const int key = shift && vk == VK_TAB ? int(Qt::Key_Backtab) : QtKeyOf(vk);
    Qt::KeyboardModifiers mods;
    if (shift) {
        mods |= Qt::ShiftModifier;
    }
    if (ctrl) {
        mods |= Qt::ControlModifier;
    }
    if (alt) {
        mods |= Qt::AltModifier;
    }
    wnd->SetFocus();
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(W(wnd), &press);
    // The press may have closed the window, as Escape does to a dialog; the release then has
    // nowhere to go.
    if (IsLive(wnd) && W(wnd) != nullptr) {
        QKeyEvent release(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(W(wnd), &release);
    }
}

void TestKeyHeld(CWnd* wnd, UINT vk, int presses) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return;
    }
    const int key = QtKeyOf(vk);
    wnd->SetFocus();
    // As X11 delivers a held key: each repeat is an auto-repeated release and press.
    for (int i = 0; i < presses && IsLive(wnd) && W(wnd) != nullptr; ++i) {
        // With presses = 3 the order is press, then twice a repeated release and a repeated press,
        // then the final release. A handler that closes the window ends the loop early.
        if (i > 0) {
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(W(wnd), &release);
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(W(wnd), &press);
    }
    // The real release is not marked as a repeat, which is how a handler tells it from those in
    // the loop. It is sent even when presses is 0.
    if (IsLive(wnd) && W(wnd) != nullptr) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(W(wnd), &release);
    }
}

void TestPostClick(CWnd* wnd, POINT client) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return;
    }
    // The global position is worked out now, at posting; moving the window before the events are
    // read does not change it.
    QWidget* q = W(wnd);
    const QPointF local(client.x, client.y);
    const QPointF global = q->mapToGlobal(local);
    // postEvent takes ownership of the event, so it must come from new and not from the stack.
    // Both events wait in the queue until the event loop reads them, and Qt discards them if the
    // widget is destroyed first.
    QCoreApplication::postEvent(q, new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                   Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(q, new QMouseEvent(QEvent::MouseButtonRelease, local, global,
                                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// Unlike TestKey this leaves the focus where it is and sends no modifiers.
void TestPostKey(CWnd* wnd, UINT vk) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return;
    }
    const int key = QtKeyOf(vk);
    QCoreApplication::postEvent(W(wnd), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    QCoreApplication::postEvent(W(wnd), new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
}

// 0xFFFFFFFF marks a point outside the image or a missing one. RGB leaves the top byte at zero, so
// no real colour equals it.
COLORREF TestGetPixel(CWnd* wnd, int x, int y) {
    QPoint off;
    CWnd* top = BackingOwner(wnd, &off);
    if (top == nullptr || !LogicalRect(top->m_impl->backing).contains(x + off.x(), y + off.y())) {
        return 0xFFFFFFFF;
    }
    const QImage& backing = top->m_impl->backing;
    // The image is stored in device pixels while x and y are logical, so the point is converted
    // with the image's own ratio. Of the device pixels that cover the logical one, the top left is
    // read.
    const QPoint at =
        ToDevice(QRect(x + off.x(), y + off.y(), 1, 1), backing.devicePixelRatio()).topLeft();
    const QRgb c = backing.pixel(at);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// For a control this is the size of the whole image it is drawn on, not of the control's part.
SIZE TestBackingSize(CWnd* wnd) {
    QPoint off;
    CWnd* top = BackingOwner(wnd, &off);
    if (top == nullptr) {
        return {0, 0};
    }
    return {top->m_impl->backing.width(), top->m_impl->backing.height()};
}

COLORREF TestGetDevicePixel(CWnd* wnd, int x, int y) {
    QPoint off;
    CWnd* top = BackingOwner(wnd, &off);
    if (top == nullptr) {
        return 0xFFFFFFFF;
    }
    const QImage& backing = top->m_impl->backing;
    // Only the offset of wnd is converted; x and y are device pixels already and are added as they
    // are.
    const QPoint at =
        QPoint(x, y) + ToDevice(QRect(off, QSize(1, 1)), backing.devicePixelRatio()).topLeft();
    if (!backing.valid(at)) {
        return 0xFFFFFFFF;
    }
    const QRgb c = backing.pixel(at);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

// Clears earlier records, so a test sees only the menus opened since this call. The choice holds
// until it is set again.
void ScriptSystemMenu(UINT_PTR choice) {
    S().scriptedMenu = true;
    S().menuChoice = choice;
    S().menus.clear();
}

// The records go too, so read them before calling this.
void StopScriptingSystemMenu() {
    S().scriptedMenu = false;
    S().menus.clear();
}

// This is the list itself and not a copy: the next start or stop of scripting empties it.
const std::vector<std::vector<std::string>>& RecordedSystemMenus() {
    return S().menus;
}

// The widget is drawn afresh for the call instead of being read from the backing image. The bounds
// are those of the grabbed image, so x and y count its pixels. Outside them the result is 0, the
// same as black.
COLORREF TestRenderedPixel(CWnd* wnd, int x, int y) {
    if (!IsLive(wnd) || W(wnd) == nullptr) {
        return 0;
    }
    const QImage image = W(wnd)->grab().toImage();
    if (!image.rect().contains(x, y)) {
        return 0;
    }
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

namespace {
std::string RoleText(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Dialog:
        return "dialog";
    case QAccessible::Button:
        return "push button";
    case QAccessible::Graphic:
        return "graphic";
    default:
        return std::to_string(static_cast<int>(role));
    }
}

// A node is stored before its children, so the depths give back the tree: 0, 1, 2, 1 is a window
// with two children, the first of which has one of its own. An invalid interface leaves out
// everything below it.
void AddAccessible(std::vector<AccessibleNode>& out, QAccessibleInterface* iface, int depth) {
    if (iface == nullptr || !iface->isValid()) {
        return;
    }
    const QAccessible::State s = iface->state();
    AccessibleNode node;
    node.depth = depth;
    node.role = RoleText(iface->role());
    node.name = iface->text(QAccessible::Name).toLocal8Bit().toStdString();
    node.pressed = s.pressed;
    node.checkable = s.checkable;
    node.checked = s.checked;
    node.invisible = s.invisible;
    node.disabled = s.disabled;
    node.focused = s.focused;
    out.push_back(node);
    for (int i = 0; i < iface->childCount(); ++i) {
        AddAccessible(out, iface->child(i), depth + 1);
    }
}
} // namespace

std::vector<AccessibleNode> TestAccessibleTree(CWnd* w) {
    std::vector<AccessibleNode> out;
    if (IsLive(w) && W(w) != nullptr) {
        AddAccessible(out, QAccessible::queryAccessibleInterface(W(w)), 0);
    }
    return out;
}

bool TestAccessiblePress(CWnd* c) {
    QAccessibleInterface* iface =
        IsLive(c) && W(c) != nullptr ? QAccessible::queryAccessibleInterface(W(c)) : nullptr;
    QAccessibleActionInterface* action = iface != nullptr ? iface->actionInterface() : nullptr;
    // A control may offer other actions and still lack the press; that also gives false.
    if (action == nullptr ||
        !action->actionNames().contains(QAccessibleActionInterface::pressAction())) {
        return false;
    }
    action->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

void TestActivateWindow(CWnd* w) {
    if (QWidget* q = IsLive(w) ? W(w) : nullptr; q != nullptr) {
        QApplication::setActiveWindow(q);
    }
}

// All fields keep their defaults when w has no native window yet, since only the QWindow knows
// these relations.
WindowSystemOwner TestWindowSystemOwner(CWnd* w) {
    WindowSystemOwner owner;
    QWidget* q = IsLive(w) ? W(w) : nullptr;
    QWindow* window = q != nullptr ? q->windowHandle() : nullptr;
    if (window == nullptr) {
        return owner;
    }
    QWindow* above = window->transientParent();
    owner.keptAbove = WndOfWindow(above);
    owner.dialog = window->type() == Qt::Dialog;
    owner.modal = window->modality() != Qt::NonModal;
    // Blocked: the modal window of now is kept above it, directly or through other windows.
    for (const QWindow* m = QGuiApplication::modalWindow(); m != nullptr && above != nullptr;
         m = m->transientParent()) {
        // Climbs from the current modal window through its transient parents. If modal C is above
        // B and B is above A, a query on a window kept above A finds A at the second step, so A
        // counts as blocked.
        if (m->transientParent() == above) {
            owner.keptAboveBlocked = true;
            break;
        }
    }
    return owner;
}
