// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder removed with its contents, and reading a whole file.
#include "support/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <stdlib.h>
#include <vector>

namespace fs = std::filesystem;

CTempFolder::CTempFolder() {
    std::string templ = (fs::temp_directory_path() / "quillet-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable copy that ends in a null
    // character.
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_strPath = fs::canonical(name.data()).string();
}

CTempFolder::~CTempFolder() {
    std::error_code ec;
    // Read-only folders left by a test would stop the removal.
    for (auto it = fs::recursive_directory_iterator(m_strPath, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Setting permissions follows links, so a link is skipped lest its target, perhaps outside
        // the folder, be changed.
        if (!it->is_symlink()) {
            // The iterator enters a folder only at the next increment, after its rights were added
            // here, so even a folder the test made unreadable can be walked and emptied.
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::remove_all(m_strPath, ec);
}

std::string CTempFolder::WriteFile(const std::string& relative, const std::string& contents) const {
    fs::path path = fs::path(m_strPath) / relative;
    fs::create_directories(path.parent_path());
    // An existing file of this name is emptied first. The stream closes on return, so the caller
    // finds the contents written.
    std::ofstream out(path, std::ios::binary);
    out << contents;
    return path.string();
}

std::string CTempFolder::MakeFolder(const std::string& relative) const {
    fs::path path = fs::path(m_strPath) / relative;
    fs::create_directories(path);
    return path.string();
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open gives an iterator already equal to the end, so a missing file
    // and an empty one look alike to the caller.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
