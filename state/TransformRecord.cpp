// SPDX-License-Identifier: GPL-3.0-or-later
// The eight numbers of a picture's saved state and their comma-separated text.
#include "imaging/TransformRecord.h"

#include "util/PathUtil.h"

#include <cstdio>

void CTransformRecord::Reset() {
    m_nValue1 = m_nValue2 = m_nValue3 = m_nValue4 = m_nValue5 = m_nValue6 = 0;
    m_nRotation = 0;
    m_bFlag = 0;
    Format();
}

void CTransformRecord::SetText(const std::string& text) {
    // Records written by other tools may stand in double quotes: one quote at each end goes.
    std::string unquoted = text;
    if (unquoted.size() >= 2) {
        if (unquoted.front() == '"') {
            unquoted.erase(0, 1);
        }
        if (!unquoted.empty() && unquoted.back() == '"') {
            unquoted.pop_back();
        }
    }
    m_strText = unquoted;
    Parse();
}

void CTransformRecord::Parse() {
    std::int32_t* numbers[] = {&m_nValue1, &m_nValue2, &m_nValue3,  &m_nValue4,
                               &m_nValue5, &m_nValue6, &m_nRotation};
    for (int k = 0; k < 7; ++k) {
        *numbers[k] = TextToInt(GetField(m_strText, k, ','));
    }
    m_bFlag = TextToInt(GetField(m_strText, 7, ',')) != 0 ? 1 : 0;
}

void CTransformRecord::Format() {
    char text[128];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d,%d,%d,%d", m_nValue1, m_nValue2, m_nValue3,
                  m_nValue4, m_nValue5, m_nValue6, m_nRotation, m_bFlag != 0 ? 1 : 0);
    m_strText = text;
}

std::string CTransformRecord::GetText() {
    Format();
    return m_strText;
}
