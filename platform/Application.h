// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The platform session: the window system held up for a run, and the desktop's name for it.

#include <memory>
#include <string>

// Holds the window system up for a test run, a tool, or (headless = false) the program itself.
// Headless sessions use the offscreen platform unless QT_QPA_PLATFORM says otherwise. A session
// made while another one runs joins it.
class CPlatformSession {
public:
    CPlatformSession(int& argc, char** argv, bool headless = true);
    ~CPlatformSession();
    CPlatformSession(const CPlatformSession&) = delete;
    CPlatformSession& operator=(const CPlatformSession&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Names the desktop entry the running program belongs to (its id, without ".desktop").
void SetDesktopFileName(const std::string& id);

// True when a window system is named: a display (DISPLAY, WAYLAND_DISPLAY) or a platform chosen
// by QT_QPA_PLATFORM. Without one the window system cannot start.
bool DisplayNamed();

// True when a window system Qt would use answers: an X server (DISPLAY) or a Wayland compositor
// that QT_QPA_PLATFORM allows (any of a ";" list) accepts a connection. A platform that needs no
// display server (offscreen, a frame buffer) answers. A display named but not reachable (a server
// gone, no compositor) would end the window system's start in an abort.
bool DisplayAnswers();

// Shows why the program cannot start in a message box with the stop icon, for a user started
// from the desktop who sees no terminal; the window system is started for it when it is not up.
// `program` is the executable's path, which names the box.
void ShowStartError(const std::string& program, const std::string& text);
