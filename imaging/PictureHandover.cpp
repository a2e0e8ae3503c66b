// SPDX-License-Identifier: GPL-3.0-or-later
// Taking over a picture decoded on another thread into one of the main window's pictures.

#include "imaging/Picture.h"

#include <utility>

void CPicture::TakeImage(CPicture& decoded) {
    m_image.Swap(decoded.m_image);
    m_image.m_pOwner = this;
    m_bLoaded = decoded.m_bLoaded;
    m_bLoadFailed = decoded.m_bLoadFailed;
    m_bTrueColor = decoded.m_bTrueColor;
    std::swap(m_pPaletteBlock, decoded.m_pPaletteBlock);
    std::swap(m_pColorTable, decoded.m_pColorTable);
    std::swap(m_hPalette, decoded.m_hPalette);
    std::swap(m_pDibHeader, decoded.m_pDibHeader);
    // The camera's turn the decode read is this picture's new-picture state, not a change.
    if (decoded.m_bCameraTurnRead && !m_bCameraTurnRead) {
        TakeCameraTurn(decoded.m_nCameraTurn);
    }
    // A load takes the turn from the transform record, as a load here would have.
    m_nRotation = decoded.m_nRotation;
    decoded.m_bLoaded = false;
}
