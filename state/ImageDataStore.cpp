// SPDX-License-Identifier: GPL-3.0-or-later
// The image data file's names: the one beside the pictures, and the parts that name a medium's
// local copy. Which of them a roll uses is CProfileFile::Locate's choice.

#include "state/ImageDataStore.h"

#include "platform/Drives.h"
#include "platform/Files.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The label buffer the local copy's name has always been cut to (20 with the terminator).
constexpr std::size_t kMaxLabel = 19;

} // namespace

std::string DataFileName() {
    return std::string("ImgData") + ".ini";
}

std::string SafeFileName(const std::string& name) {
    std::string safe = name.substr(0, kMaxLabel);
    for (char& c : safe) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::strchr("/\\:*?\"<>|", c) != nullptr) {
            c = '_';
        }
    }
    if (safe == "." || safe == "..") {
        return {};
    }
    return safe;
}

namespace {

// FNV-1a, 64 bits: a short name for a path that stays the same from run to run.
std::string PathDigest(const std::string& path) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : path) {
        hash = (hash ^ c) * 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

std::string MediumKey(const std::string& root, const std::string& volume) {
    std::string uuid;
    if (!GetVolumeUuid(volume, uuid) || uuid.empty()) {
        return PathDigest(root);
    }
    uuid = uuid.substr(0, 64);
    for (char& c : uuid) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') {
            c = '_';
        }
    }
    return uuid;
}

std::string SafeLabel(const std::string& volume) {
    std::string label;
    return GetVolumeLabel(volume, label) ? SafeFileName(label) : std::string();
}
