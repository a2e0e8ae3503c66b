// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test program: a headless window system, the resources, manual timers and the
// user-interface thread rule checked.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>

#ifdef QUILLET_COUNT_THREADS
#include <dlfcn.h>
#include <pthread.h>
#endif

#include "platform/Application.h"
#include "platform/TestSeams.h"
#include "platform/UiThread.h"
#include "resources/Resources.h"

namespace {

std::atomic<int> g_threadsStarted{0};

// Whether the program is one tests/CMakeLists.txt labels `threads`, which ThreadSanitizer runs.
bool MarkedThreaded(const char* argv0) {
    std::string name(argv0);
    name.erase(0, name.find_last_of('/') + 1);
    const std::string marked = " " QUILLET_THREADED_TESTS " ";
    return marked.find(" " + name + " ") != std::string::npos;
}

} // namespace

#ifdef QUILLET_COUNT_THREADS
// Every thread of the program starts here, Qt's and the standard library's alike: counted, then
// started by the C library. (The sanitizers put their own function in this place, so their
// builds count nothing; the plain build runs every program.)
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) noexcept {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const auto next = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    g_threadsStarted.fetch_add(1, std::memory_order_relaxed);
    return next(thread, attr, start, arg);
}
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    int result = 0;
    {
        CPlatformSession session(argc, argv);
        InstallResources();
        SetManualTimers(true);
        ArmUiThreadCheck(true);
        result = RUN_ALL_TESTS();
    }
    if (g_threadsStarted.load() > 0 && !MarkedThreaded(argv[0])) {
        std::fprintf(
            stderr,
            "%s started %d thread(s) but is not labelled `threads` in tests/CMakeLists.txt, "
            "so ThreadSanitizer never runs it\n",
            argv[0], g_threadsStarted.load());
        return 1;
    }
    return result;
}
