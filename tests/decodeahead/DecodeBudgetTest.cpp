// SPDX-License-Identifier: GPL-3.0-or-later
// The one decode budget shared by every decode running at once: what is granted or refused at
// once, waits that end when memory comes back or the decode is abandoned, waiters served in turn,
// and many threads together never above the budget.

#include "jpeg/DecodeBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using Outcome = CDecodeReservation::Outcome;

constexpr std::uint64_t kLimit = 100;

// How long a test waits for a thread before it calls the wait a fault: a bound against hanging,
// not a measure of speed.
constexpr std::chrono::seconds kHangBound(5);

// Spins until `budget` has `n` decodes waiting (they block inside Reserve).
::testing::AssertionResult UntilWaiting(const CDecodeBudget& budget, std::size_t n) {
    const auto deadline = std::chrono::steady_clock::now() + kHangBound;
    while (budget.WaitingCount() != n) {
        if (std::chrono::steady_clock::now() > deadline) {
            return ::testing::AssertionFailure()
                   << budget.WaitingCount() << " decodes wait, not " << n;
        }
        std::this_thread::yield();
    }
    return ::testing::AssertionSuccess();
}

// A decode that waits for room on a thread of its own. Whatever happens to the test, the thread
// ends: at the end its wait is abandoned.
class CWaiter {
public:
    CWaiter(CDecodeBudget& budget, std::uint64_t bytes)
        : m_budget(budget), m_thread([this, bytes] {
              CDecodeReservation room = m_budget.Reserve(bytes, SDecodeWait{true, &m_abandoned});
              {
                  std::lock_guard guard(m_lock);
                  m_room = std::move(room);
                  m_bEnded = true;
              }
              m_ended.notify_all();
          }) {}
    ~CWaiter() {
        m_abandoned.store(true);
        m_budget.WakeWaiters();
        m_thread.join();
    }
    CWaiter(const CWaiter&) = delete;
    CWaiter& operator=(const CWaiter&) = delete;

    void Abandon() {
        m_abandoned.store(true);
        m_budget.WakeWaiters();
    }

    // True once its wait has ended by itself (within kHangBound).
    bool Ended() {
        std::unique_lock guard(m_lock);
        return m_ended.wait_for(guard, kHangBound, [this] { return m_bEnded; });
    }
    // Once ended.
    CDecodeReservation& Room() { return m_room; }

private:
    CDecodeBudget& m_budget;
    std::atomic<bool> m_abandoned{false};
    std::mutex m_lock;
    std::condition_variable m_ended;
    bool m_bEnded = false;
    CDecodeReservation m_room;
    std::thread m_thread; // last: it starts once the rest is made
};

TEST(DecodeBudget, GrantsOrRefusesAtOnce) {
    struct Case {
        const char* name;
        std::uint64_t held; // reserved by another decode first
        std::uint64_t bytes;
        bool wait;
        Outcome expected;
    };
    const Case cases[] = {
        {"the whole budget", 0, kLimit, true, Outcome::Reserved},
        {"beside another", 60, 40, false, Outcome::Reserved},
        {"more than the budget, even alone", 0, kLimit + 1, true, Outcome::TooLarge},
        {"decoding ahead, no room beside another", 60, 41, false, Outcome::NoRoom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDecodeBudget budget(kLimit);
        CDecodeReservation other = budget.Reserve(c.held);
        CDecodeReservation room = budget.Reserve(c.bytes, SDecodeWait{c.wait, nullptr});
        EXPECT_EQ(room.GetOutcome(), c.expected);
        EXPECT_EQ(room.Held(), c.expected == Outcome::Reserved);
        EXPECT_EQ(budget.InUse(), c.held + (room.Held() ? c.bytes : 0));
        room.Release();
        other.Release();
        EXPECT_EQ(budget.InUse(), 0u);
    }
}

TEST(DecodeBudget, AWaitEndsWhenMemoryComesBackAndDecodingAheadNeverJumpsTheQueue) {
    CDecodeBudget budget(kLimit);
    CDecodeReservation running = budget.Reserve(70);
    CWaiter waiter(budget, 50);
    ASSERT_TRUE(UntilWaiting(budget, 1));
    // 20 would fit, but it would keep the waiting decode waiting longer.
    EXPECT_EQ(budget.Reserve(20, SDecodeWait{false, nullptr}).GetOutcome(), Outcome::NoRoom);
    running.Release();
    ASSERT_TRUE(waiter.Ended()) << "the wait did not end when the memory came back";
    EXPECT_TRUE(waiter.Room().Held());
    EXPECT_EQ(budget.InUse(), 50u);
}

TEST(DecodeBudget, AnAbandonedDecodeStopsWaitingWithoutMemory) {
    CDecodeBudget budget(kLimit);
    CDecodeReservation running = budget.Reserve(kLimit);
    CWaiter waiter(budget, 10);
    ASSERT_TRUE(UntilWaiting(budget, 1));
    waiter.Abandon();
    if (!waiter.Ended()) {
        running.Release(); // lets the thread end
        FAIL() << "the abandoned wait did not end";
    }
    EXPECT_EQ(waiter.Room().GetOutcome(), Outcome::NoRoom);
    EXPECT_EQ(budget.WaitingCount(), 0u);
    EXPECT_EQ(budget.InUse(), kLimit);
}

TEST(DecodeBudget, WaitersAreServedInTheOrderTheyCame) {
    CDecodeBudget budget(kLimit);
    CDecodeReservation running = budget.Reserve(kLimit);
    CWaiter first(budget, 80);
    ASSERT_TRUE(UntilWaiting(budget, 1));
    CWaiter second(budget, 30);
    ASSERT_TRUE(UntilWaiting(budget, 2));
    running.Release();
    ASSERT_TRUE(first.Ended()) << "the first waiter was not served first";
    EXPECT_TRUE(first.Room().Held());
    // 30 does not fit beside 80: the second waits for the first.
    EXPECT_EQ(budget.WaitingCount(), 1u);
    first.Room().Release();
    ASSERT_TRUE(second.Ended()) << "the second waiter was not served once the first was done";
    EXPECT_TRUE(second.Room().Held());
}

TEST(DecodeBudget, DecodesOnManyThreadsTogetherStayWithinTheBudget) {
    CDecodeBudget budget(kLimit);
    constexpr int kThreads = 12;
    constexpr int kDecodes = 200;
    std::atomic<int> granted{0};
    std::atomic<int> waited{0}; // decodes that wait: each is granted in the end
    // Set only when the threads have not ended within the bound: every wait then ends.
    std::atomic<bool> giveUp{false};
    std::mutex lock;
    std::condition_variable ended;
    int running = kThreads;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t));
            std::uniform_int_distribution<std::uint64_t> size(1, kLimit);
            for (int i = 0; i < kDecodes; ++i) {
                // Every third decodes ahead and gives up when there is no room.
                const bool wait = i % 3 != 0;
                waited += wait ? 1 : 0;
                CDecodeReservation room = budget.Reserve(size(random), SDecodeWait{wait, &giveUp});
                if (room.Held()) {
                    ++granted;
                    std::this_thread::yield();
                }
            }
            std::lock_guard guard(lock);
            --running;
            ended.notify_all();
        });
    }
    bool allEnded = false;
    {
        std::unique_lock guard(lock);
        allEnded = ended.wait_for(guard, kHangBound, [&] { return running == 0; });
    }
    if (!allEnded) {
        giveUp.store(true);
        budget.WakeWaiters();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_TRUE(allEnded) << "decodes still waited with the memory back";
    EXPECT_LE(budget.PeakInUse(), kLimit);
    EXPECT_GE(granted.load(), waited.load());
    EXPECT_EQ(budget.InUse(), 0u);
    EXPECT_EQ(budget.WaitingCount(), 0u);
}

} // namespace
