// SPDX-License-Identifier: GPL-3.0-or-later
// The view state of a picture: its text form and the hand-over between a roll picture and the
// enlarged picture.

#include "imaging/Picture.h"
#include "imaging/Truncate.h"

#include "util/PathUtil.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// Zoom x 100 as written to the data file. The small allowance keeps a value read from the file
// (143 is read as 1.43, which is 142.99999... when multiplied back) from losing one step on
// every save; genuine fractions such as 172.8 still truncate.
std::int32_t ZoomPercent(double zoom) {
    return TruncToInt(zoom * 100.0 + 1e-7);
}

// What a data file may say, held to what the drawing can take: a pan beyond half the largest
// device coordinate can never be reached by panning (the limit is half the drawn size beyond the
// view), and zooms beyond 0.01 to 10000 show nothing a user could tell apart. Held there, no later
// turn, scaling or clamp of the pan can overflow.
constexpr std::int32_t kMaxPan = std::numeric_limits<std::int32_t>::max() / 2;
constexpr std::int32_t kMinZoomPercent = 1;
constexpr std::int32_t kMaxZoomPercent = 1000000;

} // namespace

CPicture::CPicture(const CPicture& other) : CPicture() {
    *this = other;
}

CPicture& CPicture::operator=(const CPicture& other) {
    if (this == &other) {
        return *this;
    }
    // Image side.
    m_strFile = other.m_strFile;
    m_crBackground = other.m_crBackground;
    m_bLoaded = other.m_bLoaded;
    m_bLoadFailed = other.m_bLoadFailed;
    m_bTrueColor = other.m_bTrueColor;
    ReleasePalette();
    if (other.m_pPaletteBlock != nullptr) {
        m_pPaletteBlock = std::make_unique<LOGPALETTE256>(*other.m_pPaletteBlock);
    }
    if (other.m_pColorTable != nullptr) {
        m_pColorTable = std::make_unique<RGBQUAD[]>(256);
        std::copy_n(other.m_pColorTable.get(), 256, m_pColorTable.get());
    }
    // The image goes through SetImage, which lays the block out for a header of rounded size
    // again; a plain copy would have the true width's stride under the rounded header.
    if (other.m_image.HasPixels()) {
        CImageBuffer image;
        image.Assign(other.m_image);
        image.m_pOwner = this;
        SetImage(image);
    } else {
        m_image.Free();
        m_image.SetFormat(this, other.m_image.m_nFormat);
        m_image.m_rcImage = other.m_image.m_rcImage;
        m_image.m_rcAlloc = other.m_image.m_rcAlloc;
        m_pDibHeader = other.m_pDibHeader;
        m_hPalette = other.m_hPalette;
    }

    // State side.
    m_dZoom = other.m_dZoom;
    m_nPanX = other.m_nPanX;
    m_nPanY = other.m_nPanY;
    m_nRotation = other.m_nRotation;
    m_nEnlargedPanX = other.m_nEnlargedPanX;
    m_nEnlargedPanY = other.m_nEnlargedPanY;
    m_dBaseScale = other.m_dBaseScale;
    m_dEnlargedBaseScale = other.m_dEnlargedBaseScale;
    m_transform = other.m_transform;
    m_bModified = other.m_bModified;
    m_bHidden = other.m_bHidden;
    m_strSavedState = other.m_strSavedState;
    CopyStateOrigin(other);
    return *this;
}

std::string CPicture::FormatState() {
    std::string record = m_transform.GetText();
    char rest[64];
    std::snprintf(rest, sizeof rest, ";%d;%d,%d;%d", ZoomPercent(m_dZoom), m_nPanX, m_nPanY,
                  m_bHidden != 0 ? 1 : 0);
    return record + rest;
}

void CPicture::ParseState(const std::string& line, bool remember) {
    std::string record = GetField(line, 0, ';');
    const int zoomPercent = TextToInt(GetField(line, 1, ';'));
    double zoom =
        zoomPercent > 0 ? std::clamp(zoomPercent, kMinZoomPercent, kMaxZoomPercent) * 0.01 : 0.0;
    std::string pan = GetField(line, 2, ';');
    m_bHidden = TextToInt(GetField(line, 3, ';')) == 1 ? 1 : 0;

    m_transform.SetText(record);
    m_nRotation = m_transform.m_nRotation;
    m_dZoom = zoom > 0.0 ? zoom : 1.0;
    m_nPanX = std::clamp<std::int32_t>(TextToInt(GetField(pan, 0, ',')), -kMaxPan, kMaxPan);
    m_nPanY = std::clamp<std::int32_t>(TextToInt(GetField(pan, 1, ',')), -kMaxPan, kMaxPan);
    m_nEnlargedPanX = 0;
    m_nEnlargedPanY = 0;
    m_dBaseScale = 1.0;
    m_dEnlargedBaseScale = 1.0;
    if (remember) {
        m_strSavedState = line;
        m_bStateLine = true;
    }
}

void CPicture::MarkSaved() {
    m_strSavedState = FormatState();
    m_bModified = 0;
    m_bStateLine = true;
}

bool CPicture::ReloadSaved() {
    ParseState(m_strSavedState, false);
    m_bLoaded = false;
    m_bModified = 0;
    return Load(false, m_bTrueColor != 0, m_pPaletteBlock.get());
}

void CPicture::ResetView() {
    m_dZoom = 1.0;
    m_nPanX = 0;
    m_nPanY = 0;
    m_bModified = 1;
}

void CPicture::SetRotation(int angle) {
    m_bModified = 1;
    m_nRotation = angle;
    m_transform.m_nRotation = angle;
}

void CPicture::ToggleHidden() {
    m_bModified = 1;
    m_bHidden = m_bHidden != 0 ? 0 : 1;
}

void CPicture::TakeViewState(const CPicture& enlarged) {
    m_nRotation = enlarged.m_nRotation;
    m_dZoom = enlarged.m_dZoom;
    m_transform = enlarged.m_transform;
    m_bHidden = enlarged.m_bHidden;
    m_strSavedState = enlarged.m_strSavedState;
    m_bModified = enlarged.m_bModified;
    CopyStateOrigin(enlarged);
    m_nEnlargedPanX = enlarged.m_nPanX;
    m_nEnlargedPanY = enlarged.m_nPanY;
    m_dEnlargedBaseScale = enlarged.m_dBaseScale;
}

void CPicture::CopyViewState(const CPicture& rollPicture, bool withPan) {
    m_nRotation = rollPicture.m_nRotation;
    m_dZoom = rollPicture.m_dZoom;
    m_transform = rollPicture.m_transform;
    m_bHidden = rollPicture.m_bHidden;
    m_strSavedState = rollPicture.m_strSavedState;
    m_bModified = rollPicture.m_bModified;
    CopyStateOrigin(rollPicture);
    if (withPan) {
        m_nPanX = rollPicture.m_nEnlargedPanX;
        m_nPanY = rollPicture.m_nEnlargedPanY;
        m_dBaseScale = rollPicture.m_dEnlargedBaseScale;
    }
}

void CPicture::ConvertPan(const CPicture& enlarged, bool toEnlarged) {
    double own = m_image.Width();
    double scaled = enlarged.m_image.Width() * enlarged.m_dBaseScale;
    // Without both widths there is no factor between the two pans: each keeps its value.
    if (own == 0.0 || scaled == 0.0) {
        return;
    }
    if (toEnlarged) {
        SViewGeometry g = Geometry();
        g.ScalePan(scaled / own);
        m_nEnlargedPanX = g.panX;
        m_nEnlargedPanY = g.panY;
    } else {
        SViewGeometry g = enlarged.Geometry();
        g.ScalePan(own / scaled);
        m_nPanX = g.panX;
        m_nPanY = g.panY;
    }
}

bool CPicture::EnlargedPanStale() const {
    return (m_nEnlargedPanX == 0) != (m_nPanX == 0) || (m_nEnlargedPanY == 0) != (m_nPanY == 0);
}

std::string CPicture::NewPictureState() const {
    CPicture fresh;
    fresh.m_nRotation = m_nCameraTurn;
    fresh.m_transform.m_nRotation = m_nCameraTurn;
    return fresh.FormatState();
}

void CPicture::TakeCameraTurn(int turn) {
    m_nCameraTurn = turn;
    m_bCameraTurnRead = true;
    if (m_bStateLine) {
        return;
    }
    // A picture the user has not turned starts from the camera's turn. One turned before its file
    // was read keeps the user's turn; Reload brings either back to upright.
    if (m_nRotation == 0 && m_transform.m_nRotation == 0) {
        m_nRotation = turn;
        m_transform.m_nRotation = turn;
    }
    m_strSavedState = NewPictureState();
}

void CPicture::CopyStateOrigin(const CPicture& other) {
    m_nCameraTurn = other.m_nCameraTurn;
    m_bCameraTurnRead = other.m_bCameraTurnRead;
    m_bStateLine = other.m_bStateLine;
}
