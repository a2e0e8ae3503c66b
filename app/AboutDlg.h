// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The About box: the application's version line.

#include "platform/Window.h"

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* pParent = nullptr);
    BOOL OnInitDialog() override;
};
