// SPDX-License-Identifier: GPL-3.0-or-later
// Roll discovery: the picture root of the start folder, its roll folders, the first roll with
// files.
#include "catalog/RollDiscovery.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "catalog/PictureList.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "util/PathUtil.h"

namespace {

// The path of the entry `name` of the folder as the disk spells it, or empty text.
std::string EntryPath(const std::string& folder, const std::string& name) {
    std::vector<FindEntry> found = FindFiles(JoinPath(folder, name));
    // When several entries differ only in letter case, the first one the search gives is taken.
    return found.empty() ? std::string() : found.front().path;
}

// Compares device and inode instead of text, so two spellings of one folder match. An empty path
// matches nothing, which covers a roll without a full-resolution folder.
bool SameFolder(const std::string& a, const std::string& b) {
    FileStatus sa, sb;
    return !a.empty() && !b.empty() && GetFileStatus(a, sa) && GetFileStatus(b, sb) &&
           sa.bDirectory && sb.bDirectory && sa.nDevice == sb.nDevice && sa.nInode == sb.nInode;
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
    // Neither name sorting before the other means they are equal under the same letter folding
    // that orders the picture list.
    return !PathLessNoCase(a, b) && !PathLessNoCase(b, a);
}

std::string NameOf(const std::string& path) {
    std::string folder, name;
    SplitPath(path, folder, name);
    return name;
}

// The listed picture of a start in `strStartDir` that shows the file `strName` of `strFolder`:
// the file itself, or the listed picture whose full-resolution twin it is.
bool FindListed(const std::string& strStartDir, const std::string& strFolder,
                const std::string& strName, CPictureStart& found) {
    const std::string strRoot = ChoosePictureRoot(strStartDir);
    const std::vector<CRollInfo> rolls = ListRolls(strRoot);
    // Any listing roll will do here, so the lowest number stands in for the chosen one: the rolls
    // are tried in ascending order and the root last. Without rolls the order is just 0.
    for (const int nRoll : StartRollOrder(rolls, rolls.empty() ? 0 : rolls.front().m_nNumber)) {
        const CRollFolders folders =
            ChooseRollFolders(nRoll, RollPathByNumber(rolls, nRoll), strRoot, strStartDir);
        if (!folders.bRollFound) {
            continue;
        }
        // True when the file lies in the folder the roll lists; otherwise it must lie in the
        // roll's full-resolution folder to go on.
        const bool bListed = SameFolder(folders.strPictureDir, strFolder);
        if (!bListed && !SameFolder(folders.strHiResDir, strFolder)) {
            continue;
        }
        for (const std::string& path : ListPictureFiles(folders.strPictureDir)) {
            const std::string name = NameOf(path);
            // In the listed folder the name must match exactly, as a case-sensitive disk can hold
            // both a.jpg and A.jpg. A twin may differ in case: HiRes/IMG_1.JPG is shown by
            // LoRes/img_1.jpg, and the LoRes spelling is what gets stored.
            if (bListed ? name == strName : SameNameNoCase(name, strName)) {
                // `found` is written only on success; FindPictureStart relies on that when it
                // reuses one object for all its tries.
                found = {strStartDir, nRoll, name};
                return true;
            }
        }
    }
    return false;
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
        if (!root.empty()) {
            return root;
        }
    }
    if (OnRemovableDrive(strStartDir)) {
        std::string root = EntryPath(strStartDir, "Pictures");
        if (!root.empty()) {
            return root;
        }
    }
    return strStartDir;
}

std::vector<CRollInfo> ListRolls(const std::string& strRoot) {
    std::vector<CRollInfo> rolls;
    for (const FindEntry& entry : FindFiles(JoinPath(strRoot, "Roll*"))) {
        if (entry.name == "." || entry.name == ".." || !entry.bDirectory) {
            continue;
        }
        CRollInfo roll;
        roll.m_strPath = entry.path;
        roll.m_nNumber = RollNumberOfFolder(entry.path);
        // Number 0 is kept free for the picture root, so a folder without a number above 0 makes
        // no roll.
        if (roll.m_nNumber > 0) {
            InsertRollOrdered(rolls, roll);
        }
    }
    // Cut only after every folder is inserted, because the search need not give them by number:
    // Roll1 to Roll14 leave Roll1 to Roll12. The size check keeps resize from padding a short list
    // with blank rolls.
    if (rolls.size() > static_cast<size_t>(kMaxRolls)) {
        rolls.resize(kMaxRolls);
    }
    return rolls;
}

int FirstRollWithFiles(const std::vector<CRollInfo>& rolls) {
    for (const CRollInfo& roll : rolls) {
        std::vector<std::string> folders, files;
        ListFolderTree(roll.m_strPath, folders, files, true);
        if (!files.empty()) {
            return roll.m_nNumber;
        }
    }
    return 0;
}

bool RollListsPictures(const std::vector<CRollInfo>& rolls, int nRoll, const std::string& strRoot,
                       const std::string& strStartDir) {
    const CRollFolders folders =
        ChooseRollFolders(nRoll, RollPathByNumber(rolls, nRoll), strRoot, strStartDir);
    // A number missing from the list gets an empty path, so the roll is not found and the answer
    // is false; roll 0 ignores the path.
    return folders.bRollFound && !ListPictureFiles(folders.strPictureDir).empty();
}

int ChooseFirstRoll(const std::vector<CRollInfo>& rolls, const std::string& strRoot,
                    const std::string& strStartDir) {
    for (const CRollInfo& roll : rolls) {
        // A number is shown from its first folder only: a later one of the same number is
        // never what the number loads.
        if (RollPathByNumber(rolls, roll.m_nNumber) == roll.m_strPath &&
            RollListsPictures(rolls, roll.m_nNumber, strRoot, strStartDir)) {
            return roll.m_nNumber;
        }
    }
    return FirstRollWithFiles(rolls);
}

std::vector<int> StartRollOrder(const std::vector<CRollInfo>& rolls, int nChosen) {
    // The chosen roll goes in first and `add` skips repeats: rolls 1, 1, 3 with 3 chosen give 3,
    // 1, 0. If 0 is chosen, the root comes first and the last add changes nothing.
    std::vector<int> order{nChosen};
    auto add = [&order](int n) {
        if (std::find(order.begin(), order.end(), n) == order.end()) {
            order.push_back(n);
        }
    };
    for (const CRollInfo& roll : rolls) {
        add(roll.m_nNumber);
    }
    add(0);
    return order;
}

bool StartFolderHasPictures(const std::string& strStartDir) {
    const std::string strRoot = ChoosePictureRoot(strStartDir);
    const std::vector<CRollInfo> rolls = ListRolls(strRoot);
    const std::vector<int> order =
        StartRollOrder(rolls, ChooseFirstRoll(rolls, strRoot, strStartDir));
    return std::any_of(order.begin(), order.end(),
                       [&](int n) { return RollListsPictures(rolls, n, strRoot, strStartDir); });
}

CPictureStart FindPictureStart(const std::string& strPicture) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Made absolute so that a bare file name has parents to climb, and normalised so that
    // parent_path never merely strips a "..". The error code keeps a failure from throwing.
    const fs::path picture = fs::absolute(fs::path(strPicture), error).lexically_normal();
    const std::string strFolder = picture.parent_path().string();
    const std::string strName = picture.filename().string();
    // LoRes or HiRes, the roll, the picture root, the disc's top.
    std::vector<std::string> candidates{strFolder};
    // For /disc/Images/Roll1/LoRes/a.jpg the candidates are LoRes, Roll1, Images and /disc. The
    // climb ends early at the top of the file system, where no relative part is left.
    for (fs::path folder = picture.parent_path();
         candidates.size() < 4 && folder.has_relative_path();) {
        folder = folder.parent_path();
        candidates.push_back(folder.string());
    }
    CPictureStart start;
    // Tried from the highest folder down: LoRes taken as a start folder would list the picture
    // too, but as roll 0 and without the other rolls of the disc.
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (FindListed(*it, strFolder, strName, start)) {
            return start;
        }
    }
    // No try succeeded, so nRoll is still -1 and strName empty, which tells the caller that no
    // roll lists the picture.
    start.strStartDir = strFolder;
    return start;
}
