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

// True when `root` is the picture root a start from the top folder of its medium (mounted at
// `volume`) takes: the medium's "Images", else "Previews", else "Pictures" folder, else the top
// folder itself. Exactly one root of a medium is so.
bool IsMediumTopRoot(const std::string& root, const std::string& volume);

// The file name of the local copy of the picture root `root` on the medium mounted at `volume`:
// the label and the medium's key, and for any root but the medium's top root the root's path on
// the medium as a digest as well, so that no two roots share a copy.
std::string LocalCopyName(const std::string& root, const std::string& volume);

// True when `label` has the form of a local copy's whole name without its extension (a label
// followed by a UUID or a digest), so that a copy named by such a label alone could be another
// medium's.
bool LooksLikeCopyName(const std::string& label);
