// SPDX-License-Identifier: GPL-3.0-or-later
// The per-process scratch files of the fuzz targets, in a folder of their own that is removed when
// the process ends.

#include "FuzzInput.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// A small folder of its own: the file helpers list a picture's folder to match letter case, and
// the shared temporary folder may hold thousands of entries.
const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
                           "/quillet-fuzz-" + std::to_string(::getpid());
        std::filesystem::create_directories(path);
        return path;
    }();
    // Registered once the folder's name exists, so that it runs before the name is destroyed.
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ignored;
                   std::filesystem::remove_all(ScratchFolder(), ignored);
               }) == 0;
    }();
    (void)removedAtExit;
    return folder;
}

} // namespace

std::string WriteFuzzFile(const std::uint8_t* data, std::size_t size, const std::string& suffix) {
    std::string path = ScratchFolder() + "/input" + suffix;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror(path.c_str());
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return path;
}
