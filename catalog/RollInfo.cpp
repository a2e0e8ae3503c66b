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

} // namespace

int RollNumberOfFolder(const std::string& path) {
    std::string folder, name;
    SplitPath(path, folder, name);
    std::string lower(name.size(), '\0');
    std::transform(name.begin(), name.end(), lower.begin(), Lower);
    const size_t at = lower.find("roll");
    if (at == std::string::npos)
        return 0;
    return TextToInt(name.substr(at + 4));
}

void InsertRollOrdered(std::vector<CRollInfo>& rolls, const CRollInfo& roll) {
    auto after = std::find_if(rolls.begin(), rolls.end(), [&](const CRollInfo& entry) {
        return entry.m_nNumber > roll.m_nNumber;
    });
    rolls.insert(after, roll);
}

std::string RollPathByNumber(const std::vector<CRollInfo>& rolls, int nNumber) {
    for (const CRollInfo& roll : rolls)
        if (roll.m_nNumber == nNumber)
            return roll.m_strPath;
    return {};
}

int RollNumberByButton(const std::vector<CRollInfo>& rolls, int nButtonId) {
    for (const CRollInfo& roll : rolls)
        if (roll.m_nButtonId == nButtonId)
            return roll.m_nNumber;
    return 0;
}

int ButtonByRollNumber(const std::vector<CRollInfo>& rolls, int nNumber) {
    for (const CRollInfo& roll : rolls)
        if (roll.m_nNumber == nNumber)
            return roll.m_nButtonId;
    return 0;
}

void BindRollButtons(std::vector<CRollInfo>& rolls) {
    for (size_t i = 0; i < rolls.size() && i < kRollButtonIds.size(); ++i)
        rolls[i].m_nButtonId = kRollButtonIds[i];
}
