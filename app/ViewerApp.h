#pragma once

// The application object: runs the main window modally, then the program ends.

#include "platform/App.h"

class CViewerApp : public CWinApp {
public:
    CViewerApp();
    BOOL InitInstance() override;
};
