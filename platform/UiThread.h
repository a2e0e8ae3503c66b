// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user-interface thread rule: windows, device contexts, message boxes, dialogs and the
// clipboard belong to the thread that made the application, and so do the main window's
// pictures, the data file and the picture decoder's lists. Their entry points call
// AssertUiThread, so a worker's job that reaches one stops the program with the facility's name
// instead of racing Qt, whose insides the thread checker does not see.

#include <atomic>

namespace ui_thread_detail {
// Armed in sanitizer builds from the start and by every test program.
extern std::atomic<bool> g_armed;
[[gnu::cold]] void Check(const char* facility);
} // namespace ui_thread_detail

// Stops the program when called off the user-interface thread while the check is armed. Inline,
// so that a released program pays one flag test where it is called, also in the main window's
// loops over its pictures.
inline void AssertUiThread(const char* facility) {
    if (ui_thread_detail::g_armed.load(std::memory_order_relaxed)) {
        ui_thread_detail::Check(facility);
    }
}

// Test seam: arms or disarms the check.
void ArmUiThreadCheck(bool armed);
