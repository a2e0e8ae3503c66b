// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of drives over a mount table of temporary folders.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/Drives.h"
#include "support/FixtureDisk.h"

namespace {

// A mount table whose mounts are folders of a temporary folder, with label links and block
// devices of its own.
class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder under block that stands for the partition sdb1 is nested in that of its disk
        // sdb, while sdc has no partition. Images is a plain folder inside the cd mount, not a
        // mount of its own.
        for (const char* folder : {"cd", "cd/Images", "usb", "fixed", "net", "ram", "stick",
                                   "by-label", "block/sdb/sdb1", "block/sdc"}) {
            m_temp.MakeFolder(folder);
        }
        m_temp.WriteFile("dev/sr0");
        m_temp.WriteFile("dev/sdb1");
        m_temp.WriteFile("block/sdb/removable", "1\n");
        m_temp.WriteFile("block/sdb/sdb1/partition", "1\n");
        m_temp.WriteFile("block/sdc/removable", "0\n");
        // These links are named after the major:minor number in the third field of a mount line.
        // 8:17 leads to the partition's folder, which has no removable file of its own; the flag
        // lies one folder up, in sdb, so the usb case holds only if the lookup climbs from
        // partition to disk.
        Link("sdb/sdb1", "block/8:17");
        Link("sdc", "block/8:32");
        // One label link is relative, resolved from by-label, and the other is absolute; both must
        // lead to the source device named in the table. The space in the second label is written
        // as \x20 in the link's name.
        Link("../dev/sr0", "by-label/PHOTOS01");
        Link(m_temp / "dev/sdb1", "by-label/MY\\x20PICS");
        const std::string root = m_temp.Path();
        std::string table = "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n";
        auto mount = [&](const char* device, const std::string& point, const char* type,
                         const std::string& source) {
            // The optional field shared:9 stands before the lone hyphen here but is absent from
            // the root line, so the file system type has to be found from the hyphen and not by
            // counting fields.
            table += "50 1 " + std::string(device) + " / " + point + " ro shared:9 - " + type +
                     " " + source + " ro\n";
        };
        mount("11:0", root + "/cd", "iso9660", root + "/dev/sr0");
        mount("8:17", root + "/usb", "vfat", root + "/dev/sdb1");
        mount("8:32", root + "/fixed", "ext4", "/dev/sdc");
        mount("0:51", root + "/net", "nfs4", "server:/export");
        mount("0:52", root + "/ram", "tmpfs", "tmpfs");
        mount("0:53", root + "/stick", "udf", "/dev/sr1");
        SetDriveSources(
            {m_temp.WriteFile("mountinfo", table), m_temp / "by-label", m_temp / "block", {}});
    }
    // The drive sources outlive the fixture, so they are reset while m_temp still exists.
    void TearDown() override { SetDriveSources({}); }

    // A failed assertion leaves only this function and SetUp runs on, but GoogleTest then skips
    // the test body.
    void Link(const std::string& target, const std::string& relative) {
        ASSERT_EQ(::symlink(target.c_str(), (m_temp / relative).c_str()), 0) << relative;
    }

    CTempFolder m_temp;
};

TEST_F(DrivesTest, TypeFromTheMountTable) {
    // The path "nothing" lies under the root mount like by-label, but no such folder exists, and
    // that decides the answer before the mount does.
    struct Case {
        const char* relative;
        DriveType type;
    } cases[] = {
        {"cd", DriveType::CdRom},          {"cd/Images", DriveType::CdRom},
        {"stick", DriveType::CdRom},       {"usb", DriveType::Removable},
        {"fixed", DriveType::Fixed},       {"net", DriveType::Remote},
        {"ram", DriveType::RamDisk},       {"by-label", DriveType::Fixed}, // on the root mount
        {"nothing", DriveType::NoRootDir},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDriveType(m_temp / c.relative), c.type) << c.relative;
    }
    // A relative path is judged from the current folder, here inside the iso9660 mount. The empty
    // path is not taken for the current folder.
    CCurrentDirectory here(m_temp / "cd");
    EXPECT_EQ(GetDriveType("Images"), DriveType::CdRom);
    EXPECT_EQ(GetDriveType(""), DriveType::NoRootDir);
}

TEST_F(DrivesTest, MediaFoldersAreRemovable) {
    MountEntry media{8, 1, "/media/user/CARD", "ext4", "/dev/sda1"};
    EXPECT_EQ(DriveTypeOfMount(media), DriveType::Removable);
    media.mountPoint = "/run/media/user/CARD";
    EXPECT_EQ(DriveTypeOfMount(media), DriveType::Removable);
    // This shares its first letters with /media but is a different folder, so the prefix must end
    // at a slash. Below, the disc file system outranks the media folder.
    media.mountPoint = "/mediafiles";
    EXPECT_EQ(DriveTypeOfMount(media), DriveType::Fixed);
    media.fsType = "iso9660";
    media.mountPoint = "/media/cdrom";
    EXPECT_EQ(DriveTypeOfMount(media), DriveType::CdRom);
}

TEST_F(DrivesTest, MountPointOfAPath) {
    const std::string root = m_temp.Path();
    EXPECT_EQ(MountPointOf(root + "/cd/Images/Roll1"), root + "/cd");
    EXPECT_EQ(MountPointOf(root + "/cd"), root + "/cd");
    // "/cd" is a prefix of this text but not a parent folder of it, so the root mount answers.
    EXPECT_EQ(MountPointOf(root + "/cdrom"), "/");
    EXPECT_EQ(MountPointOf("/"), "/");
    EXPECT_EQ(MountPointOf("relative/path"), "");
    // The root line and the six calls of mount in SetUp.
    ASSERT_EQ(ReadMountTable().size(), 7u);
}

TEST_F(DrivesTest, VolumeLabels) {
    std::string label;
    ASSERT_TRUE(GetVolumeLabel(m_temp / "cd/Images", label));
    EXPECT_EQ(label, "PHOTOS01");
    ASSERT_TRUE(GetVolumeLabel(m_temp / "usb", label));
    EXPECT_EQ(label, "MY PICS");
    EXPECT_FALSE(GetVolumeLabel(m_temp / "fixed", label));
    // A disc without a label link: the volume identifier of its primary descriptor.
    ASSERT_EQ(::unlink((m_temp / "by-label/PHOTOS01").c_str()), 0);
    // Without its link the disc must be read itself, and dev/sr0 is still an empty file.
    EXPECT_FALSE(GetVolumeLabel(m_temp / "cd", label));
    // Sixteen blank sectors of 2048 bytes put the descriptor at byte 32768.
    std::string disc(std::size_t{16} * 2048, '\0');
    std::string descriptor(2048, '\0');
    // The literal is split because C is a hexadecimal digit and would otherwise be read as part of
    // the \x escape.
    descriptor.replace(0, 6,
                       "\x01"
                       "CD001");
    descriptor.replace(40, 32, "HOLIDAY 2026                    ");
    m_temp.WriteFile("dev/sr0", disc + descriptor);
    ASSERT_TRUE(GetVolumeLabel(m_temp / "cd", label));
    EXPECT_EQ(label, "HOLIDAY 2026");
    EXPECT_FALSE(GetVolumeLabel(m_temp / "nothing", label));
}

TEST_F(DrivesTest, UnreadableTableMeansOneRootMount) {
    // Queries fall back to a single root mount although the table itself reads as empty.
    SetDriveSources({m_temp / "no-mountinfo", {}, {}, {}});
    EXPECT_TRUE(ReadMountTable().empty());
    EXPECT_EQ(MountPointOf(m_temp / "cd"), "/");
    EXPECT_EQ(GetDriveType(m_temp / "cd"), DriveType::Fixed);
}

} // namespace
