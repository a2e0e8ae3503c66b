#pragma once

#include "platform/App.h"

// The application object: runs the main window modally, then the program ends.
class CViewerApp : public CWinApp {
public:
    CViewerApp();
    BOOL InitInstance() override;
};
