// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The eight numbers saved with a picture's state: six carried values, the rotation and a flag,
// with their comma-separated text form.

#include <cstdint>
#include <string>

class CTransformRecord {
public:
    CTransformRecord() = default;

    void Reset();
    void SetText(const std::string& text);
    void Parse();
    void Format();
    std::string GetText();

    std::int32_t m_nValue1 = 0;
    std::int32_t m_nValue2 = 0;
    std::int32_t m_nValue3 = 0;
    std::int32_t m_nValue4 = 0;
    std::int32_t m_nValue5 = 0;
    std::int32_t m_nValue6 = 0;
    std::int32_t m_nRotation = 0;
    std::uint8_t m_bFlag = 0;
    std::string m_strText = "0,0,0,0,0,0,0,0";
};
