// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the file and folder services, the matching of letter case included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "support/FixtureDisk.h"

namespace {

// Checks file lookup, path respelling and changes to files on real folders, where the disk tells
// letter cases apart but the functions under test must not. Each test lays out its files in one
// spelling and then addresses many of them in another. Exists and the direct stat calls take a
// path exactly as written, so they show which spelling is really on disk. Where errno matters it
// is compared straight after the failing call, because a later call may overwrite it.
bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// Sorting makes the comparison independent of the order in which entries are found. The order is
// by character code, so expected lists put dots first and capitals before small letters: ROLL2,
// Roll5, Roll9, roll1.
std::vector<std::string> Names(const std::vector<FindEntry>& entries) {
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const FindEntry& e : entries) {
        names.push_back(e.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WildcardMatch, WindowsMeaningInAnyCase) {
    // The pattern must cover the whole name: "a*b*c" fails on "aXbYc d" because the name goes on
    // after its c. A star may stand for nothing, as in "Roll*" on "Roll" or both stars of "**x".
    // "*.*" also takes a name without a dot, as Windows does.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything", true},
        {"*", ".", true},
        {"*.jpg", "A.JPG", true},
        {"*.jpg", "a.jpeg", false},
        {"*.jpg", "a.jpg.txt", false},
        {"Roll*", "roll12", true},
        {"Roll*", "Roll", true},
        {"Roll*", "xRoll1", false},
        {"*.*", "noext", true},
        {"?.jpg", "a.jpg", true},
        {"?.jpg", "ab.jpg", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYc d", false},
        {"Images", "IMAGES", true},
        {"Images", "Images2", false},
        {"**x", "x", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
    }
}

class FindFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Beside the folders roll1 and ROLL2 there is a plain file, Roll5, and a folder, xRoll3,
        // whose name merely contains the searched word.
        disk.File("Images/roll1/A.JPG").File("Images/roll1/b.jpg").File("Images/roll1/c.txt");
        disk.Folder("Images/ROLL2").File("Images/Roll5").File("Images/xRoll3/f");
        // The target is relative to the folder holding the link, so Roll9 leads to Images/roll1.
        ASSERT_EQ(::symlink("roll1", (disk / "Images/Roll9").c_str()), 0);
    }
    CFixtureDisk disk;
};

TEST_F(FindFilesTest, WildcardFindsEveryCase) {
    auto found = FindFiles(disk / "Images/Roll1/*.jpg");
    EXPECT_EQ(Names(found), (std::vector<std::string>{"A.JPG", "b.jpg"}));
    for (const FindEntry& e : found) {
        EXPECT_EQ(e.path, disk / "Images/roll1/" + e.name); // the folder as the disk spells it
        EXPECT_FALSE(e.bDirectory);
    }
}

TEST_F(FindFilesTest, FoldersFilesAndLinks) {
    auto found = FindFiles(disk / "images/roll*");
    EXPECT_EQ(Names(found), (std::vector<std::string>{"ROLL2", "Roll5", "Roll9", "roll1"}));
    for (const FindEntry& e : found) {
        // The link Roll9 counts as a folder because it is judged by its target; Roll5 is the one
        // plain file among the four matches.
        EXPECT_EQ(e.bDirectory, e.name != "Roll5") << e.name;
    }
}

// The entries for the folder itself and its parent are matched like other names, so callers that
// walk a folder with a star have to skip them.
TEST_F(FindFilesTest, DotsReportedForStar) {
    EXPECT_EQ(Names(FindFiles(disk / "Images/roll1/*")),
              (std::vector<std::string>{".", "..", "A.JPG", "b.jpg", "c.txt"}));
}

TEST_F(FindFilesTest, ExactNameInAnyCase) {
    auto found = FindFiles(disk / "IMAGES");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Images");
    EXPECT_TRUE(found[0].bDirectory);
    // The returned path carries the spelling on disk, not the one asked for.
    EXPECT_EQ(found[0].path, disk / "Images");
    // Two spellings on disk: the exact one wins, otherwise only one is reported.
    disk.Folder("Images/images");
    found = FindFiles(disk / "images");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "Images");
    EXPECT_EQ(FindFiles(disk / "IMAGES").size(), 1u);
}

TEST_F(FindFilesTest, NothingFound) {
    EXPECT_TRUE(FindFiles(disk / "Previews").empty());
    EXPECT_TRUE(FindFiles(disk / "NoFolder/*").empty());
    // A trailing slash leaves no name to look for, so even an existing folder gives no entry.
    EXPECT_TRUE(FindFiles(disk / "Images/").empty());
    EXPECT_TRUE(FindFiles("").empty());
}

TEST_F(FindFilesTest, CurrentDirectoryWithoutFolder) {
    CCurrentDirectory here(disk / "Images/roll1");
    auto found = FindFiles("a.jpg");
    ASSERT_EQ(found.size(), 1u);
    // A pattern without a folder searches the current one, and the path comes back equally bare,
    // with no "./" or absolute folder in front.
    EXPECT_EQ(found[0].path, "A.JPG");
}

TEST(ResolvePathCase, SpellsTheDiskWay) {
    CFixtureDisk disk;
    disk.File("Images/Roll1/HiRes/Pic01.jpg");
    // Parts are respelled one after another. With images/Roll7/new.jpg the first becomes Images,
    // Roll7 has no match, and the rest stays as given, which lets a caller name a file yet to be
    // created. A trailing slash is kept, and ".." is not folded away, though the part after it is
    // still respelled.
    struct Case {
        std::string given, resolved;
    } cases[] = {
        {disk / "images/roll1/hires/PIC01.JPG", disk / "Images/Roll1/HiRes/Pic01.jpg"},
        {disk / "Images/Roll1/HiRes/Pic01.jpg", disk / "Images/Roll1/HiRes/Pic01.jpg"},
        {disk / "IMAGES/ROLL1/", disk / "Images/Roll1/"},
        {disk / "images/Roll7/new.jpg", disk / "Images/Roll7/new.jpg"}, // missing tail kept
        {disk / "images/roll1/../ROLL1", disk / "Images/Roll1/../Roll1"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResolvePathCase(c.given), c.resolved) << c.given;
    }
    CCurrentDirectory here(disk.Path());
    // A relative path stays relative.
    EXPECT_EQ(ResolvePathCase("images/ROLL1"), "Images/Roll1");
}

TEST(FileStatus, DirectoryReadOnlySize) {
    CFixtureDisk disk;
    disk.File("f.txt", "12345");
    FileStatus st;
    ASSERT_TRUE(GetFileStatus(disk / "F.TXT", st));
    EXPECT_FALSE(st.bDirectory);
    EXPECT_FALSE(st.bReadOnly);
    EXPECT_EQ(st.nSize, 5);
    EXPECT_TRUE(IsDirectory(disk.Path()));
    EXPECT_FALSE(IsDirectory(disk / "f.txt"));
    EXPECT_FALSE(GetFileStatus(disk / "none", st));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(GetFileStatus("", st));

    ASSERT_TRUE(SetReadOnly(disk / "f.txt", true));
    struct stat raw;
    ASSERT_EQ(::stat((disk / "f.txt").c_str(), &raw), 0);
    // None of the write bits for owner, group and others may remain. Clearing the flag further
    // down is held to less: only the owner's bit has to come back.
    EXPECT_EQ(raw.st_mode & 0222, 0u);
    ASSERT_TRUE(GetFileStatus(disk / "f.txt", st));
    EXPECT_TRUE(st.bReadOnly);
    ASSERT_TRUE(SetReadOnly(disk / "f.txt", false));
    ASSERT_EQ(::stat((disk / "f.txt").c_str(), &raw), 0);
    EXPECT_TRUE(raw.st_mode & S_IWUSR);
    EXPECT_FALSE(SetReadOnly(disk / "none", false));
}

TEST(CreateDirectory, OneLevelAndNoSecondSpelling) {
    CFixtureDisk disk;
    EXPECT_TRUE(CreateDirectory(disk / "Roll1"));
    EXPECT_TRUE(IsDirectory(disk / "Roll1"));
    // A case-sensitive disk would accept this as a second folder, after which a lookup in any case
    // would be ambiguous; it has to fail as if the name were taken.
    EXPECT_FALSE(CreateDirectory(disk / "ROLL1"));
    EXPECT_EQ(errno, EEXIST);
    // The parent "a" is missing and is not created along the way.
    EXPECT_FALSE(CreateDirectory(disk / "a/b"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(CreateDirectory(disk / "roll1/Sub")); // into the existing folder
    EXPECT_TRUE(IsDirectory(disk / "Roll1/Sub"));
}

class CopyFileTest : public ::testing::Test {
protected:
    // Files in `folder` whose names begin with a dot: the copy's temporary files.
    std::vector<std::string> Leftovers(const std::string& folder) {
        // The pattern also matches the folder itself and its parent, so those two are dropped. A
        // missing folder gives an empty list too, so the result means something only for a folder
        // that exists.
        std::vector<std::string> left;
        for (const FindEntry& e : FindFiles(folder + "/.*")) {
            if (e.name != "." && e.name != "..") {
                left.push_back(e.name);
            }
        }
        return left;
    }
    CFixtureDisk disk;
};

TEST_F(CopyFileTest, CopiesContentsModeAndTime) {
    std::string source = disk / "src/a.jpg";
    // The different ending after the long run of equal bytes reveals a copy that lost its last
    // piece.
    disk.File("src/a.jpg", std::string(200000, 'x') + "end");
    // The read-only mode must reach the copy without keeping the copy from being written.
    ASSERT_EQ(::chmod(source.c_str(), 0444), 0);
    // Access time first, then modification time. The value lies far in the past, so a target that
    // merely got the time of copying would fail the check.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, source.c_str(), times, 0), 0);
    disk.Folder("dst");

    // The source is found in another letter case. The last argument forbids replacing a target,
    // which does no harm here since dst is empty.
    ASSERT_TRUE(CopyFile(disk / "SRC/A.jpg", disk / "dst/a.jpg", true));
    EXPECT_EQ(ReadWholeFile(disk / "dst/a.jpg"), ReadWholeFile(source));
    struct stat st;
    ASSERT_EQ(::stat((disk / "dst/a.jpg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    EXPECT_TRUE(Leftovers(disk / "dst").empty());
}

TEST_F(CopyFileTest, FailIfExistsKeepsTheTarget) {
    disk.File("a.txt", "new").File("b.txt", "old");
    // B.TXT counts as existing because b.txt does, so the copy is refused and the old contents
    // stay.
    EXPECT_FALSE(CopyFile(disk / "a.txt", disk / "B.TXT", true));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(ReadWholeFile(disk / "b.txt"), "old");
    EXPECT_TRUE(CopyFile(disk / "a.txt", disk / "B.TXT", false));
    EXPECT_EQ(ReadWholeFile(disk / "b.txt"), "new"); // the existing spelling is replaced
    EXPECT_FALSE(Exists(disk / "B.TXT"));
    EXPECT_TRUE(Leftovers(disk.Path()).empty());
}

TEST_F(CopyFileTest, FailuresLeaveNothingBehind) {
    disk.File("a.txt", "x").File("b.txt", "old").Folder("sub");
    // A missing source must be noticed before the target is touched.
    EXPECT_FALSE(CopyFile(disk / "none.txt", disk / "b.txt", false));
    EXPECT_EQ(ReadWholeFile(disk / "b.txt"), "old");
    EXPECT_FALSE(CopyFile(disk / "sub", disk / "c.txt", false));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_FALSE(CopyFile(disk / "a.txt", disk / "missing/c.txt", false));
    // The target ends in a slash and so names no file; the source's name is not added to it.
    EXPECT_FALSE(CopyFile(disk / "a.txt", disk / "sub/", false));
    EXPECT_TRUE(Leftovers(disk.Path()).empty());
    EXPECT_TRUE(Leftovers(disk / "sub").empty());
}

TEST(RemoveFile, RemovesInAnyCase) {
    CFixtureDisk disk;
    disk.File("Old.ini", "x");
    EXPECT_TRUE(RemoveFile(disk / "old.INI"));
    EXPECT_FALSE(Exists(disk / "Old.ini"));
    // The file is already gone, and removing a missing file reports failure.
    EXPECT_FALSE(RemoveFile(disk / "Old.ini"));
}

TEST(ProcessQueries, CurrentDirectoryModuleAndErrorText) {
    CFixtureDisk disk;
    // The current folder belongs to the whole process, so it is put back before the fixture's
    // folder goes away and before other tests run.
    const std::string before = GetCurrentDirectory();
    ASSERT_TRUE(SetCurrentDirectory(disk.Path()));
    EXPECT_EQ(GetCurrentDirectory(), disk.Path());
    ASSERT_TRUE(SetCurrentDirectory(before));
    EXPECT_FALSE(SetCurrentDirectory(disk / "none"));

    const std::string module = GetModuleFileName();
    // This is the name of the test program itself, so renaming its build target means changing the
    // text here.
    EXPECT_EQ(module.substr(module.rfind('/') + 1), "test_platformfiles");

    errno = EACCES;
    EXPECT_EQ(GetLastError(), EACCES);
    EXPECT_EQ(SystemErrorText(EACCES).value_or(""), "Permission denied");
    // A number the system does not know gives no value, not a made-up text, so callers can tell
    // the two apart.
    EXPECT_FALSE(SystemErrorText(12345).has_value());
}

} // namespace
