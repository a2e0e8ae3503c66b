// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A disk of rolls, as a photo finisher delivers it, written into a fresh temporary folder that
// the destructor removes. Builder calls chain:
//
//   CFixtureDisk disk;
//   disk.Roll(1, 3).Roll(2, 2, CFixtureDisk::kLoRes).Logo().Splash().ImgData("[Roll1]\r\n");
//   CCurrentDirectory here(disk.Path());   // start "from the disc"
//
// Roll pictures are test pictures (see TestPictures.h) named Pic01.jpg, Pic02.jpg, ...; picture k
// of a roll carries marker k. LoRes pictures are 96 x 64, full-resolution ones 192 x 128.

#include <string>

#include "support/TempFolder.h"
#include "support/TestPictures.h"

class CFixtureDisk {
public:
    enum Folders : unsigned { kLoRes = 1, kHiRes = 2, kPictures = 4 };
    static constexpr int kLoResWidth = 96, kLoResHeight = 64;
    static constexpr int kFullWidth = 192, kFullHeight = 128;

    CFixtureDisk() = default;

    // The start folder (the disc's top folder).
    const std::string& Path() const { return m_temp.Path(); }
    std::string operator/(const std::string& relative) const { return m_temp / relative; }

    // The picture root's folder name under the start folder: "Images" unless changed; empty text
    // puts the rolls and the data file into the start folder itself.
    CFixtureDisk& SetRoot(const std::string& name);
    std::string RootPath() const;
    // The folder of roll `number` under the root: <root>/Roll<number>.
    std::string RollPath(int number) const;

    // Roll<number> under the root with `nPictures` pictures in each of the given folders.
    CFixtureDisk& Roll(int number, int nPictures, unsigned folders = kLoRes | kHiRes);
    // The same for a roll folder named freely ("Roll03", "roll 4"), under the root.
    CFixtureDisk& RollFolder(const std::string& name, int nPictures,
                             unsigned folders = kLoRes | kHiRes);

    // A test picture at a path relative to the start folder.
    CFixtureDisk& Picture(const std::string& relative, int width, int height, int marker = 0);
    // <root>/ImgData.ini with these exact bytes.
    CFixtureDisk& ImgData(const std::string& contents);
    // logo.jpg and splash.jpg in the start folder.
    CFixtureDisk& Logo(int width = 64, int height = 32);
    CFixtureDisk& Splash(int width = 160, int height = 120);
    // Any file or folder, relative to the start folder.
    CFixtureDisk& File(const std::string& relative, const std::string& contents = {});
    CFixtureDisk& Folder(const std::string& relative);

    // "Pic01.jpg" for k = 1.
    static std::string PictureName(int k);

private:
    CTempFolder m_temp;
    std::string m_strRoot = "Images";
};

// Makes `path` the current directory while it lives, then returns to the previous one.
class CCurrentDirectory {
public:
    explicit CCurrentDirectory(const std::string& path);
    ~CCurrentDirectory();
    CCurrentDirectory(const CCurrentDirectory&) = delete;
    CCurrentDirectory& operator=(const CCurrentDirectory&) = delete;

private:
    std::string m_strPrevious;
};
