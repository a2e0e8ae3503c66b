// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The decode budget's test and fuzzing hook, apart from its work: the program never calls it.

#include <cstdint>

struct CDecodeBudgetSeam {
    // A smaller budget in place of kDecodeBudget (0: back to it).
    static void SetDecodeBudgetForTest(std::uint64_t bytes);
};
