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

std::vector<int> Numbers(const std::vector<CRollInfo>& rolls) {
    std::vector<int> numbers;
    numbers.reserve(rolls.size());
    for (const CRollInfo& roll : rolls)
        numbers.push_back(roll.m_nNumber);
    return numbers;
}

// Makes the mount table say that `folder` is a mount of type `fsType` under `mountPoint`'s name
// (a removable one when `bRemovable`).
class CFakeMount {
public:
    CFakeMount(const std::string& folder, const char* fsType, bool bRemovable) {
        m_temp.WriteFile("block/8:16/removable", bRemovable ? "1\n" : "0\n");
        std::string table = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                            "2 1 8:16 / " +
                            folder + " rw - " + fsType + " /dev/sdb rw\n";
        SetDriveSources(
            {m_temp.WriteFile("mountinfo", table), m_temp / "labels", m_temp / "block", {}});
    }
    ~CFakeMount() { SetDriveSources({}); }

private:
    CTempFolder m_temp;
};

TEST(ChoosePictureRoot, ImagesThenPreviews) {
    CFixtureDisk disk;
    EXPECT_EQ(ChoosePictureRoot(disk.Path()), disk.Path());
    disk.Folder("Previews");
    EXPECT_EQ(ChoosePictureRoot(disk.Path()), disk / "Previews");
    disk.Folder("images"); // any letter case; the disk's spelling is kept
    EXPECT_EQ(ChoosePictureRoot(disk.Path()), disk / "images");
}

TEST(ChoosePictureRoot, AnEntryThatIsAFileCounts) {
    CFixtureDisk disk;
    disk.File("PREVIEWS", "not a folder");
    EXPECT_EQ(ChoosePictureRoot(disk.Path()), disk / "PREVIEWS");
}

TEST(ChoosePictureRoot, PicturesOnlyOnARemovableDrive) {
    CFixtureDisk disk;
    disk.Folder("Pictures").Roll(1, 1);
    {
        CFakeMount fixed(disk.Path(), "ext4", false);
        EXPECT_EQ(ChoosePictureRoot(disk.Path()), disk / "Images");
    }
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
        CFakeMount mount(disk.Path(), c.fsType, c.bRemovable);
        EXPECT_EQ(ChoosePictureRoot(disk.Path()), c.bPictures ? disk / "Pictures" : disk.Path())
            << c.fsType << (c.bRemovable ? " removable" : "");
    }
}

TEST(ChoosePictureRoot, EmptyStartIsTheCurrentDirectory) {
    CFixtureDisk disk;
    disk.Folder("Images");
    CCurrentDirectory here(disk.Path());
    EXPECT_EQ(ChoosePictureRoot(""), "./Images");
    std::filesystem::remove_all(disk / "Images");
    EXPECT_EQ(ChoosePictureRoot(""), ".");
}

TEST(ListRolls, NumericOrderFoldersOnly) {
    CFixtureDisk disk;
    disk.Roll(10, 1).Roll(2, 1).Roll(1, 1).Folder("Images/RollCall").File("Images/Roll5");
    disk.Folder("Images/Other").Folder("Images/Roll0").Folder("Images/roll 4");
    auto rolls = ListRolls(disk.RootPath());
    EXPECT_EQ(Numbers(rolls), (std::vector<int>{1, 2, 4, 10}));
    EXPECT_EQ(rolls[0].m_strPath, disk.RollPath(1));
    EXPECT_EQ(rolls[2].m_strPath, disk / "Images/roll 4");
    for (const CRollInfo& roll : rolls)
        EXPECT_EQ(roll.m_nButtonId, 0);
}

TEST(ListRolls, EqualNumbersInSearchOrder) {
    CFixtureDisk disk;
    disk.Roll(3, 1).RollFolder("Roll03", 1).Roll(1, 1);
    std::vector<std::string> searchOrder;
    for (const FindEntry& e : FindFiles(disk.RootPath() + "/Roll*"))
        if (e.name == "Roll3" || e.name == "Roll03")
            searchOrder.push_back(e.path);
    auto rolls = ListRolls(disk.RootPath());
    ASSERT_EQ(Numbers(rolls), (std::vector<int>{1, 3, 3}));
    EXPECT_EQ((std::vector<std::string>{rolls[1].m_strPath, rolls[2].m_strPath}), searchOrder);
}

TEST(ListRolls, TheTwelveLowest) {
    CFixtureDisk disk;
    for (int n = 15; n >= 1; --n)
        disk.Folder("Images/Roll" + std::to_string(n));
    EXPECT_EQ(Numbers(ListRolls(disk.RootPath())),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(ListRolls, RootNameHoldingRollDoesNotCount) {
    CFixtureDisk disk;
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
    disk.Folder("Images/Roll1/LoRes").Folder("Images/Roll2/Sub/Deeper");
    disk.File("Images/Roll3/Notes/readme.txt", "x");
    disk.Roll(4, 2);
    auto rolls = ListRolls(disk.RootPath());
    EXPECT_EQ(FirstRollWithFiles(rolls), 3);
    rolls.erase(rolls.begin() + 2); // without roll 3
    EXPECT_EQ(FirstRollWithFiles(rolls), 4);
    rolls.pop_back();
    EXPECT_EQ(FirstRollWithFiles(rolls), 0);
    EXPECT_EQ(FirstRollWithFiles({}), 0);
}

// The whole discovery as the main window composes it.
TEST(RollDiscovery, ImagesWithTwoRolls) {
    CFixtureDisk disk;
    disk.Roll(2, 3).Roll(1, 2).Logo();
    const std::string root = ChoosePictureRoot(disk.Path());
    EXPECT_EQ(root, disk / "Images");
    auto rolls = ListRolls(root);
    BindRollButtons(rolls);
    ASSERT_EQ(Numbers(rolls), (std::vector<int>{1, 2}));
    EXPECT_EQ(rolls[0].m_nButtonId, IDC_ROLL1);
    EXPECT_EQ(rolls[1].m_nButtonId, IDC_ROLL2);
    EXPECT_EQ(FirstRollWithFiles(rolls), 1);
    EXPECT_EQ(RollPathByNumber(rolls, 2), disk.RollPath(2));
}

TEST(RollDiscovery, NoRollsShowsTheRoot) {
    CFixtureDisk disk;
    disk.SetRoot("").Picture("a.jpg", 32, 32);
    const std::string root = ChoosePictureRoot(disk.Path());
    EXPECT_EQ(root, disk.Path());
    auto rolls = ListRolls(root);
    EXPECT_TRUE(rolls.empty());
    EXPECT_EQ(FirstRollWithFiles(rolls), 0);
}

} // namespace
