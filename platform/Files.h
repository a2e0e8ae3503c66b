// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File and folder services over POSIX. Names on disk are matched without regard to letter case
// (ASCII), as a picture disc made on another system expects: a path whose case differs from the
// disk still finds the file. Failures return false (or an empty result) and leave errno set.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// One entry found by a directory search.
struct FindEntry {
    std::string name;        // the name as stored on disk
    std::string path;        // the searched folder, a separator (unless it ends in one), the name
    bool bDirectory = false; // a folder, or a link to one
    bool bLink = false;      // a symbolic link (to anything)
};

// Entries of the folder named by `pattern`'s folder part whose names match its last element.
// The last element is a wildcard: `*` any run of characters, `?` any one character, "*.*" every
// name; letters match in any case. A last element without wildcards finds the one entry of that
// name in any case. The entries come in the order the system lists them, unsorted; "." and ".."
// are reported when the pattern matches them, as on Windows. A pattern without a folder part
// searches the current directory. Nothing found (or no such folder) gives an empty list.
std::vector<FindEntry> FindFiles(const std::string& pattern);

// True when `name` matches the wildcard `pattern` as FindFiles matches it.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// `path` with each leading element that exists on disk spelled as the disk spells it; the
// elements from the first one that cannot be found on stay as given. An exact match is preferred,
// so a path that exists comes back unchanged.
std::string ResolvePathCase(const std::string& path);

struct FileStatus {
    bool bDirectory = false;
    bool bReadOnly = false; // no write permission bit set
    std::int64_t nSize = 0;
    std::int64_t nModified = 0;            // seconds since the epoch
    std::uint64_t nDevice = 0, nInode = 0; // identity of the file on its file system
};

// Status of the named file or folder (links followed). False when it does not exist.
bool GetFileStatus(const std::string& path, FileStatus& status);
bool IsDirectory(const std::string& path);

// The read-only attribute stands for the write permission bits: setting it clears all three,
// clearing it gives the owner write permission back.
bool SetReadOnly(const std::string& path, bool bReadOnly);

// Creates one folder (the parent must exist). Fails with EEXIST when an entry of that name exists
// in any letter case.
bool CreateDirectory(const std::string& path);

// Copies a file: into a temporary file in the target folder, which is then renamed over the
// target, so that a failed copy never leaves a truncated target or loses an existing one (a
// target that is a link is replaced, never written through). The copy keeps the source's
// permission bits (with `bWritable`, plus the owner's write permission) and modification time.
// With `bFailIfExists` an existing target makes the copy fail with EEXIST. Only a regular file is
// copied: a source that is a link fails with ELOOP, a FIFO, device or socket with ENOTSUP, and
// none is ever opened in a way that could block.
bool CopyFile(const std::string& source, const std::string& target, bool bFailIfExists,
              bool bWritable = false);

// Removes a file (not a folder).
bool RemoveFile(const std::string& path);

// The process's current directory; empty when it cannot be read.
std::string GetCurrentDirectory();
bool SetCurrentDirectory(const std::string& path);

// The full path of the running executable.
std::string GetModuleFileName();

// The calling thread's last system error code (errno) and the system's text for a code;
// no value when the system has no text for it.
int GetLastError();
std::optional<std::string> SystemErrorText(int code);
// Whether SystemErrorText speaks the user's language (the C library's catalogue, under the
// user's locale) or English, as the program's other texts do; loading the program's catalogues
// sets it.
void TranslateSystemTexts(bool translated);

// The reads of pictures' files, the disc reader's and the codec's, go through ReadFileAt. A hook
// set here is called before each of them, on the reading thread, with the file, the offset and
// the byte count asked for: tests see the order of the reads, the benchmark stands for a slow
// drive. An empty hook removes it. Not for the program itself.
using FileReadHook =
    std::function<void(const std::string& path, std::uint64_t offset, std::size_t count)>;
void SetFileReadHook(FileReadHook hook);

// Reads up to `count` bytes of the open file `fd` (named `path`) at `offset`; the bytes read, 0 at
// the end of the file, -1 on an error (errno set).
std::int64_t ReadFileAt(int fd, const std::string& path, std::uint64_t offset, void* buffer,
                        std::size_t count);
