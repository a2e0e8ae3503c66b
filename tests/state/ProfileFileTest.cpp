// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the state file: headers, sections, values, merging, permissions and write failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "platform/MessageBox.h"
#include "platform/ProfileFileIo.h"
#include "platform/UiThread.h"
#include "state/ProfileFile.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder per test, message boxes scripted, and no save hook left behind.
class ProfileFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "profilefile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        ScriptMessageBoxes({});
    }
    void TearDown() override {
        SetReplaceHook({});
        SetWriteRefusalHook({});
        StopScriptingMessageBoxes();
        fs::remove_all(m_dir);
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    // A profile whose read and write paths are both `name` in the test folder.
    CProfileFile Profile(const std::string& name = "ImgData.ini") const {
        CProfileFile profile;
        profile.m_strReadPath = profile.m_strWritePath = Path(name);
        return profile;
    }

    std::string m_dir;
};

TEST(ProfileFileHeaders, HeaderNumberAndBoundary) {
    EXPECT_EQ(CProfileFile::SectionHeader("12"), "[Roll12]");
    struct Case {
        std::string line;
        int number;
        bool boundary;
    };
    const Case cases[] = {
        {"[Roll12]", 12, true}, {"[roll7]", 7, true}, {"[Roll]", 0, true}, {"[Roll5", 0, false},
        {"[x]", 0, true},       {"", 0, true},        {"a=[b]", 0, false}, {"[", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CProfileFile::SectionNumber(c.line), c.number) << c.line;
        EXPECT_EQ(CProfileFile::IsSectionBoundary(c.line), c.boundary) << c.line;
    }
}

TEST_F(ProfileFileTest, ReadSection) {
    struct Case {
        const char* name;
        std::optional<std::string> file; // none: no file
        std::string roll;
        bool result;
        Lines lines;
        bool hasEntries;
    };
    const Case cases[] = {
        {"header found in any case, kept as built",
         "[roll3]\r\na=1\r\n",
         "3",
         true,
         {"[Roll3]", "a=1"},
         true},
        {"section ended by an empty line",
         "[Roll1]\na=1\n\nb=2\n[Roll2]\nc=3\n",
         "1",
         true,
         {"[Roll1]", "a=1"},
         true},
        {"section ended by the next header",
         "[Roll1]\r\na=1\r\n[Roll2]\r\nb=2\r\n",
         "2",
         true,
         {"[Roll2]", "b=2"},
         true},
        {"header without entries", "[Roll1]\n[Roll2]\nb=2\n", "1", true, {"[Roll1]"}, false},
        {"no such header", "[Roll1]\na=1\n", "4", false, {}, false},
        {"roll 1 is not roll 10", "[Roll10]\na=1\n", "1", false, {}, false},
        {"unnamed section: the lines before the first header",
         "x=1\ny=2\n[Roll1]\na=1\n",
         "",
         true,
         {"x=1", "y=2"},
         true},
        {"LF and CR LF mixed, last line without a line end",
         "[Roll1]\r\na=1\nb=2",
         "1",
         true,
         {"[Roll1]", "a=1", "b=2"},
         true},
        {"missing file", std::nullopt, "1", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path("ImgData.ini");
        fs::remove(path);
        if (c.file) {
            writeFile(path, *c.file);
        }
        CProfileFile profile;
        profile.m_lines = {"stale"};
        profile.m_bHasEntries = true;
        EXPECT_EQ(profile.ReadSection(c.roll, path), c.result);
        EXPECT_EQ(profile.m_lines, c.lines);
        EXPECT_EQ(profile.m_bHasEntries, c.hasEntries);
        EXPECT_EQ(profile.m_strSection, c.roll.empty() ? "" : "[Roll" + c.roll + "]");
    }
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ProfileFileTest, UnreadableFileShowsReadError) {
    fs::create_directory(Path("ImgData.ini")); // exists, but cannot be read as a file
    CProfileFile profile = Profile();
    EXPECT_FALSE(profile.LoadSection("1"));
    EXPECT_TRUE(profile.m_lines.empty());
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text,
              "Error reading from image data file: " + Path("ImgData.ini") + ".");
    EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::Stop);
    EXPECT_EQ(RecordedMessageBoxes()[0].buttons, MbButtons::Ok);
}

TEST_F(ProfileFileTest, LoadSectionTriesWritePathThenReadPath) {
    writeFile(Path("local.ini"), "[Roll1]\r\na=local\r\n");
    writeFile(Path("disc.ini"), "[Roll1]\r\na=disc\r\n[Roll2]\r\nb=disc\r\n");
    CProfileFile profile;
    profile.m_strWritePath = Path("local.ini");
    profile.m_strReadPath = Path("disc.ini");
    ASSERT_TRUE(profile.LoadSection("1"));
    EXPECT_EQ(profile.GetValue("a"), "local");
    ASSERT_TRUE(profile.LoadSection("2"));
    EXPECT_EQ(profile.GetValue("b"), "disc");
    EXPECT_FALSE(profile.LoadSection("3"));
}

TEST(ProfileFileValues, GetValueComparesKeysWithoutCase) {
    CProfileFile profile;
    profile.m_lines = {"[Roll1]", "001.JPG=x", "01.jpg=y", "a=b=c", "a=second"};
    EXPECT_EQ(profile.GetValue("001.jpg"), "x");
    EXPECT_EQ(profile.GetValue("01.jpg"), "y");
    EXPECT_EQ(profile.GetValue("1.jpg"), "");
    EXPECT_EQ(profile.GetValue("a"), "b=c");
}

TEST(ProfileFileValues, SetLineValue) {
    struct Case {
        const char* name;
        Lines before;
        std::string header, key, value;
        Lines after;
    };
    const Case cases[] = {
        {"key replaced in the new case",
         {"[Roll1]", "001.JPG=a", "002.jpg=b"},
         "[Roll1]",
         "001.jpg",
         "n",
         {"[Roll1]", "001.jpg=n", "002.jpg=b"}},
        {"header found in any case, no second header",
         {"[roll3]", "a=1"},
         "[Roll3]",
         "b",
         "2",
         {"[roll3]", "a=1", "b=2"}},
        {"new key before the next section, same key there untouched",
         {"[Roll1]", "a=1", "[Roll2]", "b=2"},
         "[Roll1]",
         "b",
         "3",
         {"[Roll1]", "a=1", "b=3", "[Roll2]", "b=2"}},
        {"new section before a higher roll",
         {"[Roll1]", "a=1", "[Roll3]", "c=3"},
         "[Roll2]",
         "b",
         "2",
         {"[Roll1]", "a=1", "[Roll2]", "b=2", "[Roll3]", "c=3"}},
        {"new section in number order, not text order",
         {"[Roll10]", "x=1"},
         "[Roll9]",
         "y",
         "2",
         {"[Roll9]", "y=2", "[Roll10]", "x=1"}},
        {"new section after the last",
         {"[Roll1]", "a=1"},
         "[Roll2]",
         "b",
         "2",
         {"[Roll1]", "a=1", "[Roll2]", "b=2"}},
        {"unnamed section keeps to the lines before the first header",
         {"x=1", "[Roll1]", "y=2"},
         "",
         "y",
         "3",
         {"x=1", "y=3", "[Roll1]", "y=2"}},
        {"unnamed section into nothing", {}, "", "a", "1", {"a=1"}},
        {"new key stays before an empty line that ends the section",
         {"[Roll1]", "a=1", "", "b=2", "[Roll2]"},
         "[Roll1]",
         "c",
         "3",
         {"[Roll1]", "a=1", "c=3", "", "b=2", "[Roll2]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lines lines = c.before;
        EXPECT_TRUE(CProfileFile::SetLineValue(lines, c.header, c.key, c.value));
        EXPECT_EQ(lines, c.after);
    }
}

TEST_F(ProfileFileTest, SaveSectionMergesIntoTheFile) {
    struct Case {
        const char* name;
        std::optional<std::string> file; // none: no file
        std::string writeName;
        std::string roll;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string expected;
    };
    const Case cases[] = {
        {"lower-case header updated in place, LF in, CR LF out",
         "[roll3]\na.JPG=old\nb.jpg=keep\n",
         "ImgData.ini",
         "3",
         {{"A.jpg", "new"}},
         "[roll3]\r\nA.jpg=new\r\nb.jpg=keep\r\n"},
        {"new section inserted in roll order, others kept",
         "[Roll1]\r\na=1\r\n[Roll3]\r\nc=3\r\n",
         "ImgData.ini",
         "2",
         {{"b", "2"}, {"d", "4"}},
         "[Roll1]\r\na=1\r\n[Roll2]\r\nb=2\r\nd=4\r\n[Roll3]\r\nc=3\r\n"},
        {"new section appended",
         "[Roll1]\r\na=1",
         "ImgData.ini",
         "2",
         {{"b", "2"}},
         "[Roll1]\r\na=1\r\n[Roll2]\r\nb=2\r\n"},
        {"missing file and folder created",
         std::nullopt,
         "new/folder/ImgData.ini",
         "1",
         {{"a", "1"}},
         "[Roll1]\r\na=1\r\n"},
        {"unnamed section stays above the first header",
         "x=1\n[Roll1]\nx=5\n",
         "ImgData.ini",
         "",
         {{"x", "2"}, {"y", "3"}},
         "x=2\r\ny=3\r\n[Roll1]\r\nx=5\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir + "/new");
        fs::remove(Path("ImgData.ini"));
        if (c.file) {
            writeFile(Path(c.writeName), *c.file);
        }
        CProfileFile profile = Profile(c.writeName);
        profile.LoadSection(c.roll);
        for (const auto& [key, value] : c.entries) {
            profile.SetValue(key, value);
        }
        const Lines loaded = profile.m_lines;
        ASSERT_TRUE(profile.SaveSection());
        EXPECT_EQ(readFile(Path(c.writeName)), c.expected);
        EXPECT_TRUE(profile.m_bWritten);
        EXPECT_TRUE(profile.m_bHasEntries);
        EXPECT_EQ(profile.m_lines, loaded);
    }
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ProfileFileTest, SaveSectionWithNothingLoadedWritesNothing) {
    CProfileFile profile = Profile();
    EXPECT_FALSE(profile.SaveSection());
    EXPECT_FALSE(fs::exists(Path("ImgData.ini")));
    EXPECT_FALSE(profile.m_bWritten);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ProfileFileTest, ReadOnlyMarkIsClearedAndOtherPermissionsKept) {
    struct Case {
        mode_t mode;
        int refusal; // the folder (and with `file` the data file too) refuses with this error
        bool file;
        bool saved;
        mode_t after;
    };
    // A file copied from a disc keeps its read-only mark; the save clears it (the owner's write
    // bit alone) and keeps every other bit, whether the file is replaced or, in a folder that
    // takes no new file, rewritten in place. Only a write that still fails is reported, and then
    // the file is left as it was. (The refusal hook, not a mode, refuses: the tests run as root.)
    const Case cases[] = {
        {0444, 0, false, true, 0644},      {0400, 0, false, true, 0600},
        {0640, 0, false, true, 0640},      {0604, 0, false, true, 0604},
        {0444, EACCES, false, true, 0644}, {0440, EPERM, false, true, 0640},
        {0444, EACCES, true, false, 0444},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.refusal));
        ScriptMessageBoxes({});
        const std::string path = Path("ImgData.ini");
        ::chmod(path.c_str(), 0644);
        writeFile(path, "[Roll1]\r\na=1\r\n");
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        SetWriteRefusalHook([&](const std::string& at) {
            return at == m_dir || (c.file && at == path) ? c.refusal : 0;
        });
        CProfileFile profile = Profile();
        ASSERT_TRUE(profile.LoadSection("1"));
        profile.SetValue("a", "2");
        EXPECT_EQ(profile.SaveSection(), c.saved);
        EXPECT_EQ(profile.SaveValue("a"), c.saved);
        SetWriteRefusalHook({});
        EXPECT_EQ(readFile(path), c.saved ? "[Roll1]\r\na=2\r\n" : "[Roll1]\r\na=1\r\n");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
        EXPECT_EQ(RecordedMessageBoxes().size(), c.saved ? 0u : 2u);
        EXPECT_EQ(folderEntries(m_dir), Lines{"ImgData.ini"});
    }
}

// Two viewers of one roll: each save writes what its viewer changed since it read or saved the
// section, and leaves the other's turns as the file has them.
TEST_F(ProfileFileTest, TwoViewersOfOneRollKeepEachOthersChanges) {
    writeFile(Path("ImgData.ini"), "[Roll1]\r\nP01=0\r\nP02=0\r\nnot an entry\r\nP03=0\r\n"
                                   "[Roll2]\r\nP01=5\r\n");
    CProfileFile a = Profile();
    CProfileFile b = Profile();
    ASSERT_TRUE(a.LoadSection("1"));
    ASSERT_TRUE(b.LoadSection("1"));

    a.SetValue("P01", "90");
    a.SetValue("P02", "0"); // as read: nothing to write
    ASSERT_TRUE(a.SaveSection());
    b.SetValue("P01", "0"); // as b read it: a's turn stays
    b.SetValue("P02", "180");
    b.SetValue("P04", "0"); // not in the file: added
    ASSERT_TRUE(b.SaveSection());
    EXPECT_EQ(readFile(Path("ImgData.ini")), "[Roll1]\r\nP01=90\r\nP02=180\r\nnot an entry\r\n"
                                             "P03=0\r\nP04=0\r\n[Roll2]\r\nP01=5\r\n");

    // Saved once, a change is not written again over a later one of the other viewer.
    b.SetValue("P03", "-90");
    ASSERT_TRUE(b.SaveValue("P03"));
    a.SetValue("P03", "0"); // as a read it
    a.SetValue("P04", "0"); // the file has it now
    ASSERT_TRUE(a.SaveSection());
    ASSERT_TRUE(a.SaveSection());
    EXPECT_EQ(readFile(Path("ImgData.ini")), "[Roll1]\r\nP01=90\r\nP02=180\r\nnot an entry\r\n"
                                             "P03=-90\r\nP04=0\r\n[Roll2]\r\nP01=5\r\n");
    // A changed entry is written over the other's, a twin differing in case goes, and a section
    // the file lost is written whole again.
    writeFile(Path("ImgData.ini"), "[Roll1]\r\nP01=90\r\np01=7\r\nP02=180\r\n");
    a.SetValue("p02", "270");
    ASSERT_TRUE(a.SaveSection());
    EXPECT_EQ(readFile(Path("ImgData.ini")), "[Roll1]\r\nP01=90\r\np02=270\r\nP03=0\r\nP04=0\r\n");
    writeFile(Path("ImgData.ini"), "[Roll2]\r\nP01=5\r\n");
    ASSERT_TRUE(a.SaveSection());
    EXPECT_EQ(readFile(Path("ImgData.ini")),
              "[Roll1]\r\nP01=90\r\np02=270\r\nP03=0\r\nP04=0\r\n[Roll2]\r\nP01=5\r\n");
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// A large section is saved in one pass, every line in its place.
TEST_F(ProfileFileTest, LargeSectionIsSavedWhole) {
    constexpr int kEntries = 100000;
    std::string file = "[Roll1]\r\n";
    for (int i = 0; i < kEntries; ++i) {
        file += "junk" + std::to_string(i) + "=x\r\n";
    }
    file += "[Roll2]\r\nz=1\r\n";
    writeFile(Path("ImgData.ini"), file);
    CProfileFile profile = Profile();
    ASSERT_TRUE(profile.LoadSection("1"));
    profile.SetValue("junk50000", "turned");
    profile.SetValue("new.jpg", "added");
    ASSERT_TRUE(profile.SaveSection());
    std::string expected = file;
    expected.replace(expected.find("junk50000=x"), 11, "junk50000=turned");
    expected.insert(expected.find("[Roll2]"), "new.jpg=added\r\n");
    EXPECT_EQ(readFile(Path("ImgData.ini")), expected);
}

TEST_F(ProfileFileTest, SaveValueRewritesOneEntry) {
    writeFile(Path("ImgData.ini"), "[Roll1]\na=1\nb=2\n[Roll2]\na=9\n");
    CProfileFile profile = Profile();
    ASSERT_TRUE(profile.LoadSection("1"));
    profile.SetValue("A", "new");
    profile.SetValue("b", "memory only");
    EXPECT_TRUE(profile.SaveValue("a"));
    EXPECT_EQ(readFile(Path("ImgData.ini")), "[Roll1]\r\na=new\r\nb=2\r\n[Roll2]\r\na=9\r\n");
    EXPECT_TRUE(profile.m_bWritten);

    // A key without a value writes nothing and says nothing.
    const std::string before = readFile(Path("ImgData.ini"));
    EXPECT_FALSE(profile.SaveValue("c"));
    EXPECT_EQ(readFile(Path("ImgData.ini")), before);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ProfileFileTest, SaveValueCreatesTheSectionButNotItsEntriesFlag) {
    writeFile(Path("ImgData.ini"), "[Roll1]\r\na=1\r\n");
    CProfileFile profile = Profile();
    EXPECT_FALSE(profile.LoadSection("2"));
    profile.SetValue("b", "2");
    EXPECT_TRUE(profile.SaveValue("b"));
    EXPECT_EQ(readFile(Path("ImgData.ini")), "[Roll1]\r\na=1\r\n[Roll2]\r\nb=2\r\n");
    EXPECT_FALSE(profile.m_bHasEntries);
    EXPECT_TRUE(profile.m_bWritten);
}

TEST_F(ProfileFileTest, WriteFailuresShowWriteError) {
    fs::create_directory(Path("folder.ini")); // a folder where the file should be
    writeFile(Path("plain"), "");             // a file where a folder should be
    for (const std::string name : {"folder.ini", "plain/ImgData.ini"}) {
        SCOPED_TRACE(name);
        ScriptMessageBoxes({});
        CProfileFile profile = Profile(name);
        profile.m_strSection = "[Roll1]";
        profile.m_lines = {"[Roll1]", "a=1"};
        EXPECT_FALSE(profile.SaveSection());
        EXPECT_FALSE(profile.SaveValue("a"));
        EXPECT_FALSE(profile.m_bWritten);
        ASSERT_EQ(RecordedMessageBoxes().size(), 2u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text,
                  "Error writing to image data file: " + Path(name) + ".");
        EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::Stop);
    }
}

// A save that fails after the new contents were written to the temporary file (a crash, a full
// disk, a failed rename) leaves the old file whole, or no file where there was none, and no
// temporary file behind.
TEST_F(ProfileFileTest, InterruptedSaveKeepsTheOldFile) {
    struct Case {
        const char* name;
        bool saveValue;
        std::optional<std::string> file;
        std::string written;
    };
    const Case cases[] = {
        {"SaveSection", false, "[Roll1]\r\na=1\r\n[Roll2]\r\nb=2\r\n",
         "[Roll1]\r\na=changed\r\n[Roll2]\r\nb=2\r\n"},
        {"SaveValue", true, "[Roll1]\r\na=1\r\n[Roll2]\r\nb=2\r\n",
         "[Roll1]\r\na=changed\r\n[Roll2]\r\nb=2\r\n"},
        {"first save of a new file", false, std::nullopt, "[Roll1]\r\na=changed\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptMessageBoxes({});
        fs::remove(Path("ImgData.ini"));
        if (c.file) {
            writeFile(Path("ImgData.ini"), *c.file);
        }
        std::string written;
        SetReplaceHook([&](const std::string& tempPath) {
            written = readFile(tempPath);
            EXPECT_EQ(fs::path(tempPath).parent_path(), fs::path(m_dir));
            return false;
        });
        CProfileFile profile = Profile();
        profile.LoadSection("1");
        profile.SetValue("a", "changed");
        EXPECT_FALSE(c.saveValue ? profile.SaveValue("a") : profile.SaveSection());
        EXPECT_EQ(written, c.written);
        if (c.file) {
            EXPECT_EQ(readFile(Path("ImgData.ini")), *c.file);
            EXPECT_EQ(folderEntries(m_dir), Lines{"ImgData.ini"});
        } else {
            EXPECT_EQ(folderEntries(m_dir), Lines{});
        }
        EXPECT_FALSE(profile.m_bWritten);
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text,
                  "Error writing to image data file: " + Path("ImgData.ini") + ".");

        // The failed save released the file: the next one goes through.
        SetReplaceHook({});
        EXPECT_TRUE(c.saveValue ? profile.SaveValue("a") : profile.SaveSection());
        EXPECT_EQ(readFile(Path("ImgData.ini")), written);
    }
}

TEST_F(ProfileFileTest, SaveMergesWithTheFileAsItIsAtSaveTime) {
    writeFile(Path("ImgData.ini"), "[Roll1]\r\na=1\r\n");
    CProfileFile first = Profile();
    CProfileFile second = Profile();
    first.LoadSection("1");
    second.LoadSection("2");
    second.SetValue("b", "2");
    ASSERT_TRUE(second.SaveSection());
    first.SetValue("a", "changed");
    ASSERT_TRUE(first.SaveSection());
    EXPECT_EQ(readFile(Path("ImgData.ini")), "[Roll1]\r\na=changed\r\n[Roll2]\r\nb=2\r\n");
}

// Viewers saving their own rolls into one data file at the same moment lose none of each
// other's sections.
TEST_F(ProfileFileTest, ConcurrentSavesKeepEverySection) {
    constexpr int kSavers = 4;
    constexpr int kSaves = 40;
    // Each thread stands for a viewer of its own, so the one-thread rule of a viewer's data file
    // is lifted while they run.
    ArmUiThreadCheck(false);
    std::vector<std::thread> savers;
    for (int roll = 1; roll <= kSavers; ++roll) {
        savers.emplace_back([this, roll] {
            CProfileFile profile = Profile();
            profile.LoadSection(std::to_string(roll));
            for (int n = 1; n <= kSaves; ++n) {
                profile.SetValue("n", std::to_string(n));
                profile.SaveSection();
            }
        });
    }
    for (std::thread& saver : savers) {
        saver.join();
    }
    ArmUiThreadCheck(true);
    for (int roll = 1; roll <= kSavers; ++roll) {
        CProfileFile profile = Profile();
        ASSERT_TRUE(profile.LoadSection(std::to_string(roll))) << roll;
        EXPECT_EQ(profile.GetValue("n"), std::to_string(kSaves)) << roll;
    }
    EXPECT_EQ(folderEntries(m_dir), Lines{"ImgData.ini"});
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(ProfileFileTest, SaveFollowsTheFileAsTheDiskSpellsItButNeverALink) {
    // A disc made elsewhere may spell the file in other letters: the save goes to that file.
    writeFile(Path("imgdata.INI"), "[Roll1]\r\na=1\r\nb=1\r\n");
    CProfileFile profile = Profile("ImgData.ini");
    ASSERT_TRUE(profile.LoadSection("1"));
    profile.SetValue("a", "2");
    ASSERT_TRUE(profile.SaveSection());
    EXPECT_EQ(readFile(Path("imgdata.INI")), "[Roll1]\r\na=2\r\nb=1\r\n");

    // A data file that is a link is read through it, but the save puts a regular file in the
    // link's place: whatever the link names is never written.
    // Nor does the save clear the read-only mark of what the link names.
    ASSERT_EQ(::chmod(Path("imgdata.INI").c_str(), 0444), 0);
    fs::create_symlink(Path("imgdata.INI"), Path("link.ini"));
    CProfileFile linked = Profile("link.ini");
    ASSERT_TRUE(linked.LoadSection("1"));
    EXPECT_EQ(linked.GetValue("a"), "2");
    linked.SetValue("a", "3");
    ASSERT_TRUE(linked.SaveSection());
    EXPECT_FALSE(fs::is_symlink(Path("link.ini")));
    EXPECT_EQ(readFile(Path("link.ini")), "[Roll1]\r\na=3\r\nb=1\r\n");
    EXPECT_EQ(readFile(Path("imgdata.INI")), "[Roll1]\r\na=2\r\nb=1\r\n");
    EXPECT_EQ(fs::status(Path("imgdata.INI")).permissions(), fs::perms(0444));
    EXPECT_EQ(folderEntries(m_dir), (Lines{"imgdata.INI", "link.ini"}));
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

} // namespace
