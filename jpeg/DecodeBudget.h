// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One account of the memory every decode running at once may take. A decode reserves what it
// will need before it allocates anything and gives it back when its buffers are freed, so that
// decodes on every core together stay within the budget that one decode alone is held to.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

// The memory the decodes running at once may take, and so each one alone: the decoder's own
// buffers (a progressive or multi-scan file keeps every coefficient of the picture until its last
// scan), the decoded pixels and the one copy a turn or the bitmap rounding makes of them. A
// picture whose full-size decode would need more fails to load, like a corrupt file, before
// anything is allocated; a thumbnail of it is refused as well, so that the grid never shows a
// picture that cannot be enlarged. 1 GiB holds any 100-megapixel photograph (about 600 MB for a
// baseline one, 900 MB for a progressive one without chroma subsampling) and refuses a few
// hundred bytes that declare a picture of gigapixels.
constexpr std::uint64_t kDecodeBudget = std::uint64_t{1} << 30;

// How a decode that does not fit beside the running ones goes on.
struct SDecodeWait {
    // Wait for running decodes to give memory back; false: give up at once (decoding ahead).
    bool bWait = true;
    // Set, from any thread, when the decode is no longer wanted: a wait ends without memory, and
    // a decode under way stops (the load fails). CDecodeBudget::WakeWaiters must follow the store.
    const std::atomic<bool>* pAbandoned = nullptr;
};

class CDecodeBudget;

// Memory reserved for one decode; given back when destroyed.
class CDecodeReservation {
public:
    enum class Outcome {
        NotAsked,
        Reserved,
        TooLarge, // more than the whole budget: the decode cannot be done at all
        NoRoom,   // not now: it would not wait, or it was abandoned while waiting
    };

    CDecodeReservation() = default;
    ~CDecodeReservation() { Release(); }
    CDecodeReservation(CDecodeReservation&& other) noexcept;
    CDecodeReservation& operator=(CDecodeReservation&& other) noexcept;
    CDecodeReservation(const CDecodeReservation&) = delete;
    CDecodeReservation& operator=(const CDecodeReservation&) = delete;

    Outcome GetOutcome() const { return m_outcome; }
    bool Held() const { return m_pBudget != nullptr; }
    void Release();

private:
    friend class CDecodeBudget;
    CDecodeBudget* m_pBudget = nullptr;
    std::uint64_t m_nBytes = 0;
    Outcome m_outcome = Outcome::NotAsked;
};

// Waiters are served in the order they came, each as soon as it fits: nobody holds memory while
// waiting, and every holder gives it back without waiting for anything, so a wait always ends.
// A decode that would not wait is refused while others wait, so that it never delays them.
class CDecodeBudget {
public:
    // limit 0: the program's budget (or the one the test seam set).
    explicit CDecodeBudget(std::uint64_t limit = 0) : m_nLimit(limit) {}
    CDecodeBudget(const CDecodeBudget&) = delete;
    CDecodeBudget& operator=(const CDecodeBudget&) = delete;

    // The account every decode of the program draws on.
    static CDecodeBudget& Shared();

    std::uint64_t Limit() const;
    CDecodeReservation Reserve(std::uint64_t bytes, const SDecodeWait& wait = {});
    // Lets waiters see an abandon flag that was just set.
    void WakeWaiters();

    // For tests: what is reserved now, the most that was at once since the last reset, and how
    // many decodes wait.
    std::uint64_t InUse() const;
    std::uint64_t PeakInUse() const;
    void ResetPeak();
    std::size_t WaitingCount() const;

private:
    friend class CDecodeReservation;
    void Give(std::uint64_t bytes);

    const std::uint64_t m_nLimit;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::uint64_t m_nInUse = 0;
    std::uint64_t m_nPeak = 0;
    std::uint64_t m_nNextTicket = 0;
    std::deque<std::uint64_t> m_waiting; // tickets, oldest first
};
