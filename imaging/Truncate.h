// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A floating-point value truncated toward zero into 32 bits. Out-of-range values saturate and NaN
// gives 0, so extreme zooms or a zero-sized picture never make an undefined conversion.

#include <cmath>
#include <cstdint>
#include <limits>

inline std::int32_t TruncToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    if (value >= kMax) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= kMin) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}
