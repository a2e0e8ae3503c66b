// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Seams for tests only: deterministic timers, input sent to windows as a user would, and the
// pixels of a window's backing image. (Message boxes: platform/MessageBox.h; screen, depth and
// sleeps: platform/System.h.)

#include <functional>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

// While manual, timers are only recorded; a test fires them.
void SetManualTimers(bool manual);
struct ArmedTimer {
    CWnd* wnd;
    UINT_PTR id;
    UINT elapse;
};
std::vector<ArmedTimer> ArmedTimers();
// Delivers WM_TIMER for an armed timer through the loop; false when it is not armed.
bool FireTimer(CWnd* wnd, UINT_PTR id);

// Runs action inside the running modal loop (after the dialog's initialisation).
void PostTestAction(std::function<void()> action);
// Runs action inside the next modal loop to start once the running one has ended (a window the
// program makes anew after it).
void PostTestActionInNextRun(std::function<void()> action);

// Mouse input at a client point of wnd (a dialog or a control), through the window system.
void TestMouseDown(CWnd* wnd, POINT client);
void TestMouseUp(CWnd* wnd, POINT client);
void TestMouseMove(CWnd* wnd, POINT client, bool leftDown);
void TestClick(CWnd* wnd, POINT client);
void TestDoubleClick(CWnd* wnd, POINT client);
void TestRightClick(CWnd* wnd, POINT client);
// A turn of the wheel (120 a notch, forward positive) with the pointer at a client point.
void TestWheel(CWnd* wnd, POINT client, int delta);
// A touchpad pinch with the pointer at a client point: a begin, one zoom event for each value
// (the scale change: 0.1 spreads the fingers by a tenth, negative closes them), an end.
void TestPinch(CWnd* wnd, POINT client, const std::vector<double>& values);
// A key press and release on wnd (the focus goes there first). Shift+Tab comes as the window
// system sends it, as a back-tab key.
void TestKey(CWnd* wnd, UINT vk, bool ctrl = false, bool alt = false, bool shift = false);
// A key held down on wnd: `presses` key-downs (all but the first auto-repeated), one release.
void TestKeyHeld(CWnd* wnd, UINT vk, int presses);
// Queues the same click behind the events waiting, as input that has not been read yet.
void TestPostClick(CWnd* wnd, POINT client);
// Queues a key press and release on wnd the same way.
void TestPostKey(CWnd* wnd, UINT vk);

// A pixel of the window's client area as drawn on its backing image (controls: their area of
// the parent's image).
COLORREF TestGetPixel(CWnd* wnd, int x, int y);
// The backing image's size in device pixels, and one of its device pixels (x, y counted in device
// pixels from the client area's top left): on a scaled display a logical pixel covers several.
SIZE TestBackingSize(CWnd* wnd);
COLORREF TestGetDevicePixel(CWnd* wnd, int x, int y);
// A pixel of a window as the window system renders it, its standard controls included.
COLORREF TestRenderedPixel(CWnd* wnd, int x, int y);
// A pixel of a window's client area as the screen shows it now: what has been flushed to the
// window system, not what waits in the backing image.
COLORREF TestScreenPixel(CWnd* wnd, int x, int y);
// Runs observer each time the windows are painted while the user-interface thread waits for
// other work (empty: none).
void ObservePaintWaits(std::function<void()> observer);
// The text a standard control shows on screen (a label's or a push button's).
std::string TestShownText(CWnd* control);

// What an assistive technology reads of window w and everything inside it, depth first: the
// role, the name and the states a screen reader speaks.
struct AccessibleNode {
    int depth = 0;    // 0: the window
    std::string role; // "dialog", "push button", "graphic", or Qt's number of the role
    std::string name;
    bool pressed = false;
    bool checkable = false;
    bool checked = false;
    bool invisible = false;
    bool disabled = false;
    bool focused = false;
};
std::vector<AccessibleNode> TestAccessibleTree(CWnd* w);
// Presses control c as an assistive technology does (its default action); false without one.
bool TestAccessiblePress(CWnd* c);

// The system menu: while scripted, opening it records its item texts and chooses `choice`
// (0: dismissed) instead of showing it.
void ScriptSystemMenu(UINT_PTR choice);
void StopScriptingSystemMenu();
const std::vector<std::vector<std::string>>& RecordedSystemMenus();

// Makes top-level window w the active window at once, as a window manager's activation that has
// already arrived.
void TestActivateWindow(CWnd* w);
// How the window system knows top-level window w: the window it keeps w above (its transient
// parent; null: none), whether w is a dialog to it (kept above that window by the window
// manager), whether w is modal, and whether input to the window it is kept above is blocked now.
struct WindowSystemOwner {
    const CWnd* keptAbove = nullptr;
    bool dialog = false;
    bool modal = false;
    bool keptAboveBlocked = false;
};
WindowSystemOwner TestWindowSystemOwner(CWnd* w);
