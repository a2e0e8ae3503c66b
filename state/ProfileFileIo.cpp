// File access for the image data file in plain POSIX: lines in, and files replaced safely.
#include "state/ProfileFileIo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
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

bool readAll(int fd, std::string& text) {
    text.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        text.append(buffer, static_cast<size_t>(n));
    }
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The file a path names, with a symbolic link followed, so that a save replaces the link's target
// rather than the link.
std::string resolvedPath(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string result(real);
    std::free(real);
    return result;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail the save.
void syncFolder(const std::string& folder) {
    CFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

} // namespace

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string::npos ? text.size() : end + 1;
        if (end == std::string::npos)
            end = text.size();
        else if (end > start && text[end - 1] == '\r')
            --end;
        lines.push_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines) {
    lines.clear();
    CFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text;
    if (fd.Get() < 0 || !readAll(fd.Get(), text))
        return false;
    lines = SplitTextLines(text);
    return true;
}

CLockedTextFile::~CLockedTextFile() {
    if (m_fd < 0)
        return;
    // A file this save created but never filled goes again: an empty data file left by a failed
    // first save would pass for a real one (a local copy that is never seeded from the disc).
    if (m_bCreated)
        ::unlink(m_strPath.c_str());
    ::close(m_fd); // releases the lock
}

bool CLockedTextFile::Open(const std::string& path) {
    m_strPath = resolvedPath(path);
    // A saver that waited for the lock may find the file replaced by the saver before it: it then
    // locks the new file instead, so the merge always starts from the latest contents.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        CFd fd(::open(m_strPath.c_str(), O_RDWR | O_CLOEXEC));
        bool created = false;
        if (fd.Get() < 0 && errno == ENOENT) {
            fd.Reset(::open(m_strPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (fd.Get() < 0 && errno == EEXIST)
                continue; // another saver made it just now
            created = fd.Get() >= 0;
        }
        if (fd.Get() < 0)
            return false;
        int rc;
        do {
            rc = ::flock(fd.Get(), LOCK_EX);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0)
            return false;
        struct stat locked {};
        struct stat named {};
        if (::fstat(fd.Get(), &locked) != 0)
            return false;
        if (::stat(m_strPath.c_str(), &named) == 0 && named.st_dev == locked.st_dev &&
            named.st_ino == locked.st_ino) {
            m_fd = fd.Release();
            m_bCreated = created;
            return true;
        }
    }
    errno = EAGAIN;
    return false;
}

bool CLockedTextFile::ReadLines(std::vector<std::string>& lines) {
    lines.clear();
    std::string text;
    if (m_fd < 0 || ::lseek(m_fd, 0, SEEK_SET) < 0 || !readAll(m_fd, text))
        return false;
    lines = SplitTextLines(text);
    return true;
}

bool CLockedTextFile::Replace(const std::vector<std::string>& lines) {
    struct stat old {};
    if (m_fd < 0 || ::fstat(m_fd, &old) != 0)
        return false;

    const std::string folder = folderOf(m_strPath);
    const std::string name = m_strPath.substr(m_strPath.rfind('/') + 1);
    std::string tempPath = folder + "/." + name + ".XXXXXX";
    CFd temp(::mkostemp(tempPath.data(), O_CLOEXEC));
    if (temp.Get() < 0)
        return false;
    // Removes the temporary file on every way out but the successful rename.
    struct TempRemover {
        const std::string* path;
        ~TempRemover() {
            if (path)
                ::unlink(path->c_str());
        }
    } remover{&tempPath};

    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    if (::fchmod(temp.Get(), old.st_mode & 07777) != 0)
        return false;
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(temp.Get(), old.st_uid, old.st_gid) != 0) {
        // Only a privileged process can give the file back to its owner; the contents matter more.
    }
    if (!writeAll(temp.Get(), text) || ::fsync(temp.Get()) != 0 || !temp.Close())
        return false;

    if (replaceHook() && !replaceHook()(tempPath)) {
        errno = EIO;
        return false;
    }
    if (::rename(tempPath.c_str(), m_strPath.c_str()) != 0)
        return false;
    remover.path = nullptr;
    m_bCreated = false;
    syncFolder(folder);
    return true;
}

void SetReplaceHook(std::function<bool(const std::string& tempPath)> hook) {
    replaceHook() = std::move(hook);
}
