// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture disk: rolls, side files and data files written into a temporary folder.
#include "support/FixtureDisk.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

// Writes a disk of rolls into a temporary folder, each builder call returning the same object so
// that calls chain. Pictures and data files all end in File and folders in Folder, both taking
// paths relative to the start folder. The root name is shared state read at the moment of each
// call: set it before adding the rolls and data file it should hold, because changing it moves
// nothing already written.
CFixtureDisk& CFixtureDisk::SetRoot(const std::string& name) {
    m_strRoot = name;
    return *this;
}

std::string CFixtureDisk::RootPath() const {
    return m_strRoot.empty() ? Path() : m_temp / m_strRoot;
}

std::string CFixtureDisk::RollPath(int number) const {
    return RootPath() + "/Roll" + std::to_string(number);
}

CFixtureDisk& CFixtureDisk::Roll(int number, int nPictures, unsigned folders) {
    return RollFolder("Roll" + std::to_string(number), nPictures, folders);
}

CFixtureDisk& CFixtureDisk::RollFolder(const std::string& name, int nPictures, unsigned folders) {
    const std::string roll = m_strRoot.empty() ? name : m_strRoot + "/" + name;
    // Made before the loop, so a mask of 0 still leaves an empty roll folder.
    Folder(roll);
    struct Kind {
        Folders flag;
        const char* folder;
        int width, height;
    } kinds[] = {
        {kLoRes, "LoRes", kLoResWidth, kLoResHeight},
        {kHiRes, "HiRes", kFullWidth, kFullHeight},
        {kPictures, "Pictures", kFullWidth, kFullHeight},
    };
    for (const Kind& kind : kinds) {
        if (!(folders & kind.flag)) {
            continue;
        }
        Folder(roll + "/" + kind.folder);
        // Picture k has the same marker in each folder, so its small and full-size versions can be
        // matched.
        for (int k = 1; k <= nPictures; ++k) {
            Picture(roll + "/" + kind.folder + "/" + PictureName(k), kind.width, kind.height, k);
        }
    }
    return *this;
}

CFixtureDisk& CFixtureDisk::Picture(const std::string& relative, int width, int height,
                                    int marker) {
    std::string bytes = EncodeTestJpeg(width, height, marker);
    // Throwing stops the set-up here instead of leaving an empty file under a picture's name.
    if (bytes.empty()) {
        throw std::runtime_error("cannot encode a test picture");
    }
    return File(relative, bytes);
}

CFixtureDisk& CFixtureDisk::ImgData(const std::string& contents) {
    return File(m_strRoot.empty() ? "ImgData.ini" : m_strRoot + "/ImgData.ini", contents);
}

CFixtureDisk& CFixtureDisk::Logo(int width, int height) {
    return Picture("logo.jpg", width, height);
}

CFixtureDisk& CFixtureDisk::Splash(int width, int height) {
    return Picture("splash.jpg", width, height);
}

CFixtureDisk& CFixtureDisk::File(const std::string& relative, const std::string& contents) {
    m_temp.WriteFile(relative, contents);
    return *this;
}

CFixtureDisk& CFixtureDisk::Folder(const std::string& relative) {
    m_temp.MakeFolder(relative);
    return *this;
}

std::string CFixtureDisk::PictureName(int k) {
    char name[32];
    std::snprintf(name, sizeof name, "Pic%02d.jpg", k);
    return name;
}

// The old directory is read before the change. Declare this object after the disk: it is then
// destroyed first and leaves the temporary folder before that is removed.
CCurrentDirectory::CCurrentDirectory(const std::string& path)
    : m_strPrevious(std::filesystem::current_path().string()) {
    std::filesystem::current_path(path);
}

CCurrentDirectory::~CCurrentDirectory() {
    std::error_code ec;
    // The error_code overload does not throw on failure; an exception leaving a destructor would
    // end the program.
    std::filesystem::current_path(m_strPrevious, ec);
}
