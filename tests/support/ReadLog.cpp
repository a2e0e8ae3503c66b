// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ReadLog.h"

#include "platform/Files.h"

#include <chrono>

namespace {

using namespace std::chrono_literals;

// Polls `done` every millisecond for 5 s at most.
bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(1ms);
    }
    // Asked once more after the loop, so a condition that came true during the last sleep still
    // counts.
    return done();
}

} // namespace

std::string CReadLog::Read::Tail(int elements) const {
    std::string::size_type start = path.size();
    for (int i = 0; i < elements && start != std::string::npos && start > 0; ++i) {
        // Each round steps one slash to the left: in "a/LoRes/Pic01.jpg" two elements move start
        // from 17 to 7 and then to 1, which leaves "LoRes/Pic01.jpg". With too few slashes the
        // whole path is returned.
        start = path.find_last_of('/', start - 1);
    }
    return start == std::string::npos ? path : path.substr(start + 1);
}

CReadLog::CReadLog(std::string gate, std::function<bool()> open)
    : m_strGate(std::move(gate)), m_open(std::move(open)) {
    SetFileReadHook([this](const std::string& path, std::uint64_t offset, std::size_t) {
        // The exchange comes last so that only a matching read can set the flag, and only the
        // first such read waits.
        if (m_open && !m_strGate.empty() && path.find(m_strGate) != std::string::npos &&
            !m_bGateEntered.exchange(true)) {
            WaitFor(m_open);
        }
        // Locked after the wait, so other threads' reads are logged while one is held; the held
        // read is logged once it is released.
        std::lock_guard lock(m_lock);
        m_reads.push_back({path, offset, std::this_thread::get_id()});
    });
}

CReadLog::~CReadLog() {
    // The hook captured `this`, so it is taken out before the members it uses are destroyed.
    SetFileReadHook({});
}

bool CReadLog::WaitForGate() const {
    return WaitFor([this] { return m_bGateEntered.load(); });
}

std::vector<CReadLog::Read> CReadLog::Reads() {
    std::lock_guard lock(m_lock);
    return m_reads;
}
