// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of roll numbers from folder names, the ordered roll list and the roll buttons' binding.
#include <gtest/gtest.h>

#include "catalog/RollInfo.h"
#include "resources/Resources.h"

namespace {

// Only the last component of the path counts, and in it "roll" is found anywhere, whatever its
// case: "MyROLL5x" gives 5, while "/d/Roll5/Images" gives 0. A trailing slash leaves an empty last
// component, hence 0 for "Roll1/". Reading stops at the first character that is not a digit, a
// minus sign is kept, and a number too large for an int ends at 2147483647.
TEST(RollNumberOfFolder, FromTheFolderName) {
    struct Case {
        const char* path;
        int number;
    } cases[] = {
        {"/d/Images/Roll12", 12},
        {"/d/Images/roll 3", 3},
        {"/d/Images/Roll007", 7},
        {"/d/Images/Roll12b", 12},
        {"/d/Images/RollA", 0},
        {"/d/Images/Roll", 0},
        {"/d/Images/Roll-2", -2},
        {"/d/Images/RollCall", 0},
        {"/d/Payroll/Images/Roll4", 4},
        {"/d/Payroll", 0},
        {"/d/MyROLL5x", 5},
        {"Roll9", 9},
        {"/d/Images/Roll1/", 0},
        {"/d/Roll5/Images", 0},
        {"/d/Images/Roll99999999999", 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RollNumberOfFolder(c.path), c.number) << c.path;
    }
}

// Inserts the pairs one at a time in the order listed, so that order is the arrival order the
// ordering rules see.
std::vector<CRollInfo> Rolls(std::initializer_list<std::pair<const char*, int>> list) {
    std::vector<CRollInfo> rolls;
    for (const auto& [path, number] : list) {
        InsertRollOrdered(rolls, CRollInfo{path, number, 0});
    }
    return rolls;
}

// The four threes arrive as c3, B3, a3, A3 and end as a3, A3, B3, c3. Sorting by whole path would
// put /w/A3 first, and sorting by case would put A3 before a3.
TEST(InsertRollOrdered, AscendingEqualNumbersByNameWithoutCase) {
    auto rolls = Rolls({{"a10", 10},
                        {"a2", 2},
                        {"/x/c3", 3},
                        {"/y/B3", 3},
                        {"a1", 1},
                        {"/z/a3", 3},
                        {"/w/A3", 3}});
    std::vector<std::string> order;
    order.reserve(rolls.size());
    for (const CRollInfo& roll : rolls) {
        order.push_back(roll.m_strPath);
    }
    // By the folder's own name, not its path; names equal but for case keep arrival order.
    EXPECT_EQ(order,
              (std::vector<std::string>{"a1", "a2", "/z/a3", "/w/A3", "/y/B3", "/x/c3", "a10"}));
}

// The list becomes Roll1, Roll03, Roll3, because '0' sorts before '3' in the two names that share
// a number. The buttons follow that order, not the roll numbers: roll 3 sits on IDC_ROLL2.
TEST(RollLookups, FirstMatchOrZero) {
    auto rolls = Rolls({{"/r/Roll3", 3}, {"/r/Roll1", 1}, {"/r/Roll03", 3}});
    BindRollButtons(rolls);
    // Stops here on a wrong size, since the lines below index the list.
    ASSERT_EQ(rolls.size(), 3u);
    EXPECT_EQ(rolls[0].m_nButtonId, IDC_ROLL1);
    EXPECT_EQ(rolls[1].m_nButtonId, IDC_ROLL2);
    EXPECT_EQ(rolls[2].m_nButtonId, IDC_ROLL3);

    EXPECT_EQ(RollPathByNumber(rolls, 1), "/r/Roll1");
    EXPECT_EQ(RollPathByNumber(rolls, 3), "/r/Roll03"); // the first of the two threes by name
    EXPECT_EQ(RollPathByNumber(rolls, 2), "");
    EXPECT_EQ(RollPathByNumber(rolls, 0), "");
    EXPECT_EQ(RollNumberByButton(rolls, IDC_ROLL2), 3);
    EXPECT_EQ(RollNumberByButton(rolls, IDC_ROLL3), 3);
    EXPECT_EQ(RollNumberByButton(rolls, IDC_ROLL4), 0);
    EXPECT_EQ(ButtonByRollNumber(rolls, 3), IDC_ROLL2);
    EXPECT_EQ(ButtonByRollNumber(rolls, 7), 0);
    EXPECT_EQ(RollNumberByButton({}, IDC_ROLL1), 0);
}

TEST(BindRollButtons, TwelveButtonsInBindingOrder) {
    std::vector<CRollInfo> rolls(14);
    BindRollButtons(rolls);
    // The ids are written out one by one, so the test does not rely on their values being
    // consecutive.
    const int order[] = {IDC_ROLL1, IDC_ROLL2, IDC_ROLL3, IDC_ROLL4,  IDC_ROLL5,  IDC_ROLL6,
                         IDC_ROLL7, IDC_ROLL8, IDC_ROLL9, IDC_ROLL10, IDC_ROLL11, IDC_ROLL12};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(rolls[i].m_nButtonId, order[i]) << i;
    }
    // The thirteenth roll gets no button; 0 is also what ButtonByRollNumber gives for a roll it
    // does not find.
    EXPECT_EQ(rolls[12].m_nButtonId, 0);
}

} // namespace
