// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way tests and benchmarks reach the main window's private state: `Peer(dlg).m_nCurPicture`
// names the window's own member, read or written in place. Prefer the window's operations where
// one says what the test means; this is for arranging a state and reading back what one did.

#include "app/ViewerDlg.h"

// Every member of the window's state a test may reach, by its name in CViewerDlg.
#define QUILLET_VIEWER_DLG_STATE(X)                                                                \
    X(m_pCopyProgress)                                                                             \
    X(m_nGridLayout)                                                                               \
    X(m_nThumbnailPass)                                                                            \
    X(m_decoder)                                                                                   \
    X(m_bStandIn)                                                                                  \
    X(m_bWaitForFull)                                                                              \
    X(m_nPointedPicture)                                                                           \
    X(m_ptPointer)                                                                                 \
    X(m_bExitServed)                                                                               \
    X(m_bTrueColorDisplay)                                                                         \
    X(m_rcView)                                                                                    \
    X(m_nViewMode)                                                                                 \
    X(m_nRolls)                                                                                    \
    X(m_nCurRoll)                                                                                  \
    X(m_rolls)                                                                                     \
    X(m_strStartDir)                                                                               \
    X(m_strRoot)                                                                                   \
    X(m_strRollDir)                                                                                \
    X(m_strPictureDir)                                                                             \
    X(m_strHiResDir)                                                                               \
    X(m_cellRects)                                                                                 \
    X(m_pictures)                                                                                  \
    X(m_nPictures)                                                                                 \
    X(m_nCurPicture)                                                                               \
    X(m_viewPicture)                                                                               \
    X(m_rcPicture)                                                                                 \
    X(m_bSlideShow)                                                                                \
    X(m_toolTip)                                                                                   \
    X(m_hAccel)                                                                                    \
    X(m_ptDragStart)                                                                               \
    X(m_bDragging)                                                                                 \
    X(m_nWheelRest)                                                                                \
    X(m_nPressedButton)                                                                            \
    X(m_bAllLoaded)                                                                                \
    X(m_bExitPending)                                                                              \
    X(m_splash)                                                                                    \
    X(m_logo)                                                                                      \
    X(m_rcLogo)                                                                                    \
    X(m_pDisplayPalette)                                                                           \
    X(m_dataFile)                                                                                  \
    X(m_font)                                                                                      \
    X(m_rcMaxWindow)                                                                               \
    X(m_bHelpFile)                                                                                 \
    X(m_nSlideInterval)                                                                            \
    X(m_strSaveFolder)                                                                             \
    X(m_hIcon)                                                                                     \
    X(m_strHelpFile)

class CViewerDlgPeer {
public:
    // Only m_dlg is named here; the other references are bound by their own initialisers, which
    // run after it because members are initialised in the order of their declaration. `explicit`
    // keeps a window from turning into a peer unasked.
    explicit CViewerDlgPeer(CViewerDlg& dlg) : m_dlg(dlg) {}

private:
    // Being a reference, it cannot be bound again, so a peer cannot be assigned to another
    // window's. Copying a peer gives a second one for the same window.
    CViewerDlg& m_dlg; // first: the references below are bound from it

public:
// The argument names a member, which no parentheses may surround.
#define QUILLET_PEER_MEMBER(member)                                                                \
    decltype(CViewerDlg::member)& member = m_dlg.member; // NOLINT(bugprone-macro-parentheses)
    // Expands to one declaration per listed name; for X(m_nRolls) it is
    // `decltype(CViewerDlg::m_nRolls)& m_nRolls = m_dlg.m_nRolls;`. The type comes from the
    // window's own declaration, so changing it there needs no change here, while renaming or
    // removing a member stops the build until the list follows. To reach one more member, add its
    // name to the list. The order of the names does not matter, since each reference depends on
    // m_dlg alone.
    QUILLET_VIEWER_DLG_STATE(QUILLET_PEER_MEMBER)
#undef QUILLET_PEER_MEMBER

    // The size from which a full decode shows the thumbnail first; shared by every window.
    static inline std::int64_t& s_nStandInPixels = CViewerDlg::s_nStandInPixels;
};

// Returns a temporary that lives until the end of the full expression, yet what is reached through
// it belongs to the window. So `const CRect& rc = Peer(dlg).m_rcPicture;` stays valid after the
// peer has gone, for as long as the window lives, and it follows later changes of the rectangle.
// Take a copy instead, as in `const CRect rc = ...`, to compare a state before and after a step.
// The same holds for a loop over Peer(dlg).m_pictures, whose elements are the window's own.
inline CViewerDlgPeer Peer(CViewerDlg& dlg) {
    return CViewerDlgPeer(dlg);
}
