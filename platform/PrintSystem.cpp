// SPDX-License-Identifier: GPL-3.0-or-later
// The print system's answer to the last job handed over, through libcups.

#include "platform/PrintSystem.h"

#ifdef QUILLET_HAVE_CUPS
#include <cups/cups.h>
#endif

bool PrintSystemRefusedLastJob(std::string& reason) {
    reason.clear();
#ifdef QUILLET_HAVE_CUPS
    // libcups keeps the status of the last request per thread; the hand-over (cupsPrintFile, made
    // by Qt on this thread) sets it whether it succeeds or fails.
    if (cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const char* text = cupsLastErrorString();
        reason = text != nullptr ? text : ippErrorString(cupsLastError());
        return true;
    }
#endif
    return false;
}
