// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The per-user folder where the program keeps files of its own (the local copy of a read-only
// disk's image data file). Not created here; the caller creates it when it writes.

#include <string>

std::string LocalDataFolder();

// Test seam: makes LocalDataFolder() answer `folder`; an empty text returns to the real folder.
void SetLocalDataFolderForTest(const std::string& folder);
