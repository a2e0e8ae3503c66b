// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding ahead for the main window: the grid's thumbnails on the worker pool, the enlarged
// picture's neighbours, and the thumbnail shown in the picture rectangle until the full picture
// is decoded.

#include "app/ViewColors.h"
#include "app/ViewerDlg.h"
#include "jpeg/JpegFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>

namespace {

// Bytes enough for a picture's header, its EXIF block included.
constexpr std::size_t kHeaderBytes = std::size_t{128} * 1024;

// The size of the picture a full-size load of `path` gives, with `rollPicture`'s turn, read from
// the file's first bytes `head` or, when they do not hold the whole header, from the file; false
// when the header cannot be read.
bool FullSizeOf(const std::string& path, std::span<const std::uint8_t> head,
                const CPicture& rollPicture, SIZE& size) {
    CJpegFile codec;
    codec.SetSourceBytes(head);
    if (!codec.Open(path, CJpegFile::modeRead)) {
        return !head.empty() && FullSizeOf(path, {}, rollPicture, size);
    }
    if (codec.m_sizes.IsEmpty()) {
        codec.BuildSizeList();
        codec.m_sizes.SortByWidth();
    }
    if (codec.m_sizes.IsEmpty()) {
        return false;
    }
    size = codec.m_sizes.Largest();
    codec.Close();
    // The load takes the turn from the transform record when there is one.
    const int turn = rollPicture.m_transform.m_strText.empty()
                         ? rollPicture.m_nRotation
                         : rollPicture.m_transform.m_nRotation;
    if (turn % 180 != 0) {
        std::swap(size.cx, size.cy);
    }
    return size.cx > 0 && size.cy > 0;
}

} // namespace

void CViewerDlg::StartThumbnailDecodes() {
    m_decoder.SetDisplay(m_bTrueColorDisplay != FALSE, m_pDisplayPalette.get());
    m_decoder.StartThumbnails(m_pictures, GridCount());
}

void CViewerDlg::AbandonDecodes() {
    m_decoder.AbandonThumbnails();
    m_decoder.DropFull();
    m_nPointedPicture = -1;
    m_bStandIn = FALSE;
}

BOOL CViewerDlg::LoadViewPicture(int i, BOOL bForce) {
    CPicture& picture = m_pictures[static_cast<std::size_t>(i)];
    if (bForce) {
        m_decoder.DropFull(); // a reload decodes the file again
    }
    m_decoder.SetDisplay(m_bTrueColorDisplay != FALSE, m_pDisplayPalette.get());
    // A copy decoded ahead that failed is not taken for the answer: the file is read again now
    // that the user asks for the picture, as the disc may have been put back meanwhile.
    if (m_decoder.TakeFull(m_viewPicture.m_strFile, picture, m_viewPicture) &&
        m_viewPicture.m_bLoaded) {
        return TRUE;
    }
    return CPictureDecoder::LoadNow(m_viewPicture, true, m_bTrueColorDisplay != FALSE,
                                    m_pDisplayPalette.get())
               ? TRUE
               : FALSE;
}

std::function<void()> CViewerDlg::FullDecodedCall() {
    std::weak_ptr<int> alive = m_pAlive;
    return [this, alive] {
        if (!alive.expired()) {
            OnFullDecoded();
        }
    };
}

void CViewerDlg::KeepDecodedAhead(const std::vector<int>& pictures) {
    std::vector<std::string> paths;
    paths.reserve(pictures.size());
    for (int k : pictures) {
        paths.push_back(HiResPath(m_pictures[static_cast<std::size_t>(k)].m_strFile));
    }
    m_decoder.SetDisplay(m_bTrueColorDisplay != FALSE, m_pDisplayPalette.get());
    m_decoder.KeepFull(paths);
    for (std::size_t n = 0; n < paths.size(); ++n) {
        m_decoder.StartFull(paths[n], m_pictures[static_cast<std::size_t>(pictures[n])], true,
                            FullDecodedCall());
    }
}

void CViewerDlg::PrefetchNeighbours(int i) {
    std::vector<int> neighbours;
    if (m_bSlideShow) {
        neighbours.push_back(NextVisiblePicture(i, false));
    } else {
        neighbours = {i + 1, i - 1};
    }
    std::erase_if(neighbours, [&](int k) {
        return k < 0 || k >= static_cast<int>(m_pictures.size()) || k == i;
    });
    KeepDecodedAhead(neighbours);
}

void CViewerDlg::DecodeAheadInGrid() {
    if (m_nViewMode != ViewMode::Grid || !m_bAllLoaded || m_bSlideShow) {
        return; // the first grid's thumbnails come first
    }
    std::vector<int> wanted;
    // The picture rested on first: the user is about to open it.
    for (int k : {m_nPointedPicture, m_nCurPicture}) {
        if (k < 0 || k >= RollPictureCount() ||
            std::find(wanted.begin(), wanted.end(), k) != wanted.end()) {
            continue;
        }
        const std::string path = HiResPath(m_pictures[static_cast<std::size_t>(k)].m_strFile);
        if (m_viewPicture.m_strFile == path && HoldsImage(m_viewPicture)) {
            continue; // the enlarged view's own copy serves it
        }
        wanted.push_back(k);
    }
    KeepDecodedAhead(wanted);
}

void CViewerDlg::OnPointerRest() {
    if (m_nViewMode != ViewMode::Grid) {
        KillTimer(kPointerRestTimer);
        return;
    }
    if (!m_bAllLoaded) {
        return; // the first grid is still decoding: asked again at the timer's next round
    }
    KillTimer(kPointerRestTimer);
    const int cell = CellAt(m_ptPointer);
    if (cell >= 0 && cell != m_nCurPicture) {
        m_nPointedPicture = cell;
    }
    DecodeAheadInGrid();
}

CPicture* CViewerDlg::PrepareStandIn(int i, BOOL bForce, CPicture& thumbnail) {
    if (bForce || m_bSlideShow || m_bWaitForFull) {
        return nullptr;
    }
    const CPicture& picture = m_pictures[static_cast<std::size_t>(i)];
    const std::string path = HiResPath(picture.m_strFile);
    SIZE full{};
    if ((m_viewPicture.m_strFile == path &&
         (HoldsImage(m_viewPicture) || m_viewPicture.m_bLoadFailed)) ||
        !HoldsImage(picture) || m_decoder.FullReady(path, picture) ||
        // A copy decoded ahead has its file read already, or being read: the header comes
        // from those bytes, so that a disc does not seek to the file twice.
        !FullSizeOf(path, m_decoder.FullHead(path, picture, kHeaderBytes), picture, full) ||
        std::int64_t{full.cx} * full.cy < s_nStandInPixels) {
        // Decoded already, nothing to stand in, an error to show as ever, or a decode too quick
        // to be worth two drawings.
        return nullptr;
    }
    m_rcPicture = FitPictureRect(full.cx, full.cy);
    // A fitted picture much larger than the view is first decoded at the size it is drawn at.
    int scale = 1;
    if (picture.m_dZoom == 1.0) {
        const double ratio = DevicePixelRatio();
        const auto device = [ratio](int side) {
            return static_cast<int>(std::lround(side * ratio));
        };
        scale = StandInScale(full, SIZE{device(m_rcView.Width()), device(m_rcView.Height())},
                             SIZE{device(m_rcPicture.Width()), device(m_rcPicture.Height())});
    }
    m_decoder.SetDisplay(m_bTrueColorDisplay != FALSE, m_pDisplayPalette.get());
    m_decoder.StartFull(path, picture, false, FullDecodedCall(), scale);

    // The thumbnail, or the picture decoded at a fraction of its size once that has ended, in
    // the rectangle the full picture will have, with its zoom and pan.
    CPicture* standIn = m_decoder.StandInOf(path, picture);
    if (standIn == nullptr) {
        thumbnail = picture;
        standIn = &thumbnail;
    }
    const double thumbnailScale =
        static_cast<double>(m_rcPicture.Width()) / picture.m_image.Width();
    standIn->m_dZoom = picture.m_dZoom;
    standIn->m_crBackground = picture.m_crBackground;
    standIn->m_dBaseScale = static_cast<double>(m_rcPicture.Width()) / standIn->m_image.Width();
    if (!picture.EnlargedPanStale()) {
        standIn->m_nPanX = picture.m_nEnlargedPanX;
        standIn->m_nPanY = picture.m_nEnlargedPanY;
    } else {
        SViewGeometry scaled = picture.Geometry();
        scaled.ScalePan(thumbnailScale);
        standIn->m_nPanX = scaled.panX;
        standIn->m_nPanY = scaled.panY;
    }
    m_bStandIn = TRUE;
    return standIn;
}

void CViewerDlg::OnFullDecoded() {
    if (!m_bStandIn || m_nViewMode != ViewMode::Enlarged || m_nCurPicture < 0 ||
        m_nCurPicture >= static_cast<int>(m_pictures.size())) {
        return;
    }
    const CPicture& picture = m_pictures[static_cast<std::size_t>(m_nCurPicture)];
    const std::string path = HiResPath(picture.m_strFile);
    // A copy decoded ahead that found no room is no longer held: the paint decodes it anew.
    // A sharper stand-in is drawn as soon as it is there.
    if (m_decoder.FullReady(path, picture) || !m_decoder.HasFull(path, picture) ||
        m_decoder.StandInOf(path, picture) != nullptr) {
        InvalidateRect(&m_rcView, TRUE);
    }
}

void CViewerDlg::SettleStandIn() {
    if (!m_bStandIn || m_nViewMode != ViewMode::Enlarged) {
        return;
    }
    // Input acts on the full picture, as it did once the decode had ended.
    m_bWaitForFull = TRUE;
    DrawEnlarged(m_nCurPicture, TRUE, FALSE);
    m_bWaitForFull = FALSE;
}
