// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Private to the layer: how a window object reaches its Qt side, and the helpers the files of the
// window code share (loop state, routing, painting, geometry, system commands).

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/Window.h"

struct CWnd::Impl {
    QPointer<QWidget> widget; // a WndWidget
    CWnd* parent = nullptr;
    // A top-level window's owner, named when it was made, whether the owner had a window then or
    // not; only compared, never followed.
    const CWnd* owner = nullptr;
    int id = 0;
    ControlKind kind = ControlKind::OwnerDrawButton;
    bool isControl = false;
    bool pressed = false;   // a button drawn held down (by the mouse or Space)
    bool spaceDown = false; // a button pressed by Space, clicked when it is released
    // A top-level window's focus cues: hidden until the keyboard first moves the focus in it.
    bool focusCues = false;
    // For assistive technologies: a control's mark as the current one of its group (-1: not in
    // one, 0: another, 1: the current), the pressed state last told; a top-level window's
    // picture area, its name, and the id of its interface once one was asked for.
    std::string accName;
    int accCurrent = -1;
    bool accPressed = false;
    QRect areaRect;
    std::string areaName;
    unsigned areaId = 0;
    std::vector<std::unique_ptr<CWnd>> controls;
    QImage backing; // top-level windows only; controls draw on their parent's
    QRegion update; // invalid part of the client area
    bool erase = false;
    bool paintPosted = false;
    bool zoomed = false;
    // Maximised by the window system, which chose the rectangle.
    bool systemZoomed = false;
    QRect normalRect;      // outer rectangle before a maximise
    QRect requestedOuter;  // last outer rectangle asked for, kept until the frame is known
    QMargins appliedFrame; // frame margins that rectangle was applied with
    std::map<UINT_PTR, std::pair<int, UINT>> timers; // id -> (Qt timer id or 0, elapse)
    std::unique_ptr<CMenu> systemMenu;
    bool hasSystemMenu = false;
    QRect menuExclusion;
    HICON bigIcon = 0;
};

// The top-level window that holds w's backing image, and w's offset in it.
CWnd* BackingOwner(CWnd* w, QPoint* offset);
// Copies the changed part of a backing image to the screen.
void FlushToScreen(CWnd* w, const QRect& clientRect);
// A colour of the layer as a Qt colour.
inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
// Icon resource `id` as an image; a null image when there is none.
QImage IconImage(int id);
// The dialog font for a template font name and size.
QFont DialogFont(const std::string& name, int pointSize);

namespace winsys {

// Message loop (MessageLoop.cpp): events that carry posted messages and queued paints.
constexpr QEvent::Type kPaintRequest = static_cast<QEvent::Type>(QEvent::User + 101);
constexpr QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::User + 102);

class PostedMessageEvent : public QEvent {
public:
    explicit PostedMessageEvent(const MSG& m) : QEvent(kPostedMessage), msg(m) {}
    PostedMessageEvent* clone() const override { return new PostedMessageEvent(*this); }
    MSG msg;
};

class PaintRequestEvent : public QEvent {
public:
    PaintRequestEvent() : QEvent(kPaintRequest) {}
    PaintRequestEvent* clone() const override { return new PaintRequestEvent(*this); }
};

struct PumpFrame {
    CWnd* wnd;
    const std::function<void(const MSG&)>* hook;
    int count = 0;
};

struct LoopState {
    std::set<const CWnd*> live;
    std::vector<MSG> current;
    std::vector<PumpFrame*> pumps;
    int holdDepth = 0;
    bool inputHeld = false;
    std::vector<UINT> keysHeld; // the keys pressed among the input held
    bool paintsRun = false;     // the hold lets the queued paints of windows not painting now run
    std::function<void()> paintWaitObserver;
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held;
    CWnd* focus = nullptr;
    CWnd* capture = nullptr;
    Qt::KeyboardModifiers modifiers;
    bool manualTimers = false;
    int modalDepth = 0;
    unsigned modalRuns = 0; // outermost modal loops ended
    bool scriptedMenu = false;
    UINT_PTR menuChoice = 0;
    std::vector<std::vector<std::string>> menus;
};

// The state every window shares.
LoopState& S();
bool IsLive(const CWnd* w);
// True while w's own paint runs (a paint inside it must wait).
bool IsPainting(const CWnd* w);
// True when w is top or one of its controls.
bool IsSelfOrChild(CWnd* w, CWnd* top);
// The dialog w belongs to (w itself when it is one).
CWnd* TopLevel(CWnd* w);
// Calls the window procedure of msg's window now, as the message being handled.
LRESULT Deliver(const MSG& msg);
// A message for w, with the cursor's position of now.
MSG MakeMsg(CWnd* w, UINT message, WPARAM wp = 0, LPARAM lp = 0);
// Delivers msg; a WM_PAINT runs the queued paint.
void Dispatch(const MSG& msg);
// A message read from the window system: the innermost pump takes what belongs to its window;
// everything else is pre-translated from the target up to its top-level window, then dispatched.
void Route(const MSG& msg);

// Window widget (WndWidget.cpp): the window's key code for a Qt key; 0 for keys it has none for.
UINT KeyToVk(int key);

// Painting (WndPaint.cpp).
// Queues one paint for w, behind the events waiting.
void PostPaint(CWnd* w);
// Asks the parent of owner-drawn control c to draw it.
void DrawControl(CWnd* c);
// Draws owner-drawn control c again and puts it on the screen.
void RedrawControl(CWnd* c);
// Shows the focus cues of top-level window top from now on (the focused control is redrawn).
void ShowFocusCues(CWnd* top);
// Erases, paints and flushes the invalid part of w.
void RunPaint(CWnd* w);

// Assistive technologies (Accessibility.cpp): what Qt's accessibility asks about a window of the
// layer is answered by interfaces of ours, installed with the first window.
void InstallAccessibility();
// Tells a change of control c's pressed state; drops the picture area of a window destroyed.
void TellPressedState(CWnd* c);
void DropAccessibleArea(CWnd* w);

// Window operations (Wnd.cpp).
QRect ToQRect(const RECT& r);
RECT ToRect(const QRect& r);
// The Qt widget of w; null once the window is destroyed.
QWidget* W(const CWnd* w);
// The backing image follows a new client size: the uncovered part is painted, WM_SIZE sent.
void OnClientResized(CWnd* w, QSize size);
// A backing image of the logical size with the device pixels of the widget's screen.
QImage NewBacking(const QWidget* q, QSize size);
QMargins FrameMargins(const QWidget* w);
// Places the outer rectangle, frame included, of a top-level window.
void SetOuterGeometry(CWnd* w, const QRect& outer);
// Asks the window system to maximise top-level window w (a hidden one when it is shown).
void MaximiseBySystem(CWnd* w);
// The work area, and the outer rectangle a maximised window is given by a scripted window
// system (invalid: the real one answers). System.cpp.
QRect WorkArea();
QRect ScriptedMaximisedRect();
// The shown windows w owns go above it, as owned windows stay above their owner.
void RaiseOwnedWindows(CWnd* w);
// Top-level window w is kept above its owner by the window system (its transient parent), from
// its first showing on; nothing while the owner has no window.
void KeepAboveOwner(CWnd* w);
// A message box or a dialog of the system, made without a Qt parent so that no window's
// destruction deletes it, is kept above the window whose code asked for it: the innermost dialog
// whose modal loop runs, else the application's main window (none when there is neither).
void KeepAboveCaller(QWidget& dialog);
// The window of the layer whose widget has window-system window `window`; null for any other.
const CWnd* WndOfWindow(const QWindow* window);
// Asks the window for its size limits and caps the widget at the largest size it allows.
void ApplySizeLimits(CWnd* w);

// Menus (Menu.cpp).
void DoSysCommand(CWnd* w, UINT cmd);
void TrackSystemMenu(CWnd* top, QPoint global);

} // namespace winsys
