// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fresh folder under the system's temporary folder, removed with all its contents by the
// destructor. Its path is canonical (no links), so mount-table lookups see it as the system does.

#include <string>

class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_strPath; }
    // `relative` under the folder ("a/b.txt" gives "<folder>/a/b.txt").
    std::string operator/(const std::string& relative) const { return m_strPath + "/" + relative; }

    // Writes a file (making its folders); returns its full path.
    std::string WriteFile(const std::string& relative, const std::string& contents = {}) const;
    // Makes a folder and its parents; returns its full path.
    std::string MakeFolder(const std::string& relative) const;

private:
    std::string m_strPath;
};

// The whole contents of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
