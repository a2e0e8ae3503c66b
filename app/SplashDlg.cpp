// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: loads its picture at full size, takes the picture's size (never more than
// the screen's work area) and draws it, or a line of text when the picture does not decode.
#include "app/SplashDlg.h"

#include <algorithm>
#include <array>

#include "app/PictureDecoder.h"
#include "imaging/PaletteBlock.h"
#include "platform/Gdi.h"
#include "platform/System.h"
#include "platform/SystemPalette.h"
#include "platform/Translation.h"
#include "resources/Resources.h"

namespace {

const char* const kLoadingText = "Loading images...";

} // namespace

BEGIN_MESSAGE_MAP(CSplashDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CSplashDlg::CSplashDlg() : CDialog(IDD_SPLASH) {}

CSplashDlg::~CSplashDlg() = default;

BOOL CSplashDlg::Create(CWnd* pOwner) {
    return CDialog::Create(IDD_SPLASH, pOwner);
}

BOOL CSplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The template's own client size, kept when no picture loads; the line of text is then centred
    // in it.
    GetClientRect(&m_rcClient);
    m_picture.m_strFile = m_strFile;
    {
        CClientDC dc(this);
        // At 8 bits per pixel or fewer the picture is decoded to the colours the system palette
        // holds now. The block is a member, so it lasts beyond this scope until CloseSplash.
        if (dc.GetDeviceCaps(BITSPIXEL) <= 8) {
            std::array<PALETTEENTRY, 256> entries{};
            GetSystemPaletteEntries(0, 256, entries.data());
            m_pPalette = CreateSystemPaletteBlock(entries.data());
            // The read is handed over, leaving m_pRead null. Escape during the decode makes this
            // false, and the window then shows the text.
            m_bLoaded = CPictureDecoder::LoadNow(m_picture, true, false, m_pPalette.get(),
                                                 std::move(m_pRead), NoEscapeWaiting)
                            ? TRUE
                            : FALSE;
        } else {
            m_bLoaded = CPictureDecoder::LoadNow(m_picture, true, true, nullptr, std::move(m_pRead),
                                                 NoEscapeWaiting)
                            ? TRUE
                            : FALSE;
        }
    }
    if (m_bLoaded) {
        m_rcClient = m_picture.m_image.m_rcImage;
        // A picture larger than the work area would make a window nobody can see whole: it is
        // shown scaled down to fit, and kept inside the area.
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        const CRect rcWork(work);
        if (m_rcClient.Width() > rcWork.Width() || m_rcClient.Height() > rcWork.Height()) {
            const CRect fit = CPicture::AspectFit(CRect(0, 0, rcWork.Width(), rcWork.Height()),
                                                  SIZE{m_rcClient.Width(), m_rcClient.Height()});
            // A very long, thin picture can scale to less than one pixel across; one pixel is the
            // least, so the window never gets an empty side.
            m_rcClient = CRect(0, 0, std::max(1, fit.Width()), std::max(1, fit.Height()));
        }
        SetWindowPos(nullptr, 0, 0, m_rcClient.Width(), m_rcClient.Height(),
                     SWP_NOMOVE | SWP_NOZORDER);
        CRect rcWindow;
        GetWindowRect(&rcWindow);
        // With a work area from 0 to 1920 and a window 1560 wide at 500, the upper bound is 360
        // and the window moves there. The inner max keeps that bound from falling below the lower
        // one, which std::clamp requires: a window wider than the area goes to its left edge.
        const int x = std::clamp<int>(rcWindow.left, rcWork.left,
                                      std::max<int>(rcWork.left, rcWork.right - rcWindow.Width()));
        const int y = std::clamp<int>(rcWindow.top, rcWork.top,
                                      std::max<int>(rcWork.top, rcWork.bottom - rcWindow.Height()));
        if (x != rcWindow.left || y != rcWindow.top) {
            SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    }
    return TRUE;
}

void CSplashDlg::DrawSplash() {
    CClientDC dc(this);
    if (m_bLoaded) {
        m_picture.Draw(dc, m_rcClient);
        return;
    }
    const std::string text = Translate("Viewer", kLoadingText);
    const CSize extent = dc.GetTextExtent(text);
    // Text 100 wide in a client area of 300 starts 100 from the left; wider text overhangs both
    // sides equally.
    m_ptText.x = m_rcClient.left + (m_rcClient.Width() - extent.cx) / 2;
    m_ptText.y = m_rcClient.top + (m_rcClient.Height() - extent.cy) / 2;
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(m_ptText.x, m_ptText.y, text);
}

void CSplashDlg::OnPaint() {
    CDialog::OnPaint();
    DrawSplash();
}

// The window is modeless, so it is destroyed here; the base class's handler would end a modal
// dialog.
void CSplashDlg::OnCancel() {
    CloseSplash();
}

void CSplashDlg::CloseSplash() {
    // The window goes before the palette block, so no paint comes after the block is freed.
    DestroyWindow();
    m_pPalette.reset();
}
