// The desktop session: Qt's application object, and the name the desktop knows the program by.
#include "platform/Application.h"

#include <QApplication>
#include <cstdlib>
#include <optional>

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
