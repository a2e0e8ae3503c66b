// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file the codec reads from or writes to. A file opened for writing is a temporary file in
// the target's folder; Commit renames it over the target, so a failed write never harms an
// existing file and leaves no partial file behind.

#include <cstdint>
#include <string>

class CCodecFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeCreate = 0x1000,
    };

    CCodecFile() = default;
    ~CCodecFile();
    CCodecFile(const CCodecFile&) = delete;
    CCodecFile& operator=(const CCodecFile&) = delete;

    // False when the file cannot be opened or, for reading, is not a regular file (or, for
    // writing, the temporary cannot be created); error receives errno then.
    bool Open(const std::string& path, unsigned flags, int* error = nullptr);
    bool IsOpen() const { return m_fd >= 0; }
    // Bytes read, 0 at end of file or on a read error.
    int Read(void* buffer, int count);
    // True when all bytes were written.
    bool Write(const void* buffer, int count);
    bool Flush();
    bool SeekToBegin();
    // Makes the written file the target: closed, then renamed over it.
    bool Commit();
    // Closes the file; an uncommitted temporary is removed.
    void Close();

private:
    int m_fd = -1;
    bool m_bWriting = false;
    // Reads go through the platform's read seam, which needs the file's name and place.
    std::string m_strPath;
    std::uint64_t m_nOffset = 0;
    std::string m_strTarget;
    std::string m_strTemporary;
};
