// SPDX-License-Identifier: GPL-3.0-or-later
// The message loop: the state every window shares, sending and posting messages, routing what the
// window system reads through pre-translation, the nested pumps, and held input.

#include "platform/MessageLoop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <algorithm>

#include "platform/UiThread.h"
#include "platform/WindowImpl.h"

using namespace winsys;

namespace {
bool IsArrowKey(WPARAM vk) {
    return vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN;
}
} // namespace

namespace winsys {

LoopState& S() {
    AssertUiThread("the windows' message loop");
    static LoopState s;
    return s;
}

bool IsLive(const CWnd* w) {
    return w != nullptr && S().live.count(w) != 0;
}

bool IsPainting(const CWnd* w) {
    return std::any_of(S().current.begin(), S().current.end(),
                       [w](const MSG& m) { return m.hwnd == w && m.message == WM_PAINT; });
}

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

LRESULT Deliver(const MSG& msg) {
    if (!IsLive(msg.hwnd)) {
        return 0;
    }
    S().current.push_back(msg);
    const LRESULT r = msg.hwnd->WindowProc(msg.message, msg.wParam, msg.lParam);
    S().current.pop_back();
    return r;
}

MSG MakeMsg(CWnd* w, UINT message, WPARAM wp, LPARAM lp) {
    MSG m;
    m.hwnd = w;
    m.message = message;
    m.wParam = wp;
    m.lParam = lp;
    const QPoint p = QCursor::pos();
    m.pt = {p.x(), p.y()};
    return m;
}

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
    if (!S().pumps.empty() && IsSelfOrChild(msg.hwnd, S().pumps.back()->wnd)) {
        PumpFrame* f = S().pumps.back();
        if (*f->hook) {
            (*f->hook)(msg);
        }
        ++f->count;
        Dispatch(msg);
        return;
    }
    // Tab anywhere in a window, or an arrow on a button, is the keyboard moving the focus: from
    // then on the window shows where the focus is.
    if (msg.message == WM_KEYDOWN &&
        (msg.wParam == VK_TAB || (msg.hwnd->m_impl->isControl && IsArrowKey(msg.wParam)))) {
        ShowFocusCues(TopLevel(msg.hwnd));
    }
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

} // namespace winsys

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

LRESULT CWnd::Default() {
    const MSG* m = GetCurrentMessage();
    return m != nullptr ? DefWindowProc(m->message, m->wParam, m->lParam) : 0;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse) {
    if (W(this) == nullptr) {
        return 0;
    }
    KillTimer(id);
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

bool PumpMessages(CWnd* wnd, const std::function<void(const MSG&)>& hook) {
    PumpFrame frame{wnd, &hook};
    S().pumps.push_back(&frame);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    S().pumps.pop_back();
    return frame.count > 0;
}

namespace {

// Once the outermost hold ends, what it kept back goes to the loop again, in its order.
void EndHold() {
    --S().holdDepth;
    if (S().holdDepth == 0) {
        S().keysHeld.clear();
        auto held = std::move(S().held);
        S().held.clear();
        for (auto& [receiver, ev] : held) {
            if (receiver) {
                QCoreApplication::postEvent(receiver, ev.release());
            }
        }
    }
}

} // namespace

BOOL GetInputState() {
    ++S().holdDepth;
    const bool outer = S().inputHeld;
    S().inputHeld = false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const bool input = S().inputHeld;
    S().inputHeld = outer || input;
    EndHold();
    return input ? TRUE : FALSE;
}

BOOL KeyWaiting(UINT vk) {
    ++S().holdDepth;
    const std::size_t before = S().keysHeld.size();
    const bool outer = S().inputHeld;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const bool found = std::find(S().keysHeld.begin() + static_cast<std::ptrdiff_t>(before),
                                 S().keysHeld.end(), vk) != S().keysHeld.end();
    S().inputHeld = outer || S().inputHeld;
    EndHold();
    return found ? TRUE : FALSE;
}

void ProcessPendingPaints() {
    ++S().holdDepth;
    const bool outer = S().paintsRun;
    S().paintsRun = true;
    // Input is not even read: it waits in the window system's queue, in its order.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    S().paintsRun = outer;
    EndHold();
    if (S().paintWaitObserver) {
        S().paintWaitObserver();
    }
}
