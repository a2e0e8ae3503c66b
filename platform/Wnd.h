// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window object: a top-level dialog or one of its controls, with its geometry, painting,
// messages, timers, focus and system menu.

#include <memory>
#include <string>
#include <vector>

#include "platform/MessageMap.h"
#include "platform/WinTypes.h"

class CDC;
class CMenu;

// ShowWindow commands.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3, // the window system maximises; a hidden window, once shown
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_RESTORE = 9
};
// SetWindowPos flags.
enum : UINT { SWP_NOSIZE = 0x1, SWP_NOMOVE = 0x2, SWP_NOZORDER = 0x4, SWP_SHOWWINDOW = 0x40 };
// Button notification.

// A window: a top-level dialog or one of its controls. The window exists between its creation
// and DestroyWindow; m_hWnd is the object itself while it exists.
class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    int GetDlgCtrlID() const;
    CWnd* GetDlgItem(int id) const;
    CWnd* GetParent() const;
    std::vector<CWnd*> GetChildren() const;

    // Geometry: client rectangle at (0, 0); window rectangle in screen coordinates, frame
    // included.
    void GetClientRect(RECT* rc) const;
    // Device pixels to a logical pixel on the window's screen (1 when it has no window).
    double DevicePixelRatio() const;
    void GetWindowRect(RECT* rc) const;
    void ScreenToClient(RECT* rc) const;
    void ScreenToClient(POINT* pt) const;
    void ClientToScreen(RECT* rc) const;
    void ClientToScreen(POINT* pt) const;
    // Position and outer size (for a control: in its parent's client coordinates).
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rc, BOOL repaint = TRUE) {
        MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, repaint);
    }
    void CenterWindow(CWnd* alternateOwner = nullptr);
    BOOL ShowWindow(int cmd);
    BOOL IsWindowVisible() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void BringWindowToTop();
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    HICON SetIcon(HICON icon, BOOL bigIcon);
    BOOL DestroyWindow();

    // Painting: the window keeps a backing image of its client area. Invalidation queues a
    // paint (erase, then OnPaint, then the owner-drawn controls in the painted area);
    // UpdateWindow runs a queued paint at once.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rc, BOOL erase = TRUE);
    void ValidateRect(const RECT* rc);
    void UpdateWindow();
    BOOL GetUpdateRect(RECT* rc) const;

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default handling of the message being handled.
    LRESULT Default();
    // The message being handled (its cursor position in screen coordinates).
    static const MSG* GetCurrentMessage();

    // Timers per (window, id), delivering WM_TIMER through the loop.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse);
    BOOL KillTimer(UINT_PTR id);

    // Focus and mouse capture.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // The window's own system menu (opened on Alt+Space, and by a right click in the client area
    // outside the rectangle set here).
    CMenu* GetSystemMenu(BOOL revert);
    void SetSystemMenuExclusion(const RECT& clientRect);

    struct Impl;
    std::unique_ptr<Impl> m_impl;

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Default handlers, for derived classes to call ("let the platform do its default").
    void OnPaint() { Default(); }
    void OnClose() { Default(); }
    void OnSysCommand(UINT, LPARAM) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnDrawItem(int, DRAWITEMSTRUCT*) { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnSize(UINT, int, int) { Default(); }
    void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
    BOOL OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
};
