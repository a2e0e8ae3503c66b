// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: its caption and the version line.
#include "app/AboutDlg.h"

#include "platform/App.h"
#include "resources/Resources.h"
#include "resources/Strings.h"

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent) {}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(FormatString(IDS_ABOUT_ITEM, AfxGetAppName()));
    SetDlgItemText(IDC_VERSION, FormatString(IDS_VERSION, AfxGetAppName(), QUILLET_VERSION));
    return TRUE;
}
