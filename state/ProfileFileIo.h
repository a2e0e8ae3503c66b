#pragma once

// File access for the image data file, in plain POSIX. Lines are read with either line end (LF or
// CR LF) and always written with CR LF, so a data file copied between systems reads the same.

#include <functional>
#include <string>
#include <vector>

// Reads every line of a text file, without its line end. False if the file cannot be opened or
// read; `lines` is then left empty.
bool ReadTextLines(const std::string& path, std::vector<std::string>& lines);

// Splits text into lines at LF, dropping one CR before each LF. A last line without a line end is
// still a line; text ending in a line end gives no empty line after it.
std::vector<std::string> SplitTextLines(const std::string& text);

// The data file opened for a save: holds an exclusive advisory lock on it from `Open` until
// destruction, so two viewers saving into the same file take turns over their read-merge-write.
// `Replace` writes the new contents to a temporary file in the same folder and renames it over the
// data file, so an interrupted save leaves either the old file or the new one, never a part.
class CLockedTextFile {
public:
    CLockedTextFile() = default;
    ~CLockedTextFile();
    CLockedTextFile(const CLockedTextFile&) = delete;
    CLockedTextFile& operator=(const CLockedTextFile&) = delete;

    // Opens the file for reading and writing and locks it. A missing file is created empty, and
    // removed again unless `Replace` fills it.
    bool Open(const std::string& path);
    // Every line of the file as it is on disk now.
    bool ReadLines(std::vector<std::string>& lines);
    // Replaces the file by `lines`, each followed by CR LF, keeping its permission bits.
    bool Replace(const std::vector<std::string>& lines);

private:
    int m_fd = -1;
    bool m_bCreated = false; // Open created the file and nothing has replaced it yet
    std::string m_strPath;   // the file the lock is on (a symbolic link resolved)
};

// Test seam: called with the temporary file's path after it was written and closed, just before it
// replaces the data file. Returning false fails the save there, as a failed rename would.
// An empty function removes the hook.
void SetReplaceHook(std::function<bool(const std::string& tempPath)> hook);
