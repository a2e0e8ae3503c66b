// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colours of the picture area, which differ between true-colour and 8-bit displays: an 8-bit
// display shows the pure colours of its reserved palette entries.

#include "imaging/Picture.h"
#include "platform/GdiTypes.h"

struct ViewColors {
    COLORREF crBacking;  // thumbnail backing, not selected
    COLORREF crSelected; // thumbnail backing, selected
    COLORREF crFrame;    // band around the enlarged picture
};

constexpr ViewColors ViewColorsFor(bool bTrueColor) {
    return bTrueColor ? ViewColors{RGB(235, 235, 235), RGB(200, 0, 0), RGB(242, 242, 242)}
                      : ViewColors{RGB(255, 255, 255), RGB(255, 0, 0), RGB(255, 255, 255)};
}

// Outlines and the lines of the hidden-picture hatch, in both display modes.
inline constexpr COLORREF kOutline = RGB(55, 55, 55);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// True when the picture holds a decoded image that can be drawn.
inline bool HoldsImage(const CPicture& picture) {
    return picture.m_bLoaded && picture.m_image.HasPixels();
}
