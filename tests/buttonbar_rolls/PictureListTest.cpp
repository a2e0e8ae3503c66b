// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the picture list of a roll folder and of the folders a roll is shown from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/PictureList.h"
#include "support/FixtureDisk.h"

namespace {

// Sets up picture folders on a fixture disk and checks three functions that decide what a roll
// shows. ListPictureFiles is tested for the names it keeps, PathLessNoCase for the comparison that
// ignores case, and ChooseRollFolders for the list folder and the enlarged-picture folder picked
// from a roll number, a roll path, the root and the start folder. The folder tests build a
// CFixtureDisk of their own, so no files carry over between them. Expected lists are written as
// bare names, which is why full paths are cut down here before comparing.
std::vector<std::string> Names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const std::string& path : paths) {
        // Without a slash rfind returns npos, and npos + 1 wraps to 0, so a bare name is kept
        // whole.
        names.push_back(path.substr(path.rfind('/') + 1));
    }
    return names;
}

} // namespace

// The files hold just "x", so the listing has to go by name and not by decoding. "logo.jpg.jpg"
// stays because a side picture is matched by its whole name, not by how the name starts.
TEST(ListPictureFiles, OrderIgnoresCaseAndSidePicturesAreLeftOut) {
    CFixtureDisk disk;
    for (const char* name : {"c.jpg", "Splash.JPG", "B.jpg", "LOGO.jpg", "a.JPG", "notes.txt",
                             "a_.jpg", "logo.jpg.jpg"}) {
        disk.File(std::string("Roll/") + name, "x");
    }
    const std::vector<std::string> paths = ListPictureFiles(disk / "Roll");
    // '_' sorts before the letters once they are lower case.
    EXPECT_EQ(Names(paths),
              (std::vector<std::string>{"a.JPG", "a_.jpg", "B.jpg", "c.jpg", "logo.jpg.jpg"}));
    // Names() drops the folder, so this line is the check that full paths come back.
    EXPECT_EQ(paths.front(), disk / "Roll/a.JPG");
}

TEST(ListPictureFiles, NothingForMissingOrPictureLessFolders) {
    CFixtureDisk disk;
    // The folder exists and has two files, one dropped as a side picture and one for its
    // extension.
    disk.File("Only/splash.jpg", "x").File("Only/readme.txt", "x");
    EXPECT_TRUE(ListPictureFiles(disk / "Only").empty());
    EXPECT_TRUE(ListPictureFiles(disk / "Missing").empty());
    EXPECT_TRUE(ListPictureFiles("").empty());
}

// Names that differ in case alone give false both ways round, so they count as equal, as a sort's
// ordering must have it.
TEST(PathLessNoCase, ComparesLowerCaseCharacters) {
    EXPECT_TRUE(PathLessNoCase("/r/a.jpg", "/r/B.jpg"));
    EXPECT_FALSE(PathLessNoCase("/r/B.jpg", "/r/a.jpg"));
    EXPECT_FALSE(PathLessNoCase("/r/A.jpg", "/r/a.jpg"));
    EXPECT_FALSE(PathLessNoCase("/r/a.jpg", "/r/A.jpg"));
    // A path that is the beginning of another sorts before it.
    EXPECT_TRUE(PathLessNoCase("/r/a", "/r/a.jpg"));
}

TEST(ChooseRollFolders, LoResHiResAndPicturesChoices) {
    // The first two values are the fixture's own bits. The added ones must not overlap them, since
    // all are combined in one number and tested bit by bit.
    enum Layout : unsigned {
        kLoRes = CFixtureDisk::kLoRes,
        kHiRes = CFixtureDisk::kHiRes,
        kEmptyLoRes = 8,    // a LoRes folder without pictures
        kEmptyHiRes = 16,   // a HiRes folder without pictures
        kStartPictures = 32 // Pictures in the start folder
    };
    struct Case {
        const char* name;
        unsigned layout;
        const char* pictureDir; // relative to the roll folder; "" is the roll folder
        const char* hiResDir;   // "roll:..." under the roll, "start:..." under the start folder
    } cases[] = {
        {"LoRes and HiRes", kLoRes | kHiRes, "LoRes", "roll:HiRes"},
        {"empty LoRes lists the roll", kEmptyLoRes | kHiRes, "", "roll:HiRes"},
        {"no HiRes, start Pictures", kLoRes | kStartPictures, "LoRes", "start:Pictures"},
        {"empty HiRes, start Pictures", kLoRes | kEmptyHiRes | kStartPictures, "LoRes",
         "start:Pictures"},
        {"HiRes wins over Pictures", kLoRes | kHiRes | kStartPictures, "LoRes", "roll:HiRes"},
        {"neither", 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        // Roll gets the fixture's bits alone; the test's own bits are handled below.
        disk.Roll(1, 2, c.layout & (kLoRes | kHiRes));
        // With no LoRes pictures, one goes straight into the roll folder, so the roll exists and
        // has something to list there.
        if (!(c.layout & kLoRes)) {
            disk.Picture("Images/Roll1/Pic01.jpg", 32, 32);
        }
        if (c.layout & kEmptyLoRes) {
            // The text file makes LoRes exist without a picture, which must send the choice back
            // to the roll folder.
            disk.File("Images/Roll1/LoRes/readme.txt", "x");
        }
        if (c.layout & kEmptyHiRes) {
            disk.Folder("Images/Roll1/HiRes");
        }
        if (c.layout & kStartPictures) {
            disk.Picture("Pictures/Pic01.jpg", 32, 32);
        }
        const std::string roll = disk.RollPath(1);
        const CRollFolders folders = ChooseRollFolders(1, roll, disk.RootPath(), disk.Path());
        EXPECT_TRUE(folders.bRollFound);
        EXPECT_EQ(folders.strRollDir, roll);
        // An empty pictureDir stands for the roll itself, with no slash at the end.
        EXPECT_EQ(folders.strPictureDir, *c.pictureDir ? roll + "/" + c.pictureDir : roll);
        std::string hiRes = c.hiResDir;
        // rfind with position 0 can match at the start alone, so this is a prefix test.
        // "roll:HiRes" becomes the roll path plus "/HiRes", "start:Pictures" becomes Pictures on
        // the disk, and an empty text stays empty, meaning no HiRes folder.
        if (hiRes.rfind("roll:", 0) == 0) {
            hiRes.replace(0, 5, roll + '/');
        } else if (hiRes.rfind("start:", 0) == 0) {
            hiRes = disk / hiRes.substr(6);
        }
        EXPECT_EQ(folders.strHiResDir, hiRes);
    }
}

TEST(ChooseRollFolders, RootRollIgnoresTheStartPictures) {
    CFixtureDisk disk;
    disk.Picture("Images/a.jpg", 32, 32).Picture("Pictures/a.jpg", 32, 32);
    // Number 0 with an empty path asks for the root itself. The start folder's Pictures has a
    // picture too but must not be taken for its HiRes folder.
    CRollFolders folders = ChooseRollFolders(0, "", disk.RootPath(), disk.Path());
    EXPECT_TRUE(folders.bRollFound);
    EXPECT_EQ(folders.strRollDir, disk.RootPath());
    EXPECT_EQ(folders.strPictureDir, disk.RootPath());
    EXPECT_EQ(folders.strHiResDir, "");
    // The folder on disk is "hires", yet the expected path spells it "HiRes".
    disk.Picture("Images/hires/a.jpg", 32, 32); // any letter case
    folders = ChooseRollFolders(0, "", disk.RootPath(), disk.Path());
    EXPECT_EQ(folders.strHiResDir, disk.RootPath() + "/HiRes");
}

TEST(ChooseRollFolders, MissingRollFolder) {
    CFixtureDisk disk;
    disk.Folder("Images");
    EXPECT_FALSE(ChooseRollFolders(3, disk.RollPath(3), disk.RootPath(), disk.Path()).bRollFound);
    // No roll of that number: an empty path, never the current directory.
    CCurrentDirectory here(disk.Path());
    // The current directory exists here, so an empty path taken as "." would wrongly report the
    // roll as found.
    EXPECT_FALSE(ChooseRollFolders(3, "", disk.RootPath(), disk.Path()).bRollFound);
}
