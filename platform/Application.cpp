// The platform session: the Qt application held up for the length of a run.
#include "platform/Application.h"

#include <QApplication>
#include <cstdlib>

struct CPlatformSession::Impl {
    Impl(int& argc, char** argv) : app(argc, argv) {}
    ~Impl() {
        // Windows closed at the end still wait for their deferred deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QApplication app;
};

CPlatformSession::CPlatformSession(int& argc, char** argv, bool headless) {
    if (headless) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    m_impl = std::make_unique<Impl>(argc, argv);
}

CPlatformSession::~CPlatformSession() = default;
