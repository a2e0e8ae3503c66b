// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a picture's file into its image, taking over decoded blocks, and quarter turns.

#include "imaging/Picture.h"
#include "jpeg/ExifOrientation.h"
#include "jpeg/JpegFile.h"

#include <cstdint>

namespace {

int RoundUpTo4(int v) {
    return (v + 3) & ~3;
}

// Decodes the picture's file (or its bytes read ahead) into a 24-bit buffer at the smallest or the
// full size (or 1/scaleDenom of it), once `room` holds what the load takes on the shared budget,
// and gives its EXIF orientation. False when the file cannot be opened or decoded, the memory for
// its pixels cannot be had, or the budget gave no room (then `room` says why).
bool Decode(const std::string& path, std::span<const std::uint8_t> fileBytes, bool fullSize,
            int scaleDenom, CImageBuffer& target, const SDecodeWait& wait, CDecodeReservation& room,
            int& orientation) {
    CJpegFile codec;
    codec.SetSourceBytes(fileBytes);
    // A decode abandoned while it runs stops, and gives its worker back.
    codec.SetStop(wait.pAbandoned);
    if (!codec.Open(path, CJpegFile::modeRead)) {
        return false;
    }
    orientation = codec.m_nOrientation;
    if (codec.m_sizes.IsEmpty()) {
        codec.m_sizes.RemoveAll();
        codec.BuildSizeList();
        codec.m_sizes.SortByWidth();
    }
    SIZE size = fullSize ? codec.m_sizes.Largest() : codec.m_sizes[0];
    codec.SetOutput(size, PixelRGB24);
    if (fullSize && (scaleDenom == 2 || scaleDenom == 4 || scaleDenom == 8)) {
        // The library's scaled size: each side divided, rounded up.
        codec.m_nScaleDenom = scaleDenom;
        size = {(size.cx + scaleDenom - 1) / scaleDenom, (size.cy + scaleDenom - 1) / scaleDenom};
    }
    room = CDecodeBudget::Shared().Reserve(codec.LoadCostAtOutput(), wait);
    if (!room.Held()) {
        codec.Close();
        return false;
    }
    target.SetFormat(nullptr, PixelBGR24);
    target.m_rcImage = CRect(0, 0, size.cx, size.cy);
    target.FitAllocRect();
    // Read allocates the pixels once the picture has passed the decode budget.
    bool ok = codec.Read(target);
    codec.Close();
    return ok;
}

} // namespace

bool CPicture::Load(bool fullSize, bool trueColor, const LOGPALETTE256* paletteBlock,
                    const SDecodeWait& wait, std::span<const std::uint8_t> fileBytes,
                    int scaleDenom) {
    if (m_strFile.empty()) {
        return false;
    }
    // Declared first, so it is given back after the decoded buffer and its copies are freed.
    CDecodeReservation room;
    CImageBuffer decoded;
    int orientation = 0;
    bool ok = Decode(m_strFile, fileBytes, fullSize, scaleDenom, decoded, wait, room, orientation);
    if (!ok && room.GetOutcome() == CDecodeReservation::Outcome::NoRoom) {
        return false; // not tried: the picture stays as it was
    }
    m_bTrueColor = trueColor ? 1 : 0;
    if (ok) {
        decoded.m_pOwner = this;
        if (!trueColor) {
            if (paletteBlock != nullptr) {
                SetPaletteBlock(paletteBlock);
            } else {
                BuildOptimizedPalette(decoded, 256);
            }
            // 24-bit pixels under an 8-bit header would be drawn as garbage: a failed reduction
            // is a failed load.
            ok = decoded.Convert(PixelIndexed8) && decoded.m_nFormat == PixelIndexed8;
        }
    }
    if (ok) {
        // The thumbnail's file decides: it is what the user sees and turns in the grid. A full-size
        // load (the enlarged copy of another file, the logo) takes the state it is given.
        if (!fullSize && !m_bCameraTurnRead) {
            TakeCameraTurn(OrientationTurn(orientation));
        }
        if (!m_transform.m_strText.empty()) {
            m_nRotation = m_transform.m_nRotation;
        }
        if (m_nRotation != 0) {
            int angle = m_nRotation == 270 ? -90 : m_nRotation == -270 ? 90 : m_nRotation;
            decoded.Rotate(decoded, angle);
        }
        ok = decoded.HasPixels() && SetImage(decoded);
    }
    m_bLoaded = ok;
    m_bLoadFailed = !ok;
    if (!ok) {
        CImageBuffer none;
        SetImage(none);
    }
    return m_bLoaded;
}

bool CPicture::SetImage(CImageBuffer& source) {
    const CRect rc = source.m_rcImage;
    if (rc.Width() % 4 == 0 && rc.Height() % 4 == 0 && rc == source.m_rcAlloc) {
        // The block already has the layout a bitmap header of its size describes.
        m_image.Swap(source);
    } else {
        CImageBuffer view;
        view.Attach(source.m_pFirst, source.m_nFormat, source.m_pOwner, source.m_nStride, rc,
                    false);
        m_image.SetFormat(source.m_pOwner, source.m_nFormat);
        m_image.m_rcImage = CRect(rc.left, rc.top, RoundUpTo4(rc.right), RoundUpTo4(rc.bottom));
        m_image.FitAllocRect();
        m_image.Allocate();
        if (!m_image.HasPixels()) {
            m_image.m_rcImage = CRect();
            m_image.FitAllocRect();
            BuildDibHeader(GetColorTable());
            return false; // the rounded copy cannot be had: the picture holds no image
        }
        m_image.CopyIntersection(view);
        m_image.m_pOwner = this;
        BuildDibHeader(GetColorTable());
        // The block keeps the rounded layout; the pixels beyond the true size are never drawn.
        m_image.m_rcImage = rc;
        m_image.FitAllocRect();
        return true;
    }
    // A turned buffer comes without an owner; the picture's 8-bit pixels mean its own palette.
    m_image.m_pOwner = this;
    BuildDibHeader(GetColorTable());
    return true;
}

bool CPicture::Turn(int angle, bool record) {
    // Turned straight from the image into a fresh block: no intermediate copy.
    CImageBuffer turned;
    turned.Rotate(m_image, angle);
    bool ok = SetImage(turned);
    if (ok) {
        if (record) {
            SetRotation(static_cast<int>((std::int64_t{m_nRotation} + angle) % 360));
        }
        SViewGeometry g = Geometry();
        g.TurnPan(angle);
        SetGeometry(g);
    }
    return ok;
}
