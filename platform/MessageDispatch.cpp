// SPDX-License-Identifier: GPL-3.0-or-later
// Message dispatch: the message maps looked up from a class to its bases, and the default
// window procedure for what no map handles.

#include <QCursor>

#include "platform/Gdi.h"
#include "platform/Input.h"
#include "platform/WindowImpl.h"

using namespace winsys;

// Turns a message delivered to a window into a call of its handler, or into built-in behaviour
// when no handler is mapped. WindowProc asks OnWndMsg first, which searches the tables from the
// virtual GetMessageMap down to the empty one here, and falls back to DefWindowProc on false. The
// thunks take their arguments from GetCurrentMessage, so a message must be under delivery when a
// lookup succeeds. DefWindowProc keeps the press state of owner-drawn buttons in the window's Impl
// and reports their clicks to the parent as WM_COMMAND.
const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

namespace {
// The first match wins, and a derived table is read before its base's, so a derived entry hides a
// base entry for the same message and id.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT message, UINT id) {
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        // A null thunk ends the table, whatever the message field holds; a table without that last
        // entry would be read past its end.
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->thunk != nullptr; ++e) {
            if (e->message == message && id >= e->idFirst && id <= e->idLast) {
                return e;
            }
        }
    }
    return nullptr;
}
} // namespace

// Only the low word of wParam is the key. The thunk's result is dropped, as OnWndMsg has already
// set the command's result to 0.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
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
    UINT id = 0;
    if (message == WM_AFX_UPDATECOMMANDUI) {
        // The command-state query carries its id inside the CCmdUI. Other messages keep id 0,
        // which fits the 0 to 0 range of the ON_WM entries.
        id = reinterpret_cast<CCmdUI*>(lParam)->m_nID;
    }
    if (const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), message, id); e != nullptr) {
        *result = e->thunk(this, *GetCurrentMessage());
        return true;
    }
    return false;
}

// Whether a handler was found decides if the default runs, not what it returned: a handler that
// returns 0 still suppresses DefWindowProc.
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
        if (wParam == VK_F1) {
            HELPINFO hi;
            hi.iCtrlId = d.id;
            const QPoint p = QCursor::pos();
            hi.MousePos = {p.x(), p.y()};
            // hi lives on this stack frame; that is enough because SendMessage returns only after
            // the handlers have run.
            SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
        } else if (wParam == VK_APPS || (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)) {
            // The keyboard's way to the context menu: at (-1, -1), as the window system says
            // it, to be opened where the window chooses.
            SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this), MAKELPARAM(-1, -1));
        } else if (d.isControl && d.kind == ControlKind::OwnerDrawButton && wParam == VK_SPACE &&
                   !d.spaceDown) {
            // Space presses the button; the click comes with the release, so that a held key
            // (auto-repeated presses) clicks once.
            d.spaceDown = true;
            d.pressed = true;
            DrawControl(this);
            FlushToScreen(this, QRect(QPoint(0, 0), W(this)->size()));
        }
        return 0;
    case WM_KEYUP:
        if (d.isControl && d.kind == ControlKind::OwnerDrawButton && wParam == VK_SPACE &&
            d.spaceDown) {
            d.spaceDown = false;
            d.pressed = false;
            DrawControl(this);
            FlushToScreen(this, QRect(QPoint(0, 0), W(this)->size()));
            // The command goes out last, with the button already up and redrawn, because the
            // parent's handler may destroy this window; nothing here touches it afterwards.
            if (IsLive(d.parent)) {
                d.parent->SendMessage(WM_COMMAND, static_cast<WPARAM>(d.id),
                                      reinterpret_cast<LPARAM>(this));
            }
        }
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_SPACE) {
            CWnd* top = TopLevel(this);
            POINT p{0, 0};
            top->ClientToScreen(&p);
            TrackSystemMenu(top, QPoint(p.x, p.y));
        } else if (wParam == VK_F4) {
            // Goes through WM_SYSCOMMAND and not straight to WM_CLOSE, so that an ON_WM_SYSCOMMAND
            // handler sees Alt+F4 too.
            TopLevel(this)->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
        }
        return 0;
    case WM_RBUTTONUP: {
        const MSG* m = GetCurrentMessage();
        const POINT pt = m != nullptr ? m->pt : POINT{0, 0};
        SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this), MAKELPARAM(pt.x, pt.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        if (d.isControl) {
            // wParam still names the control first clicked while the message climbs to the first
            // window that is not a control.
            return IsLive(d.parent) ? d.parent->SendMessage(message, wParam, lParam) : 0;
        }
        if (d.hasSystemMenu) {
            // The macros sign-extend each half: MAKELPARAM(-1, -1) holds 0xFFFF twice and reads
            // back as -1, -1.
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (p.x == -1 && p.y == -1) {
                // From the keyboard: below the window's top-left corner, as Alt+Space opens it.
                POINT origin{0, 0};
                ClientToScreen(&origin);
                TrackSystemMenu(this, QPoint(origin.x, origin.y));
                return 0;
            }
            const QPoint global(p.x, p.y);
            // p becomes client coordinates for the test against menuExclusion; global keeps the
            // screen point that the menu needs.
            ScreenToClient(&p);
            if (!d.menuExclusion.contains(QPoint(p.x, p.y))) {
                TrackSystemMenu(this, global);
            }
        }
        return 0;
    case WM_QUERYUISTATE: {
        const CWnd* top = TopLevel(this);
        return top != nullptr && top->m_impl->focusCues ? LRESULT{0} : LRESULT{UISF_HIDEFOCUS};
    }
    case WM_HELP:
        if (d.isControl && IsLive(d.parent)) {
            return d.parent->SendMessage(message, wParam, lParam);
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        // The second press of a double click on a button is a double-click notice, which
        // nothing here handles: it neither presses the button nor clicks it again.
        return 0;
    case WM_LBUTTONDOWN:
        if (d.isControl && d.kind == ControlKind::OwnerDrawButton) {
            SetFocus();
            // With the capture, moves and the release arrive even off the button, and the cases
            // below take the capture as proof that the press began here.
            SetCapture();
            d.pressed = true;
            DrawControl(this);
            FlushToScreen(this, QRect(QPoint(0, 0), W(this)->size()));
        }
        return 0;
    case WM_MOUSEMOVE:
        if (d.isControl && d.kind == ControlKind::OwnerDrawButton && S().capture == this) {
            // The right and bottom edges are outside: on a button 80 wide, x = 79 is inside and x
            // = 80 is not.
            const bool inside = QRect(QPoint(0, 0), W(this)->size())
                                    .contains(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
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
            // Read before the reset below: a release off the button finds pressed already false
            // from WM_MOUSEMOVE, and so does not click.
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
