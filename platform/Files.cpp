// SPDX-License-Identifier: GPL-3.0-or-later
// File and folder services over POSIX, with names matched without regard to letter case.
#include "platform/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

// Wraps POSIX file calls so that a path spelled in another letter case still finds its entry. Most
// functions first pass their path through ResolvePathCase, which keeps an exact match and
// otherwise searches folder by folder. Failures are reported by the return value, with the cause
// left in errno for GetLastError, so the code takes care not to disturb errno on the way out.
// CopyFile builds its result under a temporary name and renames it into place. ReadFileAt works on
// an open descriptor and calls an optional hook before reading.
char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

bool HasWildcard(const std::string& s) {
    return s.find_first_of("*?") != std::string::npos;
}

bool EntryExists(const std::string& path) {
    struct stat st;
    // lstat does not follow links, so a dangling link counts as an existing entry.
    return ::lstat(path.c_str(), &st) == 0;
}

struct DirCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

DirHandle OpenFolder(const std::string& folder) {
    // An empty folder means the current directory, matching Append, which then leaves names
    // without a prefix.
    return DirHandle(::opendir(folder.empty() ? "." : folder.c_str()));
}

// Joins a folder and a name with one separator; an empty folder leaves the name alone.
std::string Append(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (folder.back() == '/') {
        return folder + name;
    }
    return folder + '/' + name;
}

// The entry of `folder` whose name equals `name` in any letter case; empty when there is none.
std::string FindNameNoCase(const std::string& folder, const std::string& name) {
    DirHandle dir = OpenFolder(folder);
    if (!dir) {
        return {};
    }
    while (const dirent* e = ::readdir(dir.get())) {
        // If several names differ only in case, the first one the directory lists is taken.
        if (EqualNoCase(e->d_name, name)) {
            return e->d_name;
        }
    }
    return {};
}

bool EntryIsDirectory(const std::string& path, const dirent* e) {
    if (e->d_type == DT_DIR) {
        return true;
    }
    // The directory listing settles most types without another call. A link or an unknown type
    // needs stat, which follows links, so a link to a folder counts as a folder.
    if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Writes all of `size` bytes, going on after interruptions and short writes.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // After a short write, say 4096 of 65536 bytes, the loop goes on with the remaining 61440.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool CopyContents(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            return true;
        }
        if (!WriteAll(to, buffer.data(), static_cast<size_t>(n))) {
            return false;
        }
    }
}

// Closes the descriptor on every way out of a function. errno is put back because close may change
// it, and the caller still wants the cause of the earlier failure. Setting fd to -1 gives up the
// descriptor.
struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) {
            int saved = errno;
            ::close(fd);
            errno = saved;
        }
    }
};

// Renames `from` to `to`; with `bNoReplace` an existing `to` makes it fail with EEXIST.
bool RenameInto(const std::string& from, const std::string& to, bool bNoReplace) {
    if (!bNoReplace) {
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    // The kernel tests and renames in one step here, so a target that appears at the last moment
    // is not overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // These two codes mean that the flag or the call is not supported; other errors, EEXIST among
    // them, are final.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // The file system cannot refuse atomically: test first.
    if (EntryExists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

} // namespace

// Matches without recursion, remembering just the latest star. For "*.jpg" and "a.b.jpg", the dot
// after "a" fits but "b" does not fit "j", so the star takes in more of the name until the second
// dot fits and the rest follows.
bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // By this rule a name without a dot matches too, which the general match would refuse.
    if (pattern == "*.*") {
        return true;
    }
    size_t p = 0, n = 0;
    size_t starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || FoldCase(pattern[p]) == FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            // Goes back to just after the star and lets it cover one more character of the name.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; stars left in the pattern can stand for nothing.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

std::string ResolvePathCase(const std::string& path) {
    // An exact match comes first and costs no folder search. It also lets the caller choose
    // between two names that differ only in case.
    if (path.empty() || EntryExists(path)) {
        return path;
    }
    std::string result = path[0] == '/' ? "/" : "";
    bool bResolving = true;
    size_t pos = 0;
    while (pos < path.size()) {
        size_t end = path.find('/', pos);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string element = path.substr(pos, end - pos);
        pos = end + 1;
        // Repeated slashes collapse, as empty elements are dropped.
        if (element.empty()) {
            continue;
        }
        std::string next = Append(result, element);
        // Once an element is found in no spelling, the rest is appended as given, so a new name
        // keeps its own case. With a folder "/photos" on disk, "/Photos/New/A.jpg" becomes
        // "/photos/New/A.jpg".
        if (bResolving && element != "." && element != ".." && !EntryExists(next)) {
            std::string onDisk = FindNameNoCase(result, element);
            if (onDisk.empty()) {
                bResolving = false;
            } else {
                next = Append(result, onDisk);
            }
        }
        result = std::move(next);
    }
    // The loop drops a trailing slash, but callers and system calls treat it as meaningful, so it
    // is put back.
    if (path.back() == '/' && !result.empty() && result.back() != '/') {
        result += '/';
    }
    return result;
}

std::vector<FindEntry> FindFiles(const std::string& pattern) {
    std::vector<FindEntry> found;
    size_t slash = pattern.rfind('/');
    std::string folder, namePattern;
    if (slash == std::string::npos) {
        namePattern = pattern;
    } else {
        // For "/x" the part before the slash would be empty and would mean the current directory,
        // so the root is named outright.
        folder = slash == 0 ? "/" : pattern.substr(0, slash);
        namePattern = pattern.substr(slash + 1);
    }
    if (namePattern.empty()) {
        errno = ENOENT;
        return found;
    }
    folder = ResolvePathCase(folder);
    DirHandle dir = OpenFolder(folder);
    if (!dir) {
        return found;
    }
    const bool bWildcard = HasWildcard(namePattern);
    while (const dirent* e = ::readdir(dir.get())) {
        std::string name = e->d_name;
        // Without a wildcard this is a lookup of one name in any letter case, which gives at most
        // one entry.
        if (bWildcard ? !WildcardMatch(namePattern, name) : !EqualNoCase(namePattern, name)) {
            continue;
        }
        FindEntry entry;
        entry.path = Append(folder, name);
        entry.bDirectory = EntryIsDirectory(entry.path, e);
        struct stat own;
        // This is about the entry itself, while bDirectory follows links, so a link to a folder
        // has both set.
        entry.bLink =
            e->d_type == DT_LNK || (e->d_type == DT_UNKNOWN &&
                                    ::lstat(entry.path.c_str(), &own) == 0 && S_ISLNK(own.st_mode));
        entry.name = std::move(name);
        if (!bWildcard && entry.name == namePattern) {
            // The exact spelling wins over other spellings of the same name.
            found.clear();
            found.push_back(std::move(entry));
            break;
        }
        found.push_back(std::move(entry));
    }
    // There was no exact spelling, so the first match in directory order stands.
    if (!bWildcard && found.size() > 1) {
        found.resize(1);
    }
    if (found.empty()) {
        // Reaching the end of a folder sets no error, so an empty result gets its cause here.
        errno = ENOENT;
    }
    return found;
}

bool GetFileStatus(const std::string& path, FileStatus& status) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    struct stat st;
    if (::stat(ResolvePathCase(path).c_str(), &st) != 0) {
        return false;
    }
    status.bDirectory = S_ISDIR(st.st_mode);
    // Read-only means that nobody has a write bit; whether this process may write is not tested.
    status.bReadOnly = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    status.nSize = st.st_size;
    status.nModified = st.st_mtim.tv_sec;
    status.nDevice = st.st_dev;
    status.nInode = st.st_ino;
    return true;
}

bool IsDirectory(const std::string& path) {
    FileStatus status;
    return GetFileStatus(path, status) && status.bDirectory;
}

bool SetReadOnly(const std::string& path, bool bReadOnly) {
    std::string onDisk = ResolvePathCase(path);
    struct stat st;
    if (path.empty() || ::stat(onDisk.c_str(), &st) != 0) {
        if (path.empty()) {
            errno = ENOENT;
        }
        return false;
    }
    mode_t mode = st.st_mode & 07777;
    // Setting takes the write bits from everyone, clearing gives one back to the owner alone. Mode
    // 0664 thus becomes 0444 and then 0644, not 0664 again.
    mode = bReadOnly ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(onDisk.c_str(), mode) == 0;
}

bool CreateDirectory(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    std::string onDisk = ResolvePathCase(path);
    // The resolved name is tested, so "Photos" is refused where "photos" exists. Missing parent
    // folders are not created.
    if (EntryExists(onDisk)) {
        errno = EEXIST;
        return false;
    }
    return ::mkdir(onDisk.c_str(), 0777) == 0;
}

// Copies a regular file into a temporary file beside the target and renames it at the end, so the
// target's name never shows a half-written copy. Mode and times follow the source; bWritable adds
// the owner's write bit.
bool CopyFile(const std::string& source, const std::string& target, bool bFailIfExists,
              bool bWritable) {
    if (source.empty() || target.empty() || target.back() == '/') {
        errno = ENOENT;
        return false;
    }
    // Looked at before opening, so that a device is never opened; checked again on what was
    // opened, in case the entry changed in between.
    const std::string from = ResolvePathCase(source);
    struct stat st;
    // lstat looks at the entry itself, so a link is refused with ELOOP instead of being followed.
    if (::lstat(from.c_str(), &st) != 0) {
        return false;
    }
    auto refuse = [](const struct stat& s) {
        errno = S_ISDIR(s.st_mode) ? EISDIR : S_ISLNK(s.st_mode) ? ELOOP : ENOTSUP;
        return false;
    };
    if (!S_ISREG(st.st_mode)) {
        return refuse(st);
    }
    // O_NOFOLLOW refuses a link put there since the test above, and O_NONBLOCK keeps the open from
    // waiting if the entry has become a pipe.
    FdCloser in{::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    if (in.fd < 0) {
        return false;
    }
    if (::fstat(in.fd, &st) != 0) {
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        return refuse(st);
    }
    const std::string to = ResolvePathCase(target);
    if (bFailIfExists && EntryExists(to)) {
        errno = EEXIST;
        return false;
    }
    size_t slash = to.rfind('/');
    // The temporary file must lie in the target's folder, since rename cannot cross file systems.
    // "dir/a.jpg" gives "dir/.a.jpg.XXXXXX".
    std::string temp = slash == std::string::npos
                           ? "." + to
                           : to.substr(0, slash + 1) + "." + to.substr(slash + 1);
    temp += ".XXXXXX";
    // mkostemp replaces the X characters in place, so it needs a writable buffer ending in NUL.
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    FdCloser out{::mkostemp(name.data(), O_CLOEXEC)};
    if (out.fd < 0) {
        return false;
    }
    temp = name.data();
    const mode_t mode = (st.st_mode & 07777) | (bWritable ? S_IWUSR : 0);
    // mkostemp creates the file for the owner alone, so the mode has to be set explicitly.
    bool bOk = CopyContents(in.fd, out.fd) && ::fchmod(out.fd, mode) == 0;
    if (bOk) {
        // The times are set after the contents, because writing would change them again.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out.fd, times); // a copy with the time of now is still a good copy
        // The data goes to disk before the rename, so that the final name does not come to stand
        // for contents not yet stored.
        bOk = ::fsync(out.fd) == 0;
    }
    if (bOk) {
        // Closed by hand because close can still report a write error. The descriptor is given up
        // even on failure, so that FdCloser does not close it twice.
        bOk = ::close(out.fd) == 0;
        out.fd = -1;
    }
    if (bOk && RenameInto(temp, to, bFailIfExists)) {
        return true;
    }
    // Each failure after the temporary file was made ends here; unlink must not hide its cause.
    int saved = errno;
    ::unlink(temp.c_str());
    errno = saved;
    return false;
}

bool RemoveFile(const std::string& path) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    // Removes a link itself, not its target, and does not remove folders.
    return ::unlink(ResolvePathCase(path).c_str()) == 0;
}

std::string GetCurrentDirectory() {
    std::vector<char> buffer(256);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size())) {
            return buffer.data();
        }
        // ERANGE means that the buffer is too small; it doubles from 256 bytes until the path
        // fits.
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool SetCurrentDirectory(const std::string& path) {
    return !path.empty() && ::chdir(ResolvePathCase(path).c_str()) == 0;
}

std::string GetModuleFileName() {
    std::vector<char> buffer(256);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            return {};
        }
        // readlink cuts a long path without an error and adds no NUL. A completely filled buffer
        // may therefore hold a cut path and is tried again at twice the size.
        if (static_cast<size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<size_t>(n));
        }
        buffer.resize(buffer.size() * 2);
    }
}

// errno belongs to the calling thread and later calls may change it, so ask right after the
// failure.
int GetLastError() {
    return errno;
}

namespace {

std::atomic<bool> g_systemTextsTranslated{false};

} // namespace

void TranslateSystemTexts(bool translated) {
    g_systemTextsTranslated = translated;
}

std::optional<std::string> SystemErrorText(int code) {
    const char* english = ::strerrordesc_np(code);
    // A code unknown to the C library has no text.
    if (english == nullptr) {
        return std::nullopt;
    }
    if (!g_systemTextsTranslated) {
        return std::string(english);
    }
    // The C library's own catalogue under the user's locale; where that locale is not installed,
    // C.UTF-8, under which the C library still follows LANGUAGE.
    locale_t locale = ::newlocale(LC_ALL_MASK, "", locale_t{});
    // The locale object is private to this call, so the process's own locale stays as it is.
    if (locale == locale_t{}) {
        locale = ::newlocale(LC_ALL_MASK, "C.UTF-8", locale_t{});
    }
    if (locale == locale_t{}) {
        return std::string(english);
    }
    // The text is copied into a string before the locale it may depend on is freed.
    std::string text = ::strerror_l(code, locale);
    ::freelocale(locale);
    return text;
}

namespace {

std::mutex g_readHookLock;
std::shared_ptr<const FileReadHook> g_readHook;

} // namespace

void SetFileReadHook(FileReadHook hook) {
    std::lock_guard lock(g_readHookLock);
    // An empty hook clears the current one. A read already under way keeps the hook it took.
    g_readHook = hook ? std::make_shared<const FileReadHook>(std::move(hook)) : nullptr;
}

std::int64_t ReadFileAt(int fd, const std::string& path, std::uint64_t offset, void* buffer,
                        std::size_t count) {
    std::shared_ptr<const FileReadHook> hook;
    {
        // The lock covers just the copying of the pointer. The hook runs outside it, so a slow
        // hook does not hold up other readers, and the copy keeps it alive if it is replaced
        // meanwhile.
        std::lock_guard lock(g_readHookLock);
        hook = g_readHook;
    }
    if (hook != nullptr) {
        (*hook)(path, offset, count);
    }
    ssize_t n;
    do {
        // pread leaves the descriptor's file position alone, so threads can share one descriptor.
        // The result may be less than count, 0 at the end of the file, or -1 with errno set.
        n = ::pread(fd, buffer, count, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    return n;
}
