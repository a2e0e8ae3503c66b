// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of where the image data file is read and written: on the disk, or locally for a disc.
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Drives.h"
#include "platform/Files.h"
#include "platform/LocalData.h"
#include "platform/MessageBox.h"
#include "state/ImageDataStore.h"
#include "state/ProfileFile.h"
#include "state/ProfileFileIo.h"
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
    // The local copy of the mounted disk, as Locate names it (none left made).
    std::string LocalCopy() const {
        CProfileFile file;
        file.Locate(m_disk.RootPath());
        file.DeleteTemporaryCopy();
        return file.m_strLocalPath;
    }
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
    const std::string local = LocalCopy();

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
        const char* name; // ending in "-": the picture root's path as a digest follows
    } cases[] = {
        {"udf", "ro", "..\\x2f..\\x2fevil", "", ".._.._evil-"}, // a label holding "../../evil"
        {"udf", "ro", "MY\\x20PICS", "", "MY PICS-"},
        {"iso9660", "ro", "PHOTOS", "2026-12-17-10-00-00-00", "PHOTOS-2026-12-17-10-00-00-00.ini"},
        {"udf", "ro", "", "2026-12-17-10-00-00-00", "ImgData-2026-12-17-10-00-00-00.ini"},
        {"iso9660", "ro", "\\x2e\\x2e", "", "ImgData-"}, // a label ".." is no name
        {"udf", "ro", "", "", "ImgData-"},
        // Any medium that cannot be written, not only a CD: a write-protected stick, a read-only
        // mount of a disk or of a disc image.
        {"vfat", "ro", "STICK", "", "STICK-"},
        {"ext4", "ro,relatime", "", "4a1c-77e0", "ImgData-4a1c-77e0.ini"},
    };
    std::set<std::string> digests;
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
        const std::string expected = c.name;
        if (expected.back() == '-') {
            ASSERT_EQ(name.size(), expected.size() + 16 + 4) << name;
            EXPECT_EQ(name.substr(0, expected.size()), expected);
            digests.insert(name.substr(expected.size(), 16));
        } else {
            EXPECT_EQ(name, expected);
        }
        EXPECT_EQ(file.m_strReadPath, file.m_strWritePath);
        EXPECT_EQ(ReadWholeFile(file.m_strWritePath), kCdData);
        EXPECT_TRUE(file.DeleteTemporaryCopy());
    }
    EXPECT_EQ(digests.size(), 5u) << "five media without a UUID at different roots";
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
    EXPECT_EQ(ReadWholeFile(file.m_strLocalPath),
              "[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\n");
    EXPECT_EQ(ReadWholeFile(RootData()), kCdData) << "the medium is never written";
}

TEST_F(StoreTest, CdWithoutDataFileWritesALocalFileOnFirstSave) {
    Mount("iso9660", "PHOTOS01");
    CProfileFile file;
    file.Locate(m_disk.RootPath());
    EXPECT_EQ(file.m_strReadPath, RootData()) << "the copy failed, so the disc is read";
    EXPECT_EQ(file.m_strWritePath, file.m_strLocalPath);
    EXPECT_EQ(file.m_strLocalPath.rfind(Local() + "/PHOTOS01-", 0), 0u);
    EXPECT_FALSE(file.m_bCopied);
    EXPECT_FALSE(file.LoadSection("2"));
    file.SetValue("Pic01.jpg", "0,0,0,0,0,0,0,0;100;0,0;1");
    ASSERT_TRUE(file.SaveSection());
    EXPECT_EQ(ReadWholeFile(file.m_strLocalPath),
              "[Roll2]\r\nPic01.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n");
    EXPECT_FALSE(file.DeleteTemporaryCopy()) << "not a copy";
}

TEST_F(StoreTest, ReadOnlyCopyFromTheDiscCanBeSavedAndDeleted) {
    m_disk.ImgData(kCdData);
    ASSERT_EQ(::chmod(RootData().c_str(), 0444), 0);
    Mount("iso9660", "PHOTOS01");
    const std::string local = LocalCopy();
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

constexpr const char* kTurned = "[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\n";

// A medium mounted read-write that refuses writes, as a FUSE-mounted disc image or a share the
// server keeps read-only does: the temporary file in the data file's folder fails with `error`,
// and so does rewriting the data file in place when `inPlace`.
void RefuseWrites(const CFixtureDisk& disk, int error, bool inPlace) {
    const std::string root = disk.RootPath();
    SetWriteRefusalHook([root, error, inPlace](const std::string& path) {
        return path == root || (inPlace && path == root + "/ImgData.ini") ? error : 0;
    });
}

// Turns the first picture of roll 1 and saves the section.
bool SaveTurn(CProfileFile& file) {
    file.LoadSection("1");
    file.SetValue("Pic01.jpg", "0,0,0,0,0,0,180,0;100;0,0;0");
    return file.SaveSection();
}

// The next start on the medium reads and writes its local copy, which holds kTurned.
void ExpectStartsFromTheTurnedLocalCopy(const CFixtureDisk& disk) {
    CProfileFile next;
    next.Locate(disk.RootPath());
    EXPECT_EQ(next.m_strReadPath, next.m_strLocalPath);
    EXPECT_EQ(next.m_strWritePath, next.m_strLocalPath);
    ASSERT_TRUE(next.LoadSection("1"));
    EXPECT_EQ(next.GetValue("Pic01.jpg"), "0,0,0,0,0,0,180,0;100;0,0;0");
}

class RefusingMediumTest : public ::testing::Test {
protected:
    void SetUp() override { ScriptMessageBoxes({}); }
    void TearDown() override {
        SetWriteRefusalHook({});
        StopScriptingMessageBoxes();
        SetDriveSources({});
        SetLocalDataFolderForTest({});
    }
};

TEST_F(RefusingMediumTest, RefusedSavesGoToTheLocalCopyAndStayThere) {
    enum class Saved { LocalCopy, InPlace, Error };
    struct {
        int error;
        bool inPlace;     // the data file refuses being rewritten in place too
        const char* data; // the data file on the medium; none when null
        mode_t mode;
        Saved saved;
    } cases[] = {
        {EROFS, true, kCdData, 0644, Saved::LocalCopy},
        {ENOSYS, true, kCdData, 0644, Saved::LocalCopy}, // a FUSE disc image
        {EOPNOTSUPP, true, nullptr, 0, Saved::LocalCopy},
        {EPERM, true, kCdData, 0644, Saved::LocalCopy},
        {EACCES, true, kCdData, 0644, Saved::LocalCopy},
        // A disc image made with every file read-only: the medium refuses, not the user.
        {ENOSYS, true, kCdData, 0444, Saved::LocalCopy},
        // The folder refuses new files, the data file takes the write.
        {EACCES, false, kCdData, 0644, Saved::InPlace},
        // A read-only data file in a writable folder is the user's word; a full disk is no
        // refusal of the medium.
        {0, false, kCdData, 0444, Saved::Error},
        {ENOSPC, true, kCdData, 0644, Saved::Error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.error) + " " + std::to_string(c.mode));
        ScriptMessageBoxes({});
        CFixtureDisk disk;
        CTempFolder sys;
        const std::string rootData = disk.RootPath() + "/ImgData.ini";
        if (c.data != nullptr) {
            disk.ImgData(c.data);
            ASSERT_EQ(::chmod(rootData.c_str(), c.mode), 0);
        }
        MountDisk(disk, sys, "ext4", "PHOTOS01");
        RefuseWrites(disk, c.error, c.inPlace);

        CProfileFile file;
        file.Locate(disk.RootPath());
        EXPECT_EQ(file.m_strWritePath, rootData);
        EXPECT_EQ(SaveTurn(file), c.saved != Saved::Error);
        EXPECT_EQ(RecordedMessageBoxes().size(), c.saved == Saved::Error ? 1u : 0u);
        EXPECT_EQ(PathExists(file.m_strLocalPath, false), c.saved == Saved::LocalCopy);
        EXPECT_EQ(ReadWholeFile(rootData), c.saved == Saved::InPlace ? kTurned
                                           : c.data != nullptr       ? c.data
                                                                     : "");
        if (c.saved == Saved::LocalCopy) {
            EXPECT_EQ(ReadWholeFile(file.m_strLocalPath), kTurned);
            EXPECT_FALSE(file.DeleteTemporaryCopy()) << "saved into";
            ExpectStartsFromTheTurnedLocalCopy(disk);
        }
        if (c.data != nullptr) {
            ::chmod(rootData.c_str(), 0644);
        }
        SetWriteRefusalHook({});
    }
}

TEST_F(RefusingMediumTest, ALocalCopyThatExistsDecidesAndALabelAloneNamesNone) {
    // A copy named by the label alone, as earlier versions kept a disc's states.
    const char* kLabelCopy = "[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,-90,0;100;0,0;0\r\n";
    struct {
        const char* fsType;
        const char* options;
        bool labelCopyRead; // only a medium that cannot be written had one
    } cases[] = {
        {"iso9660", "ro", true},
        {"vfat", "ro", true},
        {"vfat", "rw", false}, // a writable stick labelled like an earlier disc
        {"ext4", "rw", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fsType + std::string(" ") + c.options);
        CFixtureDisk disk;
        CTempFolder sys;
        disk.ImgData(kCdData);
        const std::string local = MountDisk(disk, sys, c.fsType, "PHOTOS", {}, c.options);
        sys.WriteFile("local/Viewer/PHOTOS.ini", kLabelCopy);

        CProfileFile file;
        file.Locate(disk.RootPath());
        ASSERT_TRUE(file.LoadSection("1"));
        EXPECT_EQ(file.GetValue("Pic01.jpg"),
                  c.labelCopyRead ? "0,0,0,0,0,0,-90,0;100;0,0;0" : "0,0,0,0,0,0,90,0;100;0,0;0");
        EXPECT_EQ(file.m_strWritePath,
                  c.labelCopyRead ? file.m_strLocalPath : disk.RootPath() + "/ImgData.ini");
        EXPECT_EQ(ReadWholeFile(local + "/PHOTOS.ini"), kLabelCopy) << "never written";
        file.DeleteTemporaryCopy();

        // A local copy for the medium, however it came to be, is where its states live.
        sys.WriteFile(file.m_strLocalPath.substr(sys.Path().size() + 1), kTurned);
        ExpectStartsFromTheTurnedLocalCopy(disk);
    }
}

} // namespace
