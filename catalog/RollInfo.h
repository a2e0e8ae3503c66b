// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A roll folder of the picture root, the most rolls kept, and the roll buttons they are bound to.

#include <array>
#include <string>
#include <vector>

#include "resources/Resources.h"

// One roll folder of the picture root.
class CRollInfo {
public:
    std::string m_strPath; // full path of the roll folder
    int m_nNumber = 0;     // from the folder name; only numbers above 0 make a roll
    int m_nButtonId = 0;   // the roll button showing this roll, 0 while unbound
};

// At most this many rolls are kept: one per roll button.
inline constexpr int kMaxRolls = 12;

// The roll buttons in the order rolls are bound to them (left to right on the screen).
inline constexpr std::array<int, kMaxRolls> kRollButtonIds = {
    IDC_ROLL1, IDC_ROLL2, IDC_ROLL3, IDC_ROLL4,  IDC_ROLL5,  IDC_ROLL6,
    IDC_ROLL7, IDC_ROLL8, IDC_ROLL9, IDC_ROLL10, IDC_ROLL11, IDC_ROLL12};

// The roll number of a folder: what follows the first "Roll" (any letter case) in the folder's
// own name, read by TextToInt; 0 when the name holds no "Roll".
int RollNumberOfFolder(const std::string& path);

// Inserts before the first entry with a greater number, or with an equal number and a folder name
// that sorts after the new one's (ASCII letters compared as lower case): a copy "Roll1-backup"
// comes after "Roll1" whatever order the directory search gives. Names equal but for letter
// case keep arrival order.
void InsertRollOrdered(std::vector<CRollInfo>& rolls, const CRollInfo& roll);

// Look-ups; each takes the first matching entry from the front.
// The roll's folder, or empty text when no entry has that number.
std::string RollPathByNumber(const std::vector<CRollInfo>& rolls, int nNumber);
// The number of the roll bound to the button, or 0.
int RollNumberByButton(const std::vector<CRollInfo>& rolls, int nButtonId);
// The button bound to the roll, or 0.
int ButtonByRollNumber(const std::vector<CRollInfo>& rolls, int nNumber);

// Binds entry i to roll button i of kRollButtonIds.
void BindRollButtons(std::vector<CRollInfo>& rolls);
