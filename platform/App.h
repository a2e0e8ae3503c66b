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
};

CWinApp* AfxGetApp();

// The executable's file name without folder and extension.
std::string AfxGetAppName();

// Starts the window system, runs the application object's InitInstance and returns the exit
// status. There is no message loop after it.
int AfxWinMain(int argc, char** argv);
