// Tests of where the image data file is read and written: on the disk, or locally for a disc.
#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/LocalData.h"
#include "state/ImageDataStore.h"
#include "state/ProfileFile.h"
#include "support/FixtureDisk.h"
#include "util/PathUtil.h"

namespace {

constexpr const char* kCdData = "[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,90,0;100;0,0;0\r\n";

// Makes the mount table show `disk` as a mount of its own, of type `fsType` (iso9660 and udf
// are CD-ROMs), labelled by a link named `labelLink` (empty: no label) and named by a UUID link
// `uuidLink` (empty: none), with the system's files and the local data folder in `sys`. CDs are
// mounted read-only, other media as `options` says. Returns the local data folder.
std::string MountDisk(const CFixtureDisk& disk, const CTempFolder& sys, const char* fsType,
                      const std::string& labelLink, const std::string& uuidLink = {},
                      const char* options = "rw") {
    sys.WriteFile("dev/sr0");
    sys.MakeFolder("by-label");
    sys.MakeFolder("by-uuid");
    sys.MakeFolder("block");
    if (!labelLink.empty()) {
        EXPECT_EQ(::symlink((sys / "dev/sr0").c_str(), (sys / "by-label/" + labelLink).c_str()), 0);
    }
    if (!uuidLink.empty()) {
        EXPECT_EQ(::symlink((sys / "dev/sr0").c_str(), (sys / "by-uuid/" + uuidLink).c_str()), 0);
    }
    const std::string type = fsType;
    const std::string mode = type == "iso9660" || type == "udf" ? "ro" : options;
    std::string table = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
                        "50 1 11:0 / " +
                        disk.Path() + " " + mode + " - " + fsType + " " + (sys / "dev/sr0") + " " +
                        mode + "\n";
    SetDriveSources(
        {sys.WriteFile("mountinfo", table), sys / "by-label", sys / "block", sys / "by-uuid"});
    SetLocalDataFolderForTest(sys / "local/Viewer");
    return sys / "local/Viewer";
}

class StoreTest : public ::testing::Test {
protected:
    void Mount(const char* fsType, const std::string& labelLink) {
        m_strLocal = MountDisk(m_disk, m_sys, fsType, labelLink);
    }
    void TearDown() override {
        SetDriveSources({});
        SetLocalDataFolderForTest({});
    }
    const std::string& Local() const { return m_strLocal; }
    std::string RootData() const { return m_disk.RootPath() + "/ImgData.ini"; }

    CFixtureDisk m_disk;
    CTempFolder m_sys;
    std::string m_strLocal;
};

TEST(DataFileName, IsImgDataIni) {
    EXPECT_EQ(DataFileName(), "ImgData.ini");
}

TEST(SafeFileName, NamesNeverLeaveTheirFolder) {
    struct {
        const char* label;
        const char* safe;
    } cases[] = {
        {"PHOTOS01", "PHOTOS01"},
        {"../../evil", ".._.._evil"},
        {"a/b\\c", "a_b_c"},
        {"..", ""},
        {".", ""},
        {"", ""},
        {"tab\there\x7F", "tab_here_"},
        {"C:*?\"<>|", "C_______"},
        {"A_VERY_LONG_VOLUME_LABEL_2024", "A_VERY_LONG_VOLUME_"},
        {"MY PICS", "MY PICS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SafeFileName(c.label), c.safe) << c.label;
    }
}

TEST_F(StoreTest, FixedDiskReadsAndWritesInPlace) {
    m_disk.ImgData(kCdData);
    Mount("ext4", "PHOTOS01");
    CProfileFile file;
    file.Locate(m_disk.RootPath());
    EXPECT_EQ(file.m_strReadPath, RootData());
    EXPECT_EQ(file.m_strWritePath, RootData());
    EXPECT_FALSE(file.m_bCopied);
    EXPECT_FALSE(PathExists(Local(), false)) << "nothing copied";
    EXPECT_FALSE(file.DeleteTemporaryCopy());
    EXPECT_TRUE(PathExists(RootData(), false));
}

TEST_F(StoreTest, CdCopyIsMadeOnceDeletedUnlessSavedIntoAndReadNextRun) {
    m_disk.ImgData(kCdData);
    Mount("iso9660", "PHOTOS01");
    const std::string local = Local() + "/PHOTOS01.ini";

    // First run, nothing saved: the copy goes again at exit.
    {
        CProfileFile file;
        file.Locate(m_disk.RootPath());
        EXPECT_EQ(file.m_strWritePath, local);
        EXPECT_EQ(file.m_strReadPath, local);
        EXPECT_TRUE(file.m_bCopied);
        EXPECT_EQ(ReadWholeFile(local), kCdData);
        EXPECT_TRUE(file.DeleteTemporaryCopy());
        EXPECT_FALSE(PathExists(local, false));
    }
    // Second run saves: the copy stays.
    {
        CProfileFile file;
        file.Locate(m_disk.RootPath());
        ASSERT_TRUE(file.m_bCopied);
        ASSERT_TRUE(file.LoadSection("1"));
        file.SetValue("Pic01.jpg", "0,0,0,0,0,0,180,0;100;0,0;1");
        ASSERT_TRUE(file.SaveSection());
        EXPECT_FALSE(file.DeleteTemporaryCopy());
        EXPECT_TRUE(PathExists(local, false));
    }
    // Third run reads the local copy without copying again.
    {
        CProfileFile file;
        file.Locate(m_disk.RootPath());
        EXPECT_FALSE(file.m_bCopied);
        EXPECT_EQ(file.m_strReadPath, local);
        ASSERT_TRUE(file.LoadSection("1"));
        EXPECT_EQ(file.GetValue("pic01.JPG"), "0,0,0,0,0,0,180,0;100;0,0;1");
        EXPECT_FALSE(file.DeleteTemporaryCopy());
    }
    EXPECT_EQ(ReadWholeFile(RootData()), kCdData) << "the disc's file is never written";
}

TEST(StoreLabels, LocalCopiesAreNamedSoThatTwoMediaNeverShareOne) {
    struct {
        const char* fsType;
        const char* options;
        const char* link; // as the system's label links spell it
        const char* uuid; // as the UUID links spell it
        const char* name; // empty: named after the picture root's path
    } cases[] = {
        {"udf", "ro", "..\\x2f..\\x2fevil", "", ".._.._evil.ini"}, // a label holding "../../evil"
        {"udf", "ro", "MY\\x20PICS", "", "MY PICS.ini"},
        {"udf", "ro", "", "2026-12-17-10-00-00-00", "ImgData-2026-12-17-10-00-00-00.ini"},
        {"iso9660", "ro", "\\x2e\\x2e", "", ""}, // a label ".." is no name
        {"udf", "ro", "", "", ""},
        // Any medium that cannot be written, not only a CD: a write-protected stick, a read-only
        // mount of a disk or of a disc image.
        {"vfat", "ro", "STICK", "", "STICK.ini"},
        {"ext4", "ro,relatime", "", "4a1c-77e0", "ImgData-4a1c-77e0.ini"},
    };
    std::set<std::string> pathNames;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fsType) + " " + c.link + " " + c.uuid);
        CFixtureDisk disk;
        CTempFolder sys;
        disk.ImgData(kCdData);
        const std::string local = MountDisk(disk, sys, c.fsType, c.link, c.uuid, c.options);
        CProfileFile file;
        file.Locate(disk.RootPath());
        std::string folder, name;
        SplitPath(file.m_strWritePath, folder, name);
        EXPECT_EQ(folder, local);
        if (*c.name != '\0') {
            EXPECT_EQ(name, c.name);
        } else {
            EXPECT_EQ(name.rfind("ImgData-", 0), 0u) << name;
            pathNames.insert(name);
        }
        EXPECT_EQ(file.m_strReadPath, file.m_strWritePath);
        EXPECT_EQ(ReadWholeFile(file.m_strWritePath), kCdData);
        EXPECT_TRUE(file.DeleteTemporaryCopy());
    }
    EXPECT_EQ(pathNames.size(), 2u) << "two unlabelled discs at different roots";
    SetDriveSources({});
    SetLocalDataFolderForTest({});
}

TEST_F(StoreTest, ReadOnlyStickKeepsTheTurnsInTheLocalCopy) {
    m_disk.ImgData(kCdData);
    m_strLocal = MountDisk(m_disk, m_sys, "vfat", "STICK", {}, "ro,noatime");
    CProfileFile file;
    file.Locate(m_disk.RootPath());
    ASSERT_TRUE(file.LoadSection("1"));
    file.SetValue("Pic01.jpg", "0,0,0,0,0,0,180,0;100;0,0;0");
    ASSERT_TRUE(file.SaveSection());
    EXPECT_EQ(ReadWholeFile(Local() + "/STICK.ini"),
              "[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\n");
    EXPECT_EQ(ReadWholeFile(RootData()), kCdData) << "the medium is never written";
}

TEST_F(StoreTest, CdWithoutDataFileWritesALocalFileOnFirstSave) {
    Mount("iso9660", "PHOTOS01");
    CProfileFile file;
    file.Locate(m_disk.RootPath());
    EXPECT_EQ(file.m_strReadPath, RootData()) << "the copy failed, so the disc is read";
    EXPECT_EQ(file.m_strWritePath, Local() + "/PHOTOS01.ini");
    EXPECT_FALSE(file.m_bCopied);
    EXPECT_FALSE(file.LoadSection("2"));
    file.SetValue("Pic01.jpg", "0,0,0,0,0,0,0,0;100;0,0;1");
    ASSERT_TRUE(file.SaveSection());
    EXPECT_EQ(ReadWholeFile(Local() + "/PHOTOS01.ini"),
              "[Roll2]\r\nPic01.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n");
    EXPECT_FALSE(file.DeleteTemporaryCopy()) << "not a copy";
}

TEST_F(StoreTest, ReadOnlyCopyFromTheDiscCanBeSavedAndDeleted) {
    m_disk.ImgData(kCdData);
    ASSERT_EQ(::chmod(RootData().c_str(), 0444), 0);
    Mount("iso9660", "PHOTOS01");
    const std::string local = Local() + "/PHOTOS01.ini";
    {
        CProfileFile file;
        file.Locate(m_disk.RootPath());
        ASSERT_TRUE(file.m_bCopied);
        EXPECT_TRUE(file.DeleteTemporaryCopy());
    }
    CProfileFile file;
    file.Locate(m_disk.RootPath());
    ASSERT_TRUE(file.LoadSection("1"));
    file.SetValue("Pic02.jpg", "0,0,0,0,0,0,0,0;100;0,0;1");
    EXPECT_TRUE(file.SaveSection());
    EXPECT_EQ(ReadWholeFile(local),
              std::string(kCdData) + "Pic02.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n");
    ASSERT_EQ(::chmod(RootData().c_str(), 0644), 0);
}

} // namespace
