// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tool tips of a window's controls, shown by the window system when the pointer rests on them.

#include <map>
#include <string>

#include "platform/WinTypes.h"

enum : UINT { TTS_ALWAYSTIP = 0x01 };

class CToolTipCtrl {
public:
    BOOL Create(CWnd* parent, UINT style = 0);
    void Activate(BOOL active);
    BOOL AddTool(CWnd* tool, const std::string& text);
    void UpdateTipText(const std::string& text, CWnd* tool);
    // The window system tracks the pointer itself; the relay is kept for the callers' order.
    void RelayEvent(MSG* msg);
    // The tip registered for tool; false when it has none.
    bool GetText(std::string& text, CWnd* tool) const;
    int GetToolCount() const { return static_cast<int>(m_tips.size()); }
    bool IsCreated() const { return m_parent != nullptr; }

private:
    void Apply(CWnd* tool) const;
    CWnd* m_parent = nullptr;
    bool m_bActive = false;
    std::map<CWnd*, std::string> m_tips;
};
