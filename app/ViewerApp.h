// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application object: runs the main window modally, then the program ends.

#include "platform/App.h"
#include "platform/DiscReader.h"

#include <memory>

class CViewerApp : public CWinApp {
public:
    CViewerApp();
    BOOL InitInstance() override;

    // Started from the desktop's menu: when the start folder holds no picture, the folder
    // picker comes first instead of the messages that end the start.
    bool m_bPickFolder = false;

    // The first screen's files (splash, logo), asked for of the disc at the program's start so
    // that they are read while the window system starts (main calls it).
    void AskStartFiles();

private:
    std::shared_ptr<CDiscReader::CRead> m_pSplashRead;
    std::shared_ptr<CDiscReader::CRead> m_pLogoRead;
};
