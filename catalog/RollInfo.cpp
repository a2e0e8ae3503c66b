// SPDX-License-Identifier: GPL-3.0-or-later
// Roll numbers read from folder names, the ordered roll list and its look-ups, and how rolls are
// bound to the roll buttons.
#include "catalog/RollInfo.h"

#include <algorithm>

#include "util/PathUtil.h"

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The folder's own name (the last element of its path), ASCII letters in lower case.
std::string LowerName(const std::string& path) {
    std::string folder, name;
    SplitPath(path, folder, name);
    std::transform(name.begin(), name.end(), name.begin(), Lower);
    return name;
}

} // namespace

int RollNumberOfFolder(const std::string& path) {
    const std::string lower = LowerName(path);
    const size_t at = lower.find("roll");
    if (at == std::string::npos) {
        return 0;
    }
    // The lower-case name has the same length: the digits are read from it alike.
    return TextToInt(lower.substr(at + 4));
}

void InsertRollOrdered(std::vector<CRollInfo>& rolls, const CRollInfo& roll) {
    const std::string name = LowerName(roll.m_strPath);
    auto after = std::find_if(rolls.begin(), rolls.end(), [&](const CRollInfo& entry) {
        return entry.m_nNumber > roll.m_nNumber ||
               (entry.m_nNumber == roll.m_nNumber && LowerName(entry.m_strPath) > name);
    });
    rolls.insert(after, roll);
}

std::string RollPathByNumber(const std::vector<CRollInfo>& rolls, int nNumber) {
    for (const CRollInfo& roll : rolls) {
        if (roll.m_nNumber == nNumber) {
            return roll.m_strPath;
        }
    }
    return {};
}

int RollNumberByButton(const std::vector<CRollInfo>& rolls, int nButtonId) {
    for (const CRollInfo& roll : rolls) {
        if (roll.m_nButtonId == nButtonId) {
            return roll.m_nNumber;
        }
    }
    return 0;
}

int ButtonByRollNumber(const std::vector<CRollInfo>& rolls, int nNumber) {
    for (const CRollInfo& roll : rolls) {
        if (roll.m_nNumber == nNumber) {
            return roll.m_nButtonId;
        }
    }
    return 0;
}

void BindRollButtons(std::vector<CRollInfo>& rolls) {
    for (size_t i = 0; i < rolls.size() && i < kRollButtonIds.size(); ++i) {
        rolls[i].m_nButtonId = kRollButtonIds[i];
    }
}
