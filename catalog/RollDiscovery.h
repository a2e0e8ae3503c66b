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
// above 0), in ascending order of number, equal numbers by folder name without regard to letter
// case, the lowest kMaxRolls only. Buttons are not bound yet.
std::vector<CRollInfo> ListRolls(const std::string& strRoot);

// The number of the first roll whose folder tree holds a file of any kind at any depth; 0 when
// none does.
int FirstRollWithFiles(const std::vector<CRollInfo>& rolls);

// True when roll `nRoll` (0: the picture root) would list at least one picture when loaded.
bool RollListsPictures(const std::vector<CRollInfo>& rolls, int nRoll, const std::string& strRoot,
                       const std::string& strStartDir);

// The roll a start shows first: the first roll that lists a picture; when none does, the first
// whose folder tree holds any file; 0 (the root) when no roll holds a file either. A folder copied
// beside the rolls (a "Roll1-backup" holding the viewer and a copy) lists no picture of its own
// and is passed over.
int ChooseFirstRoll(const std::vector<CRollInfo>& rolls, const std::string& strRoot,
                    const std::string& strStartDir);

// The rolls a start tries, in order, until one shows: the chosen one, the other roll numbers in
// list order, then the root (0); each number once.
std::vector<int> StartRollOrder(const std::vector<CRollInfo>& rolls, int nChosen);

// True when a start in `strStartDir` finds a picture to show: some roll, or the picture root,
// lists at least one picture.
bool StartFolderHasPictures(const std::string& strStartDir);

// Where a picture given to the viewer is shown from.
struct CPictureStart {
    std::string strStartDir; // the folder a start shows it from
    int nRoll = -1;          // the roll that lists it (0: the picture root); -1: no roll does
    std::string strName;     // the file name of the listed picture that shows it (its LoRes twin
                             // for a full-resolution file); empty when no roll lists it
};

// The start for a picture file: the highest of its folder and the three above it (a disc's top
// above Images/Roll1/LoRes) from which a start finds a roll listing the picture or its
// full-resolution twin; the picture's own folder when none does.
CPictureStart FindPictureStart(const std::string& strPicture);
