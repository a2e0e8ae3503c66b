// SPDX-License-Identifier: GPL-3.0-or-later
// The image data file's names: the one beside the pictures, and the parts that name a medium's
// local copy. Which of them a roll uses is CProfileFile::Locate's choice.

#include "state/ImageDataStore.h"

#include "platform/Drives.h"
#include "platform/Files.h"
#include "util/PathUtil.h"

#include <algorithm>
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

bool IsMediumTopRoot(const std::string& root, const std::string& volume) {
    for (const char* name : {"Images", "Previews", "Pictures"}) {
        for (const FindEntry& entry : FindFiles(JoinPath(volume, name))) {
            if (entry.bDirectory) {
                return entry.path == root;
            }
        }
    }
    return root == volume;
}

std::string LocalCopyName(const std::string& root, const std::string& volume) {
    const std::string label = SafeLabel(volume);
    std::string name =
        (label.empty() ? std::string("ImgData") : label) + "-" + MediumKey(root, volume);
    std::string uuid;
    // Without a UUID the key is the root's whole path already.
    if (GetVolumeUuid(volume, uuid) && !uuid.empty() && !IsMediumTopRoot(root, volume)) {
        name += "-" + PathDigest(root.substr(std::min(root.size(), volume.size())));
    }
    return name + ".ini";
}

bool LooksLikeCopyName(const std::string& label) {
    const std::size_t dash = label.find('-');
    if (dash == std::string::npos || dash + 1 == label.size()) {
        return false;
    }
    return std::all_of(
        label.begin() + static_cast<std::ptrdiff_t>(dash) + 1, label.end(),
        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == '-'; });
}
