// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application object: runs the main window modally, then the program ends.

#include "platform/App.h"

class CViewerApp : public CWinApp {
public:
    CViewerApp();
    BOOL InitInstance() override;

    // Started from the desktop's menu: when the start folder holds no picture, the folder
    // picker comes first instead of the messages that end the start.
    bool m_bPickFolder = false;
};
