#pragma once

// The image data file's name, and names read from a disk made safe as file names.

#include <string>

// The image data file: one per picture root, "ImgData.ini".
std::string DataFileName();

// A volume label (or any name read from a disk) as a file name that stays inside its folder:
// separators, control characters and characters other systems refuse become '_', the length is
// capped, and a name left empty, "." or ".." gives an empty result.
std::string SafeFileName(const std::string& name);
