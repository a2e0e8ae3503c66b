// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: a text browser made a window of its own, owned by the program's window.
#include "platform/HelpWindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

#include "platform/UiThread.h"
#include "platform/WindowImpl.h"

using namespace winsys;

namespace {

// Shows a local help page in a text browser window, one at a time, parented to the top-level
// window that asked for it. WinHelp checks the file, reuses or replaces the browser held by
// Shown(), loads the page and brings the window forward. Clicked links arrive in
// HelpBrowser::Follow, which sorts them into system commands for the owner, pages loaded in place,
// and addresses handed to the desktop. The test functions find the same window through WindowOf
// and read or drive it without a mouse.
const char* const kCommandScheme = "syscommand";

class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(CWnd* owner, QWidget* ownerWidget) : QTextBrowser(ownerWidget), m_owner(owner) {
        // A window of its own that stays with its owner: it closes with it and, owned, is
        // kept in front of it by the window manager.
        setWindowFlags(Qt::Window);
        // Closing destroys the browser, and the QPointer in Shown() then becomes null by itself,
        // so nothing has to clear it.
        setAttribute(Qt::WA_DeleteOnClose);
        // With its own link opening off, the browser only emits anchorClicked; otherwise it would
        // try to load a command link as a page.
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { Follow(url); });
        connect(this, &QTextBrowser::sourceChanged, this,
                [this] { setWindowTitle(documentTitle()); });
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(close, &QShortcut::activated, this, &QWidget::close);
        // On an available area of 1920 by 1080 this gives 760 by 864, as the cap on the width
        // applies.
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect avail = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
        resize(std::min(760, avail.width() * 3 / 4), avail.height() * 4 / 5);
    }

    CWnd* Owner() const { return m_owner; }

    void Follow(const QUrl& url) {
        if (url.scheme() == QLatin1String(kCommandScheme)) {
            bool ok = false;
            // The number after the colon is read as decimal; when it does not parse, ok stays
            // false and the link does nothing.
            const UINT command = url.path().toUInt(&ok);
            if (ok && IsLive(m_owner)) {
                m_owner->SendMessage(WM_SYSCOMMAND, command);
            }
        } else if (url.isRelative() || url.isLocalFile()) {
            // Resolved against the current page: from /help/index.html, "keys.html" becomes
            // /help/keys.html.
            setSource(source().resolved(url));
        } else {
            QDesktopServices::openUrl(url);
        }
    }

private:
    CWnd* m_owner;
};

QPointer<HelpBrowser>& Shown() {
    static QPointer<HelpBrowser> shown;
    return shown;
}

// Null also when the open window belongs to another owner, so callers never touch that one.
HelpBrowser* WindowOf(CWnd* owner) {
    HelpBrowser* browser = Shown();
    return browser != nullptr && browser->Owner() == owner ? browser : nullptr;
}

} // namespace

BOOL WinHelp(CWnd* ownerIn, const std::string& helpFile, UINT, UINT_PTR) {
    AssertUiThread("WinHelp");
    CWnd* owner = TopLevel(ownerIn);
    const QString path = QString::fromLocal8Bit(helpFile.c_str());
    if (owner == nullptr || !QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
        return FALSE;
    }
    HelpBrowser* browser = WindowOf(owner);
    if (browser == nullptr) {
        // WindowOf found nothing, so a window still held here belongs to another owner and gives
        // way.
        if (Shown() != nullptr) {
            Shown()->close();
        }
        browser = new HelpBrowser(owner, W(owner)); // owned by the owner's widget
        Shown() = browser;
    }
    const QUrl page = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // setSource with the address already shown keeps the loaded text; reload reads the file again.
    if (browser->source() == page) {
        browser->reload();
    } else {
        browser->setSource(page);
    }
    browser->scrollToAnchor({});
    // A reused window may be scrolled down; moving the cursor brings the start back into view.
    browser->moveCursor(QTextCursor::Start);
    browser->show();
    browser->raise();
    browser->activateWindow();
    return TRUE;
}

HelpWindowView TestHelpWindow(CWnd* owner) {
    HelpWindowView view;
    HelpBrowser* browser = WindowOf(TopLevel(owner));
    if (browser == nullptr) {
        return view;
    }
    view.bOpen = true;
    view.bVisible = browser->isVisible();
    view.bOwned = browser->isWindow() && browser->parentWidget() == W(TopLevel(owner));
    view.page = browser->source().toLocalFile().toStdString();
    view.title = browser->windowTitle().toStdString();
    view.text = browser->toPlainText().toStdString();
    // Link targets sit in the character formats of the text fragments; walking blocks and
    // fragments in turn keeps them in reading order.
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                view.links.push_back(format.anchorHref().toStdString());
            }
        }
    }
    return view;
}

bool TestFollowHelpLink(CWnd* owner, const std::string& href) {
    HelpBrowser* browser = WindowOf(TopLevel(owner));
    if (browser == nullptr) {
        return false;
    }
    browser->Follow(QUrl(QString::fromStdString(href)));
    return true;
}
