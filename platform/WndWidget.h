// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Private to the layer: the Qt widget behind every window, which turns Qt's events into the
// window's messages.

#include <QWidget>

#include "platform/WinTypes.h"

class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QWheelEvent;

class WndWidget : public QWidget {
public:
    WndWidget(CWnd* owner, QWidget* parent, Qt::WindowFlags flags);
    CWnd* m_owner; // null once the window is destroyed

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void PostMessageTo(UINT message, WPARAM wp);
    bool Mouse(QMouseEvent* e);
    bool Key(QKeyEvent* e);
    bool Wheel(QWheelEvent* e);
    bool Pinch(QNativeGestureEvent* e);
    // Sends the wheel message of a turn of delta 120ths with the pointer at global.
    void SendWheel(int delta, UINT keys, QPoint global);
    // Pinches in 120ths of a notch: all of them so far, and what has been sent of that.
    double m_pinchTotal = 0;
    long m_pinchSent = 0;
};
