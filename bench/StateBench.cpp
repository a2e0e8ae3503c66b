// SPDX-License-Identifier: GPL-3.0-or-later
// The save of a large roll section beside reading the same file.
#include "BenchPaths.h"
#include "BenchPhotos.h"

#include "platform/MessageBox.h"
#include "state/ProfileFile.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kJunkEntries = 100000;
constexpr int kPictures = 36;

// A data file of about 1 MB: one roll's section of 100,000 entries no picture has (left by another
// program, say) and the roll's 36 pictures.
struct LargeSection {
    std::string path = ScratchFolder() + "/ImgData.ini";
    LargeSection() {
        std::string text = "[Roll1]\r\n";
        char line[32];
        for (int i = 0; i < kJunkEntries; ++i) {
            std::snprintf(line, sizeof line, "j%05d=0\r\n", i);
            text += line;
        }
        for (int i = 1; i <= kPictures; ++i) {
            std::snprintf(line, sizeof line, "Pic%02d.jpg=", i);
            text += std::string(line) + "0,0,0,0,0,0,0,0;100;0,0;0\r\n";
        }
        std::ofstream(path, std::ios::binary) << text;
    }
};

const LargeSection& Section() {
    static const LargeSection section;
    return section;
}

} // namespace

// As Save Data in the grid does it: every picture's line set, one of them turned, and the section
// saved.
void SaveSection100k(benchmark::State& state) {
    ScriptMessageBoxes({});
    CProfileFile file;
    file.m_strReadPath = file.m_strWritePath = Section().path;
    if (!file.LoadSection("1")) {
        state.SkipWithError("the section was not read");
        return;
    }
    int turn = 0;
    char key[16];
    for (auto _ : state) {
        turn = (turn + 90) % 360;
        for (int i = 1; i <= kPictures; ++i) {
            std::snprintf(key, sizeof key, "Pic%02d.jpg", i);
            file.SetValue(key, "0,0,0,0,0,0," + std::to_string(i == 1 ? turn : 0) + ",0;100;0,0;0");
        }
        if (!file.SaveSection()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    StopScriptingMessageBoxes();
}

// Reading the section the save merges into.
void SaveSection100kFloor(benchmark::State& state) {
    CProfileFile file;
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.ReadSection("1", Section().path));
    }
}
