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

struct CDC::Impl {
    QImage* target = nullptr; // the image drawn on
    CWnd* window = nullptr;   // the window whose backing image it is, if any
    QPoint origin;            // logical (0, 0) in the target
    QRect clip;               // in target coordinates
    QImage memoryDefault;     // a memory context's 1x1 image before a bitmap is selected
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

    void Begin(QPainter& p) {
        p.setClipRect(clip);
        p.translate(origin);
        p.setRenderHint(QPainter::Antialiasing, false);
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
        if (lf.lfWeight > 0) {
            f.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 100, 900)));
        }
        f.setItalic(lf.lfItalic != 0);
        f.setUnderline(lf.lfUnderline != 0);
        f.setStrikeOut(lf.lfStrikeOut != 0);
        return f;
    }
};
