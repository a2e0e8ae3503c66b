// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's pictures of the roll, which only the user-interface thread touches: every
// way in checks the thread (one flag test in a released program), so that a worker's job that
// reaches them stops the program instead of racing the window.

#include <cstddef>
#include <vector>

#include "imaging/Picture.h"
#include "platform/UiThread.h"

class CRollPictures {
public:
    CPicture& operator[](std::size_t i) {
        Check();
        return m_pictures[i];
    }
    const CPicture& operator[](std::size_t i) const {
        Check();
        return m_pictures[i];
    }
    std::size_t size() const {
        Check();
        return m_pictures.size();
    }
    void clear() {
        Check();
        m_pictures.clear();
    }
    void resize(std::size_t n) {
        Check();
        m_pictures.resize(n);
    }
    std::vector<CPicture>::iterator begin() {
        Check();
        return m_pictures.begin();
    }
    std::vector<CPicture>::iterator end() {
        Check();
        return m_pictures.end();
    }
    std::vector<CPicture>::const_iterator begin() const {
        Check();
        return m_pictures.begin();
    }
    std::vector<CPicture>::const_iterator end() const {
        Check();
        return m_pictures.end();
    }
    // The whole list, for the operations that read it (the decoder, the data file's keys).
    operator const std::vector<CPicture>&() const {
        Check();
        return m_pictures;
    }

private:
    static void Check() { AssertUiThread("the main window's pictures"); }

    std::vector<CPicture> m_pictures;
};
