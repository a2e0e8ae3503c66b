// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drawing objects and device contexts over a raster image: a window's backing image, a bitmap
// selected into a memory context, or a printer page (platform/Printing.h).

#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

enum : int { PS_SOLID = 0, PS_NULL = 5 };
enum : int { HS_BDIAGONAL = 3 };
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { NULL_BRUSH = 5, NULL_PEN = 8, BLACK_BRUSH = 4, WHITE_BRUSH = 0 };
enum : int { BITSPIXEL = 12, HORZRES = 8, VERTRES = 10 };
enum : UINT { SRCCOPY = 0x00CC0020 };
enum : int { FW_THIN = 100, FW_NORMAL = 400, FW_BOLD = 700 };

class CPen {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    int m_nStyle = PS_SOLID;
    int m_nWidth = 1;
    COLORREF m_cr = 0;
    bool m_bCreated = false;
};

class CBrush {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatch, COLORREF color);
    bool m_bNull = false;
    int m_nHatch = -1; // -1: solid
    COLORREF m_cr = 0;
    bool m_bCreated = false;
};

struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    std::string lfFaceName;
};
// The measures of the face a device context's font realises to.
struct TEXTMETRIC {
    LONG tmHeight = 0;
    LONG tmAveCharWidth = 0;
    LONG tmWeight = 0; // of the face found, which may differ from the weight asked
};

// lfQuality values that ask for smoothed text; any other draws it unsmoothed.
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;

class CFont {
public:
    BOOL CreateFontIndirect(const LOGFONT& lf);
    bool IsCreated() const { return m_bCreated; }
    const LOGFONT& GetLogFont() const { return m_lf; }

private:
    LOGFONT m_lf;
    bool m_bCreated = false;
};

// A device-dependent bitmap: pixels a memory context can draw on and blit from.
class CBitmap {
public:
    CBitmap();
    ~CBitmap();
    CBitmap(CBitmap&&) noexcept;
    CBitmap& operator=(CBitmap&&) noexcept;
    // An image of width x height from palette indices (one byte per pixel, rows top-down) and
    // a colour table; false when the data is inconsistent.
    BOOL CreateFromIndexed(int width, int height, const COLORREF* palette, int paletteSize,
                           const BYTE* indices);
    // Loads bitmap resource id (see platform/Resources.h); false when there is none.
    BOOL LoadBitmap(UINT id);
    BOOL CreateBitmap(int width, int height); // black
    CSize GetSize() const;
    bool IsNull() const;
    void DeleteObject();
    COLORREF GetPixel(int x, int y) const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class CWnd;

// A device context. Coordinates are logical = device pixels, with an origin and a clip set by
// the kind of context.
class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory context; select a CBitmap into it to draw on the bitmap.
    BOOL CreateCompatibleDC(CDC* pDC);
    CBitmap* SelectObject(CBitmap* bitmap);
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    // Stock NULL_BRUSH, NULL_PEN, BLACK_BRUSH, WHITE_BRUSH; returns nothing useful to restore.
    void SelectStockObject(int object);

    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);
    int GetDeviceCaps(int index) const;

    void FillSolidRect(const RECT& rc, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FillRect(const RECT& rc, CBrush* brush);
    // Outline with the pen and fill with the brush; right and bottom exclusive.
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(const RECT& rc) { return Rectangle(rc.left, rc.top, rc.right, rc.bottom); }
    BOOL RoundRect(const RECT& rc, POINT ellipse);
    // The band of width cx, height cy inside rc's edge, filled with the brush.
    BOOL FrameRect(const RECT& rc, CBrush* brush, int cx, int cy);
    // A dotted frame on rc's inner edge, inverting what it covers: drawn twice, it is gone.
    void DrawFocusRect(const RECT& rc);
    CPoint MoveTo(int x, int y);
    // A line with the pen from the current position; the end point itself is not drawn.
    BOOL LineTo(int x, int y);
    BOOL TextOut(int x, int y, const std::string& text);
    CSize GetTextExtent(const std::string& text) const;
    BOOL GetTextMetrics(TEXTMETRIC* tm) const;
    BOOL BitBlt(int x, int y, int cx, int cy, CDC* src, int xSrc, int ySrc, UINT rop);
    COLORREF GetPixel(int x, int y) const;

    // Origin of logical (0,0) in the target, and the clip in logical coordinates.
    void SetOriginAndClip(POINT origin, const RECT& clip);
    // Draws on window w's backing image (the client area, or a child's rectangle).
    void AttachToWindow(CWnd* w, const RECT* clipClient);
    void Release();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The client area of a window, any time.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* w);
    ~CClientDC() override;
};

// Inside OnPaint: the part of the client area that needs painting; validates it.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* w);
    ~CPaintDC() override;
    RECT m_ps_rcPaint{0, 0, 0, 0};
};

// Owner-draw record of a control.
enum : UINT { ODT_BUTTON = 4 };
enum : UINT { ODA_DRAWENTIRE = 1, ODA_SELECT = 2, ODA_FOCUS = 4 };
enum : UINT { ODS_SELECTED = 1, ODS_FOCUS = 0x10, ODS_NOFOCUSRECT = 0x200 };
struct DRAWITEMSTRUCT {
    UINT CtlType = ODT_BUTTON;
    UINT CtlID = 0;
    UINT itemAction = ODA_DRAWENTIRE;
    UINT itemState = 0;
    CWnd* hwndItem = nullptr;
    CDC* hDC = nullptr;
    RECT rcItem{0, 0, 0, 0};
};
