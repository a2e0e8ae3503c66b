// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: "splash.jpg" (or a line of text) shown while the first roll loads.
#pragma once

#include <memory>
#include <string>

#include "imaging/Picture.h"
#include "platform/Dialog.h"
#include "platform/DiscReader.h"
#include "platform/GdiTypes.h"
#include "platform/Palette.h"

class CSplashDlg : public CDialog {
public:
    CSplashDlg();
    ~CSplashDlg() override;

    // A modeless window from template 174; false when it could not be made.
    BOOL Create(CWnd* pOwner);
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void DrawSplash();
    // Destroys the window and frees the palette block; harmless when already closed.
    void CloseSplash();

    std::string m_strFile;
    // The file's read, asked for before the window was made (may be null).
    std::shared_ptr<CDiscReader::CRead> m_pRead;
    CPicture m_picture;
    CRect m_rcClient;
    BOOL m_bLoaded = FALSE;
    CPoint m_ptText;
    std::unique_ptr<LOGPALETTE256> m_pPalette;

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
};
