// SPDX-License-Identifier: GPL-3.0-or-later
// Roll discovery: the picture root of the start folder, its roll folders, the first roll with
// files.
#include "catalog/RollDiscovery.h"

#include "catalog/PictureList.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "util/PathUtil.h"

namespace {

// The path of the entry `name` of the folder as the disk spells it, or empty text.
std::string EntryPath(const std::string& folder, const std::string& name) {
    std::vector<FindEntry> found = FindFiles(JoinPath(folder, name));
    return found.empty() ? std::string() : found.front().path;
}

bool OnRemovableDrive(const std::string& path) {
    std::string drive, folder, name;
    SplitPathWithDrive(path, drive, folder, name);
    return GetDriveType(drive) == DriveType::Removable;
}

} // namespace

std::string ChoosePictureRoot(const std::string& strStartDirIn) {
    // Without a readable current directory, "." still names it; an empty folder would put the
    // search at the top of the file system.
    std::string strStartDir = strStartDirIn.empty() ? "." : strStartDirIn;
    for (const char* name : {"Images", "Previews"}) {
        std::string root = EntryPath(strStartDir, name);
        if (!root.empty())
            return root;
    }
    if (OnRemovableDrive(strStartDir)) {
        std::string root = EntryPath(strStartDir, "Pictures");
        if (!root.empty())
            return root;
    }
    return strStartDir;
}

std::vector<CRollInfo> ListRolls(const std::string& strRoot) {
    std::vector<CRollInfo> rolls;
    for (const FindEntry& entry : FindFiles(JoinPath(strRoot, "Roll*"))) {
        if (entry.name == "." || entry.name == ".." || !entry.bDirectory)
            continue;
        CRollInfo roll;
        roll.m_strPath = entry.path;
        roll.m_nNumber = RollNumberOfFolder(entry.path);
        if (roll.m_nNumber > 0)
            InsertRollOrdered(rolls, roll);
    }
    if (rolls.size() > static_cast<size_t>(kMaxRolls))
        rolls.resize(kMaxRolls);
    return rolls;
}

int FirstRollWithFiles(const std::vector<CRollInfo>& rolls) {
    for (const CRollInfo& roll : rolls) {
        std::vector<std::string> folders, files;
        ListFolderTree(roll.m_strPath, folders, files, true);
        if (!files.empty())
            return roll.m_nNumber;
    }
    return 0;
}

bool StartFolderHasPictures(const std::string& strStartDir) {
    const std::string strRoot = ChoosePictureRoot(strStartDir);
    const std::vector<CRollInfo> rolls = ListRolls(strRoot);
    const int nRoll = FirstRollWithFiles(rolls);
    const CRollFolders folders =
        ChooseRollFolders(nRoll, RollPathByNumber(rolls, nRoll), strRoot, strStartDir);
    return folders.bRollFound && !ListPictureFiles(folders.strPictureDir).empty();
}
