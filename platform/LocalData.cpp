// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user folder for the program's own files, and its test seam.
#include "platform/LocalData.h"

#include <QStandardPaths>

namespace {
std::string& TestFolder() {
    static std::string folder;
    return folder;
}
} // namespace

std::string LocalDataFolder() {
    if (!TestFolder().empty()) {
        return TestFolder();
    }
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
        .toLocal8Bit()
        .toStdString();
}

void SetLocalDataFolderForTest(const std::string& folder) {
    TestFolder() = folder;
}
