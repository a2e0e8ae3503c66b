// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of a roll folder in name order, and the folders a roll is shown from.
#include "catalog/PictureList.h"

#include <algorithm>

#include "platform/Files.h"
#include "util/PathUtil.h"

namespace {

char Lower(char c) {
    // Only A to Z change, so the bytes of accented letters pass through and the result does not
    // depend on the locale.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const char* b) {
    const std::string other(b);
    // The sizes are compared first because this std::equal takes no end for the second text and
    // would read past it when `a` is the longer.
    return a.size() == other.size() &&
           std::equal(a.begin(), a.end(), other.begin(),
                      [](char x, char y) { return Lower(x) == Lower(y); });
}

} // namespace

bool PathLessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned: where char is signed, bytes above 127 would otherwise sort before
        // the ASCII letters.
        return static_cast<unsigned char>(Lower(x)) < static_cast<unsigned char>(Lower(y));
    });
}

bool IsSidePicture(const std::string& name) {
    return EqualNoCase(name, "splash.jpg") || EqualNoCase(name, "logo.jpg");
}

bool FolderHasJpeg(const std::string& strFolder) {
    // Side pictures count here but not in ListPictureFiles, so true does not promise a non-empty
    // list.
    return !strFolder.empty() && !FindFiles(JoinPath(strFolder, "*.jpg")).empty();
}

std::vector<std::string> ListPictureFiles(const std::string& strFolder) {
    std::vector<std::string> paths;
    // ChooseRollFolders leaves strPictureDir empty for a roll it does not find; such a folder
    // lists nothing.
    if (strFolder.empty()) {
        return paths;
    }
    for (const FindEntry& entry : FindFiles(JoinPath(strFolder, "*.jpg"))) {
        if (entry.name == "." || entry.name == ".." || IsSidePicture(entry.name)) {
            continue;
        }
        paths.push_back(entry.path);
    }
    // Stable: equal paths stay in arrival order, as inserting each before the first greater one.
    std::stable_sort(paths.begin(), paths.end(), PathLessNoCase);
    return paths;
}

CRollFolders ChooseRollFolders(int nRoll, const std::string& strRollPath,
                               const std::string& strRoot, const std::string& strStartDir) {
    CRollFolders folders;
    if (nRoll == 0) {
        folders.bRollFound = true;
        // Roll 0 lists the root directly: neither strRollPath nor a "LoRes" folder is looked at.
        folders.strRollDir = folders.strPictureDir = strRoot;
        const std::string hiRes = JoinPath(strRoot, "HiRes");
        if (FolderHasJpeg(hiRes)) {
            folders.strHiResDir = hiRes;
        }
        return folders;
    }
    folders.strRollDir = strRollPath;
    // An empty path (no roll of that number) must not search the current directory.
    folders.bRollFound = !strRollPath.empty() && !FindFiles(strRollPath).empty();
    if (!folders.bRollFound) {
        // Only strRollDir is set by now, so callers check bRollFound before they use the other two
        // folders.
        return folders;
    }
    const std::string loRes = JoinPath(strRollPath, "LoRes");
    folders.strPictureDir = FolderHasJpeg(loRes) ? loRes : strRollPath;
    const std::string hiRes = JoinPath(strRollPath, "HiRes");
    const std::string pictures = JoinPath(strStartDir, "Pictures");
    // The roll's own "HiRes" wins over the shared "Pictures": a Roll2 with JPEGs in both LoRes and
    // HiRes lists LoRes and takes its full-resolution files from HiRes.
    if (FolderHasJpeg(hiRes)) {
        folders.strHiResDir = hiRes;
    } else if (FolderHasJpeg(pictures)) {
        folders.strHiResDir = pictures;
    }
    return folders;
}
