// SPDX-License-Identifier: GPL-3.0-or-later
// The shared decode budget: reservations, waiting in turn, and giving memory back.

#include "jpeg/DecodeBudget.h"
#include "jpeg/DecodeBudgetSeam.h"

#include <algorithm>
#include <utility>

namespace {

// Zero means no override. Limit reads this on each call, so a change reaches later reservations,
// while a wait already begun keeps the limit it started with.
std::atomic<std::uint64_t> g_budgetForTest{0};

} // namespace

void CDecodeBudgetSeam::SetDecodeBudgetForTest(std::uint64_t bytes) {
    g_budgetForTest.store(bytes, std::memory_order_relaxed);
}

// The source is emptied so that the bytes are given back once; it keeps its outcome, so Held, not
// GetOutcome, tells whether it still owns memory.
CDecodeReservation::CDecodeReservation(CDecodeReservation&& other) noexcept
    : m_pBudget(std::exchange(other.m_pBudget, nullptr)),
      m_nBytes(std::exchange(other.m_nBytes, 0)), m_outcome(other.m_outcome) {}

CDecodeReservation& CDecodeReservation::operator=(CDecodeReservation&& other) noexcept {
    if (this != &other) {
        // Memory already held goes back first; overwriting the fields would leave it counted as in
        // use for good.
        Release();
        m_pBudget = std::exchange(other.m_pBudget, nullptr);
        m_nBytes = std::exchange(other.m_nBytes, 0);
        m_outcome = other.m_outcome;
    }
    return *this;
}

void CDecodeReservation::Release() {
    if (m_pBudget != nullptr) {
        // Both fields are cleared as they are read, so a second Release, or the destructor after
        // one, gives nothing back.
        std::exchange(m_pBudget, nullptr)->Give(std::exchange(m_nBytes, 0));
    }
}

CDecodeBudget& CDecodeBudget::Shared() {
    static CDecodeBudget budget;
    return budget;
}

std::uint64_t CDecodeBudget::Limit() const {
    if (m_nLimit != 0) {
        return m_nLimit;
    }
    const std::uint64_t forTest = g_budgetForTest.load(std::memory_order_relaxed);
    return forTest != 0 ? forTest : kDecodeBudget;
}

CDecodeReservation CDecodeBudget::Reserve(std::uint64_t bytes, const SDecodeWait& wait) {
    CDecodeReservation room;
    room.m_outcome = CDecodeReservation::Outcome::NoRoom;
    const std::uint64_t limit = Limit();
    // Checked before queuing: a request that can never fit would block everyone behind it once it
    // reached the front.
    if (bytes > limit) {
        room.m_outcome = CDecodeReservation::Outcome::TooLarge;
        return room;
    }
    auto abandoned = [&wait] {
        return wait.pAbandoned != nullptr && wait.pAbandoned->load(std::memory_order_acquire);
    };
    std::unique_lock guard(m_lock);
    const bool fits = m_nInUse + bytes <= limit;
    // With a limit of 100 and 70 in use, a request for 20 fits, yet it still queues, or is
    // refused, if a request for 40 is already waiting.
    if (!fits || !m_waiting.empty()) {
        if (!wait.bWait) {
            return room; // no room
        }
        const std::uint64_t ticket = m_nNextTicket++;
        m_waiting.push_back(ticket);
        m_changed.wait(guard, [&] {
            return abandoned() || (m_waiting.front() == ticket && m_nInUse + bytes <= limit);
        });
        // Looked up by value, since an abandoned waiter may leave from the middle of the queue.
        m_waiting.erase(std::find(m_waiting.begin(), m_waiting.end(), ticket));
        // The next in line may fit beside this one, or be the one that can now go first.
        m_changed.notify_all();
        // An abandoned decode gets nothing even if its bytes would now fit.
        if (m_nInUse + bytes > limit || abandoned()) {
            return room;
        }
    }
    m_nInUse += bytes;
    m_nPeak = std::max(m_nPeak, m_nInUse);
    room.m_pBudget = this;
    room.m_nBytes = bytes;
    room.m_outcome = CDecodeReservation::Outcome::Reserved;
    return room;
}

void CDecodeBudget::Give(std::uint64_t bytes) {
    {
        std::lock_guard guard(m_lock);
        m_nInUse -= bytes;
    }
    // Wakes all, because only the oldest ticket may proceed and a single wake-up could land on
    // another waiter.
    m_changed.notify_all();
}

void CDecodeBudget::WakeWaiters() {
    {
        // Taken so that a waiter between its check and its sleep cannot miss the flag.
        std::lock_guard guard(m_lock);
    }
    m_changed.notify_all();
}

std::uint64_t CDecodeBudget::InUse() const {
    std::lock_guard guard(m_lock);
    return m_nInUse;
}

std::uint64_t CDecodeBudget::PeakInUse() const {
    std::lock_guard guard(m_lock);
    return m_nPeak;
}

void CDecodeBudget::ResetPeak() {
    std::lock_guard guard(m_lock);
    // Restarts from what is still reserved, so the peak is never below the current use.
    m_nPeak = m_nInUse;
}

std::size_t CDecodeBudget::WaitingCount() const {
    std::lock_guard guard(m_lock);
    return m_waiting.size();
}
