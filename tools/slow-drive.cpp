// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only FUSE pass-through that behaves like a slow optical drive: one head serves every
// read in the order they arrive; a read that does not continue where the previous one ended
// (same file, next byte) first costs a seek, and every byte costs transfer time. By default the
// kernel's page cache and read-ahead are off for the mount, so each read a program makes reaches
// the head. Used by tools/measure-disc.sh to try the viewer on a disc-like medium.
//
// Usage: slow-drive [--seek-ms=N] [--rate=BYTES_PER_S] [--readahead-kb=N] [--log=FILE]
//                   SOURCE MOUNTPOINT [-f] [-o ..]
//   --seek-ms       cost of a seek in milliseconds (default 90)
//   --rate          transfer rate in bytes a second (default 1200000)
//   --readahead-kb  0 (default): no page cache, every read reaches the drive; N: the kernel
//                   caches the mount's files and reads N KB ahead, as it does for a real drive
//   --log           append one line a read as it ends: epoch seconds, seek|cont, offset, bytes,
//                   path
// Unmount with `umount MOUNTPOINT` (as root) or `fusermount3 -u MOUNTPOINT`.
#define FUSE_USE_VERSION 35

#include <fuse.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace {

struct Options {
    unsigned seekMs = 90;
    unsigned long rate = 1200000;
    unsigned readaheadKb = 0;
    char* log = nullptr; // fuse_opt fills these two with malloc'd strings
    char* source = nullptr;
};

// An open file: the source's descriptor, the identity the head compares, the name it logs.
struct OpenFile {
    int fd = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    std::string path;
    ~OpenFile() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The drive's one head. Reads take their turn in arrival order (a ticket each), as a drive
// without command reordering serves its queue; a turn lasts the seek, the transfer and the copy,
// so no two reads overlap. The lock is not held during a turn, so that the reads arriving
// meanwhile draw their tickets in the order they come.
class Head {
public:
    Head(std::chrono::microseconds seek, unsigned long rate, std::FILE* log)
        : m_seek(seek), m_rate(rate), m_log(log) {}

    ssize_t Read(const OpenFile& file, char* buffer, std::size_t size, off_t offset) {
        std::unique_lock<std::mutex> lock(m_mutex);
        const std::uint64_t ticket = m_nextTicket++;
        m_turn.wait(lock, [&] { return m_serving == ticket; });
        const bool seek = !(file.dev == m_dev && file.ino == m_ino && offset == m_end);
        lock.unlock();

        const auto start = std::chrono::steady_clock::now();
        ssize_t n = ::pread(file.fd, buffer, size, offset);
        const int error = errno;
        if (n > 0) {
            const auto transfer = std::chrono::microseconds(
                static_cast<std::int64_t>(static_cast<double>(n) * 1e6 / m_rate));
            std::this_thread::sleep_until(start + (seek ? m_seek : std::chrono::microseconds(0)) +
                                          transfer);
            // Logged as the data leaves the drive, the moment the program can have it.
            Log(seek, offset, n, file.path);
        }

        lock.lock();
        if (n > 0) { // an empty read (the end of a file) does not move the head
            m_dev = file.dev;
            m_ino = file.ino;
            m_end = offset + n;
        }
        ++m_serving;
        lock.unlock();
        m_turn.notify_all();
        return n < 0 ? -error : n;
    }

private:
    void Log(bool seek, off_t offset, ssize_t n, const std::string& path) {
        if (m_log == nullptr) {
            return;
        }
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        std::fprintf(m_log, "%lld.%06ld %s %lld %zd %s\n", static_cast<long long>(now.tv_sec),
                     now.tv_nsec / 1000, seek ? "seek" : "cont", static_cast<long long>(offset), n,
                     path.c_str());
        std::fflush(m_log);
    }

    std::mutex m_mutex;
    std::condition_variable m_turn;
    std::uint64_t m_nextTicket = 0;
    std::uint64_t m_serving = 0;
    const std::chrono::microseconds m_seek;
    const unsigned long m_rate;
    std::FILE* const m_log;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
    off_t m_end = -1;
};

int g_source = -1; // the source folder, which every path is looked up in
unsigned g_readaheadKb = 0;
Head* g_head = nullptr;

// The FUSE path ("/a/b") as a path inside the source folder ("a/b", "." for the root).
std::string Inside(const char* path) {
    while (*path == '/') {
        ++path;
    }
    return *path != '\0' ? std::string(path) : std::string(".");
}

OpenFile* FileOf(const fuse_file_info* fi) {
    return reinterpret_cast<OpenFile*>(static_cast<std::uintptr_t>(fi->fh));
}

void* Init(fuse_conn_info* conn, fuse_config* cfg) {
    // Without read-ahead every read goes to the head: no page cache for the mount, and no
    // read-ahead, which would turn one small read into a larger one the program never asked for.
    // With it, the files are cached for as long as the mount lasts, as a drive's are.
    cfg->direct_io = g_readaheadKb == 0;
    cfg->kernel_cache = g_readaheadKb != 0;
    cfg->auto_cache = 0;
    conn->max_readahead = g_readaheadKb * 1024;
    return nullptr;
}

int GetAttr(const char* path, struct stat* st, fuse_file_info* /*fi*/) {
    return ::fstatat(g_source, Inside(path).c_str(), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

int ReadLink(const char* path, char* buffer, std::size_t size) {
    ssize_t n = ::readlinkat(g_source, Inside(path).c_str(), buffer, size - 1);
    if (n < 0) {
        return -errno;
    }
    buffer[n] = '\0';
    return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t /*offset*/,
            fuse_file_info* /*fi*/, fuse_readdir_flags /*flags*/) {
    int fd = ::openat(g_source, Inside(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
    if (!dir) {
        int error = errno;
        ::close(fd);
        return -error;
    }
    while (dirent* entry = ::readdir(dir.get())) {
        struct stat st {};
        st.st_ino = entry->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(entry->d_type));
        if (fill(buffer, entry->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0) {
            break;
        }
    }
    return 0;
}

int Open(const char* path, fuse_file_info* fi) {
    if ((fi->flags & O_ACCMODE) != O_RDONLY) {
        return -EROFS;
    }
    auto file = std::make_unique<OpenFile>();
    file->fd = ::openat(g_source, Inside(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (file->fd < 0 || ::fstat(file->fd, &st) != 0) {
        return -errno;
    }
    file->dev = st.st_dev;
    file->ino = st.st_ino;
    file->path = path;
    fi->direct_io = g_readaheadKb == 0;
    fi->keep_cache = g_readaheadKb != 0;
    fi->fh = reinterpret_cast<std::uintptr_t>(file.release());
    return 0;
}

int Read(const char* /*path*/, char* buffer, std::size_t size, off_t offset, fuse_file_info* fi) {
    return static_cast<int>(g_head->Read(*FileOf(fi), buffer, size, offset));
}

int Release(const char* /*path*/, fuse_file_info* fi) {
    std::unique_ptr<OpenFile> file(FileOf(fi));
    return 0;
}

int StatFs(const char* /*path*/, struct statvfs* st) {
    return ::fstatvfs(g_source, st) == 0 ? 0 : -errno;
}

const fuse_opt kOptions[] = {
    {"--seek-ms=%u", offsetof(Options, seekMs), 0},
    {"--rate=%lu", offsetof(Options, rate), 0},
    {"--readahead-kb=%u", offsetof(Options, readaheadKb), 0},
    {"--log=%s", offsetof(Options, log), 0},
    FUSE_OPT_END,
};

// The first argument that is not an option is the source folder; the rest go to FUSE.
int TakeSource(void* data, const char* arg, int key, fuse_args* /*args*/) {
    auto* options = static_cast<Options*>(data);
    if (key == FUSE_OPT_KEY_NONOPT && options->source == nullptr) {
        options->source = ::strdup(arg);
        return 0;
    }
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    fuse_args args = FUSE_ARGS_INIT(argc, argv);
    Options options;
    if (fuse_opt_parse(&args, &options, kOptions, TakeSource) != 0) {
        return 2;
    }
    std::unique_ptr<char, decltype(&std::free)> source(options.source, std::free);
    std::unique_ptr<char, decltype(&std::free)> logPath(options.log, std::free);
    if (!source || options.rate == 0) {
        std::fprintf(stderr, "usage: slow-drive [--seek-ms=N] [--rate=BYTES_PER_S] "
                             "[--readahead-kb=N] [--log=FILE] SOURCE MOUNTPOINT [FUSE options]\n");
        fuse_opt_free_args(&args);
        return 2;
    }
    g_source = ::open(source.get(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (g_source < 0) {
        std::fprintf(stderr, "slow-drive: %s: %s\n", source.get(), std::strerror(errno));
        fuse_opt_free_args(&args);
        return 1;
    }
    // Opened before FUSE runs in the background, which moves to the root folder.
    std::unique_ptr<std::FILE, FileCloser> log;
    if (logPath) {
        log.reset(std::fopen(logPath.get(), "ae"));
        if (!log) {
            std::fprintf(stderr, "slow-drive: %s: %s\n", logPath.get(), std::strerror(errno));
            fuse_opt_free_args(&args);
            return 1;
        }
    }
    g_readaheadKb = options.readaheadKb;
    Head head(std::chrono::milliseconds(options.seekMs), options.rate, log.get());
    g_head = &head;
    fuse_opt_add_arg(&args, "-oro,fsname=slow-drive,subtype=slow-drive");

    fuse_operations operations{};
    operations.init = Init;
    operations.getattr = GetAttr;
    operations.readlink = ReadLink;
    operations.readdir = ReadDir;
    operations.open = Open;
    operations.read = Read;
    operations.release = Release;
    operations.statfs = StatFs;
    int status = fuse_main(args.argc, args.argv, &operations, nullptr);
    fuse_opt_free_args(&args);
    ::close(g_source);
    return status;
}
