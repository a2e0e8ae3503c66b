// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File access for the image data file, in plain POSIX. Lines are read with either line end (LF or
// CR LF) and always written with CR LF, so a data file copied between systems reads the same.

#include <functional>
#include <string>
#include <vector>

// The largest data file that is read: a roll of a thousand pictures takes about 50 KB, so
// 16 MB holds hundreds of discs' worth. A larger "data file" (a link to a device, a huge file
// put in its place) is treated as unreadable instead of filling memory.
constexpr long long kMaxDataFileBytes = 16LL << 20;

// Reads the whole data file at `path` as it is, bytes and line ends. False, with errno set, if it
// cannot be opened or read, is not a regular file or is larger than kMaxDataFileBytes (EFBIG).
bool ReadDataFileBytes(const std::string& path, std::string& text);

// Writes `text` to a new file at `path` (never through a link), with the mode new files get. False,
// with errno set, when a file is there already (EEXIST) or the write fails; no part of the file is
// then left behind.
bool WriteNewFile(const std::string& path, const std::string& text);

// Reads every line of a text file, without its line end. False if the file cannot be opened or
// read, is not a regular file (a FIFO, a device or a folder: opened without blocking, never
// waited on) or is larger than kMaxDataFileBytes; `lines` is then left empty.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

// Splits text into lines at LF, dropping one CR before each LF. A last line without a line end is
// still a line; text ending in a line end gives no empty line after it.
std::vector<std::string> SplitTextLines(const std::string& text);

// The data file opened for a save. An exclusive advisory lock on its folder is held from `Open`
// until destruction, so two viewers saving into the same file take turns over their
// read-merge-write (the folder is locked, not the file, because the file may not exist yet and
// is replaced by every save). `Replace` writes the new contents to a temporary file in the same
// folder and renames it over the data file, so an interrupted save leaves either the old file or
// the new one, never a part, and never an empty one.
//
// A data file that is a symbolic link is read through the link, but replaced by a regular file:
// a save never writes into the link's target. A data file marked read-only (as files copied from a
// disc are) gets its owner's write bit back with the save, its other bits kept. When the folder
// refuses the temporary file, the data file itself is rewritten in place. When neither can be
// written because the medium or the folder refuses writes, `Refused` tells so.
class CLockedTextFile {
public:
    CLockedTextFile() = default;
    ~CLockedTextFile();
    CLockedTextFile(const CLockedTextFile&) = delete;
    CLockedTextFile& operator=(const CLockedTextFile&) = delete;

    bool Open(const std::string& path);
    // Every line of the file as it is on disk now (none when it does not exist yet).
    bool ReadLines(std::vector<std::string>& lines);
    // Replaces the file by `lines`, each followed by CR LF, keeping its permission bits but the
    // read-only mark.
    bool Replace(const std::vector<std::string>& lines);
    // True after a failed `Replace` when the medium or the folder refused the write (a read-only
    // mount, a file system without file creation, a folder without write permission), not a
    // full disk.
    bool Refused() const { return m_bRefused; }

private:
    bool ReplaceInPlace(const std::string& text);
    int m_lockFd = -1;
    bool m_bExists = false; // a regular file (or a link to one) was there at Open
    bool m_bRefused = false;
    bool m_bLink = false; // the path is a symbolic link
    std::string m_strPath;
};

// Temporary files of earlier saves that were killed before their rename are removed by the next
// save once they are older than this (a younger one may belong to a save running right now).
constexpr int kStaleTemporarySeconds = 60;

// Test seam: called with the temporary file's path after it was written and closed, just before it
// replaces the data file. Returning false fails the save there, as a failed rename would.
// An empty function removes the hook.
void SetReplaceHook(std::function<bool(const std::string& tempPath)> hook);

// Test seam: stands for a medium that refuses writes although its mount says read-write (a
// FUSE-mounted disc image, a share the server keeps read-only). Called with the path a save is
// about to create a temporary file in (its folder) or open for writing (the data file); a nonzero
// result fails that step with that error code. An empty function removes the hook.
void SetWriteRefusalHook(std::function<int(const std::string& path)> hook);
