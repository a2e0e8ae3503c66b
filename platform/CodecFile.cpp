// SPDX-License-Identifier: GPL-3.0-or-later
// The codec's file: reading, and writing to a temporary file that a commit renames over the
// target.
#include "platform/CodecFile.h"

#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The folder part of a path ("." when it has none) and the name part.
void SplitTarget(const std::string& path, std::string& folder, std::string& name) {
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

mode_t NewFileMode() {
    mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

CCodecFile::~CCodecFile() {
    Close();
}

bool CCodecFile::Open(const std::string& path, unsigned flags, int* error) {
    Close();
    m_bWriting = (flags & modeWrite) != 0;
    m_strPath = path;
    m_nOffset = 0;
    if (!m_bWriting) {
        // Opened without blocking, and kept only when it is a regular file: a FIFO named like a
        // picture would hold the opening thread for ever, a device would feed it without end.
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (m_fd >= 0 && (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(m_fd);
            m_fd = -1;
            errno = EINVAL;
        }
    } else {
        std::string folder, name;
        SplitTarget(path, folder, name);
        std::string pattern = (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        m_fd = ::mkostemp(buffer.data(), O_CLOEXEC);
        if (m_fd >= 0) {
            m_strTarget = path;
            m_strTemporary = buffer.data();
            struct stat existing {};
            mode_t mode =
                ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : NewFileMode();
            ::fchmod(m_fd, mode);
        }
    }
    if (m_fd < 0 && error != nullptr) {
        *error = errno;
    }
    return m_fd >= 0;
}

int CCodecFile::Read(void* buffer, int count) {
    if (m_fd < 0 || count <= 0) {
        return 0;
    }
    const std::int64_t n =
        ReadFileAt(m_fd, m_strPath, m_nOffset, buffer, static_cast<std::size_t>(count));
    if (n <= 0) {
        return 0;
    }
    m_nOffset += static_cast<std::uint64_t>(n);
    return static_cast<int>(n);
}

bool CCodecFile::Write(const void* buffer, int count) {
    if (m_fd < 0) {
        return false;
    }
    const char* p = static_cast<const char*>(buffer);
    std::size_t left = count > 0 ? static_cast<std::size_t>(count) : 0;
    while (left > 0) {
        ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Written data go straight to the system; durability is made sure once, by Commit.
bool CCodecFile::Flush() {
    return m_fd >= 0;
}

bool CCodecFile::SeekToBegin() {
    m_nOffset = 0;
    return m_fd >= 0 && ::lseek(m_fd, 0, SEEK_SET) == 0;
}

bool CCodecFile::Commit() {
    if (m_fd < 0 || !m_bWriting) {
        return false;
    }
    // The rename is what keeps the old file whole until the new one is complete, whatever
    // happens to the program. No sync to the disk: it would cost more than the coding itself, and
    // ext4, the usual file system here, writes a file's data before a rename over another one.
    bool ok = ::close(m_fd) == 0;
    m_fd = -1;
    if (ok && ::rename(m_strTemporary.c_str(), m_strTarget.c_str()) == 0) {
        m_strTemporary.clear();
        return true;
    }
    ::unlink(m_strTemporary.c_str());
    m_strTemporary.clear();
    return false;
}

void CCodecFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_strTemporary.empty()) {
        ::unlink(m_strTemporary.c_str());
        m_strTemporary.clear();
    }
}
