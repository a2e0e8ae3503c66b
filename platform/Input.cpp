// SPDX-License-Identifier: GPL-3.0-or-later
// Input state: the keyboard focus, the mouse capture, the modifier keys of the input being
// handled, and accelerator tables.

#include "platform/Input.h"

#include "platform/Resources.h"
#include "platform/WindowImpl.h"

using namespace winsys;

// Keeps the focus and the capture as window pointers in the shared state S(), passes changes on to
// the Qt widget where there is one, and matches key-downs against accelerator tables. The getters
// answer null once the stored window is no longer live. GetKeyState reads the modifiers held in
// S(), so these must be current before a key message reaches TranslateAccelerator.
CWnd* CWnd::SetFocus() {
    CWnd* old = S().focus;
    S().focus = this;
    if (W(this) != nullptr) {
        W(this)->setFocus(Qt::OtherFocusReason);
    }
    // Once shown, the focus cue follows the focus, whatever moved it.
    if (old != this && IsLive(TopLevel(this)) && TopLevel(this)->m_impl->focusCues) {
        // Both controls are redrawn, as one loses the cue and the other gains it; IsLive comes
        // before m_impl because the old one may be destroyed.
        for (CWnd* c : {old, this}) {
            if (IsLive(c) && c->m_impl->isControl) {
                RedrawControl(c);
            }
        }
    }
    return old;
}

CWnd* CWnd::GetFocus() {
    return IsLive(S().focus) ? S().focus : nullptr;
}

CWnd* CWnd::SetCapture() {
    CWnd* old = S().capture;
    S().capture = this;
    // Qt lets only a visible widget grab the mouse; for a hidden one the capture is just recorded.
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
    // As a short, 0x8000 is negative, which is why callers test for "< 0".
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
        // Modifiers must match exactly: an entry with FCONTROL alone does not fire while Shift is
        // also down. The first match wins.
        if (e.key == msg->wParam && ((e.fVirt & FCONTROL) != 0) == ctrl &&
            ((e.fVirt & FSHIFT) != 0) == shift && ((e.fVirt & FALT) != 0) == alt) {
            wnd->SendMessage(WM_COMMAND, e.cmd, 0);
            return TRUE;
        }
    }
    return FALSE;
}
