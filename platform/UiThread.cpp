// SPDX-License-Identifier: GPL-3.0-or-later
// The user-interface thread check at the platform's entry points.
#include "platform/UiThread.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace ui_thread_detail {

#ifdef QUILLET_UI_THREAD_CHECK
std::atomic<bool> g_armed{true};
#else
std::atomic<bool> g_armed{false};
#endif

void Check(const char* facility) {
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no thread to compare with, so use before it exists
    // passes unchecked.
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        return;
    }
    std::fprintf(stderr, "%s used off the user-interface thread\n", facility);
    std::abort();
}

} // namespace ui_thread_detail

void ArmUiThreadCheck(bool armed) {
    // Relaxed order is enough: the flag guards no other data, so a thread needs to see it change,
    // not anything written before it.
    ui_thread_detail::g_armed.store(armed, std::memory_order_relaxed);
}
