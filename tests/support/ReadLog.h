// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Watches the reads of pictures' files through the file layer's read seam while it lives.
// Optionally holds one read back: the first read of a file whose path contains `gate` waits on
// its thread until `open` returns true (5 s at most, so that a broken order fails instead of
// hanging the test).

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CReadLog {
public:
    struct Read {
        std::string path;
        std::uint64_t offset = 0;
        std::thread::id thread;
        // The last `elements` elements of the path ("LoRes/Pic01.jpg" for 2).
        std::string Tail(int elements = 1) const;
    };

    explicit CReadLog(std::string gate = {}, std::function<bool()> open = {});
    ~CReadLog();
    CReadLog(const CReadLog&) = delete;
    CReadLog& operator=(const CReadLog&) = delete;

    // Waits until the held read has begun (5 s at most); false when it has not.
    bool WaitForGate() const;
    std::vector<Read> Reads();

private:
    std::string m_strGate;
    std::function<bool()> m_open;
    std::atomic<bool> m_bGateEntered{false};
    std::mutex m_lock;
    std::vector<Read> m_reads;
};
