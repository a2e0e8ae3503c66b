// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Private to the layer: what a device context holds.

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/Gdi.h"
#include "platform/WindowImpl.h"

// A painter on what a context draws on, with its clip and origin set: a fresh one on the raster
// image, or the printer's own, whose state is put back afterwards.
class DcPainter {
public:
    explicit DcPainter(CDC::Impl& dc);
    ~DcPainter();
    DcPainter(const DcPainter&) = delete;
    DcPainter& operator=(const DcPainter&) = delete;
    QPainter& operator*() { return *m_p; }
    QPainter* operator->() { return m_p; }

private:
    QPainter m_own;
    QPainter* m_p;
};

struct CDC::Impl {
    QImage* target = nullptr;   // the image drawn on
    QPainter* device = nullptr; // a printer page's painter while its document is open
    QSize deviceSize;           // a printer's printable area in device pixels
    std::shared_ptr<void> job;  // the print job a printer context belongs to
    CWnd* window = nullptr;     // the window whose backing image it is, if any
    QPoint origin;              // logical (0, 0) in the target
    QRect clip;                 // in target coordinates
    QImage memoryDefault;       // a memory context's 1x1 image before a bitmap is selected
    CBitmap* bitmap = nullptr;
    CPen pen{PS_SOLID, 1, RGB(0, 0, 0)};
    CBrush brush{RGB(255, 255, 255)};
    CFont* font = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    QPoint pos;
    QRect dirty;
    std::shared_ptr<void> dibState; // state of the bitmap drawing code

    bool Ready() const { return target != nullptr && !target->isNull(); }
    // Something to draw on: a raster image, or a printer page.
    bool Drawable() const { return device != nullptr || Ready(); }

    void Begin(QPainter& p) {
        p.setClipRect(clip);
        p.translate(origin);
        p.setRenderHint(QPainter::Antialiasing, false);
    }

    // On a scaled raster a pen of one logical pixel is centred on the line and would straddle two
    // logical pixels; half a pixel further it covers the pixel meant, as it does unscaled.
    void AlignStrokes(QPainter& p) const {
        if (target != nullptr && target->devicePixelRatio() != 1.0) {
            p.translate(0.5, 0.5);
        }
    }

    void Touch(const QRect& logical) { dirty |= logical.translated(origin).intersected(clip); }

    QBrush MakeBrush(const CBrush& b) const {
        if (b.m_bNull) {
            return Qt::NoBrush;
        }
        if (b.m_nHatch == HS_BDIAGONAL) {
            return QBrush(ToQColor(b.m_cr), Qt::BDiagPattern);
        }
        return QBrush(ToQColor(b.m_cr));
    }

    void SetBackground(QPainter& p) const {
        p.setBackgroundMode(bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        p.setBackground(ToQColor(bkColor));
    }

    QFont MakeFont() const {
        if (font == nullptr || !font->IsCreated()) {
            return DialogFont("", 8);
        }
        const LOGFONT& lf = font->GetLogFont();
        QFont f(lf.lfFaceName.empty() ? QString("Sans Serif")
                                      : QString::fromLocal8Bit(lf.lfFaceName.c_str()));
        switch (lf.lfPitchAndFamily & 0xF0) {
        case 0x10:
            f.setStyleHint(QFont::Serif);
            break;
        case 0x30:
            f.setStyleHint(QFont::Monospace);
            break;
        default:
            f.setStyleHint(QFont::SansSerif);
            break;
        }
        if (lf.lfHeight != 0) {
            f.setPixelSize(std::abs(lf.lfHeight));
        }
        // Faces of the classic desktop have no weight below regular, so a thin request gets the
        // regular face there; picking an extra-light face here would draw faint hairlines.
        if (lf.lfWeight > 0) {
            f.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 400, 900)));
        }
        f.setItalic(lf.lfItalic != 0);
        f.setUnderline(lf.lfUnderline != 0);
        f.setStrikeOut(lf.lfStrikeOut != 0);
        // Classic desktop text is drawn unsmoothed unless asked: no blended colours at the edges.
        if (lf.lfQuality != ANTIALIASED_QUALITY && lf.lfQuality != CLEARTYPE_QUALITY) {
            f.setStyleStrategy(QFont::NoAntialias);
        }
        // A width squeezes or widens the face until its average character is that wide.
        if (lf.lfWidth > 0) {
            const int average = QFontMetrics(f).averageCharWidth();
            if (average > 0 && average != lf.lfWidth) {
                f.setStretch(std::clamp<int>((lf.lfWidth * 100 + average / 2) / average, 1, 4000));
            }
        }
        return f;
    }
};

inline DcPainter::DcPainter(CDC::Impl& dc) : m_p(dc.device) {
    if (m_p != nullptr) {
        m_p->save();
    } else {
        m_own.begin(dc.target);
        m_p = &m_own;
    }
    dc.Begin(*m_p);
}

inline DcPainter::~DcPainter() {
    if (m_p != &m_own) {
        m_p->restore();
    }
}
