// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drives over the mount table. POSIX has no drive letters: the drive of a path is the mount that
// holds it, named by its mount point.

#include <string>
#include <vector>

enum class DriveType { Unknown, NoRootDir, Removable, Fixed, Remote, CdRom, RamDisk };

struct MountEntry {
    unsigned nMajor = 0, nMinor = 0; // the device numbers of the mounted file system
    std::string mountPoint;
    std::string fsType;
    std::string source;     // the mounted device, e.g. /dev/sr0
    bool bReadOnly = false; // mounted read-only (a write-protected medium is mounted so)
};

// The mount table, in the order the system lists it; empty when it cannot be read.
std::vector<MountEntry> ReadMountTable();

// The mount point of the mount that holds the absolute path `path`, judged by the text alone (the
// longest mount point that is the path or one of its leading folders; the later of equal ones).
// "/" when the mount table cannot be read (one plain disk holds everything); empty for a
// relative path.
std::string MountPointOf(const std::string& path);

// The type of a mounted file system, by the rules of GetDriveType.
DriveType DriveTypeOfMount(const MountEntry& mount);

// Type of the drive holding `path` (any path on it; a relative path counts from the current
// directory). CdRom for iso9660 and udf; Removable for a removable block device or a mount under
// /media or /run/media; Remote for network file systems; RamDisk for tmpfs and ramfs; else Fixed.
// NoRootDir when the path does not exist.
DriveType GetDriveType(const std::string& path);

// The label of the file system holding `path`, as the system's label links name it (for an
// ISO 9660 disc without a link, the volume identifier read from the disc). False when the file
// system has no label or it cannot be read.
bool GetVolumeLabel(const std::string& path, std::string& label);

// The file system's UUID as the system's UUID links name it. False when it has none or it cannot
// be read.
bool GetVolumeUuid(const std::string& path, std::string& uuid);

// True when the file system holding the existing `path` is mounted read-only.
bool IsReadOnlyMount(const std::string& path);

// Test seam: where the mount table, the label links (/dev/disk/by-label), the block devices by
// number (/sys/dev/block) and the UUID links (/dev/disk/by-uuid) are read from. Empty fields mean
// the system's own.
struct DriveSources {
    std::string mountInfo;
    std::string labelFolder;
    std::string blockFolder;
    std::string uuidFolder;
};
void SetDriveSources(const DriveSources& sources);
