#pragma once

#include "platform/Window.h"

// The About box: the application's version line.
class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    BOOL OnInitDialog() override;
};
