// SPDX-License-Identifier: GPL-3.0-or-later
// The user-interface thread check at the platform's entry points.
#include "platform/UiThread.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

#ifdef QUILLET_UI_THREAD_CHECK
std::atomic<bool> g_armed{true};
#else
std::atomic<bool> g_armed{false};
#endif

} // namespace

void AssertUiThread(const char* facility) {
    if (!g_armed.load(std::memory_order_relaxed)) {
        return;
    }
    const QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        return;
    }
    std::fprintf(stderr, "%s used off the user-interface thread\n", facility);
    std::abort();
}

void ArmUiThreadCheck(bool armed) {
    g_armed.store(armed, std::memory_order_relaxed);
}
