// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user-interface thread rule: windows, device contexts, message boxes, dialogs and the
// clipboard belong to the thread that made the application. Their entry points call
// AssertUiThread, so a worker's job that reaches one stops the program with the facility's name
// instead of racing Qt, whose insides the thread checker does not see.

// Stops the program when called off the user-interface thread while the check is armed. Armed
// in sanitizer builds from the start and by every test program; a released program pays one
// flag test.
void AssertUiThread(const char* facility);

// Test seam: arms or disarms the check.
void ArmUiThreadCheck(bool armed);
