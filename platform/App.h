// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application object: one per program, constructed before AfxWinMain runs it.

#include <string>

#include "platform/WinTypes.h"

class CWinApp {
public:
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();

    CWnd* m_pMainWnd = nullptr;
    std::string m_strAppName;
    // The id of the program's desktop entry, given to the desktop so that it groups the windows
    // with the entry and shows its icon; none when empty.
    std::string m_strDesktopFileName;
};

CWinApp* AfxGetApp();

// The executable's file name without folder and extension.
std::string AfxGetAppName();

// Starts the window system (or joins the one already running), runs the application object's
// InitInstance and returns the exit status. There is no message loop after it.
int AfxWinMain(int argc, char** argv);
