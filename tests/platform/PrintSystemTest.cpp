// SPDX-License-Identifier: GPL-3.0-or-later
// The print system's answer to a job handed over: which answers lose the print.
#include <gtest/gtest.h>

#include <string>

#include "platform/PrintSystem.h"

// Statuses from 0 to 0x00FF count as success; 0x0300 and the -1 of a missing answer are refusals
// like the error statuses. A refusal gives the answer's own text as the reason, or the passed
// status name if that text is empty.
TEST(PrintSystem, AnAnswerRefusesTheJobUnlessItsStatusIsASuccessfulOne) {
    struct Case {
        const char* what;
        int status;
        const char* text;
        bool refused;
        const char* reason;
    };
    const Case cases[] = {
        {"accepted", kIppOk, "successful-ok", false, ""},
        {"accepted with an attribute ignored", kIppOkIgnoredOrSubstituted, "", false, ""},
        {"accepted, last successful status", 0x00FF, "", false, ""},
        {"queue not accepting jobs", kIppServerErrorNotAcceptingJobs,
         "The printer or class is not currently accepting jobs.", true,
         "The printer or class is not currently accepting jobs."},
        {"scheduler stopped", kIppServerErrorServiceUnavailable, "Connection refused", true,
         "Connection refused"},
        {"printer removed, no text", kIppClientErrorNotFound, "", true, "the status's name"},
        {"redirection", 0x0300, "", true, "the status's name"},
        {"no answer at all", -1, "", true, "the status's name"},
    };
    for (const Case& c : cases) {
        // Filled beforehand so that the accepted cases prove the reason is cleared.
        // "successful-ok" comes with a text, yet the reason must end up empty.
        std::string reason = "left from before";
        EXPECT_EQ(IsJobRefusal(c.status, c.text, "the status's name", reason), c.refused) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
}
