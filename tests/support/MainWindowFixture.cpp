// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the main-window tests: running the viewer, the rectangles and tips of its controls.
#include "support/MainWindowFixture.h"

#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "resources/Bitmaps.h"
#include "support/ViewerDlgPeer.h"

// Runs the main window through RunViewer and gives the body handed to Run static readers of that
// window. Control rectangles come back in the window's client coordinates, while tips and picture
// names are read from its private members through the peer. Two free functions judge a button by
// the pixels it shows: one sorts them against a bitmap resource and collects its findings in a
// ButtonComparison, the other asks only whether they are black.
INT_PTR MainWindowTest::Run(const CFixtureDisk& disk,
                            const std::function<void(CViewerDlg&)>& body) {
    return RunViewer(disk, body);
}

CRect MainWindowTest::ClientRectOf(CViewerDlg& dlg, int id) {
    CRect rc;
    dlg.GetDlgItem(id)->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    return rc;
}

std::string MainWindowTest::Tip(CViewerDlg& dlg, int id) {
    std::string text;
    Peer(dlg).m_toolTip.GetText(text, dlg.GetDlgItem(id));
    return text;
}

std::vector<std::string> MainWindowTest::PictureNames(CViewerDlg& dlg) {
    std::vector<std::string> names;
    for (const CPicture& picture : Peer(dlg).m_pictures) {
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare name is kept whole.
        names.push_back(picture.m_strFile.substr(picture.m_strFile.rfind('/') + 1));
    }
    return names;
}

ButtonComparison CompareButton(CWnd* button, int bitmapId, int dx, int dy) {
    ButtonComparison result;
    const CBitmapResource* bitmap = FindBitmapResource(bitmapId);
    if (bitmap == nullptr) {
        ADD_FAILURE() << "no bitmap " << bitmapId;
        return result;
    }
    CRect rc;
    button->GetClientRect(&rc);
    for (int y = 0; y < rc.bottom; ++y) {
        for (int x = 0; x < rc.right; ++x) {
            const COLORREF shown = TestGetPixel(button, x, y);
            const int bx = x - dx, by = y - dy;
            // With dx = 3 and dy = 2, button pixel (10, 7) is bitmap pixel (7, 5). A negative
            // index takes the pixel out of both counts and leaves only the check for black.
            const int index = BitmapPixelIndex(*bitmap, bx, by);
            if (index < 0) {
                if (shown != RGB(0, 0, 0)) {
                    result.bOutsideBlack = false;
                }
                continue;
            }
            const CBitmapColor c = kBitmapPalette[index];
            if (shown == RGB(c.r, c.g, c.b)) {
                ++result.nSame;
                continue;
            }
            ++result.nDifferent;
            // The minimum starts at 99, so a first difference at column 120 still reads 99.
            result.nMinDiffX = std::min(result.nMinDiffX, bx);
            const int r = GetRValue(shown), g = GetGValue(shown), b = GetBValue(shown);
            // Only differing pixels get this far, so red or dark parts of the bitmap itself set
            // neither flag. One pixel can set both: (150, 0, 0) does.
            if (r >= 150 && g <= 90 && b <= 90) {
                result.bRedInk = true;
            }
            if (r + g + b <= 150) {
                result.bDarkInk = true;
            }
        }
    }
    return result;
}

bool ButtonAllBlack(CWnd* button) {
    CRect rc;
    button->GetClientRect(&rc);
    for (int y = 0; y < rc.bottom; ++y) {
        for (int x = 0; x < rc.right; ++x) {
            if (TestGetPixel(button, x, y) != RGB(0, 0, 0)) {
                return false;
            }
        }
    }
    return true;
}
