#pragma once

// Private to the layer: how a window object reaches its Qt side.

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/Resources.h"
#include "platform/Window.h"

struct CWnd::Impl {
    QPointer<QWidget> widget; // a WndWidget
    CWnd* parent = nullptr;
    int id = 0;
    ControlKind kind = ControlKind::OwnerDrawButton;
    bool isControl = false;
    bool pressed = false; // a button held down by the mouse
    std::vector<std::unique_ptr<CWnd>> controls;
    QImage backing; // top-level windows only; controls draw on their parent's
    QRegion update; // invalid part of the client area
    bool erase = false;
    bool paintPosted = false;
    bool zoomed = false;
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
// The dialog font for a template font name and size.
QFont DialogFont(const std::string& name, int pointSize);
