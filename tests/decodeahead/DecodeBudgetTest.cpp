// SPDX-License-Identifier: GPL-3.0-or-later
// The one decode budget shared by every decode running at once: what is granted or refused at
// once, waits that end when memory comes back or the decode is abandoned, waiters served in turn,
// and many threads together never above the budget.

#include "jpeg/DecodeBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

namespace {

using Outcome = CDecodeReservation::Outcome;

constexpr std::uint64_t kLimit = 100;

// Spins until `budget` has `n` decodes waiting (they block inside Reserve).
void UntilWaiting(const CDecodeBudget& budget, std::size_t n) {
    while (budget.WaitingCount() != n) {
        std::this_thread::yield();
    }
}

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
    CDecodeReservation waited;
    std::thread waiter([&] { waited = budget.Reserve(50); });
    UntilWaiting(budget, 1);
    // 20 would fit, but it would keep the waiting decode waiting longer.
    EXPECT_EQ(budget.Reserve(20, SDecodeWait{false, nullptr}).GetOutcome(), Outcome::NoRoom);
    running.Release();
    waiter.join();
    EXPECT_TRUE(waited.Held());
    EXPECT_EQ(budget.InUse(), 50u);
}

TEST(DecodeBudget, AnAbandonedDecodeStopsWaitingWithoutMemory) {
    CDecodeBudget budget(kLimit);
    CDecodeReservation running = budget.Reserve(kLimit);
    std::atomic<bool> abandoned{false};
    CDecodeReservation waited;
    std::thread waiter([&] { waited = budget.Reserve(10, SDecodeWait{true, &abandoned}); });
    UntilWaiting(budget, 1);
    abandoned.store(true);
    budget.WakeWaiters();
    waiter.join();
    EXPECT_EQ(waited.GetOutcome(), Outcome::NoRoom);
    EXPECT_EQ(budget.WaitingCount(), 0u);
    EXPECT_EQ(budget.InUse(), kLimit);
}

TEST(DecodeBudget, WaitersAreServedInTheOrderTheyCame) {
    CDecodeBudget budget(kLimit);
    CDecodeReservation running = budget.Reserve(kLimit);
    CDecodeReservation first, second;
    std::thread a([&] { first = budget.Reserve(80); });
    UntilWaiting(budget, 1);
    std::thread b([&] { second = budget.Reserve(30); });
    UntilWaiting(budget, 2);
    running.Release();
    a.join();
    EXPECT_TRUE(first.Held());
    // 30 does not fit beside 80: the second waits for the first.
    EXPECT_EQ(budget.WaitingCount(), 1u);
    first.Release();
    b.join();
    EXPECT_TRUE(second.Held());
}

TEST(DecodeBudget, DecodesOnManyThreadsTogetherStayWithinTheBudget) {
    CDecodeBudget budget(kLimit);
    constexpr int kThreads = 12;
    constexpr int kDecodes = 200;
    std::atomic<int> granted{0};
    std::atomic<int> waited{0}; // decodes that wait: each is granted in the end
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
                CDecodeReservation room = budget.Reserve(size(random), SDecodeWait{wait});
                if (room.Held()) {
                    ++granted;
                    std::this_thread::yield();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_LE(budget.PeakInUse(), kLimit);
    EXPECT_GE(granted.load(), waited.load());
    EXPECT_EQ(budget.InUse(), 0u);
    EXPECT_EQ(budget.WaitingCount(), 0u);
}

} // namespace
