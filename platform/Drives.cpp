// SPDX-License-Identifier: GPL-3.0-or-later
// Drives over the mount table: the mount that holds a path, its type and its volume label.
#include "platform/Drives.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Files.h"

namespace {

// Answers questions about the drive under a path. The path queries read the mount table afresh,
// turn the path into its real form, pick the entry with the longest matching mount point, and
// judge that entry by its file system type, device numbers, options or source. Labels and UUIDs
// are found backwards, by looking for the link whose target is the mounted device. MountPointOf
// goes by the text of the path instead. The places read come from g_sources, which SetDriveSources
// replaces.
DriveSources g_sources;

std::string MountInfoFile() {
    return g_sources.mountInfo.empty() ? "/proc/self/mountinfo" : g_sources.mountInfo;
}
std::string LabelFolder() {
    return g_sources.labelFolder.empty() ? "/dev/disk/by-label" : g_sources.labelFolder;
}
std::string UuidFolder() {
    return g_sources.uuidFolder.empty() ? "/dev/disk/by-uuid" : g_sources.uuidFolder;
}
std::string BlockFolder() {
    return g_sources.blockFolder.empty() ? "/sys/dev/block" : g_sources.blockFolder;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The mount table writes space, tab, newline and backslash as \ooo (octal).
std::string UnescapeOctal(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A first digit of at most 3 keeps the value in one byte: \377 is 3*64 + 7*8 + 7 = 255.
        // For example, \040 gives 4*8 = 32, a space. A backslash without three fitting digits
        // after it is copied as it stands.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' &&
            s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            out +=
                static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The label links write unsafe characters as \xHH.
std::string UnescapeHex(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // HexValue gives -1 for a character that is no hex digit, so an incomplete escape stays
        // literal. For example, \x20 gives 2*16 + 0 = 32, a space.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] == 'x' && HexValue(s[i + 2]) >= 0 &&
            HexValue(s[i + 3]) >= 0) {
            out += static_cast<char>(HexValue(s[i + 2]) * 16 + HexValue(s[i + 3]));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits one line at white space, which works because spaces inside names are still escaped at
// that point; they are unescaped after the split. On false the entry may be partly filled, so the
// caller must drop it.
bool ParseMountLine(const std::string& line, MountEntry& entry) {
    // id parent major:minor root mount-point options [optional fields...] - type source options
    std::istringstream in(line);
    std::string id, parent, device, root, mountPoint, options, field;
    if (!(in >> id >> parent >> device >> root >> mountPoint >> options)) {
        return false;
    }
    // There may be no optional fields or several, so the lone "-" is the one reliable mark before
    // the type. If the line ends first, field holds something else and the line is refused below.
    while (in >> field && field != "-") {
    }
    std::string type, source, superOptions;
    if (field != "-" || !(in >> type >> source)) {
        return false;
    }
    in >> superOptions;
    // Read-only when the mount or the file system under it says so.
    auto hasRo = [](const std::string& list) {
        std::istringstream items(list);
        std::string item;
        while (std::getline(items, item, ',')) {
            if (item == "ro") {
                return true;
            }
        }
        return false;
    };
    // Whole items are compared, so an option such as errors=remount-ro does not count as "ro".
    // Missing super options leave an empty list, which says nothing.
    entry.bReadOnly = hasRo(options) || hasRo(superOptions);
    size_t colon = device.find(':');
    if (colon == std::string::npos) {
        return false;
    }
    entry.nMajor = static_cast<unsigned>(std::strtoul(device.c_str(), nullptr, 10));
    entry.nMinor = static_cast<unsigned>(std::strtoul(device.c_str() + colon + 1, nullptr, 10));
    entry.mountPoint = UnescapeOctal(mountPoint);
    entry.fsType = type;
    entry.source = UnescapeOctal(source);
    return true;
}

// The character after the prefix must end the element: "/mnt/ab" starts with "/mnt/a" but is not
// under it. The root needs its own case, since its text already ends in the separator that is
// looked for here.
bool IsUnder(const std::string& path, const std::string& folder) {
    if (folder == "/") {
        return !path.empty() && path[0] == '/';
    }
    return path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

// The entry of the mount holding the absolute path, or nullptr.
const MountEntry* FindMount(const std::vector<MountEntry>& table, const std::string& path) {
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : table) {
        // With >= the later of two mounts on the same point wins, as it covers the earlier one.
        if (IsUnder(path, entry.mountPoint) &&
            (!best || entry.mountPoint.size() >= best->mountPoint.size())) {
            best = &entry;
        }
    }
    return best;
}

std::string RealPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer)) {
        return buffer;
    }
    return {};
}

// The mount holding an existing path, looked up by its real (link-free, absolute) form.
bool MountOfExisting(const std::string& path, MountEntry& mount) {
    if (path.empty()) {
        return false;
    }
    // The letter case is corrected first, because realpath matches names exactly. A path that does
    // not exist ends here with false.
    std::string real = RealPath(ResolvePathCase(path));
    if (real.empty()) {
        return false;
    }
    std::vector<MountEntry> table = ReadMountTable();
    if (table.empty()) {
        // No mount table: everything is on one plain disk.
        mount = MountEntry{0, 0, "/", {}, {}};
        return true;
    }
    const MountEntry* found = FindMount(table, real);
    if (!found) {
        return false;
    }
    mount = *found;
    return true;
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// Goes from the device numbers to the device's folder under BlockFolder, for example the link
// "8:17". Whatever cannot be resolved or read counts as not removable.
bool IsRemovableDevice(const MountEntry& mount) {
    if (mount.nMajor == 0) {
        return false; // a file system without a device
    }
    std::string device = RealPath(BlockFolder() + "/" + std::to_string(mount.nMajor) + ":" +
                                  std::to_string(mount.nMinor));
    if (device.empty()) {
        return false;
    }
    FileStatus partition;
    // The removable flag belongs to the whole disk. A partition's folder lies inside its disk's
    // folder, so dropping the last element, as from .../sdb/sdb1 to .../sdb, leads to it.
    if (GetFileStatus(device + "/partition", partition)) {
        device = device.substr(0, device.rfind('/'));
    }
    return ReadFirstLine(device + "/removable") == "1";
}

bool IsOneOf(const std::string& s, std::initializer_list<const char*> list) {
    for (const char* item : list) {
        if (s == item) {
            return true;
        }
    }
    return false;
}

// The volume identifier of an ISO 9660 file system, read from its primary volume descriptor
// (sector 16): a disc still has its label where no label links are kept.
std::string ReadIsoVolumeId(const std::string& device) {
    std::ifstream in(device, std::ios::binary);
    char sector[2048];
    // The descriptor starts at byte 16 * 2048 = 32768. A device that cannot be opened or is too
    // short fails here and gives an empty name.
    if (!in.seekg(std::streamoff{16} * 2048) || !in.read(sector, sizeof sector)) {
        return {};
    }
    if (sector[0] != 1 || std::string(sector + 1, 5) != "CD001") {
        return {};
    }
    std::string id(sector + 40, 32);
    // The field has a fixed width of 32 bytes. find gives npos when there is no NUL, and erase
    // would throw on that, hence the min with the size.
    id.erase(std::min(id.find('\0'), id.size()));
    // Strips the padding. For a name of blanks alone, npos + 1 wraps to 0 and the whole string
    // goes.
    id.erase(id.find_last_not_of(' ') + 1);
    return id;
}

} // namespace

std::vector<MountEntry> ReadMountTable() {
    std::vector<MountEntry> table;
    std::ifstream in(MountInfoFile());
    std::string line;
    while (std::getline(in, line)) {
        MountEntry entry;
        // Lines that do not parse are left out, and the rest of the table still counts.
        if (ParseMountLine(line, entry)) {
            table.push_back(std::move(entry));
        }
    }
    return table;
}

std::string MountPointOf(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        return {};
    }
    std::vector<MountEntry> table = ReadMountTable();
    const MountEntry* found = FindMount(table, path);
    return found ? found->mountPoint : "/";
}

DriveType GetDriveType(const std::string& path) {
    MountEntry mount;
    if (!MountOfExisting(path, mount)) {
        return DriveType::NoRootDir;
    }
    return DriveTypeOfMount(mount);
}

// The order of the tests decides. A disc mounted under /media is still CdRom, while a network
// share mounted there is Removable, because the folder is tested before the network types.
DriveType DriveTypeOfMount(const MountEntry& mount) {
    if (IsOneOf(mount.fsType, {"iso9660", "udf"})) {
        return DriveType::CdRom;
    }
    if (IsUnder(mount.mountPoint, "/media") || IsUnder(mount.mountPoint, "/run/media") ||
        IsRemovableDevice(mount)) {
        return DriveType::Removable;
    }
    if (IsOneOf(mount.fsType, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "ceph", "9p",
                               "fuse.sshfs", "davfs", "fuse.davfs2"})) {
        return DriveType::Remote;
    }
    if (IsOneOf(mount.fsType, {"tmpfs", "ramfs"})) {
        return DriveType::RamDisk;
    }
    return DriveType::Fixed;
}

namespace {

// The name of the link in `folder` that points at the device, unescaped; empty when none does.
std::string LinkNameFor(const std::string& folder, const std::string& device) {
    for (const FindEntry& entry : FindFiles(folder + "/*")) {
        // The pattern "*" matches the folder's own dot entries too.
        if (entry.name == "." || entry.name == "..") {
            continue;
        }
        // `device` must already be a real path, since both sides are compared as text. A dangling
        // link resolves to an empty string and so matches no device.
        if (RealPath(entry.path) == device) {
            return UnescapeHex(entry.name);
        }
    }
    return {};
}

} // namespace

bool GetVolumeLabel(const std::string& path, std::string& label) {
    MountEntry mount;
    if (!MountOfExisting(path, mount)) {
        return false;
    }
    // The source of a file system without a device is usually a plain word that names no path; it
    // then resolves to nothing and there is no label.
    std::string device = RealPath(mount.source);
    if (device.empty()) {
        return false;
    }
    label = LinkNameFor(LabelFolder(), device);
    if (!label.empty()) {
        return true;
    }
    // On this path `label` is overwritten even when the result is false.
    if (mount.fsType == "iso9660") {
        label = ReadIsoVolumeId(device);
        return !label.empty();
    }
    return false;
}

bool GetVolumeUuid(const std::string& path, std::string& uuid) {
    MountEntry mount;
    if (!MountOfExisting(path, mount)) {
        return false;
    }
    const std::string device = RealPath(mount.source);
    if (device.empty()) {
        return false;
    }
    uuid = LinkNameFor(UuidFolder(), device);
    return !uuid.empty();
}

// Also false when the path does not exist or no mount is found for it.
bool IsReadOnlyMount(const std::string& path) {
    MountEntry mount;
    return MountOfExisting(path, mount) && mount.bReadOnly;
}

// Takes effect with the next lookup, as nothing read from the old places is kept.
void SetDriveSources(const DriveSources& sources) {
    g_sources = sources;
}
