// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading pictures' files apart from decoding them. A disc has one head: files read by several
// threads at once make it seek between them for every chunk. So each medium (each device a file
// lies on) has one reading thread, which reads the files asked for one at a time, each whole in
// one sequential pass, the most urgent first, and hands their bytes to the decodes on every core.
//
//     auto read = CDiscReader::Ask(path, ReadPriority::Thumbnail);   // queued, in asking order
//     ...on the decoding thread:
//     std::unique_ptr<CFileBytes> bytes = read->Take();  // waits for the read; decode from
//     picture.Load(..., bytes ? bytes->View() : {});     // memory, or from the file when null
//     ...or, not wanted any more:
//     read->Drop();  // unread: never read; read: its bytes are freed
//
// Files are read in chunks of about 1 MB: after each chunk the most urgent file is chosen again,
// so a more urgent file goes between the chunks of a less urgent one, which then resumes where it
// stopped. Bytes read and not yet freed are held within a bound of their own (64 MB), apart from
// the decode budget, so reading never waits for decoding; a file that does not fit beside the
// bytes held (or is larger than the bound) is not read here, and its decode reads the file
// itself, as without this reader.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Most urgent first. Within one priority, files are read in the order they were asked for.
enum class ReadPriority : int {
    Shown = 0,     // the picture the user asked to see, enlarged
    Thumbnail = 1, // the grid's thumbnails, asked for in roll order
    Ahead = 2,     // pictures decoded ahead of need
};

// A file's bytes, read whole. They count against the read-ahead bound until destroyed.
class CFileBytes {
public:
    CFileBytes(std::size_t size, std::uint64_t counted);
    ~CFileBytes();
    CFileBytes(const CFileBytes&) = delete;
    CFileBytes& operator=(const CFileBytes&) = delete;

    std::span<const std::uint8_t> View() const { return {m_pBytes.get(), m_nRead}; }

    // Bytes held by every CFileBytes alive (the read-ahead bound's account).
    static std::uint64_t Held();
    // Counts `size` bytes on the account when they fit within `bound` beside those held.
    static bool Reserve(std::uint64_t size, std::uint64_t bound);

private:
    friend class CDiscReader;
    std::unique_ptr<std::uint8_t[]> m_pBytes;
    std::size_t m_nSize = 0;
    std::size_t m_nRead = 0; // bytes read so far; fewer when the file ended early
    std::uint64_t m_nCounted = 0;
};

class CDiscReader {
public:
    // One file asked for. Thread-safe. The reader keeps no reference to it once its owner lets it
    // go: dropping the last shared_ptr drops the read too.
    class CRead {
    public:
        CRead() = default;
        ~CRead();
        CRead(const CRead&) = delete;
        CRead& operator=(const CRead&) = delete;

        // Waits until the file is read and takes its bytes; null when the decode must read the
        // file itself (not a regular file, a read error, no room within the bound) or when the
        // read was dropped.
        std::unique_ptr<CFileBytes> Take();
        // The first `count` bytes (all, when the file is shorter), once read: a header read
        // from the bytes the decode will have, at no seek of its own. Empty when the file is not
        // read here, was dropped, or its decode took its bytes before the head was asked for.
        // One copy is made, at the size first asked for: a later call gets no more than that.
        std::vector<std::uint8_t> Head(std::size_t count);
        // Moves the file forward to a more urgent priority (never back).
        void Raise(ReadPriority priority);
        // An unread file is never read; bytes read and not taken are freed.
        void Drop();
        const std::string& Path() const { return m_strPath; }

    private:
        friend class CDiscReader;
        friend struct CDiscReaderSeam;
        enum class State { Queued, Read, Fallback, Dropped, Taken };
        CDiscReader* m_pReader = nullptr; // null: not queued, the decode reads the file itself
        std::string m_strPath;
        ReadPriority m_priority = ReadPriority::Ahead;
        std::uint64_t m_nOrder = 0;
        State m_state = State::Queued;
        // The reading thread's own while the file is queued.
        int m_fd = -1;
        std::unique_ptr<CFileBytes> m_pBytes;
        // A head asked for, and the copy the reading thread makes of it.
        std::size_t m_nHeadWanted = 0;
        std::vector<std::uint8_t> m_head;
        bool m_bHeadCopied = false;
    };

    // Queues `path` on the reader of its medium. Any thread.
    static std::shared_ptr<CRead> Ask(const std::string& path, ReadPriority priority);

    CDiscReader();
    // Stops the reading thread; files still queued are not read.
    ~CDiscReader();
    CDiscReader(const CDiscReader&) = delete;
    CDiscReader& operator=(const CDiscReader&) = delete;

private:
    friend struct CDiscReaderSeam;
    void Run();
    // The most urgent file still wanted, under the lock; queued files dropped meanwhile are let go.
    std::shared_ptr<CRead> Next();
    // Opens the file and makes room for its bytes; false when the decode must read it itself.
    static bool Begin(CRead& read);
    // Under the lock: the read has ended, with bytes (Read) or without (Fallback).
    void End(CRead& read, CRead::State state);
    // Under the lock: copies the head asked for once enough of the file is read (or all of it).
    static void CopyHead(CRead& read, bool ended);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
