// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop session: Qt's application object, and the name the desktop knows the program by.
#include "platform/Application.h"

#include <QApplication>
#include <cstdlib>
#include <optional>

#include "platform/MessageBox.h"

#include "platform/Translation.h"

struct CPlatformSession::Impl {
    Impl(int& argc, char** argv) {
        if (QCoreApplication::instance() == nullptr) {
            app.emplace(argc, argv);
        }
        InstallLoadedTranslations();
    }
    ~Impl() {
        // Windows closed at the end still wait for their deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::optional<QApplication> app;
};

CPlatformSession::CPlatformSession(int& argc, char** argv, bool headless) {
    if (headless) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    m_impl = std::make_unique<Impl>(argc, argv);
}

CPlatformSession::~CPlatformSession() = default;

void SetDesktopFileName(const std::string& id) {
    QGuiApplication::setDesktopFileName(QString::fromStdString(id));
}

bool DisplayNamed() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

void ShowStartError(const std::string& program, const std::string& text) {
    std::string path = program;
    int argc = 1;
    char* argv[] = {path.data(), nullptr};
    CPlatformSession session(argc, argv, false);
    PlatformMessageBox(text, MbIcon::Stop, MbButtons::Ok);
}
