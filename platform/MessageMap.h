// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Per-class tables from message or command id to the class's On... member. Each class that
// handles messages writes DECLARE_MESSAGE_MAP() in its declaration and a
// BEGIN_MESSAGE_MAP(Class, Base) ... END_MESSAGE_MAP() block in its source; a message not found
// in a class's table is looked up in its base's table, and finally handled by the default.

#include "platform/WinTypes.h"

#include <type_traits>

// Builds the constant tables that the message lookup searches, and the small functions their
// entries point to. Each ON_ macro expands to one entry whose thunk is a template instantiated on
// a member function pointer; the thunk casts the window to the member's class, unpacks wParam and
// lParam into its parameters and turns the outcome into an LRESULT. END_MESSAGE_MAP closes the
// table with a null thunk and links it to the base class's table. The ON_WM_ macros name
// ThisClass, which exists only between BEGIN_MESSAGE_MAP and END_MESSAGE_MAP.
class CWnd;
class CDC;
class CCmdUI;
struct DRAWITEMSTRUCT;

using AfxThunk = LRESULT (*)(CWnd* self, const MSG& msg);

// The id range includes both ends. A null thunk marks the end of a table, since no count is
// stored.
struct AFX_MSGMAP_ENTRY {
    UINT message; // WM_..., or WM_COMMAND with an id range, or the command-state query
    UINT idFirst;
    UINT idLast;
    AfxThunk thunk;
};

struct AFX_MSGMAP {
    // A function and not a pointer to the map, because the base's map is a static inside that
    // function, set up by its first call. Null ends the chain.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The command-state query, a message of the layer's own.
constexpr UINT WM_AFX_UPDATECOMMANDUI = 0x0363;

// What a command-state query may set.
class CCmdUI {
public:
    UINT m_nID = 0;
    bool m_bEnabled = true;
    // Tells a handler that called Enable(TRUE) from one that never called Enable; m_bEnabled is
    // true in both cases.
    bool m_bEnableChanged = false;
    void Enable(BOOL on = TRUE) {
        m_bEnabled = on != FALSE;
        m_bEnableChanged = true;
    }
};

namespace afx {
// Left undefined, so that anything but a pointer to a non-const member function fails to compile
// as a handler.
template <class F> struct MemberOf;
template <class C, class R, class... A> struct MemberOf<R (C::*)(A...)> { using type = C; };
template <auto F> using ClassOf = typename MemberOf<decltype(F)>::type;
// The cast is unchecked. It holds because the lookup starts at the object's own map and goes only
// to its bases. For an inherited handler, ClassOf gives the base that declares it.
template <auto F> ClassOf<F>* Self(CWnd* w) {
    return static_cast<ClassOf<F>*>(w);
}

template <auto F> LRESULT Void(CWnd* w, const MSG&) {
    (Self<F>(w)->*F)();
    return 0;
}
template <auto F> LRESULT SysCommand(CWnd* w, const MSG& m) {
    (Self<F>(w)->*F)(static_cast<UINT>(m.wParam), m.lParam);
    return 0;
}
// The coordinates are signed, as a captured pointer can lie left of or above the window: a low
// word of 0xFFFB gives x = -5.
template <auto F> LRESULT Mouse(CWnd* w, const MSG& m) {
    (Self<F>(w)->*F)(static_cast<UINT>(m.wParam),
                     CPoint(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)));
    return 0;
}
// wParam: key state low, signed delta high; lParam: the pointer in screen coordinates.
template <auto F> LRESULT MouseWheel(CWnd* w, const MSG& m) {
    // The cast to short restores the sign: a high word of 0xFF88 is 65416 unsigned, but -120 as a
    // delta.
    const auto delta = static_cast<short>(HIWORD(static_cast<std::uintptr_t>(m.wParam)));
    return (Self<F>(w)->*F)(static_cast<UINT>(LOWORD(static_cast<std::uintptr_t>(m.wParam))), delta,
                            CPoint(GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)));
}
template <auto F> LRESULT Timer(CWnd* w, const MSG& m) {
    (Self<F>(w)->*F)(static_cast<UINT_PTR>(m.wParam));
    return 0;
}
// The structure belongs to the sender and is reached through lParam, so a handler must not keep
// the pointer. TRUE reports the item as drawn.
template <auto F> LRESULT DrawItem(CWnd* w, const MSG& m) {
    (Self<F>(w)->*F)(static_cast<int>(m.wParam), reinterpret_cast<DRAWITEMSTRUCT*>(m.lParam));
    return TRUE;
}
template <auto F> LRESULT EraseBkgnd(CWnd* w, const MSG& m) {
    return (Self<F>(w)->*F)(reinterpret_cast<CDC*>(m.wParam));
}
// Width is the low word and height the high word, both unsigned: 0x00C80140 means 320 by 200.
template <auto F> LRESULT Size(CWnd* w, const MSG& m) {
    (Self<F>(w)->*F)(static_cast<UINT>(m.wParam), LOWORD(static_cast<std::uintptr_t>(m.lParam)),
                     HIWORD(static_cast<std::uintptr_t>(m.lParam)));
    return 0;
}
// The handler answers by changing the sender's structure in place, so the result is always 0.
template <auto F> LRESULT MinMax(CWnd* w, const MSG& m) {
    (Self<F>(w)->*F)(reinterpret_cast<MINMAXINFO*>(m.lParam));
    return 0;
}
template <auto F> LRESULT HelpInfo(CWnd* w, const MSG& m) {
    return (Self<F>(w)->*F)(reinterpret_cast<HELPINFO*>(m.lParam));
}
template <auto F> LRESULT QueryIcon(CWnd* w, const MSG&) {
    return static_cast<LRESULT>((Self<F>(w)->*F)());
}
template <auto F> LRESULT UpdateUI(CWnd* w, const MSG& m) {
    (Self<F>(w)->*F)(reinterpret_cast<CCmdUI*>(m.lParam));
    return 0;
}
} // namespace afx

// The static getter lets a derived table link to this one; the virtual one starts the search at
// the object's real class. Members declared after the macro are protected until the next access
// specifier.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// Leaves the function and the entries array open for the ON_ lines, so it compiles only together
// with END_MESSAGE_MAP. The assertion stops a table from being linked to a class that is not a
// base.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>);                                 \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]};                 \
    return &map;                                                                                   \
    }

// fn is written as &Class::Member. First and last id are equal, so the entry answers one command;
// the trailing comma lets entries follow each other without separators.
#define ON_COMMAND(id, fn) {WM_COMMAND, (id), (id), &afx::Void<fn>},
#define ON_BN_CLICKED(id, fn) ON_COMMAND(id, fn)
// May share its id with an ON_COMMAND entry, because the message differs.
#define ON_UPDATE_COMMAND_UI(id, fn) {WM_AFX_UPDATECOMMANDUI, (id), (id), &afx::UpdateUI<fn>},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, &afx::Void<&ThisClass::OnPaint>},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, &afx::Void<&ThisClass::OnClose>},
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, 0, 0, &afx::SysCommand<&ThisClass::OnSysCommand>},
#define ON_WM_QUERYDRAGICON()                                                                      \
    {WM_QUERYDRAGICON, 0, 0, &afx::QueryIcon<&ThisClass::OnQueryDragIcon>},
#define ON_WM_LBUTTONDOWN() {WM_LBUTTONDOWN, 0, 0, &afx::Mouse<&ThisClass::OnLButtonDown>},
#define ON_WM_LBUTTONUP() {WM_LBUTTONUP, 0, 0, &afx::Mouse<&ThisClass::OnLButtonUp>},
#define ON_WM_LBUTTONDBLCLK() {WM_LBUTTONDBLCLK, 0, 0, &afx::Mouse<&ThisClass::OnLButtonDblClk>},
#define ON_WM_MOUSEMOVE() {WM_MOUSEMOVE, 0, 0, &afx::Mouse<&ThisClass::OnMouseMove>},
#define ON_WM_MOUSEWHEEL() {WM_MOUSEWHEEL, 0, 0, &afx::MouseWheel<&ThisClass::OnMouseWheel>},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, &afx::Timer<&ThisClass::OnTimer>},
#define ON_WM_DRAWITEM() {WM_DRAWITEM, 0, 0, &afx::DrawItem<&ThisClass::OnDrawItem>},
#define ON_WM_ERASEBKGND() {WM_ERASEBKGND, 0, 0, &afx::EraseBkgnd<&ThisClass::OnEraseBkgnd>},
#define ON_WM_SIZE() {WM_SIZE, 0, 0, &afx::Size<&ThisClass::OnSize>},
#define ON_WM_GETMINMAXINFO() {WM_GETMINMAXINFO, 0, 0, &afx::MinMax<&ThisClass::OnGetMinMaxInfo>},
#define ON_WM_HELPINFO() {WM_HELP, 0, 0, &afx::HelpInfo<&ThisClass::OnHelpInfo>},
