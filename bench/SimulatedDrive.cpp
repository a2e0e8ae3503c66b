// SPDX-License-Identifier: GPL-3.0-or-later
#include "SimulatedDrive.h"

#include "platform/Files.h"

#include <algorithm>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The position of the one reading head: the file last read and the offset just past its last
// transferred byte. The lock guards both.
struct CSimulatedDrive::Head {
    std::mutex lock;
    std::string strLast;
    std::uint64_t nEnd = 0;

    void Charge(const std::string& path, std::uint64_t offset, std::size_t count);
};

CSimulatedDrive::CSimulatedDrive() : m_pHead(std::make_shared<Head>()) {
    SetFileReadHook([head = m_pHead](const std::string& path, std::uint64_t offset,
                                     std::size_t count) { head->Charge(path, offset, count); });
}

CSimulatedDrive::~CSimulatedDrive() {
    SetFileReadHook({});
}

void CSimulatedDrive::Head::Charge(const std::string& path, std::uint64_t offset,
                                   std::size_t count) {
    // Only the bytes the file still has are transferred.
    struct stat st {};
    // A file that cannot be examined counts as empty and costs a seek at most.
    const std::uint64_t size =
        ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    // Testing the offset first keeps the unsigned subtraction from wrapping. With 100,000 bytes in
    // the file, a read of 65,536 at offset 65,536 transfers 34,464.
    const std::uint64_t bytes = offset < size ? std::min<std::uint64_t>(count, size - offset) : 0;
    // Held through the sleep below, so reads from several threads queue up as they would for a
    // single head. The start is taken after the lock, so time spent queuing does not shorten a
    // read's own cost.
    std::lock_guard head(lock);
    const auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double> busy(static_cast<double>(bytes) / kBytesPerSecond);
    // A 60,000-byte file read from its start after another file costs 50 ms of transfer and 90 ms
    // of seek, 140 ms in all.
    if (path != strLast || offset != nEnd) {
        busy += kSeek;
    }
    std::this_thread::sleep_until(start +
                                  std::chrono::duration_cast<std::chrono::nanoseconds>(busy));
    strLast = path;
    // After a whole read this is the file's size, so reading the same file again from offset 0
    // costs a new seek, as EnlargeNextDiscFloor needs.
    nEnd = offset + bytes;
}

void CSimulatedDrive::ReadWhole(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        return;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
    // Goes through the file layer and not plain read(), because the drive's charge hangs on that
    // layer's hook.
    ReadFileAt(fd, path, 0, bytes.data(), bytes.size());
    ::close(fd);
}
