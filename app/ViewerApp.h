// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application object: runs the main window modally, then the program ends.

#include "platform/App.h"
#include "platform/DiscReader.h"

#include <memory>
#include <string>

class CViewerApp : public CWinApp {
public:
    CViewerApp();
    BOOL InitInstance() override;

    // Started from the desktop's menu: when the start folder holds no picture, the folder
    // picker comes first instead of the messages that end the start.
    bool m_bPickFolder = false;

    // A picture given on the command line: the roll that lists it (0: the root; -1: none) and
    // the listed picture's file name, shown enlarged once the roll is loaded.
    int m_nStartRoll = -1;
    std::string m_strStartPicture;

    // The first screen's files (splash, logo) of the start folder, asked for of the disc once the
    // command line has moved there, so that they are read while the window system starts.
    void AskStartFiles();

private:
    std::shared_ptr<CDiscReader::CRead> m_pSplashRead;
    std::shared_ptr<CDiscReader::CRead> m_pLogoRead;
};
