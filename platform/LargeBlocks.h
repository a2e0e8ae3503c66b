// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Memory for large pixel blocks: mapped on huge-page boundaries so that the kernel can back them
// with huge pages, which makes the first touch of a fresh block cheap.

#include <cstddef>

// Blocks from this size on are worth their own mapping.
inline constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;

// A block of at least `bytes` bytes (aligned to 2 MB), or nullptr when the memory cannot be had.
void* AllocateLargeBlock(std::size_t bytes);
// Releases a block from AllocateLargeBlock with the size it was asked for.
void FreeLargeBlock(void* block, std::size_t bytes);
