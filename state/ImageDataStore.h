// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The image data file's name, and the names that tell media apart for their local copies.

#include <string>

// The image data file: one per picture root, "ImgData.ini".
std::string DataFileName();

// A volume label (or any name read from a disk) as a file name that stays inside its folder:
// separators, control characters and characters other systems refuse become '_', the length is
// capped, and a name left empty, "." or ".." gives an empty result.
std::string SafeFileName(const std::string& name);

// The medium's file system UUID, kept whole (a disc's is its creation time to the hundredth of a
// second), anything but hex digits and dashes made harmless; else the picture root's path as a
// digest, so that two media without a UUID never share one file.
std::string MediumKey(const std::string& root, const std::string& volume);

// The medium's label as a file name; empty when it has none.
std::string SafeLabel(const std::string& volume);
