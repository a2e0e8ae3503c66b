// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The "please wait" window: one line of text and a progress bar, shown while long work runs on
// the user-interface thread, staying visible for a minimum time.

#include <cstdint>
#include <string>

#include "platform/Window.h"

class CMessageDlg : public CDialog {
public:
    explicit CMessageDlg(CWnd* pParent = nullptr);
    ~CMessageDlg() override;

    // The modeless window from its template; true when it was created.
    BOOL Create(CWnd* pParent = nullptr);
    // Shows the window; the first showing arms the minimum time of nSeconds (0: none).
    void ShowMessage(int nSeconds);
    // Hides the window once the minimum time has passed, pausing for the rest of it.
    void HideMessage();
    // Work done of the total (any unit); the bar is drawn when the total is above 0. The window
    // is repainted and shown on the screen at once, at most ten times a second unless `bNow`,
    // without letting any window handle input or timers meanwhile.
    void SetProgress(std::int64_t nDone, std::int64_t nTotal, bool bNow = false);
    // The bar's rectangle in the client area.
    CRect ProgressRect() const;

    int m_nState = 0; // 0 no window, 1 hidden, 2 shown
    std::string m_strCaption;
    int m_nMinSeconds = 0;
    bool m_bMinTimeElapsed = false;
    std::string m_strMessage;
    std::int64_t m_nDone = 0;
    std::int64_t m_nTotal = 0;

    static constexpr UINT_PTR kMinTimeTimer = 3;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnClose();
    void OnTimer(UINT_PTR nIDEvent);
    void OnPaint();

private:
    std::int64_t m_nLastPaint = 0; // steady-clock milliseconds of the last repaint

    DECLARE_MESSAGE_MAP()
};
