// SPDX-License-Identifier: GPL-3.0-or-later
// File access for the image data file in plain POSIX: lines in, and files replaced safely.
#include "platform/ProfileFileIo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::function<bool(const std::string&)>& replaceHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

std::function<int(const std::string&)>& refusalHook() {
    static std::function<int(const std::string&)> hook;
    return hook;
}

// False, with errno set, when the test seam makes the medium refuse a write at `path`.
bool writeAllowed(const std::string& path) {
    const int error = refusalHook() ? refusalHook()(path) : 0;
    if (error != 0) {
        errno = error;
    }
    return error == 0;
}

// The errors of a medium or folder that takes no writes at all, as opposed to one that failed
// this write (a full disk, an I/O error).
bool isRefusal(int error) {
    return error == EROFS || error == ENOSYS || error == EOPNOTSUPP || error == EPERM ||
           error == EACCES;
}

// Owns one file descriptor.
class CFd {
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd() { Close(); }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }
    int Release() { return std::exchange(m_fd, -1); }
    void Reset(int fd) {
        Close();
        m_fd = fd;
    }
    bool Close() {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Reads the whole file, refusing more than kMaxDataFileBytes.
bool readAll(int fd, std::string& text) {
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        if (static_cast<long long>(text.size()) + n > kMaxDataFileBytes) {
            errno = EFBIG;
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Opens a file for reading without blocking (a FIFO would wait for a writer for ever) and only
// when it is a regular file; -1 otherwise, with errno set.
int openRegular(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // Reads of a regular file never block anyway; later writes should not be short.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail the save.
void syncFolder(const std::string& folder) {
    CFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0) {
        ::fsync(dir.Get());
    }
}

} // namespace

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos) {
            end = text.size();
        } else if (end > start && text[end - 1] == '\r') {
            --end;
        }
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

bool ReadDataFileBytes(const std::string& path, std::string& text) {
    text.clear();
    CFd fd(openRegular(path, O_RDONLY));
    if (fd.Get() < 0) {
        return false;
    }
    // A file that says it is too large is refused before a byte of it is read.
    struct stat st {};
    if (::fstat(fd.Get(), &st) == 0 && st.st_size > kMaxDataFileBytes) {
        errno = EFBIG;
        return false;
    }
    text.reserve(static_cast<size_t>(st.st_size));
    return readAll(fd.Get(), text);
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    std::string text;
    if (!ReadDataFileBytes(path, text)) {
        return false;
    }
    lines = SplitTextLines(text);
    return true;
}

bool WriteNewFile(const std::string& path, const std::string& text) {
    CFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (fd.Get() < 0) {
        return false;
    }
    if (writeAll(fd.Get(), text) && ::fsync(fd.Get()) == 0 && fd.Close()) {
        return true;
    }
    const int error = errno;
    ::unlink(path.c_str()); // a part of a copy would win over the whole file at the next start
    errno = error;
    return false;
}

namespace {

mode_t newFileMode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// True for the name of a temporary file this code makes for `name`: "." + name + "." and the six
// characters mkstemp fills in.
bool isOurTemporary(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + ".";
    if (entry.size() != prefix.size() + 6 || entry.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

// Removes the temporaries of `name` that saves killed before their rename left behind.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        return;
    }
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isOurTemporary(entry->d_name, name)) {
            continue;
        }
        const std::string path = folder + "/" + entry->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime > kStaleTemporarySeconds) {
            ::unlink(path.c_str());
        }
    }
    ::closedir(dir);
}

} // namespace

CLockedTextFile::~CLockedTextFile() {
    if (m_lockFd >= 0) {
        ::close(m_lockFd); // releases the lock
    }
}

bool CLockedTextFile::Open(const std::string& path) {
    m_strPath = path;
    const int lockFd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockFd < 0) {
        return false;
    }
    m_lockFd = lockFd;
    int rc;
    do {
        rc = ::flock(m_lockFd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        return false;
    }

    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            return false;
        }
        m_bExists = false;
        return true;
    }
    m_bLink = S_ISLNK(st.st_mode);
    if (m_bLink) {
        // What the link names is read, if it is a data file at all; it is never written.
        struct stat target {};
        m_bExists = ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode);
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        errno = EINVAL; // a folder, a FIFO or a device in the data file's place
        return false;
    }
    m_bExists = true;
    return true;
}

bool CLockedTextFile::ReadLines(std::vector<std::string>& lines) {
    lines.clear();
    if (m_lockFd < 0) {
        return false;
    }
    if (!m_bExists) {
        return true;
    }
    std::string text;
    if (!ReadDataFileBytes(m_strPath, text)) {
        return false;
    }
    lines = SplitTextLines(text);
    return true;
}

bool CLockedTextFile::Replace(const std::vector<std::string>& lines) {
    if (m_lockFd < 0) {
        return false;
    }
    size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    struct stat old {};
    const bool keepMode = m_bExists && !m_bLink && ::stat(m_strPath.c_str(), &old) == 0;

    const std::string folder = folderOf(m_strPath);
    const std::string name = m_strPath.substr(m_strPath.rfind('/') + 1);
    removeStaleTemporaries(folder, name);
    std::string tempPath = folder + "/." + name + ".XXXXXX";
    CFd temp(writeAllowed(folder) ? ::mkostemp(tempPath.data(), O_CLOEXEC) : -1);
    if (temp.Get() < 0) {
        int error = errno;
        if (!isRefusal(error)) {
            return false;
        }
        if (keepMode) {
            if (ReplaceInPlace(text)) {
                return true;
            }
            error = errno;
        }
        m_bRefused = isRefusal(error);
        errno = error;
        return false;
    }
    // Removes the temporary file on every way out but the successful rename.
    struct TempRemover {
        const std::string* path;
        ~TempRemover() {
            if (path) {
                ::unlink(path->c_str());
            }
        }
    } remover{&tempPath};

    // A data file copied from a disc keeps the disc's read-only mark: the new file is writable by
    // its owner, and keeps every other bit of the old one.
    if (::fchmod(temp.Get(), keepMode ? (old.st_mode & 07777) | S_IWUSR : newFileMode()) != 0) {
        return false;
    }
    if (keepMode && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(temp.Get(), old.st_uid, old.st_gid) != 0) {
        // Only a privileged process can give the file back to its owner; the contents matter more.
    }
    if (!writeAll(temp.Get(), text) || ::fsync(temp.Get()) != 0 || !temp.Close()) {
        return false;
    }

    if (replaceHook() && !replaceHook()(tempPath)) {
        errno = EIO;
        return false;
    }
    // The rename replaces a symbolic link itself, never the file it names.
    if (::rename(tempPath.c_str(), m_strPath.c_str()) != 0) {
        return false;
    }
    remover.path = nullptr;
    syncFolder(folder);
    return true;
}

// The folder takes no new file: the data file is rewritten where it is, under the lock. An
// interruption can leave it part old, part new, which is why this is only the fallback.
bool CLockedTextFile::ReplaceInPlace(const std::string& text) {
    if (!writeAllowed(m_strPath)) {
        return false;
    }
    // The read-only mark is cleared on the file itself (never through a link) before it is opened
    // for writing, which its owner could not do while the mark is set.
    struct stat marked {};
    {
        CFd fd(::open(m_strPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.Get() < 0 || ::fstat(fd.Get(), &marked) != 0) {
            return false;
        }
        if (!S_ISREG(marked.st_mode)) {
            errno = EINVAL;
            return false;
        }
        if ((marked.st_mode & S_IWUSR) == 0 &&
            ::fchmod(fd.Get(), (marked.st_mode & 07777) | S_IWUSR) != 0) {
            return false;
        }
    }
    CFd fd(::open(m_strPath.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0) {
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_dev != marked.st_dev || st.st_ino != marked.st_ino) {
        errno = EINVAL; // replaced between the two opens
        return false;
    }
    ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
    return writeAll(fd.Get(), text) &&
           ::ftruncate(fd.Get(), static_cast<off_t>(text.size())) == 0 && ::fsync(fd.Get()) == 0 &&
           fd.Close();
}

void SetReplaceHook(std::function<bool(const std::string& tempPath)> hook) {
    replaceHook() = std::move(hook);
}

void SetWriteRefusalHook(std::function<int(const std::string& path)> hook) {
    refusalHook() = std::move(hook);
}
