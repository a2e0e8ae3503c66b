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
#include "platform/ProfileFileIo.h"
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
// A medium's data file with a second roll, which the local copy must take over from it, and the
// same after SaveTurn.
constexpr const char* kTwoRolls = "[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,90,0;100;0,0;0\r\n"
                                  "[Roll2]\r\nPic02.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n";
constexpr const char* kTwoRollsTurned = "[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\n"
                                        "[Roll2]\r\nPic02.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n";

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
    enum class Saved { LocalCopy, InPlace, Replaced, Error };
    struct {
        int error;
        bool inPlace;     // the data file refuses being rewritten in place too
        const char* data; // the data file on the medium; none when null
        mode_t mode;
        Saved saved;
    } cases[] = {
        {EROFS, true, kTwoRolls, 0644, Saved::LocalCopy},
        {ENOSYS, true, kTwoRolls, 0644, Saved::LocalCopy}, // a FUSE disc image
        {EOPNOTSUPP, true, nullptr, 0, Saved::LocalCopy},
        {EPERM, true, kTwoRolls, 0644, Saved::LocalCopy},
        {EACCES, true, kTwoRolls, 0644, Saved::LocalCopy},
        // A disc image made with every file read-only: the medium refuses, not the user.
        {ENOSYS, true, kTwoRolls, 0444, Saved::LocalCopy},
        // The folder refuses new files, the data file takes the write.
        {EACCES, false, kTwoRolls, 0644, Saved::InPlace},
        {EACCES, false, kTwoRolls, 0444, Saved::InPlace},
        // A data file copied from a disc with its read-only mark, in a folder the user can write.
        {0, false, kTwoRolls, 0444, Saved::Replaced},
        // A full disk is no refusal of the medium.
        {ENOSPC, true, kTwoRolls, 0644, Saved::Error},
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
        const bool onMedium = c.saved == Saved::InPlace || c.saved == Saved::Replaced;
        EXPECT_EQ(ReadWholeFile(rootData), onMedium            ? kTwoRollsTurned
                                           : c.data != nullptr ? c.data
                                                               : "");
        if (c.data != nullptr) {
            struct stat st {};
            ASSERT_EQ(::stat(rootData.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, onMedium ? (c.mode | S_IWUSR) : c.mode);
        }
        if (c.saved == Saved::LocalCopy) {
            // The medium's file seeded the copy: its other roll is there too.
            EXPECT_EQ(ReadWholeFile(file.m_strLocalPath),
                      c.data != nullptr ? kTwoRollsTurned : kTurned);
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
        const char* label;
        const char* uuid;
        const char* root;   // the picture root under the medium's top folder
        bool labelCopyRead; // only a medium that cannot be written had one
    } cases[] = {
        {"iso9660", "ro", "PHOTOS", "", "Images", true},
        {"iso9660", "ro", "PHOTOS", "2026-12-17-10-00-00-00", "Images", true},
        {"vfat", "ro", "PHOTOS", "", "", true},        // the rolls at the top
        {"vfat", "rw", "PHOTOS", "", "Images", false}, // a writable stick labelled like a disc
        {"ext4", "rw", "PHOTOS", "", "Images", false},
        // Which root of the medium wrote the copy cannot be known: it stays the top root's.
        {"iso9660", "ro", "PHOTOS", "2026-12-17-10-00-00-00", "backup/Images", false},
        // A label spelling another medium's copy names that medium's states, not this one's.
        {"iso9660", "ro", "PHOTOS01-1234-ABCD", "5678-EF01", "Images", false},
        {"udf", "ro", "ImgData-0123456789abcdef", "", "Images", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fsType + std::string(" ") + c.options + " " + c.label + " " + c.root);
        CFixtureDisk disk;
        CTempFolder sys;
        disk.SetRoot(c.root).ImgData(kCdData);
        const std::string local = MountDisk(disk, sys, c.fsType, c.label, c.uuid, c.options);
        const std::string labelCopy = std::string("local/Viewer/") + c.label + ".ini";
        sys.WriteFile(labelCopy, kLabelCopy);

        CProfileFile file;
        file.Locate(disk.RootPath());
        ASSERT_TRUE(file.LoadSection("1"));
        EXPECT_EQ(file.GetValue("Pic01.jpg"),
                  c.labelCopyRead ? "0,0,0,0,0,0,-90,0;100;0,0;0" : "0,0,0,0,0,0,90,0;100;0,0;0");
        const bool readOnly = std::string(c.options) == "ro";
        EXPECT_EQ(file.m_strWritePath,
                  readOnly ? file.m_strLocalPath : disk.RootPath() + "/ImgData.ini");
        EXPECT_EQ(ReadWholeFile(sys / labelCopy), kLabelCopy) << "never written";
        file.DeleteTemporaryCopy();

        // A local copy for the root, however it came to be, is where its states live.
        sys.WriteFile(file.m_strLocalPath.substr(sys.Path().size() + 1), kTurned);
        ExpectStartsFromTheTurnedLocalCopy(disk);
    }
}

// Two picture roots on one disk (a shared folder of rolls that takes no writes, and a disc the
// user copied), each with its own data file: the refused one's turns go to a local copy of its
// own, and the other goes on reading and writing its own file.
TEST_F(RefusingMediumTest, TwoRootsOnOneMediumKeepTheirOwnTurns) {
    CFixtureDisk disk;
    CTempFolder sys;
    const std::string rootA = disk / "shared/Images", rootB = disk / "home/disc/Images";
    disk.File("shared/Images/ImgData.ini", kTwoRolls)
        .File("home/disc/Images/ImgData.ini",
              "[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,-90,0;100;0,0;0\r\n");
    MountDisk(disk, sys, "ext4", "HOME", "4a1c-77e0");
    SetWriteRefusalHook(
        [rootA](const std::string& path) { return path.rfind(rootA, 0) == 0 ? EACCES : 0; });

    CProfileFile a;
    a.Locate(rootA);
    ASSERT_TRUE(SaveTurn(a));
    EXPECT_EQ(ReadWholeFile(a.m_strLocalPath), kTwoRollsTurned);

    CProfileFile b;
    b.Locate(rootB);
    EXPECT_NE(b.m_strLocalPath, a.m_strLocalPath);
    EXPECT_EQ(b.m_strWritePath, rootB + "/ImgData.ini");
    ASSERT_TRUE(b.LoadSection("1"));
    EXPECT_EQ(b.GetValue("Pic01.jpg"), "0,0,0,0,0,0,-90,0;100;0,0;0")
        << "its own file, not A's copy";
    b.SetValue("Pic02.jpg", "0,0,0,0,0,0,90,0;100;0,0;0");
    ASSERT_TRUE(b.SaveSection());
    EXPECT_EQ(ReadWholeFile(rootB + "/ImgData.ini"),
              "[Roll1]\r\nPic01.jpg=0,0,0,0,0,0,-90,0;100;0,0;0\r\n"
              "Pic02.jpg=0,0,0,0,0,0,90,0;100;0,0;0\r\n");
    EXPECT_EQ(ReadWholeFile(a.m_strLocalPath), kTwoRollsTurned);

    CProfileFile nextA;
    nextA.Locate(rootA);
    EXPECT_EQ(nextA.m_strWritePath, a.m_strLocalPath);
    ASSERT_TRUE(nextA.LoadSection("1"));
    EXPECT_EQ(nextA.GetValue("Pic01.jpg"), "0,0,0,0,0,0,180,0;100;0,0;0");
    CProfileFile nextB;
    nextB.Locate(rootB);
    EXPECT_EQ(nextB.m_strReadPath, rootB + "/ImgData.ini");
    EXPECT_EQ(nextB.m_strWritePath, rootB + "/ImgData.ini");
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// A data file larger than a read takes (a sparse 4 GB file on a disc) is not copied: nothing is
// written, the refusal is shown once, and the roll loads read nothing.
TEST_F(RefusingMediumTest, AHugeDataFileIsNeverCopied) {
    for (const char* fsType : {"iso9660", "ext4"}) {
        SCOPED_TRACE(fsType);
        ScriptMessageBoxes({});
        CFixtureDisk disk;
        CTempFolder sys;
        disk.ImgData(kCdData);
        const std::string rootData = disk.RootPath() + "/ImgData.ini";
        ASSERT_EQ(::truncate(rootData.c_str(), 4LL << 30), 0);
        const std::string local = MountDisk(disk, sys, fsType, "PHOTOS01", {}, "ro");
        CProfileFile file;
        file.Locate(disk.RootPath());
        EXPECT_FALSE(file.m_bCopied);
        EXPECT_FALSE(PathExists(local, false)) << "nothing written";
        EXPECT_FALSE(file.LoadSection("1"));
        EXPECT_FALSE(file.LoadSection("2"));
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text,
                  "Error reading from image data file: " + rootData + ".");
        // The first save makes the copy with what the viewer writes.
        file.SetValue("Pic01.jpg", "0,0,0,0,0,0,180,0;100;0,0;0");
        ASSERT_TRUE(file.SaveSection());
        EXPECT_EQ(ReadWholeFile(file.m_strLocalPath),
                  "[Roll2]\r\nPic01.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\n");
    }
}

} // namespace
