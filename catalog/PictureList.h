// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures of a roll folder and the folders a roll is shown from.

#include <string>
#include <vector>

// True when `a` sorts before `b` with ASCII letters compared as lower case, character by
// character (a shorter text that is a prefix of the other sorts first).
bool PathLessNoCase(const std::string& a, const std::string& b);

// True when the side file `name` (the splash or logo picture, in any letter case) is no picture
// of a roll.
bool IsSidePicture(const std::string& name);

// True when a search for "*.jpg" in `strFolder` finds anything.
bool FolderHasJpeg(const std::string& strFolder);

// The full paths of the "*.jpg" entries of `strFolder` (any letter case) but the side pictures,
// ordered by PathLessNoCase; paths that compare equal keep the order the search gave them.
std::vector<std::string> ListPictureFiles(const std::string& strFolder);

// Where a roll is shown from.
struct CRollFolders {
    bool bRollFound = false;   // the roll folder exists (always true for roll 0)
    std::string strRollDir;    // the roll folder, or the picture root for roll 0
    std::string strPictureDir; // listed: "LoRes" when it holds a picture, else the roll folder
    std::string strHiResDir;   // full-resolution pictures; empty when there are none apart
};

// The folders of roll `nRoll` whose folder is `strRollPath` (ignored for roll 0, which is the
// picture root `strRoot` itself). Full-resolution pictures come from the roll's "HiRes" folder,
// else (not for roll 0) from the "Pictures" folder of the start folder `strStartDir`; either only
// when it holds a "*.jpg".
CRollFolders ChooseRollFolders(int nRoll, const std::string& strRollPath,
                               const std::string& strRoot, const std::string& strStartDir);
