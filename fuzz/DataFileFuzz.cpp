// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the image data file reader and the state record parser. The bytes are read as a
// data file; every entry of the roll's section is parsed into a picture, whose state line must
// read back to itself, and merged back into the section, which must give the same value. The
// bytes are also taken as a picture name, whose entry must read back from a written file.

#include "FuzzInput.h"
#include "imaging/Picture.h"
#include "platform/ProfileFileIo.h"
#include "state/ProfileFile.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteFuzzFile(data, size, ".ini");
    for (const char* roll : {"1", ""}) {
        CProfileFile file;
        file.m_strReadPath = path;
        file.m_strWritePath = path;
        if (!file.LoadSection(roll)) {
            continue;
        }
        const std::vector<std::string> lines = file.m_lines;
        std::size_t entries = 0;
        for (const std::string& line : lines) {
            if (++entries > 64) {
                break; // each merge walks the section: enough to find what is wrong
            }
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos) {
                continue;
            }
            const std::string key = line.substr(0, equals);
            CPicture picture;
            picture.ParseState(file.GetValue(key), true);
            const std::string state = picture.FormatState();
            CPicture again;
            again.ParseState(state, false);
            Check(again.FormatState() == state);
            Check(again.m_nPanX == picture.m_nPanX && again.m_nPanY == picture.m_nPanY);
            // The turns and pans a user can still make never overflow.
            again.Turn(90, true);
            again.Turn(-90, true);

            CProfileFile merged;
            merged.m_lines = lines;
            merged.m_strSection = file.m_strSection;
            Check(merged.SetValue(key, state));
            Check(merged.GetValue(key) == state);
        }
    }
    // The bytes as a picture name (up to a line's worth), in plain and exact-case form.
    const std::string name(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 200));
    for (bool exactCase : {false, true}) {
        const std::string key = DataFileKey(name, exactCase);
        Check(key.find('=') == std::string::npos && key.find('\n') == std::string::npos &&
              key.find('\r') == std::string::npos && !key.empty() && key[0] != '[');
        std::vector<std::string> fileLines{"[Roll1]", "other.jpg=1"};
        Check(CProfileFile::SetLineValue(fileLines, "[Roll1]", key, "state"));
        std::string text;
        for (const std::string& line : fileLines) {
            text += line + "\r\n";
        }
        const std::string written =
            WriteFuzzFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), ".out");
        CProfileFile file;
        Check(file.ReadSection("1", written));
        Check(file.GetValue(key) == "state");
        // Keys match without regard to case, so a name that folds to the fixture's own key finds
        // it.
        std::string folded = name;
        std::transform(folded.begin(), folded.end(), folded.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        Check(key == name || file.GetValue(name).empty() || folded == "other.jpg");
    }
    return 0;
}
