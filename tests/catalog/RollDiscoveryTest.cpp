// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of roll discovery: the picture root, the roll folders and the first roll with files.
#include <gtest/gtest.h>

#include <filesystem>

#include "catalog/RollDiscovery.h"
#include "platform/Drives.h"
#include "platform/Files.h"
#include "resources/Resources.h"
#include "support/FixtureDisk.h"

namespace {

// Follows the way the viewer gets from a start folder to the roll it opens first.
// ChoosePictureRoot picks the root, ListRolls finds the numbered folders in it, BindRollButtons
// ties them to buttons, and ChooseFirstRoll with StartRollOrder settles which is tried first.
// FindPictureStart goes the other way, from a single picture to a start folder and roll. Tests use
// real folders on a CFixtureDisk, and CFakeMount replaces the drive tables where the kind of drive
// matters. Roll number 0 stands for the root itself throughout.
std::vector<int> Numbers(const std::vector<CRollInfo>& rolls) {
    std::vector<int> numbers;
    numbers.reserve(rolls.size());
    for (const CRollInfo& roll : rolls) {
        numbers.push_back(roll.m_nNumber);
    }
    return numbers;
}

// Makes the mount table say that `folder` is a mount of type `fsType` under `mountPoint`'s name
// (a removable one when `bRemovable`).
class CFakeMount {
public:
    // The device number 8:16 ties the two files together: the mount table gives it to the folder,
    // and block/8:16/removable says whether that device is removable.
    CFakeMount(const std::string& folder, const char* fsType, bool bRemovable) {
        m_temp.WriteFile("block/8:16/removable", bRemovable ? "1\n" : "0\n");
        // Laid out like Linux's mountinfo. The first line mounts "/" from another device, so paths
        // outside the folder do not belong to the fake drive.
        std::string table = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                            "2 1 8:16 / " +
                            folder + " rw - " + fsType + " /dev/sdb rw\n";
        SetDriveSources(
            {m_temp.WriteFile("mountinfo", table), m_temp / "labels", m_temp / "block", {}});
    }
    // Puts the normal sources back before m_temp, destroyed after this body, deletes the files.
    // The sources are shared, so two of these must not overlap: the first to end would undo the
    // other.
    ~CFakeMount() { SetDriveSources({}); }

private:
    CTempFolder m_temp;
};

TEST(ChoosePictureRoot, ImagesThenPreviews) {
    CFixtureDisk disk;
    // With none of the known folders there, the start folder is its own root.
    EXPECT_EQ(ChoosePictureRoot(disk.Path()), disk.Path());
    disk.Folder("Previews");
    EXPECT_EQ(ChoosePictureRoot(disk.Path()), disk / "Previews");
    // Previews is still there, so this also shows that Images comes first.
    disk.Folder("images"); // any letter case; the disk's spelling is kept
    EXPECT_EQ(ChoosePictureRoot(disk.Path()), disk / "images");
}

TEST(ChoosePictureRoot, AnEntryThatIsAFileCounts) {
    CFixtureDisk disk;
    // The entry is found by name alone, without asking whether it is a folder.
    disk.File("PREVIEWS", "not a folder");
    EXPECT_EQ(ChoosePictureRoot(disk.Path()), disk / "PREVIEWS");
}

TEST(ChoosePictureRoot, PicturesOnlyOnARemovableDrive) {
    CFixtureDisk disk;
    disk.Folder("Pictures").Roll(1, 1);
    {
        // Both Images and Pictures exist here, and Images is taken.
        CFakeMount fixed(disk.Path(), "ext4", false);
        EXPECT_EQ(ChoosePictureRoot(disk.Path()), disk / "Images");
    }
    // With Images gone, the kind of drive alone decides between Pictures and the start folder.
    std::filesystem::remove_all(disk / "Images");
    struct Case {
        const char* fsType;
        bool bRemovable;
        bool bPictures;
    } cases[] = {
        {"ext4", false, false},
        {"iso9660", false, false},
        {"vfat", true, true},
        {"iso9660", true, false}, // a disc in a removable drive counts as a CD
    };
    for (const Case& c : cases) {
        // Lives for one pass, so the drive tables are reset before the next case sets its own.
        CFakeMount mount(disk.Path(), c.fsType, c.bRemovable);
        EXPECT_EQ(ChoosePictureRoot(disk.Path()), c.bPictures ? disk / "Pictures" : disk.Path())
            << c.fsType << (c.bRemovable ? " removable" : "");
    }
}

TEST(ChoosePictureRoot, EmptyStartIsTheCurrentDirectory) {
    CFixtureDisk disk;
    disk.Folder("Images");
    CCurrentDirectory here(disk.Path());
    // An empty start is treated as ".", and the result stays relative instead of becoming a full
    // path.
    EXPECT_EQ(ChoosePictureRoot(""), "./Images");
    std::filesystem::remove_all(disk / "Images");
    EXPECT_EQ(ChoosePictureRoot(""), ".");
}

TEST(ListRolls, NumericOrderFoldersOnly) {
    CFixtureDisk disk;
    // Sorted as text, Roll10 would come before Roll2. RollCall has no number, and Roll5 is a file,
    // so neither is listed.
    disk.Roll(10, 1).Roll(2, 1).Roll(1, 1).Folder("Images/RollCall").File("Images/Roll5");
    // Roll0 is left out, so number 0 stays free to mean the root. "roll 4" counts in spite of the
    // space and the small letter.
    disk.Folder("Images/Other").Folder("Images/Roll0").Folder("Images/roll 4");
    auto rolls = ListRolls(disk.RootPath());
    EXPECT_EQ(Numbers(rolls), (std::vector<int>{1, 2, 4, 10}));
    EXPECT_EQ(rolls[0].m_strPath, disk.RollPath(1));
    EXPECT_EQ(rolls[2].m_strPath, disk / "Images/roll 4");
    // Listing gives no buttons; the ids stay 0 until BindRollButtons is called.
    for (const CRollInfo& roll : rolls) {
        EXPECT_EQ(roll.m_nButtonId, 0);
    }
}

TEST(ListRolls, EqualNumbersByNameWithoutRegardToCase) {
    CFixtureDisk disk;
    disk.Roll(3, 1).RollFolder("roll3b", 1).RollFolder("Roll03", 1).Roll(1, 1);
    // Text after the number is ignored, so this is a second roll 1.
    disk.Folder("Images/ROLL1-backup");
    auto rolls = ListRolls(disk.RootPath());
    ASSERT_EQ(Numbers(rolls), (std::vector<int>{1, 1, 3, 3, 3}));
    std::vector<std::string> paths;
    paths.reserve(rolls.size());
    for (const CRollInfo& roll : rolls) {
        paths.push_back(roll.m_strPath);
    }
    // Among the three rolls numbered 3, "Roll03" comes first because '0' sorts before '3', and
    // "Roll3" comes before the longer "roll3b".
    EXPECT_EQ(paths, (std::vector<std::string>{disk.RollPath(1), disk / "Images/ROLL1-backup",
                                               disk / "Images/Roll03", disk.RollPath(3),
                                               disk / "Images/roll3b"}));
}

TEST(ListRolls, TheTwelveLowest) {
    CFixtureDisk disk;
    // Made from the highest down, so keeping the first twelve found, without sorting, could leave
    // in 13 to 15.
    for (int n = 15; n >= 1; --n) {
        disk.Folder("Images/Roll" + std::to_string(n));
    }
    EXPECT_EQ(Numbers(ListRolls(disk.RootPath())),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(ListRolls, RootNameHoldingRollDoesNotCount) {
    CFixtureDisk disk;
    // "Payroll" holds "roll" in a parent folder's name. Just the entries inside the root may be
    // read as rolls, so the list is roll 2 alone.
    disk.SetRoot("Payroll/Images").Roll(2, 1);
    const std::string start = disk / "Payroll";
    const std::string root = ChoosePictureRoot(start);
    EXPECT_EQ(root, disk / "Payroll/Images");
    auto rolls = ListRolls(root);
    EXPECT_EQ(Numbers(rolls), std::vector<int>{2});
    EXPECT_TRUE(ListRolls(disk / "nowhere").empty());
}

TEST(FirstRollWithFiles, AnyFileAtAnyDepth) {
    CFixtureDisk disk;
    // Folders without any file do not count, however deep they go.
    disk.Folder("Images/Roll1/LoRes").Folder("Images/Roll2/Sub/Deeper");
    // A text file one folder down is enough; it need not be a picture.
    disk.File("Images/Roll3/Notes/readme.txt", "x");
    disk.Roll(4, 2);
    auto rolls = ListRolls(disk.RootPath());
    EXPECT_EQ(FirstRollWithFiles(rolls), 3);
    // Index 2 is roll 3, since the list runs 1, 2, 3, 4.
    rolls.erase(rolls.begin() + 2); // without roll 3
    EXPECT_EQ(FirstRollWithFiles(rolls), 4);
    // Takes off roll 4 and leaves the two rolls without files, so the answer is 0, the same as for
    // an empty list.
    rolls.pop_back();
    EXPECT_EQ(FirstRollWithFiles(rolls), 0);
    EXPECT_EQ(FirstRollWithFiles({}), 0);
}

// What the viewer's own roll copy leaves in a folder "Roll1-backup" beside the rolls: the viewer,
// its side files and the data file on top, the roll's pictures one level down.
void BackupCopyOfRoll1(CFixtureDisk& disk) {
    // "Roll1-backup" is listed with number 1, so it competes with the real Roll1.
    disk.File("Images/Roll1-backup/Viewer", "x").File("Images/Roll1-backup/ImgData.ini");
    // A side picture, which does not count as a picture of the roll.
    disk.Picture("Images/Roll1-backup/logo.jpg", 16, 8);
    // Sits in a Roll1 folder inside the backup, out of reach when the backup is listed as a roll
    // itself.
    disk.Picture("Images/Roll1-backup/Roll1/LoRes/Pic01.jpg", 32, 24);
}

TEST(ChooseFirstRoll, TheFirstRollThatListsAPictureThenAnyFile) {
    const struct {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(CFixtureDisk&);
        int nFirst;
        bool bPictures; // a start finds a picture somewhere
    } cases[] = {
        {"backup beside Roll1 and Roll2",
         [](CFixtureDisk& d) {
             // Two folders now share number 1, and the backup must not keep roll 1 from being
             // chosen for its pictures.
             BackupCopyOfRoll1(d);
             d.Roll(1, 2).Roll(2, 1);
         },
         1, true},
        {"Roll1 emptied, backup beside it",
         [](CFixtureDisk& d) {
             // The backup has files but lists no picture and Roll1 is empty, so number 1 is passed
             // over for roll 2. Going by files alone would give 1.
             BackupCopyOfRoll1(d);
             d.Folder("Images/Roll1").Roll(2, 1);
         },
         2, true},
        {"backup and Roll2 only",
         [](CFixtureDisk& d) {
             BackupCopyOfRoll1(d);
             d.Roll(2, 1);
         },
         2, true},
        {"Roll1 holds pictures in HiRes only, Roll2 in LoRes",
         [](CFixtureDisk& d) { d.Roll(1, 1, CFixtureDisk::kHiRes).Roll(2, 1); }, 2, true},
        {"no roll lists a picture: the first with any file",
         [](CFixtureDisk& d) {
             // With no picture to list, the choice goes by files, and the backup makes number 1
             // the first that has any.
             BackupCopyOfRoll1(d);
             d.File("Images/Roll2/notes.txt", "x");
         },
         1, false},
        {"no roll lists a picture, the root does",
         [](CFixtureDisk& d) {
             // The root's picture does not change the first choice, but it does mean that a start
             // finds something, because the root is tried last.
             d.File("Images/Roll1/notes.txt", "x").Picture("Images/a.jpg", 32, 24);
         },
         1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureDisk disk;
        c.make(disk);
        const std::string root = ChoosePictureRoot(disk.Path());
        const auto rolls = ListRolls(root);
        const int nFirst = ChooseFirstRoll(rolls, root, disk.Path());
        EXPECT_EQ(nFirst, c.nFirst);
        EXPECT_EQ(StartFolderHasPictures(disk.Path()), c.bPictures);
        // Every number once, the chosen one first and the root last.
        const std::vector<int> order = StartRollOrder(rolls, nFirst);
        // front and back are safe to read here: the order holds at least the chosen roll and the
        // root.
        EXPECT_EQ(order.front(), nFirst);
        EXPECT_EQ(order.back(), 0);
    }
}

TEST(FindPictureStart, TheHighestFolderWhoseStartListsThePicture) {
    CFixtureDisk disk;
    // Layout 0 makes roll 3 without subfolders, so its picture lies in the roll folder itself.
    disk.Roll(1, 2).Roll(3, 1, 0).Picture("Images/Roll3/Pic01.jpg", 32, 24);
    // Extra.jpg has no twin in LoRes, so roll 1 does not list it and the search has to settle for
    // the HiRes folder.
    disk.Picture("Images/Roll1/HiRes/Extra.jpg", 32, 24).Picture("top.jpg", 32, 24);
    disk.Picture("Loose/Other/a.jpg", 32, 24);
    const struct {
        std::string picture;
        // Relative to the disk; empty means the disk's own folder.
        std::string start;
        // A roll number, 0 when the start folder's own pictures are shown, or -1 when no roll
        // lists the picture. HiRes/Pic01.jpg gives 1 because LoRes has a picture of the same name.
        int nRoll;
        std::string name;
    } cases[] = {
        {"Images/Roll1/LoRes/Pic02.jpg", "", 1, "Pic02.jpg"},
        {"Images/Roll1/HiRes/Pic01.jpg", "", 1, "Pic01.jpg"},
        {"Images/Roll3/Pic01.jpg", "", 3, "Pic01.jpg"}, // a roll without LoRes
        {"Images/Roll1/HiRes/Extra.jpg", "Images/Roll1/HiRes", 0, "Extra.jpg"}, // no twin
        {"top.jpg", "", -1, ""},                          // beside the root: no roll lists it
        {"Loose/Other/a.jpg", "Loose/Other", 0, "a.jpg"}, // a plain folder of pictures
        {"Images/Roll1/LoRes/missing.jpg", "Images/Roll1/LoRes", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        const CPictureStart start = FindPictureStart(disk / c.picture);
        EXPECT_EQ(start.strStartDir, c.start.empty() ? disk.Path() : disk / c.start);
        EXPECT_EQ(start.nRoll, c.nRoll);
        EXPECT_EQ(start.strName, c.name);
    }
}

// The whole discovery as the main window composes it.
TEST(RollDiscovery, ImagesWithTwoRolls) {
    CFixtureDisk disk;
    // Roll 2 is made first, so the order 1, 2 below has to come from sorting.
    disk.Roll(2, 3).Roll(1, 2).Logo();
    const std::string root = ChoosePictureRoot(disk.Path());
    EXPECT_EQ(root, disk / "Images");
    auto rolls = ListRolls(root);
    // Must follow ListRolls, as it fills in the button ids of the rolls in that list.
    BindRollButtons(rolls);
    ASSERT_EQ(Numbers(rolls), (std::vector<int>{1, 2}));
    EXPECT_EQ(rolls[0].m_nButtonId, IDC_ROLL1);
    EXPECT_EQ(rolls[1].m_nButtonId, IDC_ROLL2);
    EXPECT_EQ(FirstRollWithFiles(rolls), 1);
    EXPECT_EQ(RollPathByNumber(rolls, 2), disk.RollPath(2));
}

TEST(RollDiscovery, NoRollsShowsTheRoot) {
    CFixtureDisk disk;
    // An empty root name puts the pictures right in the start folder, with no Images folder
    // between.
    disk.SetRoot("").Picture("a.jpg", 32, 32);
    const std::string root = ChoosePictureRoot(disk.Path());
    EXPECT_EQ(root, disk.Path());
    auto rolls = ListRolls(root);
    EXPECT_TRUE(rolls.empty());
    // 0 leads to the root, which is where a.jpg lies.
    EXPECT_EQ(FirstRollWithFiles(rolls), 0);
}

} // namespace
