// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of roll discovery, composed by the main window's FindRolls.

#include <string>
#include <vector>

#include "catalog/RollInfo.h"

// The picture root for a start folder: its entry "Images", else "Previews", else "Pictures" when
// the start folder lies on a removable drive, else the start folder itself. Entries are found in
// any letter case and any entry counts, a file as well as a folder; the path returned spells the
// entry as the disk does. An empty start folder stands for the current directory (".").
std::string ChoosePictureRoot(const std::string& strStartDir);

// The roll folders of the root (its sub-folders named "Roll..." in any case with a roll number
// above 0), in ascending order of number (equal numbers in the order the directory search gives
// them), the lowest kMaxRolls only. Buttons are not bound yet.
std::vector<CRollInfo> ListRolls(const std::string& strRoot);

// The number of the first roll whose folder tree holds a file of any kind at any depth; 0 when
// none does.
int FirstRollWithFiles(const std::vector<CRollInfo>& rolls);

// True when a start in `strStartDir` finds a picture to show: the first roll the start would
// choose (or the picture root) lists at least one picture.
bool StartFolderHasPictures(const std::string& strStartDir);
