// SPDX-License-Identifier: GPL-3.0-or-later
// Tool tips of a window's controls, as Qt tool tips of their widgets.
#include "platform/ToolTip.h"

#include "platform/Accessibility.h"
#include "platform/WindowImpl.h"

BOOL CToolTipCtrl::Create(CWnd* parent, UINT) {
    m_parent = parent;
    return parent != nullptr ? TRUE : FALSE;
}

void CToolTipCtrl::Activate(BOOL active) {
    m_bActive = active != FALSE;
    for (const auto& [tool, text] : m_tips) {
        Apply(tool);
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const std::string& text) {
    if (m_parent == nullptr || tool == nullptr) {
        return FALSE;
    }
    m_tips[tool] = text;
    Apply(tool);
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(const std::string& text, CWnd* tool) {
    if (auto it = m_tips.find(tool); it != m_tips.end()) {
        it->second = text;
        Apply(tool);
    }
}

void CToolTipCtrl::RelayEvent(MSG*) {}

bool CToolTipCtrl::GetText(std::string& text, CWnd* tool) const {
    auto it = m_tips.find(tool);
    if (it == m_tips.end()) {
        return false;
    }
    text = it->second;
    return true;
}

void CToolTipCtrl::Apply(CWnd* tool) const {
    if (tool->m_hWnd == nullptr || !tool->m_impl->widget) {
        return;
    }
    // Tips show over a window that is not the active one too.
    tool->m_impl->widget->window()->setAttribute(Qt::WA_AlwaysShowToolTips);
    auto it = m_tips.find(tool);
    const QString text =
        it != m_tips.end() ? QString::fromLocal8Bit(it->second.c_str()) : QString();
    tool->m_impl->widget->setToolTip(m_bActive ? text : QString());
    // The tip says what the control does: a screen reader reads it as the control's name, tips
    // shown or not.
    SetAccessibleName(tool, it != m_tips.end() ? it->second : std::string());
}
