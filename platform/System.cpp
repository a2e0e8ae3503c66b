// SPDX-License-Identifier: GPL-3.0-or-later
// System services: metrics, display depth, sleeps, and cursors, with their test seams.
#include "platform/System.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>
#include <chrono>
#include <thread>

#include "platform/WindowImpl.h"

namespace {
// Answers screen, work area and colour depth queries, sleeps, and sets cursors through Qt, with
// one shared state that can stand in for the real display. The Force functions and SetInstantSleep
// write that state. ScreenAreas looks there before asking Qt, and the metrics and work area calls
// take their rectangles from it, so a forced size reaches them all.
struct SystemState {
    QSize forcedScreen;
    QRect forcedMaximised;
    int forcedDepth = 0;
    bool instantSleep = false;
    std::vector<UINT> sleeps;
};
SystemState& St() {
    static SystemState s;
    return s;
}

int CaptionHeight() {
    const QStyle* style = QApplication::style();
    return style != nullptr ? style->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
}
} // namespace

namespace {
// The primary screen's whole and available rectangles, or the forced screen's.
void ScreenAreas(QRect& screen, QRect& avail) {
    screen = avail = QRect(0, 0, 800, 600);
    // A default QSize is -1 by -1 and so not valid; forcing a negative size therefore brings the
    // real screen back. With neither a forced nor a primary screen, 800 by 600 stands.
    if (St().forcedScreen.isValid()) {
        screen = avail = QRect(QPoint(0, 0), St().forcedScreen);
    } else if (QScreen* s = QGuiApplication::primaryScreen(); s != nullptr) {
        screen = s->geometry();
        avail = s->availableGeometry();
    }
}
} // namespace

BOOL SystemParametersInfo(UINT action, UINT, void* pv, UINT) {
    if (action != SPI_GETWORKAREA || pv == nullptr) {
        return FALSE;
    }
    QRect screen, avail;
    // QRect::right() is the last pixel inside, while RECT ends one past it: an 800 wide area at 0
    // has right() 799 and gives 800.
    ScreenAreas(screen, avail);
    *static_cast<RECT*>(pv) = {avail.left(), avail.top(), avail.right() + 1, avail.bottom() + 1};
    return TRUE;
}

int GetSystemMetrics(int index) {
    QRect screen, avail;
    ScreenAreas(screen, avail);
    switch (index) {
    case SM_CXSCREEN:
        return screen.width();
    case SM_CYSCREEN:
        return screen.height();
    case SM_CYCAPTION:
        return CaptionHeight();
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXFULLSCREEN:
        return avail.width();
    case SM_CYFULLSCREEN:
        return avail.height() - CaptionHeight();
    default:
        return 0;
    }
}

int GetDisplayBitsPerPixel() {
    if (St().forcedDepth > 0) {
        return St().forcedDepth;
    }
    QScreen* s = QGuiApplication::primaryScreen();
    return s != nullptr ? s->depth() : 24;
}

void Sleep(UINT milliseconds) {
    // Recorded before the wait and in both modes, so real sleeps are listed too.
    St().sleeps.push_back(milliseconds);
    if (!St().instantSleep) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

CWaitCursor::CWaitCursor() {
    // Qt stacks override cursors, so nested objects each undo just their own.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
CWaitCursor::~CWaitCursor() {
    QApplication::restoreOverrideCursor();
}

void SetCrossHairCursor(CWnd* wnd) {
    if (wnd != nullptr && wnd->m_impl->widget) {
        wnd->m_impl->widget->setCursor(Qt::CrossCursor);
    }
}

QRect winsys::WorkArea() {
    QRect screen, avail;
    ScreenAreas(screen, avail);
    return avail;
}

QRect winsys::ScriptedMaximisedRect() {
    // An explicit rectangle wins over a forced screen; a null QRect tells the caller that neither
    // is set.
    if (St().forcedMaximised.isValid()) {
        return St().forcedMaximised;
    }
    // A forced screen stands for a window system that maximises to all of it.
    return St().forcedScreen.isValid() ? QRect(QPoint(0, 0), St().forcedScreen) : QRect();
}

void ForceMaximisedWindowRect(int x, int y, int width, int height) {
    // A width or height of 0 makes the rectangle invalid, which drops the override.
    St().forcedMaximised = QRect(x, y, width, height);
}

void ForceScreenSize(int width, int height) {
    St().forcedScreen = QSize(width, height);
}
void ForceDisplayDepth(int bitsPerPixel) {
    St().forcedDepth = bitsPerPixel;
}
void SetInstantSleep(bool instant) {
    St().instantSleep = instant;
    // Switching either way empties the list, also for holders of the reference from
    // RecordedSleeps.
    St().sleeps.clear();
}
const std::vector<UINT>& RecordedSleeps() {
    return St().sleeps;
}
