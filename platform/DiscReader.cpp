// SPDX-License-Identifier: GPL-3.0-or-later
// One reading thread per medium: files read whole, one at a time, the most urgent first.
#include "platform/DiscReader.h"
#include "platform/DiscReaderSeam.h"

#include "platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Total of the bytes reserved for files being read or already read. Reserve adds to it, and
// ~CFileBytes takes the same amount off. Relaxed ordering is enough because the number publishes
// no other data.
std::atomic<std::uint64_t> g_nHeld{0};

// Resetting to -1 makes a second call do nothing, which matters because End and ~CRead both close
// the same handle.
void CloseFile(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// The readers, one per device; they live until the program ends.
std::mutex g_readersLock;

// Keyed by device number. Callers hold g_readersLock while they use the map. Entries are never
// erased, so a reader's pointer taken under the lock stays usable after it is released.
std::map<std::uint64_t, std::unique_ptr<CDiscReader>>& Readers() {
    static std::map<std::uint64_t, std::unique_ptr<CDiscReader>> readers;
    return readers;
}

} // namespace

// Does not touch the account: `counted` must already have been reserved, since the destructor
// subtracts it. The buffer starts uninitialised, and View shows only the m_nRead bytes filled so
// far.
CFileBytes::CFileBytes(std::size_t size, std::uint64_t counted)
    : m_pBytes(std::make_unique_for_overwrite<std::uint8_t[]>(size)), m_nSize(size),
      m_nCounted(counted) {}

CFileBytes::~CFileBytes() {
    g_nHeld.fetch_sub(m_nCounted, std::memory_order_relaxed);
}

std::uint64_t CFileBytes::Held() {
    return g_nHeld.load(std::memory_order_relaxed);
}

bool CFileBytes::Reserve(std::uint64_t size, std::uint64_t bound) {
    std::uint64_t held = g_nHeld.load(std::memory_order_relaxed);
    do {
        // Testing `size > bound` first keeps `bound - size` from wrapping. With a bound of 64 and
        // 50 held, a size of 14 fits (50 > 50 is false) and 15 does not (50 > 49). A failed
        // exchange reloads `held`, so the test is repeated on the new value.
        if (size > bound || held > bound - size) {
            return false;
        }
    } while (!g_nHeld.compare_exchange_weak(held, held + size, std::memory_order_relaxed));
    return true;
}

struct CDiscReader::Impl {
    std::mutex lock;
    std::condition_variable work; // the reading thread waits for files
    std::condition_variable done; // takers wait for their files
    // Weak, so that a file whose owner has let go expires here; Next removes the entry.
    std::vector<std::weak_ptr<CRead>> queue;
    std::uint64_t nNextOrder = 0;
    bool bStop = false;
    std::thread thread;
};

// Closes the handle of a file let go between two chunks. This can run on the reading thread with
// the reader's lock held, so it must not take that lock.
CDiscReader::CRead::~CRead() {
    CloseFile(m_fd);
}

std::unique_ptr<CFileBytes> CDiscReader::CRead::Take() {
    if (m_pReader == nullptr) {
        return nullptr;
    }
    Impl& impl = *m_pReader->m_impl;
    std::unique_lock lock(impl.lock);
    // All takers share one condition, so a wake-up may be for another file; the state decides.
    impl.done.wait(lock, [this] { return m_state != State::Queued; });
    if (m_state != State::Read) {
        return nullptr;
    }
    // A second Take finds Taken and returns null.
    m_state = State::Taken;
    return std::move(m_pBytes);
}

std::vector<std::uint8_t> CDiscReader::CRead::Head(std::size_t count) {
    if (m_pReader == nullptr || count == 0) {
        return {};
    }
    Impl& impl = *m_pReader->m_impl;
    std::unique_lock lock(impl.lock);
    if (!m_bHeadCopied) {
        // The larger wish wins until the copy is made: after requests for 100 and then 4096 bytes,
        // 4096 are copied and the first caller gets its 100 from them.
        m_nHeadWanted = std::max(m_nHeadWanted, count);
        CopyHead(*this, m_state == State::Read);
    }
    impl.done.wait(lock, [this] { return m_bHeadCopied || m_state != State::Queued; });
    if (!m_bHeadCopied) {
        return {};
    }
    return {m_head.begin(),
            m_head.begin() + static_cast<std::ptrdiff_t>(std::min(count, m_head.size()))};
}

void CDiscReader::CRead::Raise(ReadPriority priority) {
    if (m_pReader == nullptr) {
        return;
    }
    std::lock_guard lock(m_pReader->m_impl->lock);
    // Smaller values are more urgent, so Ahead (2) cannot push back a Thumbnail (1). Nobody needs
    // waking: Next compares priorities afresh after each chunk.
    m_priority = std::min(m_priority, priority);
}

// Bytes already read are freed at once, which returns their room to the account. Taken and
// Fallback stay as they are. The notification releases anyone waiting in Take or Head, who then
// gets nothing.
void CDiscReader::CRead::Drop() {
    if (m_pReader == nullptr) {
        return;
    }
    Impl& impl = *m_pReader->m_impl;
    {
        std::lock_guard lock(impl.lock);
        if (m_state == State::Read) {
            m_pBytes.reset();
        }
        // A queued file's handle and bytes are the reading thread's: it lets them go.
        if (m_state == State::Queued || m_state == State::Read) {
            m_state = State::Dropped;
        }
    }
    impl.done.notify_all();
}

std::shared_ptr<CDiscReader::CRead> CDiscReader::Ask(const std::string& path,
                                                     ReadPriority priority) {
    auto read = std::make_shared<CRead>();
    read->m_strPath = path;
    read->m_priority = priority;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // m_pReader stays null here, so Take and Head return at once instead of waiting for a read
        // that will never come.
        read->m_state = CRead::State::Fallback; // the decode meets the error itself
        return read;
    }
    CDiscReader* reader = nullptr;
    {
        std::lock_guard lock(g_readersLock);
        std::unique_ptr<CDiscReader>& slot = Readers()[static_cast<std::uint64_t>(st.st_dev)];
        if (slot == nullptr) {
            slot = std::make_unique<CDiscReader>();
        }
        reader = slot.get();
    }
    read->m_pReader = reader;
    {
        std::lock_guard lock(reader->m_impl->lock);
        // Numbering and queueing under one lock keeps the order numbers in step with the queue.
        read->m_nOrder = reader->m_impl->nNextOrder++;
        reader->m_impl->queue.push_back(read);
    }
    reader->m_impl->work.notify_one();
    return read;
}

// Lists by device, then in asking order. A partly read file still counts as queued. The registry
// lock is taken before a reader's lock.
std::vector<std::string> CDiscReaderSeam::QueuedPaths(ReadPriority priority) {
    std::vector<std::string> paths;
    std::lock_guard readers(g_readersLock);
    for (const auto& [device, reader] : Readers()) {
        std::vector<std::pair<std::uint64_t, std::string>> queued;
        {
            std::lock_guard lock(reader->m_impl->lock);
            for (const std::weak_ptr<CDiscReader::CRead>& entry : reader->m_impl->queue) {
                const std::shared_ptr<CDiscReader::CRead> read = entry.lock();
                if (read != nullptr && read->m_state == CDiscReader::CRead::State::Queued &&
                    read->m_priority == priority) {
                    queued.emplace_back(read->m_nOrder, read->m_strPath);
                }
            }
        }
        std::sort(queued.begin(), queued.end());
        for (auto& [order, path] : queued) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

CDiscReader::CDiscReader() : m_impl(std::make_unique<Impl>()) {
    m_impl->thread = std::thread([this] { Run(); });
}

CDiscReader::~CDiscReader() {
    {
        std::lock_guard lock(m_impl->lock);
        // Set under the lock, so the reading thread cannot miss it between testing its condition
        // and going to sleep.
        m_impl->bStop = true;
    }
    m_impl->work.notify_all();
    // Joined before the queue is ended, because a queued file's handle and bytes belong to the
    // reading thread while it runs.
    m_impl->thread.join();
    // Files still queued end unread, so that no taker waits for ever.
    std::lock_guard lock(m_impl->lock);
    for (const std::weak_ptr<CRead>& entry : m_impl->queue) {
        std::shared_ptr<CRead> read = entry.lock();
        if (read != nullptr && read->m_state == CRead::State::Queued) {
            End(*read, CRead::State::Fallback);
        }
    }
    m_impl->done.notify_all();
}

// One pass both clears out finished entries and picks the smallest pair of priority and order: (0,
// 7) goes before (1, 3), which goes before (1, 5). The chosen file stays queued, so it competes
// again after its next chunk.
std::shared_ptr<CDiscReader::CRead> CDiscReader::Next() {
    std::shared_ptr<CRead> best;
    std::erase_if(m_impl->queue, [this, &best](const std::weak_ptr<CRead>& entry) {
        std::shared_ptr<CRead> read = entry.lock();
        if (read == nullptr) {
            return true;
        }
        if (read->m_state == CRead::State::Dropped) {
            End(*read, CRead::State::Dropped); // what was begun of it is let go
        }
        if (read->m_state != CRead::State::Queued) {
            return true; // ended: its bytes are its owner's
        }
        if (best == nullptr || std::pair(read->m_priority, read->m_nOrder) <
                                   std::pair(best->m_priority, best->m_nOrder)) {
            best = std::move(read);
        }
        return false;
    });
    return best;
}

bool CDiscReader::Begin(CRead& read) {
    // As the codec opens pictures: never blocking, and only a regular file.
    read.m_fd = ::open(read.m_strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    // Checked again on the open handle, as the path may have changed since Ask. On failure the
    // handle is left for End to close.
    if (read.m_fd < 0 || ::fstat(read.m_fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) {
        return false;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (!CFileBytes::Reserve(size, CDiscReaderSeam::s_nReadAheadBound.load())) {
        return false;
    }
    try {
        read.m_pBytes = std::make_unique<CFileBytes>(static_cast<std::size_t>(size), size);
    } catch (const std::bad_alloc&) {
        // No CFileBytes exists to give the reservation back, so it is undone by hand.
        g_nHeld.fetch_sub(size, std::memory_order_relaxed);
        return false;
    }
    return true;
}

void CDiscReader::CopyHead(CRead& read, bool ended) {
    // The reading thread writes only beyond the bytes counted as read.
    if (read.m_nHeadWanted == 0 || read.m_bHeadCopied || read.m_pBytes == nullptr) {
        return;
    }
    const CFileBytes& bytes = *read.m_pBytes;
    // Too few bytes are accepted only when no more will come: with 4096 wanted from a 1000-byte
    // file, the head is 1000 bytes, copied at the end.
    if (bytes.m_nRead < read.m_nHeadWanted && !ended) {
        return;
    }
    const std::size_t count = std::min(bytes.m_nRead, read.m_nHeadWanted);
    read.m_head.assign(bytes.m_pBytes.get(), bytes.m_pBytes.get() + count);
    read.m_bHeadCopied = true;
}

// Does not wake takers; callers notify `done` where someone may still be waiting. In any state but
// Read the bytes are freed along with their reservation.
void CDiscReader::End(CRead& read, CRead::State state) {
    CloseFile(read.m_fd);
    if (state == CRead::State::Read) {
        CopyHead(read, true); // before its decode can take the bytes
    }
    if (state != CRead::State::Read) {
        read.m_pBytes.reset();
    }
    read.m_state = state;
}

void CDiscReader::Run() {
    std::unique_lock lock(m_impl->lock);
    for (;;) {
        std::shared_ptr<CRead> read;
        // The stop flag is tested first, so Next is not called once stopping. The file it picks is
        // kept in `read` for this round.
        m_impl->work.wait(lock, [&] { return m_impl->bStop || (read = Next()) != nullptr; });
        if (m_impl->bStop) {
            return;
        }
        // While queued, the file's handle and bytes are this thread's alone: others only change
        // its state under the lock, and the reference held here keeps it alive.
        lock.unlock();
        // Bytes already present mean the file was begun in an earlier round and resumes at
        // m_nRead. If Begin fails, `n` stays -1 and the file ends as Fallback.
        const bool begun = read->m_pBytes != nullptr || Begin(*read);
        std::int64_t n = -1;
        if (begun) {
            CFileBytes& bytes = *read->m_pBytes;
            // At least one byte, and never past the buffer: 2,500,000 bytes in chunks of 1,000,000
            // are read as 1,000,000, 1,000,000 and 500,000.
            const std::size_t count =
                std::min(std::max<std::size_t>(CDiscReaderSeam::s_nChunkBytes.load(), 1),
                         bytes.m_nSize - bytes.m_nRead);
            n = ReadFileAt(read->m_fd, read->m_strPath, bytes.m_nRead,
                           bytes.m_pBytes.get() + bytes.m_nRead, count);
        }
        lock.lock();
        bool headCopied = false;
        if (n > 0) {
            read->m_pBytes->m_nRead += static_cast<std::size_t>(n);
            // True only if this very chunk completed the head, so that Head's waiters are woken
            // once, before the whole file is in.
            headCopied = !read->m_bHeadCopied;
            CopyHead(*read, false);
            headCopied = headCopied && read->m_bHeadCopied;
        }
        if (read->m_state != CRead::State::Queued) {
            End(*read, read->m_state); // dropped meanwhile
            continue;
        }
        if (n < 0) {
            End(*read, CRead::State::Fallback);
        } else if (n == 0 || read->m_pBytes->m_nRead == read->m_pBytes->m_nSize) {
            // Zero bytes also ends the file as Read, with m_nRead below m_nSize when it turned out
            // shorter than expected.
            End(*read, CRead::State::Read);
        } else {
            if (headCopied) {
                m_impl->done.notify_all();
            }
            continue; // the next chunk, unless a more urgent file came meanwhile
        }
        m_impl->done.notify_all();
    }
}
