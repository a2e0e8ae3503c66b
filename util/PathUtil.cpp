// SPDX-License-Identifier: GPL-3.0-or-later
// Text, path and file helpers: fields, numbers, path parts, folders and folder walks.
#include "util/PathUtil.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/Drives.h"
#include "platform/Files.h"
#include "resources/Strings.h"

namespace {

using FileId = std::pair<std::uint64_t, std::uint64_t>;

// Fills both lists in pre-order, passing the same `walked` set down every level so that a folder
// met twice is entered once. `folder` must not be empty, because its last character is read below.
void WalkFolder(const std::string& folder, std::vector<std::string>& folders,
                std::vector<std::string>& files, bool bRecurse, std::set<FileId>& walked) {
    FileStatus status;
    // Device and inode together identify a folder whatever path led to it. When the status query
    // fails, the set is not consulted and the listing is still tried.
    if (GetFileStatus(folder, status) && !walked.insert({status.nDevice, status.nInode}).second) {
        return; // reached again through a link
    }
    // A root folder or a trailing '/' kept by the caller's normalising would otherwise give a
    // doubled separator: "/" and "etc" must give "/etc".
    const std::string prefix =
        (folder.back() == '/' || folder.back() == '\\') ? folder : folder + '/';
    for (const FindEntry& entry : FindFiles(JoinPath(folder, "*"))) {
        // Following ".." would lead the walk out of the folder.
        if (entry.name == "." || entry.name == "..") {
            continue;
        }
        std::string path = prefix + entry.name;
        if (entry.bDirectory && !entry.bLink) {
            // Without `bRecurse` a sub-folder goes into neither list.
            if (bRecurse) {
                // Added before the descent, so a parent precedes its sub-folders in `folders`;
                // reading the list backwards meets the deepest ones first.
                folders.push_back(path);
                WalkFolder(path, folders, files, true, walked);
            }
        } else {
            files.push_back(std::move(path));
        }
    }
}

} // namespace

std::string GetField(const std::string& text, int nField, char separator) {
    if (text.empty() || nField < 0) {
        return {};
    }
    size_t start = 0;
    for (int i = 0; i < nField; ++i) {
        size_t sep = text.find(separator, start);
        if (sep == std::string::npos) {
            return {};
        }
        // May equal the text's length when the separator comes last. `find` and `substr` both
        // accept that position, so field 1 of "a," is empty.
        start = sep + 1;
    }
    size_t end = text.find(separator, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string IntToText(int value) {
    return std::to_string(value);
}

int TextToInt(const std::string& text) {
    // `strtoll` saturates at its own limits, so even a number too long for `long long` reaches the
    // right clamp below.
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    const std::string tail = (!name.empty() && name[0] == '/') ? name.substr(1) : name;
    if (!folder.empty() && folder.back() == '/') {
        return folder + tail;
    }
    return folder + '/' + tail;
}

void SplitPath(const std::string& pathIn, std::string& folder, std::string& name) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the outputs may alias the input
    const std::string path = pathIn;
    size_t sep = path.rfind('/');
    if (sep == std::string::npos) {
        sep = path.rfind('\\');
    }
    if (sep == std::string::npos) {
        folder.clear();
        name = path;
        return;
    }
    // A separator in first place gives an empty folder, just as no separator does: "/a" and "a"
    // split alike.
    folder = path.substr(0, sep);
    name = path.substr(sep + 1);
}

void SplitPathWithDrive(const std::string& pathIn, std::string& drive, std::string& folder,
                        std::string& name) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the outputs may alias the input
    const std::string path = pathIn;
    if (!path.empty() && path[0] == '/') {
        // The mount point must be a leading part of `path`, since its length is cut off below:
        // "/media/cd/a/b.txt" on "/media/cd" leaves "/a/b.txt", hence folder "/a" and name
        // "b.txt".
        std::string mount = MountPointOf(path);
        drive = mount;
        // The root file system's mount point is all separator: the folder keeps it.
        SplitPath(mount == "/" ? path : path.substr(mount.size()), folder, name);
        return;
    }
    // Too short for a drive; this also guards the read of `path[1]`.
    if (path.size() < 2) {
        drive.clear();
        folder.clear();
        name = path;
        return;
    }
    if (path[1] == ':') {
        drive = path.substr(0, 2);
        SplitPath(path.substr(2), folder, name);
        return;
    }
    size_t sep = path.find('/');
    if (sep == std::string::npos) {
        drive.clear();
        folder.clear();
        name = path;
        return;
    }
    // The separator stays with the rest, so "disc/a/b.txt" gives drive "disc", folder "/a" and
    // name "b.txt".
    drive = path.substr(0, sep);
    SplitPath(path.substr(sep), folder, name);
}

bool ListFolderTree(const std::string& folder, std::vector<std::string>& folders,
                    std::vector<std::string>& files, bool bRecurse) {
    // An empty name would otherwise be joined to the current directory and list that.
    if (folder.empty()) {
        return true;
    }
    // The absolute form is plain, as the system's full-path query gives it: no "." or ".." steps.
    const std::string absolute =
        std::filesystem::path(folder[0] == '/' ? folder : JoinPath(GetCurrentDirectory(), folder))
            .lexically_normal()
            .string();
    std::set<FileId> walked;
    WalkFolder(absolute, folders, files, bRecurse, walked);
    return true;
}

bool CreateFolderPath(const std::string& path) {
    if (PathExists(path, false)) {
        return true;
    }
    bool bResult = true;
    // Starts at 1 to step over a leading '/', and runs to the full length so the last level is
    // made without a closing '/'. "/a/b" tries "/a" at 2, then "/a/b" at 4.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') {
            continue;
        }
        const std::string prefix = path.substr(0, i);
        // Skips the empty level of a doubled or closing '/' and a bare "X:", leaving the previous
        // result in place.
        if (prefix.back() == '/' || prefix.back() == ':') {
            continue;
        }
        // Each level overwrites the result, so a failure on a parent that already exists does not
        // matter.
        bResult = CreateDirectory(prefix);
    }
    return bResult;
}

bool ClearReadOnly(const std::string& path) {
    FileStatus status;
    if (!GetFileStatus(path, status) || !status.bReadOnly) {
        return true;
    }
    return SetReadOnly(path, false);
}

bool PathExists(const std::string& path, bool bReport) {
    FileStatus status;
    if (GetFileStatus(path, status)) {
        return true;
    }
    if (bReport) {
        AfxMessageBox(IDS_FILE_MISSING, MbIcon::Stop, MbButtons::Ok, path);
    }
    return false;
}

std::string LastErrorText() {
    // Read first, before another call can change the thread's error code.
    const int code = GetLastError();
    std::string text = SystemErrorText(code).value_or("SysError = " + IntToText(code));
    // Cuts from the last carriage return on, so a closing "\r\n" goes.
    size_t cr = text.rfind('\r');
    if (cr != std::string::npos) {
        text.erase(cr);
    }
    return text;
}
