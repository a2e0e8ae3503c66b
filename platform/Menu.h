// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A menu: its items, as the system menu of a window is built from them.

#include <string>
#include <vector>

#include "platform/WinTypes.h"

// Menu item flags.
enum : UINT { MF_STRING = 0, MF_SEPARATOR = 0x800 };

class CMenu {
public:
    struct Item {
        UINT flags = MF_STRING;
        UINT_PTR id = 0;
        std::string text;
    };
    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, const std::string& text = {});
    const std::vector<Item>& Items() const { return m_items; }

private:
    std::vector<Item> m_items;
};
