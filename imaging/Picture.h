// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One photograph: its file, decoded image and palette data (image side), and the view state the
// user changes and saves (state side).

#include "imaging/ImageBuffer.h"
#include "imaging/TransformRecord.h"
#include "imaging/ViewGeometry.h"
#include "jpeg/DecodeBudget.h"
#include "platform/GdiTypes.h"
#include "platform/Palette.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class CDC;
class CWnd;

class CPicture {
public:
    CPicture();
    virtual ~CPicture();
    CPicture(const CPicture& other);
    CPicture& operator=(const CPicture& other);

    // Palettes.
    void FreePaletteData();
    void ReleasePalette();
    void SetPaletteBlock(const LOGPALETTE256* block);
    RGBQUAD* GetColorTable();
    RGBQUAD* BuildColorTable(const LOGPALETTE256* block);
    void BuildDibHeader(const RGBQUAD* table);
    int DibHeaderSize() const;
    // The bitmap header at the start of m_pDibHeader (zeroed when there is none).
    BITMAPINFOHEADER DibInfoHeader() const;

    // Optimized palette and colour reduction.
    virtual LOGPALETTE256* BuildOptimizedPalette(const CImageBuffer& source, int n);
    int BuildPopularPalette(const CImageBuffer& source, LOGPALETTE256* block, int r, int g, int b);
    bool ReduceToPalette(const CImageBuffer& source, CImageBuffer& target,
                         const LOGPALETTE256* block);

    // Turning.
    bool Turn(int angle, bool record);

    // Loading and drawing.
    // Load runs on the workers (on a picture of the worker's own), so it and everything it calls
    // stay free of windows, device contexts, message boxes and the clipboard: it reports a
    // failure through its result and m_bLoadFailed, and the user-interface thread tells the user.
    // Waits for room on the shared decode budget as `wait` says; a load that got none leaves the
    // picture as it was. `fileBytes`, when not empty, are the whole file read ahead: the picture
    // is decoded from them instead of from m_strFile. A full-size load with `scaleDenom` 2, 4 or
    // 8 decodes that fraction of the size (a stand-in drawn until the full decode ends).
    bool Load(bool fullSize, bool trueColor, const LOGPALETTE256* paletteBlock,
              const SDecodeWait& wait = {}, std::span<const std::uint8_t> fileBytes = {},
              int scaleDenom = 1);
    bool SetImage(CImageBuffer& source);
    // Takes over the image side of a picture loaded elsewhere (a worker's own copy of this one):
    // image, palette data, header and the turn its load applied. `decoded` is left without them.
    void TakeImage(CPicture& decoded);
    void ComputeDrawRects(const CRect& dest, CRect& drawn, CRect& source) const;
    void Draw(CDC& dc, const CRect& dest);
    void DrawForPrint(CDC& dc, const CRect& dest);
    // The view's numbers (image size, scale, zoom, pan) for the view arithmetic, and back.
    SViewGeometry Geometry() const;
    void SetGeometry(const SViewGeometry& geometry);
    void ScalePan(const CRect& oldView, const CRect& newView);
    void ClampPan(const CRect& view);
    SIZE ClampPanStep(SIZE step, const CRect& view) const;
    static CRect AspectFit(const CRect& rect, SIZE size) { return FitInBox(rect, size); }
    static CRect TurnRect(const CRect& rect) { return TurnQuarter(rect); }

    // Export: the picture as drawn on screen into a bitmap of rect's size, read back as a packed
    // DIB (bitmap header, the colour table in 8-bit mode, bottom-up rows padded to 4 bytes);
    // empty when there is no window or the bitmap cannot be made or read.
    std::vector<std::uint8_t> CaptureDib(CWnd* window, const CRect& rect);
    // The capture written to `path` as a JPEG file (quality 95) or a bitmap file. The file is
    // complete or not written: a failure leaves an existing file of that name as it was.
    bool SaveView(CWnd* window, const CRect& rect, const std::string& path, bool asJpeg);
    // The capture placed on the clipboard.
    bool CopyViewToClipboard(CWnd* window, const CRect& rect);

    // View state and its text forms.
    std::string FormatState();
    void ParseState(const std::string& line, bool remember);
    void MarkSaved();
    bool ReloadSaved();
    void ResetView();
    void SetRotation(int angle);
    void ToggleHidden();
    void TakeViewState(const CPicture& enlarged);
    void CopyViewState(const CPicture& rollPicture, bool withPan);
    void ConvertPan(const CPicture& enlarged, bool toEnlarged);
    bool EnlargedPanStale() const;
    // The state line this picture has while the data file holds none for it: a new picture's,
    // turned as the camera's EXIF orientation asks.
    std::string NewPictureState() const;
    // Records the turn the EXIF orientation of the picture's file asks for. A picture without a
    // state line takes it as its new-picture state: upright, and unmodified.
    void TakeCameraTurn(int turn);

    // State side.
    double m_dZoom = 1.0;
    std::int32_t m_nPanX = 0;
    std::int32_t m_nPanY = 0;
    std::int32_t m_nRotation = 0;

    // Image side.
    std::string m_strFile;
    COLORREF m_crBackground = RGB(64, 64, 64);
    CImageBuffer m_image;
    bool m_bLoaded = false;
    // The last load of m_strFile failed: views draw the picture as failed without decoding it
    // again until they reload it on purpose.
    bool m_bLoadFailed = false;

    // Palette data of an 8-bit picture; a true-colour picture only has the header block.
    std::int32_t m_bTrueColor = 1;
    std::unique_ptr<LOGPALETTE256> m_pPaletteBlock;
    CPalette m_hPalette;
    // Bitmap header block: 44 bytes for 24-bit pixels, 1064 with the palette index table.
    std::vector<std::uint8_t> m_pDibHeader;
    std::unique_ptr<RGBQUAD[]> m_pColorTable; // 256 entries

    // State side, continued.
    std::int32_t m_nEnlargedPanX = 0;
    std::int32_t m_nEnlargedPanY = 0;
    double m_dBaseScale = 1.0;
    double m_dEnlargedBaseScale = 1.0;
    CTransformRecord m_transform;
    std::uint8_t m_bModified = 0;
    std::uint8_t m_bHidden = 0;
    std::string m_strSavedState = "0,0,0,0,0,0,0,0;100;0,0;0";
    // The camera's turn (TakeCameraTurn), once the thumbnail's decode has read its file.
    std::int32_t m_nCameraTurn = 0;
    bool m_bCameraTurnRead = false;
    // The state was read from the data file or saved into it: a line there keeps its meaning
    // (a turn of the stored pixels), whatever the file's EXIF block says.
    bool m_bStateLine = false;

private:
    // The camera's turn and where the state came from, which travel with the saved state.
    void CopyStateOrigin(const CPicture& other);
};
