// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the text, path and file helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Drives.h"
#include "platform/MessageBox.h"
#include "support/TempFolder.h"
#include "util/PathUtil.h"

namespace {

// Checks the helpers largely through tables of cases, each failure naming its input. Text helpers
// get literals, while those that touch the disk work in a temporary folder made for the one test,
// where `temp / name` gives the full path of an entry. Some helpers depend on state of the whole
// process: the drive sources, the scripted message boxes, the current directory and errno. Tests
// that replace one of the first three put it back, so that later tests start clean.
TEST(GetField, CutsAtTheSeparator) {
    struct Case {
        const char* text;
        int n;
        char sep;
        const char* field;
    } cases[] = {
        {"12,34,56", 1, ',', "34"}, {"12,34,56", 2, ',', "56"}, {"12", 0, ',', "12"},
        {"12", 1, ',', ""},         {",5", 0, ',', ""},         {",5", 1, ',', "5"},
        {"a,,b", 1, ',', ""},       {"a,,b", 2, ',', "b"},      {"a,", 1, ',', ""},
        {"a,", 2, ',', ""},         {"", 0, ',', ""},           {"", 3, ',', ""},
        {"x;y", 1, ';', "y"},       {"x;y", 0, ',', "x;y"},     {"a,b", -1, ',', ""},
    };
    for (const Case& c : cases) {
        // Fields count from 0, and a field that is not there, by a negative number or one past the
        // end, is empty just like one with nothing between its separators: "a,,b" has an empty
        // field 1 and "b" as field 2.
        EXPECT_EQ(GetField(c.text, c.n, c.sep), c.field) << c.text << " field " << c.n;
    }
}

// White space and one sign may come before the digits, and reading stops at the first other
// character, so " -12x" gives -12. The sign must touch the digits, hence 0 for "- 5". A number too
// large for an int becomes the nearest limit instead of wrapping round.
TEST(TextToInt, ReadsLeadingDecimalAndClamps) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {" -12x", -12},
        {"abc", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"+7", 7},
        {"\t 42", 42},
        {"007", 7},
        {"", 0},
        {"- 5", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"12b", 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextToInt(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(IntToText, PlainDecimal) {
    EXPECT_EQ(IntToText(0), "0");
    EXPECT_EQ(IntToText(-45), "-45");
    // The one value whose positive form does not fit in an int, so a conversion that negates first
    // would overflow here.
    EXPECT_EQ(IntToText(INT_MIN), "-2147483648");
    EXPECT_EQ(TextToInt(IntToText(INT_MAX)), INT_MAX);
}

// A separator at the end of the folder and one at the start of the name merge into one. An empty
// folder still gets its separator, so "" and "a.jpg" give "/a.jpg", a path from the root.
TEST(JoinPath, OneSeparatorBetween) {
    struct Case {
        const char* folder;
        const char* name;
        const char* joined;
    } cases[] = {
        {"/d/Images/", "/Roll1", "/d/Images/Roll1"},
        {"/d/Images", "Roll1", "/d/Images/Roll1"},
        {"", "a.jpg", "/a.jpg"},
        {"/d", "//x", "/d//x"}, // only one leading separator is dropped
        {"d\\", "x", "d\\/x"},  // the other separator is not a separator here
        {"/", "a", "/a"},
        {"d", "", "d/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
    }
}

// The separator itself goes to neither part, so "/a.jpg" and "a.jpg" split alike. A backslash
// divides only a path that has no slash.
TEST(SplitPath, LastSeparator) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"a\\b/c", "a\\b", "c"}, // the native separator wins
        {"a\\b\\c", "a\\b", "c"},    {"a.jpg", "", "a.jpg"},        {"/a.jpg", "", "a.jpg"},
        {"/d/a.jpg", "/d", "a.jpg"}, {"/d/Roll1/", "/d/Roll1", ""}, {"", "", ""},
    };
    for (const Case& c : cases) {
        // Starting from junk shows that both outputs are written even when the result is empty.
        std::string folder = "junk", name = "junk";
        SplitPath(c.path, folder, name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

// The path is both input and folder output here. A helper that stored the folder before taking the
// name would have cut off "f.jpg" too early.
TEST(SplitPath, OutputMayBeTheInput) {
    std::string path = "/d/e/f.jpg", name;
    SplitPath(path, path, name);
    EXPECT_EQ(path, "/d/e");
    EXPECT_EQ(name, "f.jpg");
}

class SplitPathWithDriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A mount table in the layout of Linux's mountinfo, where a space in a mount point is
        // written \040. The mount points /media/cd and /media/cdrom share their beginning on
        // purpose, to tell whole folder names from mere prefixes.
        std::string mountInfo = m_temp.WriteFile(
            "mountinfo", "21 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                         "30 21 11:0 / /media/cd ro,relatime shared:5 - iso9660 /dev/sr0 ro\n"
                         "31 21 8:17 / /mnt/my\\040disk rw shared:6 - vfat /dev/sdb1 rw\n"
                         "32 21 0:40 / /media/cdrom rw - tmpfs tmpfs rw\n");
        SetDriveSources({mountInfo, {}, {}, {}});
    }
    void TearDown() override { SetDriveSources({}); }
    CTempFolder m_temp;
};

// For an absolute path the drive is the deepest mount point that matches whole folder names, so
// /media/cdx falls back to "/", and the folder then keeps its own leading slash. A relative path
// has no mount: its drive is the text before the first slash, or up to and including a colon, and
// a bare name has none.
TEST_F(SplitPathWithDriveTest, DriveIsTheMountOrTheLeadingText) {
    struct Case {
        const char* path;
        const char* drive;
        const char* folder;
        const char* name;
    } cases[] = {
        {"/media/cd/Images/Roll1/a.jpg", "/media/cd", "/Images/Roll1", "a.jpg"},
        {"/media/cd/a.jpg", "/media/cd", "", "a.jpg"},
        {"/media/cd", "/media/cd", "", ""},
        {"/media/cdrom/a.jpg", "/media/cdrom", "", "a.jpg"}, // a mount, not the prefix /media/cd
        {"/media/cdx/a.jpg", "/", "/media/cdx", "a.jpg"},
        {"/mnt/my disk/x/y.jpg", "/mnt/my disk", "/x", "y.jpg"},
        {"/home/u/a.jpg", "/", "/home/u", "a.jpg"},
        {"/a.jpg", "/", "", "a.jpg"},
        {"Images/Roll1/a.jpg", "Images", "/Roll1", "a.jpg"},
        {"C:/Images/a.jpg", "C:", "/Images", "a.jpg"},
        {"C:a.jpg", "C:", "", "a.jpg"},
        {"x", "", "", "x"},
        {"ab", "", "", "ab"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        std::string drive = "junk", folder = "junk", name = "junk";
        SplitPathWithDrive(c.path, drive, folder, name);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(CreateFolderPath, CreatesEveryMissingLevel) {
    CTempFolder temp;
    temp.MakeFolder("A");
    EXPECT_TRUE(CreateFolderPath(temp / "A/B/C"));
    EXPECT_TRUE(PathExists(temp / "A/B", false));
    EXPECT_TRUE(PathExists(temp / "A/B/C", false));
    // Exists already (in another letter case): nothing to do, and no second spelling made.
    EXPECT_TRUE(CreateFolderPath(temp / "a/b/c"));
    EXPECT_FALSE(PathExists(temp / "A/B/C/x", false));
    // Only D is missing: the levels before it are found in another letter case, and the separator
    // at the end does not ask for one more.
    EXPECT_TRUE(CreateFolderPath(temp / "a/b/D/"));
    EXPECT_TRUE(PathExists(temp / "A/B/D", false));
    // Asks the system directly, because PathExists ignores letter case and would find "A" here.
    EXPECT_FALSE(::access((temp / "a").c_str(), F_OK) == 0);
    EXPECT_TRUE(CreateFolderPath(""));
}

// A regular file stands where a parent folder is needed, so the system refuses to make anything
// below it.
TEST(CreateFolderPath, FailsWhenTheDeepestLevelCannotBeMade) {
    CTempFolder temp;
    temp.WriteFile("file", "x");
    EXPECT_FALSE(CreateFolderPath(temp / "file/sub"));
}

TEST(ListFolderTree, DepthFirstWithAbsolutePaths) {
    CTempFolder temp;
    temp.WriteFile("top.txt");
    temp.WriteFile("a/one.jpg");
    temp.WriteFile("a/deep/two.jpg");
    temp.MakeFolder("empty");

    std::vector<std::string> folders, files;
    // Without the last flag just the files directly inside are listed, and subfolders are neither
    // entered nor reported.
    EXPECT_TRUE(ListFolderTree(temp.Path(), folders, files, false));
    EXPECT_TRUE(folders.empty());
    EXPECT_EQ(files, std::vector<std::string>{temp / "top.txt"});

    folders.clear();
    files.clear();
    // The separator at the end must not show up doubled in the listed paths.
    ListFolderTree(temp.Path() + "/", folders, files, true);
    // The system lists a folder's entries in no fixed order, so the contents are compared as
    // sorted copies and the originals are kept for the order check below.
    std::vector<std::string> sortedFolders = folders, sortedFiles = files;
    std::sort(sortedFolders.begin(), sortedFolders.end());
    std::sort(sortedFiles.begin(), sortedFiles.end());
    EXPECT_EQ(sortedFolders,
              (std::vector<std::string>{temp / "a", temp / "a/deep", temp / "empty"}));
    EXPECT_EQ(sortedFiles, (std::vector<std::string>{temp / "a/deep/two.jpg", temp / "a/one.jpg",
                                                     temp / "top.txt"}));
    // Pre-order: a folder comes right before the folders inside it.
    auto a = std::find(folders.begin(), folders.end(), temp / "a");
    ASSERT_NE(a, folders.end());
    ASSERT_NE(a + 1, folders.end());
    // "a" has a single subfolder, so its successor is certain wherever "empty" lands in the list.
    EXPECT_EQ(*(a + 1), temp / "a/deep");
}

// Having nothing to list counts as success: both calls return true and add no entry.
TEST(ListFolderTree, NothingForEmptyTextOrMissingFolder) {
    std::vector<std::string> folders, files;
    EXPECT_TRUE(ListFolderTree("", folders, files, true));
    EXPECT_TRUE(ListFolderTree("/no/such/folder/here", folders, files, true));
    EXPECT_TRUE(folders.empty());
    EXPECT_TRUE(files.empty());
}

TEST(ListFolderTree, RelativeFolderGivesAbsolutePaths) {
    CTempFolder temp;
    temp.WriteFile("sub/f.txt");
    temp.MakeFolder("other");
    // The absolute form names the folder plainly: no "." or ".." steps are left in it.
    const struct {
        const char* folder;
        const char* cwd; // inside the temporary folder
    } cases[] = {
        {"sub", ""}, {"./sub", ""}, {".", "sub"}, {"../sub", "other"}, {"sub/../sub/.", ""}};
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    for (const auto& c : cases) {
        // The relative folder is resolved against the process's current directory, so each case
        // moves there first and goes back before its result is checked.
        ASSERT_EQ(::chdir((temp / c.cwd).c_str()), 0);
        std::vector<std::string> folders, files;
        ListFolderTree(c.folder, folders, files, true);
        ASSERT_EQ(::chdir(previous), 0);
        EXPECT_EQ(files, std::vector<std::string>{temp / "sub/f.txt"}) << c.folder;
    }
}

// The link leads from a/up back to the top, so a walk that followed it without limit would never
// end. Up to two files are allowed: the real one and the same one reached once through the link.
TEST(ListFolderTree, LinkLoopEnds) {
    CTempFolder temp;
    temp.WriteFile("a/f.txt");
    ASSERT_EQ(::symlink("..", (temp / "a/up").c_str()), 0);
    std::vector<std::string> folders, files;
    ListFolderTree(temp.Path(), folders, files, true);
    EXPECT_LE(files.size(), 2u);
    EXPECT_NE(std::find(files.begin(), files.end(), temp / "a/f.txt"), files.end());
}

TEST(ClearReadOnly, MakesTheFileWritable) {
    CTempFolder temp;
    std::string file = temp.WriteFile("ro.ini", "x");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_TRUE(ClearReadOnly(file));
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // Looks at the permission bit instead of opening the file, since an administrator can write to
    // a file that is marked read-only.
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_TRUE(ClearReadOnly(file)); // writable already
    // A missing file counts as success, because nothing read-only is in the way.
    EXPECT_TRUE(ClearReadOnly(temp / "missing.ini"));
}

TEST(PathExists, ReportsAMissingFileWhenAsked) {
    CTempFolder temp;
    temp.WriteFile("Logo.JPG");
    ScriptMessageBoxes({});
    EXPECT_TRUE(PathExists(temp / "logo.jpg", true));
    EXPECT_TRUE(PathExists(temp.Path(), true));
    EXPECT_FALSE(PathExists(temp / "none.jpg", false));
    // Checked before the next call, so the single box counted below can come only from the missing
    // file that was asked about with the flag set.
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    EXPECT_FALSE(PathExists(temp / "none.jpg", true));
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text,
              "Error:  The file \"" + (temp / "none.jpg") + "\" does not exist.");
    EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::Stop);
    EXPECT_EQ(RecordedMessageBoxes()[0].buttons, MbButtons::Ok);
    StopScriptingMessageBoxes();
}

// A number the system has no text for is shown as the number itself.
TEST(LastErrorText, SystemTextOrCode) {
    errno = 12345;
    EXPECT_EQ(LastErrorText(), "SysError = 12345");
    errno = ENOENT;
    EXPECT_EQ(LastErrorText(), "No such file or directory");
    // A failed PathExists leaves errno at the missing-file code, so the reason can still be read
    // right after it.
    EXPECT_FALSE(PathExists("/no/such/file", false));
    EXPECT_EQ(LastErrorText(), "No such file or directory");
}

} // namespace
