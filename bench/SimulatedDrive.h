// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An optical drive stood in for through the file layer's read seam while the object lives: one
// head for all threads; a read that does not continue where the last one ended costs a seek, and
// every byte its share of the transfer rate. Only reads of pictures' files pass the seam.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class CSimulatedDrive {
public:
    static constexpr std::chrono::milliseconds kSeek{90};
    static constexpr double kBytesPerSecond = 1.2e6;

    CSimulatedDrive();
    ~CSimulatedDrive();
    CSimulatedDrive(const CSimulatedDrive&) = delete;
    CSimulatedDrive& operator=(const CSimulatedDrive&) = delete;

    // The drive's own time for a file read whole: one seek and one transfer, measured by reading
    // it so (the bytes are thrown away).
    static void ReadWhole(const std::string& path);

    struct Head;

private:
    // Shared with the hook, so that a read still under way when the drive goes ends safely.
    std::shared_ptr<Head> m_pHead;
};
