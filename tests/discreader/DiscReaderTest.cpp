// SPDX-License-Identifier: GPL-3.0-or-later
// The medium's reader, watched through the file layer's read seam: the order of its reads, the
// files it drops and the ones it leaves to the decode, and decoding from the bytes it read.
#include <gtest/gtest.h>

#include "imaging/Picture.h"
#include "platform/DiscReader.h"
#include "platform/DiscReaderSeam.h"
#include "platform/Files.h"
#include "support/ReadLog.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// One read seen through the seam: the file's name and the offset.
struct Seen {
    std::string name;
    std::uint64_t offset;
    // Lets EXPECT_EQ compare whole vectors of reads, so a test checks the order, the offsets and
    // the absence of extra reads in one step.
    bool operator==(const Seen&) const = default;
};

// Used by GoogleTest to print a read when an expected list does not match, for instance big@4096.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.name << "@" << s.offset;
}

// The reads seen so far, as file names and offsets.
std::vector<Seen> Reads(CReadLog& log) {
    std::vector<Seen> seen;
    for (const CReadLog::Read& read : log.Reads()) {
        // Tail without a count gives the last path element alone, so the expected lists can use
        // the bare names given to Make. Files within a test therefore need distinct names.
        seen.push_back({read.Tail(), read.offset});
    }
    return seen;
}

// Gives the tests a folder to read from and undoes what they change in the reader's settings.
// Those settings are static and outlive the test object, so a small chunk size or bound left
// behind would carry over into the tests that run next.
class DiscReaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        CDiscReaderSeam::s_nChunkBytes = kChunk;
        CDiscReaderSeam::s_nReadAheadBound = kBound;
    }

    // A file of `size` bytes, each byte telling its place and the file.
    std::string Make(const std::string& name, std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // The value rises by 7 from byte to byte, from a start set by the length and first
            // letter of the name. For "big" that is 3 * 13 + 98 = 137, then 144, 151 and so on,
            // wrapping at 256.
            bytes[i] = static_cast<char>((i * 7 + name.size() * 13 + name[0]) & 0xFF);
        }
        return m_folder.WriteFile(name, bytes);
    }

    CTempFolder m_folder;
    // Copied when the fixture is made, before the test body can change the setting. GoogleTest
    // makes a new fixture for each test, so TearDown puts back the value found at its start.
    const std::size_t kChunk = CDiscReaderSeam::s_nChunkBytes;
    const std::uint64_t kBound = CDiscReaderSeam::s_nReadAheadBound;
};

// Compares the bytes with a fresh read of the file; null counts as not held. The tests expect no
// trace of this extra read in their logs. Callers pass the result of Take directly, so the bytes
// are freed at the end of that statement, which the checks of CFileBytes::Held rely on.
bool Holds(const std::unique_ptr<CFileBytes>& bytes, const std::string& path) {
    const std::string whole = ReadWholeFile(path);
    return bytes != nullptr && bytes->View().size() == whole.size() &&
           std::memcmp(bytes->View().data(), whole.data(), whole.size()) == 0;
}

TEST_F(DiscReaderTest, MoreUrgentFilesGoBetweenTheChunksOfAFileWhichThenResumes) {
    // With this chunk size the 10000 bytes of "big" take three reads, at 0, 4096 and 8192, and the
    // 5000 of "shown" take two. The files of 3000 bytes take one each.
    CDiscReaderSeam::s_nChunkBytes = 4096;
    const std::string big = Make("big", 10000);
    const std::string t1 = Make("t1", 3000);
    const std::string t2 = Make("t2", 3000);
    const std::string next = Make("next", 3000);
    const std::string shown = Make("shown", 5000);
    // The big file's first chunk is read once everything else has been asked for.
    CReadLog log("/big", [] { return !CDiscReaderSeam::QueuedPaths(ReadPriority::Shown).empty(); });
    // The handle stays in a variable for as long as the read matters: a queued read whose last
    // owner lets go is dropped.
    auto readBig = CDiscReader::Ask(big, ReadPriority::Ahead);
    // The big file's read must have begun before anything else is asked for. Otherwise the more
    // urgent files could be read ahead of its first chunk, and nothing would be interrupted.
    ASSERT_TRUE(log.WaitForGate());
    auto readT1 = CDiscReader::Ask(t1, ReadPriority::Thumbnail);
    auto readNext = CDiscReader::Ask(next, ReadPriority::Ahead);
    auto readT2 = CDiscReader::Ask(t2, ReadPriority::Thumbnail);
    auto readShown = CDiscReader::Ask(shown, ReadPriority::Shown);

    EXPECT_TRUE(Holds(readNext->Take(), next)); // the last of them
    EXPECT_TRUE(Holds(readBig->Take(), big));
    EXPECT_TRUE(Holds(readShown->Take(), shown));
    EXPECT_TRUE(Holds(readT1->Take(), t1));
    EXPECT_TRUE(Holds(readT2->Take(), t2));
    // After the first chunk of "big" come both chunks of "shown", then the thumbnails in asking
    // order. Only then does "big" go on, at 4096 and not from the start. It precedes "next", which
    // has the same priority but was asked for later.
    const std::vector<Seen> expected = {{"big", 0}, {"shown", 0},  {"shown", 4096}, {"t1", 0},
                                        {"t2", 0},  {"big", 4096}, {"big", 8192},   {"next", 0}};
    EXPECT_EQ(Reads(log), expected);
    EXPECT_EQ(CFileBytes::Held(), 0u); // every byte taken has been freed
}

TEST_F(DiscReaderTest, AFileRaisedToShownGoesBeforeThoseQueued) {
    const std::string first = Make("first", 100);
    const std::string thumb = Make("thumb", 100);
    const std::string ahead = Make("ahead", 100);
    // Nothing here is asked for as Shown, so the gate opens only through the Raise below, when the
    // other two files are already queued.
    CReadLog log("/first",
                 [] { return !CDiscReaderSeam::QueuedPaths(ReadPriority::Shown).empty(); });
    auto readFirst = CDiscReader::Ask(first, ReadPriority::Thumbnail);
    ASSERT_TRUE(log.WaitForGate());
    auto readThumb = CDiscReader::Ask(thumb, ReadPriority::Thumbnail);
    auto readAhead = CDiscReader::Ask(ahead, ReadPriority::Ahead);
    readAhead->Raise(ReadPriority::Shown);
    readAhead->Raise(ReadPriority::Ahead); // never back
    // This file is expected last, so once its bytes are here the log holds all three reads.
    EXPECT_TRUE(Holds(readThumb->Take(), thumb));
    const std::vector<Seen> expected = {{"first", 0}, {"ahead", 0}, {"thumb", 0}};
    EXPECT_EQ(Reads(log), expected);
}

TEST_F(DiscReaderTest, DroppedFilesAreNeverReadAndTheirBytesAreFreed) {
    const std::string first = Make("first", 100);
    const std::string dropped = Make("dropped", 100);
    const std::string letGo = Make("letgo", 100);
    const std::string kept = Make("kept", 300);
    const std::string last = Make("last", 100);
    // Atomic because the gate's condition may be evaluated on the reader's thread while the test
    // sets the flag on its own.
    std::atomic<bool> asked{false};
    CReadLog log("/first", [&] { return asked.load(); });
    auto readFirst = CDiscReader::Ask(first, ReadPriority::Thumbnail);
    ASSERT_TRUE(log.WaitForGate());
    std::shared_ptr<CDiscReader::CRead> readDropped, readLetGo;
    readDropped = CDiscReader::Ask(dropped, ReadPriority::Thumbnail);
    readLetGo = CDiscReader::Ask(letGo, ReadPriority::Thumbnail);
    auto readKept = CDiscReader::Ask(kept, ReadPriority::Thumbnail);
    auto readLast = CDiscReader::Ask(last, ReadPriority::Thumbnail);
    readDropped->Drop();
    // The reader is still held at the gate, so null has to come back without waiting for it. A
    // Take that waited here would hang, since the flag is set only further down.
    EXPECT_EQ(readDropped->Take(), nullptr);
    readLetGo.reset(); // its owner let it go: as good as dropped
    asked = true;

    // Read in asking order, so the kept file's bytes are held, not taken, once the last is read.
    EXPECT_TRUE(Holds(readLast->Take(), last));
    EXPECT_EQ(CFileBytes::Held(), 400u); // the first and the kept file's bytes
    // Dropping also works after the file has been read: the 300 bytes held for it are freed,
    // leaving 400 - 300 = 100.
    readKept->Drop();
    EXPECT_EQ(readKept->Take(), nullptr);
    EXPECT_EQ(CFileBytes::Held(), 100u);
    readFirst->Drop();
    EXPECT_EQ(CFileBytes::Held(), 0u);
    const std::vector<Seen> expected = {{"first", 0}, {"kept", 0}, {"last", 0}};
    EXPECT_EQ(Reads(log), expected);
}

TEST_F(DiscReaderTest, AHeadComesFromTheReadOfTheWholeFile) {
    CDiscReaderSeam::s_nChunkBytes = 4096;
    const std::string picture = Make("picture", 10000);
    const std::string whole = ReadWholeFile(picture);
    std::atomic<bool> asked{false};
    CReadLog log("/picture", [&] { return asked.load(); });
    auto read = CDiscReader::Ask(picture, ReadPriority::Ahead);
    ASSERT_TRUE(log.WaitForGate());
    // Has to come before Head, which waits for the first chunk while the reader is held at the
    // gate.
    asked = true;
    const std::vector<std::uint8_t> head = read->Head(100); // once the first chunk is read
    EXPECT_EQ(std::string(head.begin(), head.end()), whole.substr(0, 100));
    EXPECT_EQ(read->Head(20000).size(), 100u); // the copy made is what there is
    EXPECT_TRUE(Holds(read->Take(), picture));
    // 10000 bytes in chunks of 4096 make three reads. A separate read for the head would show up
    // as a fourth entry.
    const std::vector<Seen> expected = {{"picture", 0}, {"picture", 4096}, {"picture", 8192}};
    EXPECT_EQ(Reads(log), expected); // no read of its own

    // Here the bytes are taken before any head was asked for, so there is no earlier copy for Head
    // to return, unlike above.
    auto taken = CDiscReader::Ask(picture, ReadPriority::Shown);
    EXPECT_TRUE(Holds(taken->Take(), picture));
    EXPECT_TRUE(taken->Head(100).empty()); // the decode has the bytes: the caller reads the file
    EXPECT_TRUE(CDiscReader::Ask(m_folder / "none", ReadPriority::Shown)->Head(100).empty());
}

TEST_F(DiscReaderTest, FilesTheReaderCannotHoldAreLeftToTheDecode) {
    // The limits are tested one byte over: 1001 exceeds the bound by itself, and 401 beside the
    // 600 held also makes 1001.
    CDiscReaderSeam::s_nReadAheadBound = 1000;
    const std::string held = Make("held", 600);
    struct Case {
        const char* name;
        std::function<std::string(CTempFolder&)> make;
    } cases[] = {
        {"missing", [](CTempFolder& f) { return f / "none.jpg"; }},
        {"folder", [](CTempFolder& f) { return f.MakeFolder("sub.jpg"); }},
        {"empty", [](CTempFolder& f) { return f.WriteFile("empty.jpg"); }},
        {"larger than the bound",
         [](CTempFolder& f) { return f.WriteFile("large", std::string(1001, 'x')); }},
        {"no room beside the bytes held",
         [](CTempFolder& f) { return f.WriteFile("room", std::string(401, 'x')); }},
    };
    auto readHeld = CDiscReader::Ask(held, ReadPriority::Thumbnail);
    // Bytes already taken count towards the bound until they are freed, so this pointer must stay
    // alive through the loop below.
    std::unique_ptr<CFileBytes> bytes = readHeld->Take();
    ASSERT_TRUE(Holds(bytes, held));
    // Started after the held file was read, so an empty log shows that the refused files were
    // turned down without a single read.
    CReadLog log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CDiscReader::Ask(c.make(m_folder), ReadPriority::Shown)->Take(), nullptr);
    }
    EXPECT_TRUE(log.Reads().empty());
    // Room again once the bytes held are freed.
    bytes.reset();
    // The file of 401 bytes written by the last case, asked for anew: alone it fits within 1000.
    const std::string room = m_folder / "room";
    EXPECT_TRUE(Holds(CDiscReader::Ask(room, ReadPriority::Shown)->Take(), room));
}

TEST_F(DiscReaderTest, PicturesDecodeFromTheBytesReadAsFromTheirFile) {
    const std::string jpeg = EncodeTestJpeg(96, 64, 3);
    const struct {
        const char* name;
        std::string contents;
    } cases[] = {
        {"whole", jpeg},
        {"ending early", jpeg.substr(0, jpeg.size() / 2)},
        {"not a picture", std::string(500, 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.WriteFile(std::string(c.name) + ".jpg", c.contents);
        CPicture fromFile, fromBytes;
        // Both pictures carry the same path, so the bytes passed to the second Load are the only
        // difference between them.
        fromFile.m_strFile = fromBytes.m_strFile = path;
        std::unique_ptr<CFileBytes> bytes = CDiscReader::Ask(path, ReadPriority::Shown)->Take();
        ASSERT_NE(bytes, nullptr);
        const bool decoded = fromFile.Load(false, true, nullptr);
        EXPECT_EQ(fromBytes.Load(false, true, nullptr, {}, bytes->View()), decoded);
        EXPECT_EQ(fromBytes.m_bLoadFailed, fromFile.m_bLoadFailed);
        // Success is required of the whole picture alone. For the other two, the decode from bytes
        // only has to end as the decode from the file does.
        if (std::string(c.name) == "whole") {
            EXPECT_TRUE(decoded);
        }
        if (decoded) {
            // Must stop the test on a mismatch, because the loop below uses the size of one image
            // to address the rows of both.
            ASSERT_EQ(fromBytes.m_image.m_rcImage, fromFile.m_image.m_rcImage);
            for (int y = 0; y < fromFile.m_image.Height(); ++y) {
                // Three bytes per pixel, so 288 for a row of 96 pixels. Going row by row leaves
                // any padding at the row ends out of the comparison.
                ASSERT_EQ(std::memcmp(fromBytes.m_image.PixelAddress(0, y),
                                      fromFile.m_image.PixelAddress(0, y),
                                      static_cast<std::size_t>(fromFile.m_image.Width()) * 3),
                          0)
                    << "row " << y;
            }
        }
    }
}

} // namespace

// Each medium has a reader of its own: files on two file systems are read on two threads, so a
// slow disc never holds back a file on another medium.
TEST_F(DiscReaderTest, EachMediumHasAReaderOfItsOwn) {
    // A writable array, because mkdtemp replaces the X characters in place with the name it chose.
    char other[] = "/dev/shm/quillet-medium-XXXXXX";
    if (::mkdtemp(other) == nullptr) {
        GTEST_SKIP() << "no second file system to read from";
    }
    const std::string there = std::string(other) + "/there.jpg";
    { std::ofstream(there, std::ios::binary) << std::string(1000, 'x'); }
    struct stat a {
    }, b{};
    const std::string here = Make("here.jpg", 1000);
    // Different device numbers mean different file systems. If either stat fails, the test is
    // skipped.
    const bool twoMedia =
        ::stat(here.c_str(), &a) == 0 && ::stat(there.c_str(), &b) == 0 && a.st_dev != b.st_dev;
    // Copied out of the log so that the file and folder made outside the fixture's folder are
    // removed before a failed ASSERT or a skip can leave the test.
    std::vector<CReadLog::Read> reads;
    if (twoMedia) {
        CReadLog log;
        auto first = CDiscReader::Ask(here, ReadPriority::Thumbnail);
        auto second = CDiscReader::Ask(there, ReadPriority::Thumbnail);
        EXPECT_TRUE(Holds(first->Take(), here));
        EXPECT_TRUE(Holds(second->Take(), there));
        reads = log.Reads();
    }
    ::unlink(there.c_str());
    ::rmdir(other);
    if (!twoMedia) {
        GTEST_SKIP() << "the temporary folders lie on one file system";
    }
    // One read for each file. The order is left open because the two threads run independently;
    // only their ids are compared.
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_NE(reads[0].thread, reads[1].thread);
}
