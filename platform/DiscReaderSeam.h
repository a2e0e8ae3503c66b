// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The disc reader's process-wide settings and test hooks, apart from its work: the program never
// calls them; tests and benchmarks do.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/DiscReader.h"

struct CDiscReaderSeam {
    // The files still to be read (whole or in part) at `priority`, on every medium,
    // in the order each medium's reader takes them.
    static std::vector<std::string> QueuedPaths(ReadPriority priority);

    // Settings for tests and benchmarks (any thread; they apply to the chunks read after).
    static inline std::atomic<std::size_t> s_nChunkBytes{std::size_t{1} << 20};
    static inline std::atomic<std::uint64_t> s_nReadAheadBound{std::uint64_t{64} << 20};
};
