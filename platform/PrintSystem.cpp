// SPDX-License-Identifier: GPL-3.0-or-later
// The print system's answer to the last job handed over, through libcups.

#include "platform/PrintSystem.h"

#ifdef QUILLET_HAVE_CUPS
#include <cups/cups.h>
#endif

bool IsJobRefusal(int status, const std::string& text, const std::string& statusName,
                  std::string& reason) {
    constexpr int kLastSuccessful = 0x00FF;
    if (status >= kIppOk && status <= kLastSuccessful) {
        reason.clear();
        return false;
    }
    reason = text.empty() ? statusName : text;
    return true;
}

bool PrintSystemRefusedLastJob(std::string& reason) {
    reason.clear();
#ifdef QUILLET_HAVE_CUPS
    // libcups keeps the status of the last request per thread; the hand-over (cupsPrintFile, made
    // by Qt on this thread) sets it whether it succeeds or fails.
    const ipp_status_t status = cupsLastError();
    const char* text = cupsLastErrorString();
    const char* name = ippErrorString(status);
    return IsJobRefusal(static_cast<int>(status), text != nullptr ? text : "",
                        name != nullptr ? name : "", reason);
#else
    return false;
#endif
}
