// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hands a fuzzer's bytes to code that reads files: one scratch file per process, rewritten for
// every input.

#include <cstddef>
#include <cstdint>
#include <string>

// Writes the bytes to this process's scratch file with the given name ending and returns its
// path (in the temporary folder).
std::string WriteFuzzFile(const std::uint8_t* data, std::size_t size, const std::string& suffix);
