// SPDX-License-Identifier: GPL-3.0-or-later
// The application object and AfxWinMain, which holds the window system up while it runs.
#include "platform/App.h"

#include <filesystem>

#include "platform/Application.h"
#include "platform/Files.h"

namespace {
// A function-local static is set up on first use, so a CWinApp built during static initialisation
// can register whatever the order of the source files.
CWinApp*& TheApp() {
    static CWinApp* app = nullptr;
    return app;
}
} // namespace

CWinApp::CWinApp(const char* appName) : m_strAppName(appName != nullptr ? appName : "") {
    TheApp() = this;
}

CWinApp::~CWinApp() {
    // A later object may have taken the slot; destroying the earlier one must not clear it.
    if (TheApp() == this) {
        TheApp() = nullptr;
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

CWinApp* AfxGetApp() {
    return TheApp();
}

std::string AfxGetAppName() {
    if (CWinApp* app = AfxGetApp(); app != nullptr && !app->m_strAppName.empty()) {
        return app->m_strAppName;
    }
    return std::filesystem::path(GetModuleFileName()).stem().string();
}

int AfxWinMain(int argc, char** argv) {
    // Lives until the return, so its destructor runs the deferred window deletions after
    // InitInstance.
    CPlatformSession session(argc, argv, false);
    CWinApp* app = AfxGetApp();
    if (app == nullptr) {
        return 1;
    }
    // Set before InitInstance, which may create windows.
    if (!app->m_strDesktopFileName.empty()) {
        SetDesktopFileName(app->m_strDesktopFileName);
    }
    app->InitInstance();
    return 0;
}
