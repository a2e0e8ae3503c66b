// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bracketed-section text file that keeps the pictures' states, one section per roll:
//
//   [Roll1]
//   001.jpg=0,0,0,0,0,0,0,0;100;0,0;0
//
// One section at a time is loaded into memory, read and changed there, and merged back into the
// file, every other line of which stays as it was. Section names and keys compare without regard
// to letter case. The file is opened and closed inside each operation, never held open. Only the
// user-interface thread uses the viewer's data file: each operation checks (platform/UiThread.h).

#include <set>
#include <string>
#include <string_view>
#include <vector>

// The key a picture file name is stored under. A name that can stand as a key is the key itself,
// as every earlier data file has it. Any other (beginning with "[", ";" or a quote or a blank,
// ending with a blank, holding "=" or a control character such as a line break) is written in
// quotes with those characters as \xHH, a form no plain name takes, so it reads back exactly.
// With `exactCase` every letter is escaped too, which keeps the key apart from every other name
// when keys are compared without regard to case.
std::string DataFileKey(const std::string& name, bool exactCase = false);
// The keys of a roll's pictures, in order: a name equal to an earlier one but for letter case
// (Case.jpg after case.jpg, possible on a case-sensitive disk) gets its exact-case key, so the two
// pictures keep separate states.
std::vector<std::string> DataFileKeys(const std::vector<std::string>& names);

class CProfileFile {
public:
    CProfileFile() = default;

    // Loads the section of `roll` (decimal roll number, or empty for the lines before the first
    // header): from the write path first, else from the read path. True if lines were loaded.
    bool LoadSection(const std::string& roll);
    // Loads the section of `roll` from the file `path`. True if lines were loaded; a missing file
    // gives false quietly, an unreadable one shows the read error.
    bool ReadSection(const std::string& roll, const std::string& path);

    // The value of `key` in the loaded section, or empty text. Of keys differing only in case the
    // first in the file counts.
    std::string GetValue(const std::string& key) const;
    // Sets `key`=`value` in the loaded section (memory only).
    bool SetValue(const std::string& key, const std::string& value);
    // The same for a picture its viewer did not change: an entry the section did not have is
    // written by the next save only where the file still lacks it, so a viewer that read the file
    // before another one saved does not write its pictures' first states over the other's.
    bool SetUnchangedValue(const std::string& key, const std::string& value);
    // Sets `key`=`value` in the section `header` (empty: the unnamed section) of any line array,
    // adding the section in roll order when it is missing. Later entries whose key differs only
    // in case are removed.
    static bool SetLineValue(std::vector<std::string>& lines, const std::string& header,
                             const std::string& key, const std::string& value);

    // Merges the loaded section into the write file as it is at the time of the save: the
    // entries set since the section was read or last saved, and those the file's section lacks,
    // are written; every other line keeps what the file holds, so two viewers of one medium keep
    // each other's turns. True if the file was rewritten.
    bool SaveSection();
    // Merges the one entry `key` of the loaded section into the write file. True if it was
    // rewritten; false without a message when the key has no value.
    bool SaveValue(const std::string& key);

    // Where the states are kept (the names: state/ImageDataStore.h). Points both paths at the data
    // file of the picture root `root`; where a local copy for that root exists, or on a medium that
    // cannot be written (a CD-ROM, a read-only mount), at the local copy, seeded once from the
    // root's data file when that is within the size a read takes.
    void Locate(const std::string& root);
    // Turns the write path to the root's local copy, seeding it from the data file, after the
    // medium refused a save. False when there is no local copy to turn to (the write path is
    // the local copy already, or there is no local data folder).
    bool FallBackToLocalCopy();
    // Removes the local copy Locate made in this run when nothing was saved into it; true if
    // it was removed.
    bool DeleteTemporaryCopy();

    // True for an empty line or a line of the form "[...]".
    static bool IsSectionBoundary(const std::string& line);
    // "[Roll" + roll + "]".
    static std::string SectionHeader(const std::string& roll);
    // The roll number of a header line: "[Roll12]" gives 12.
    static int SectionNumber(const std::string& line);

    std::string m_strReadPath;  // read when the write path does not give the section
    std::string m_strWritePath; // written by the saves, and read first
    std::string m_strLocalPath; // the root's local copy; empty without a local data folder
    bool m_bWritten = false;    // a save of this object wrote the write file
    bool m_bCopied = false;     // the write file was made by copying the read file
    std::string m_strSection;   // header line of the loaded section; empty for the unnamed one
    std::vector<std::string> m_lines; // the loaded section: its header (when named), its entries
    bool m_bHasEntries = false; // the section held a line after its header, or a save wrote it
    // Orders keys without regard to case.
    struct KeyLess {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    std::set<std::string, KeyLess> m_changed; // keys set since the section was read or saved

private:
    // Reads the write file under an exclusive lock, lets `merge` change its lines, and replaces
    // the file with the result. A medium that refuses the write gets its local copy written
    // instead. Shows the write error and gives false on any other failure.
    template <typename Merge> bool RewriteWriteFile(Merge merge);
    template <typename Merge> bool RewriteOnce(Merge& merge, bool& refused);
    // Copies `source` to the local copy when none exists yet; true if it did.
    bool SeedLocalCopy(const std::string& source);
    bool SetEntry(const std::string& key, const std::string& value, bool newIsChange);
    // Merges the loaded section into `fileLines` in one pass (see SaveSection); with
    // `onlyEntry`, that entry line alone.
    void MergeSection(std::vector<std::string>& fileLines, const std::string* onlyEntry) const;
};
