// SPDX-License-Identifier: GPL-3.0-or-later
// The image data file against names, files and faults made to hurt: names that cannot stand as
// keys, keys that differ only in case, things that are not data files, saves killed half-way and
// numbers no drawing can take.

#include <gtest/gtest.h>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "imaging/Picture.h"
#include "platform/MessageBox.h"
#include "platform/ProfileFileIo.h"
#include "state/ProfileFile.h"
#include "support/TempFolder.h"

namespace {

using Lines = std::vector<std::string>;

Lines FolderEntries(const std::string& folder) {
    Lines names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class HostileDataFile : public ::testing::Test {
protected:
    void SetUp() override { ScriptMessageBoxes({}); }
    void TearDown() override {
        SetReplaceHook({});
        StopScriptingMessageBoxes();
    }
    std::string Data() const { return m_folder / "ImgData.ini"; }
    CProfileFile Profile() const {
        CProfileFile profile;
        profile.m_strReadPath = profile.m_strWritePath = Data();
        return profile;
    }
    // Saves `states` of the pictures `names` into roll 1 as "save all" does: every picture.
    bool SaveAll(const Lines& names, const Lines& states) const {
        CProfileFile profile = Profile();
        profile.LoadSection("1");
        const Lines keys = DataFileKeys(names);
        for (std::size_t i = 0; i < names.size(); ++i) {
            profile.SetValue(keys[i], states[i]);
        }
        return profile.SaveSection();
    }
    Lines Reload(const Lines& names) const {
        CProfileFile profile = Profile();
        profile.LoadSection("1");
        Lines states;
        for (const std::string& key : DataFileKeys(names)) {
            states.push_back(profile.GetValue(key));
        }
        return states;
    }

    CTempFolder m_folder;
};

TEST_F(HostileDataFile, EveryNameRoundTripsAndTheFileNeverGrows) {
    // Names a disc may hold, in roll order. Case twins keep separate states; a name holding "="
    // does not read back its neighbour's record.
    const Lines names = {
        "[1].jpg",         "[Roll2]",   ";c.jpg",    "p.jpg",        "p.jpg=q.jpg",
        "two\nlines.jpg",  "cr\r.jpg",  " lead.jpg", "trail.jpg ",   "\"q\".jpg",
        "back\\slash.jpg", "Case.jpg",  "case.jpg",  "IMG_0001.jpg", "img_0001.jpg",
        "CASE.JPG",        "tab\t.jpg", "plain.jpg",
    };
    Lines states;
    for (std::size_t i = 0; i < names.size(); ++i) {
        states.push_back("0,0,0,0,0,0,90,0;" + std::to_string(100 + i) + ";0,0;0");
    }
    ASSERT_TRUE(SaveAll(names, states));
    const std::string first = ReadWholeFile(Data());
    EXPECT_EQ(LineCount(first), names.size() + 1);
    for (int save = 0; save < 6; ++save) {
        ASSERT_TRUE(SaveAll(names, Reload(names))) << save;
    }
    EXPECT_EQ(ReadWholeFile(Data()), first) << "six saves of the same states change nothing";
    EXPECT_EQ(Reload(names), states);
    // Plain names are written as they are, as every earlier data file has them.
    EXPECT_NE(first.find("\r\np.jpg=0,0,0,0,0,0,90,0;103;0,0;0\r\n"), std::string::npos);
    EXPECT_NE(first.find("\r\nCase.jpg=0,0,0,0,0,0,90,0;111;0,0;0\r\n"), std::string::npos);
    // A blank at the end of a name would be lost to readers that trim: the key is escaped.
    EXPECT_NE(first.find("\r\n\"trail.jpg \"=0,0,0,0,0,0,90,0;108;0,0;0\r\n"), std::string::npos)
        << first;
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// Of keys differing only in case the first is the entry, and the next save drops the twin's
// line, whether the save touches that picture or another one.
TEST_F(HostileDataFile, KeysDifferingOnlyInCaseAreOneKeyTheFirstWins) {
    struct Case {
        const char* key; // the entry set before saving
        const char* after;
        const char* reread; // what the first twin's key reads after the save
    };
    const Case cases[] = {
        {"img_0001.jpg", "[Roll1]\r\nimg_0001.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\nx.jpg=1\r\n",
         "0,0,0,0,0,0,180,0;100;0,0;0"},
        {"x.jpg",
         "[Roll1]\r\nIMG_0001.jpg=0,0,0,0,0,0,90,0;100;0,0;0\r\n"
         "x.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\n",
         "0,0,0,0,0,0,90,0;100;0,0;0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        m_folder.WriteFile("ImgData.ini", "[Roll1]\r\nIMG_0001.jpg=0,0,0,0,0,0,90,0;100;0,0;0\r\n"
                                          "x.jpg=1\r\nimg_0001.jpg=0,0,0,0,0,0,0,0;100;0,0;0\r\n");
        CProfileFile profile = Profile();
        ASSERT_TRUE(profile.LoadSection("1"));
        EXPECT_EQ(profile.GetValue("img_0001.jpg"), "0,0,0,0,0,0,90,0;100;0,0;0");
        profile.SetValue(c.key, "0,0,0,0,0,0,180,0;100;0,0;0");
        ASSERT_TRUE(profile.SaveSection());
        EXPECT_EQ(ReadWholeFile(Data()), c.after);
        CProfileFile again = Profile();
        ASSERT_TRUE(again.LoadSection("1"));
        EXPECT_EQ(again.GetValue("IMG_0001.JPG"), c.reread);
    }
}

TEST_F(HostileDataFile, WhatIsNotADataFileIsUnreadableAndNeverWaitedOn) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"folder", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); }},
        {"link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }},
        {"17 MB file",
         [](const std::string& p) {
             const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0644);
             ASSERT_GE(fd, 0);
             ASSERT_EQ(::ftruncate(fd, kMaxDataFileBytes + (1 << 20)), 0);
             ::close(fd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempFolder folder;
        const std::string path = folder / "ImgData.ini";
        c.make(path);
        ScriptMessageBoxes({});
        CProfileFile profile;
        profile.m_strReadPath = profile.m_strWritePath = path;
        EXPECT_FALSE(profile.LoadSection("1"));
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
        EXPECT_EQ(RecordedMessageBoxes()[0].text,
                  "Error reading from image data file: " + path + ".");
        Lines lines;
        EXPECT_FALSE(ReadTextLines(path, lines));
    }
}

TEST_F(HostileDataFile, LinkToADeviceIsReplacedByARegularFileOnSave) {
    ASSERT_EQ(::symlink("/dev/null", Data().c_str()), 0);
    CProfileFile profile = Profile();
    profile.LoadSection("1");
    profile.SetValue("a.jpg", "0,0,0,0,0,0,0,0;100;0,0;1");
    ASSERT_TRUE(profile.SaveSection());
    struct stat st {};
    ASSERT_EQ(::lstat(Data().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ReadWholeFile(Data()), "[Roll1]\r\na.jpg=0,0,0,0,0,0,0,0;100;0,0;1\r\n");
}

// Runs a save in a child process that dies between writing its temporary file and renaming it,
// as a kill -9 would leave it.
void SaveKilledBeforeRename(const std::string& data) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetReplaceHook([](const std::string&) -> bool { ::_exit(0); });
        CProfileFile profile;
        profile.m_strReadPath = profile.m_strWritePath = data;
        profile.LoadSection("1");
        profile.SetValue("new.jpg", "0,0,0,0,0,0,0,0;100;0,0;1");
        profile.SaveSection();
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the save reached its rename";
}

void Age(const std::string& path, int seconds) {
    const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(HostileDataFile, KilledSavesLeaveTheOldFileAndTheNextSaveTidiesUp) {
    // The very first save killed: no data file at all, least of all an empty one.
    SaveKilledBeforeRename(Data());
    Lines entries = FolderEntries(m_folder.Path());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].rfind(".ImgData.ini.", 0), 0u);

    const std::string old = "[Roll1]\r\nold.jpg=0,0,0,0,0,0,90,0;100;0,0;0\r\n";
    m_folder.WriteFile("ImgData.ini", old);
    SaveKilledBeforeRename(Data());
    EXPECT_EQ(ReadWholeFile(Data()), old);
    entries = FolderEntries(m_folder.Path());
    ASSERT_EQ(entries.size(), 3u);
    for (const std::string& name : entries) {
        if (name != "ImgData.ini") {
            Age(m_folder / name, 2 * kStaleTemporarySeconds);
        }
    }
    // A young temporary may be a save running now; other names are not ours.
    m_folder.WriteFile(".ImgData.ini.Young1", "x");
    m_folder.WriteFile(".ImgData.ini.bak", "x");
    Age(m_folder / ".ImgData.ini.bak", 2 * kStaleTemporarySeconds);

    CProfileFile profile = Profile();
    ASSERT_TRUE(profile.LoadSection("1"));
    profile.SetValue("old.jpg", "0,0,0,0,0,0,180,0;100;0,0;0");
    ASSERT_TRUE(profile.SaveSection());
    EXPECT_EQ(FolderEntries(m_folder.Path()),
              (Lines{".ImgData.ini.Young1", ".ImgData.ini.bak", "ImgData.ini"}));
    EXPECT_EQ(ReadWholeFile(Data()), "[Roll1]\r\nold.jpg=0,0,0,0,0,0,180,0;100;0,0;0\r\n");
}

TEST(HostileStateLine, NumbersBeyondTheDrawingAreHeldToItsRanges) {
    struct Case {
        const char* line;
        double zoom;
        int panX, panY;
    };
    constexpr int kMaxPan = INT_MAX / 2;
    const Case cases[] = {
        {"0,0,0,0,0,0,0,0;150;-2147483648,2147483647;0", 1.5, -kMaxPan, kMaxPan},
        {"0,0,0,0,0,0,90,0;2147483647;99999999999,-99999999999;1", 10000.0, kMaxPan, -kMaxPan},
        {"0,0,0,0,0,0,0,0;-5;7,-7;0", 1.0, 7, -7},
        {"0,0,0,0,0,0,0,0;0;0,0;0", 1.0, 0, 0},
        {"garbage", 1.0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CPicture picture;
        picture.ParseState(c.line, true);
        EXPECT_DOUBLE_EQ(picture.m_dZoom, c.zoom);
        EXPECT_EQ(picture.m_nPanX, c.panX);
        EXPECT_EQ(picture.m_nPanY, c.panY);
        // What a user does next never overflows (the sanitizer build checks).
        picture.Turn(90, true);
        picture.Turn(-90, true);
        picture.Turn(180, true);
        picture.ScalePan(CRect(0, 0, 100, 100), CRect(0, 0, 3000, 3000));
        picture.ClampPanStep(SIZE{INT_MIN, INT_MAX}, CRect(0, 0, 800, 600));
        picture.FormatState();
    }
}

} // namespace
