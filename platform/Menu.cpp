// SPDX-License-Identifier: GPL-3.0-or-later
// Menus and the window's system menu: its items, how it is opened, and the system commands it
// sends (close, minimise, maximise, restore).

#include "platform/Menu.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include "platform/WindowImpl.h"

using namespace winsys;

namespace winsys {

// Builds a window's system menu, shows it and carries out the command picked. GetSystemMenu makes
// the menu on first request and keeps it in the window's Impl; TrackSystemMenu pops it up, or
// takes a scripted choice, and sends the pick as WM_SYSCOMMAND. DoSysCommand performs a command,
// and for maximise and restore it keeps zoomed, systemZoomed and normalRect in step.
void DoSysCommand(CWnd* w, UINT cmd) {
    QWidget* q = W(w);
    CWnd::Impl& d = *w->m_impl;
    // The low four bits are ignored, so 0xF123 is handled as 0xF120.
    switch (cmd & 0xFFF0) {
    case SC_CLOSE:
        w->SendMessage(WM_CLOSE);
        break;
    case SC_MINIMIZE:
        q->showMinimized();
        break;
    case SC_MAXIMIZE: {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        MINMAXINFO mmi{};
        // The available screen area is only a proposal: the window may change it while handling
        // WM_GETMINMAXINFO, and the position and size left there are used.
        mmi.ptMaxSize = {avail.width(), avail.height()};
        mmi.ptMaxPosition = {avail.x(), avail.y()};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        w->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // Saved only on the way from normal to maximised; a second maximise would otherwise
        // overwrite normalRect with the maximised rectangle and leave nothing to restore.
        if (!d.zoomed) {
            RECT rc;
            w->GetWindowRect(&rc);
            d.normalRect = ToQRect(rc);
        }
        d.zoomed = true;
        SetOuterGeometry(
            w, QRect(mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y));
        break;
    }
    case SC_RESTORE:
        // Tested first, so restoring a minimised window leaves zoomed set, and a later restore can
        // still return it to normalRect.
        if (q->isMinimized()) {
            q->showNormal();
        } else if (d.systemZoomed) {
            // The window system chose the maximised rectangle; it also chooses the restored one.
            d.zoomed = false;
            d.systemZoomed = false;
            q->showNormal();
        } else if (d.zoomed) {
            d.zoomed = false;
            SetOuterGeometry(w, d.normalRect);
        }
        break;
    default:
        break;
    }
}

void TrackSystemMenu(CWnd* top, QPoint global) {
    CMenu* menu = top->GetSystemMenu(FALSE);
    if (menu == nullptr) {
        return;
    }
    UINT_PTR chosen = 0;
    // No popup opens here: the item texts are recorded, and the preset choice is handled as if
    // picked.
    if (S().scriptedMenu) {
        std::vector<std::string> texts;
        for (const auto& item : menu->Items()) {
            texts.push_back(item.text);
        }
        S().menus.push_back(texts);
        chosen = S().menuChoice;
    } else {
        QMenu popup;
        for (const auto& item : menu->Items()) {
            if (item.flags & MF_SEPARATOR) {
                popup.addSeparator();
            } else {
                QAction* a = popup.addAction(QString::fromLocal8Bit(item.text.c_str()));
                a->setData(QVariant::fromValue<qulonglong>(item.id));
            }
        }
        // exec returns null when the menu is dismissed, which leaves chosen at 0, meaning no
        // command.
        if (QAction* a = popup.exec(global); a != nullptr) {
            chosen = static_cast<UINT_PTR>(a->data().toULongLong());
        }
    }
    // The popup runs its own event loop, in which the window may have been destroyed.
    if (chosen != 0 && IsLive(top)) {
        top->SendMessage(WM_SYSCOMMAND, chosen);
    }
}

} // namespace winsys

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, const std::string& text) {
    m_items.push_back({flags, id, text});
    return TRUE;
}

CMenu* CWnd::GetSystemMenu(BOOL) {
    if (!m_impl->hasSystemMenu) {
        return nullptr;
    }
    // Built once, so items a caller appends to the returned menu stay for later calls. The window
    // keeps ownership; callers must not delete it.
    if (!m_impl->systemMenu) {
        m_impl->systemMenu = std::make_unique<CMenu>();
        // The window system's own items, in the words of Qt's window menu and its catalogues.
        const auto item = [](const char* text) {
            return QCoreApplication::translate("QMdiSubWindow", text).toStdString();
        };
        m_impl->systemMenu->AppendMenu(MF_STRING, SC_RESTORE, item("&Restore"));
        m_impl->systemMenu->AppendMenu(MF_STRING, SC_MINIMIZE, item("Mi&nimize"));
        m_impl->systemMenu->AppendMenu(MF_STRING, SC_MAXIMIZE, item("Ma&ximize"));
        m_impl->systemMenu->AppendMenu(MF_SEPARATOR);
        m_impl->systemMenu->AppendMenu(MF_STRING, SC_CLOSE, item("&Close"));
    }
    return m_impl->systemMenu.get();
}

void CWnd::SetSystemMenuExclusion(const RECT& clientRect) {
    m_impl->menuExclusion = ToQRect(clientRect);
}
