// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The print system behind the printer (CUPS), asked directly where Qt does not tell: Qt's CUPS
// back end hands the job over and drops the answer, so a queue that rejects jobs or a scheduler
// that has stopped would lose the print in silence.

#include <string>

// True when the print system refused the job that this thread last handed to it (the queue
// rejects jobs, the scheduler is gone, the printer was removed), with the print system's own
// reason. A job that was queued, on a disabled printer too, is no refusal. Call it right after the
// hand-over, on the thread that made it. False where there is no print system to ask.
bool PrintSystemRefusedLastJob(std::string& reason);

// The statuses of the print system's protocol (IPP) that its answers to a hand-over carry.
enum IppStatus : int {
    kIppOk = 0x0000,
    kIppOkIgnoredOrSubstituted = 0x0001,
    kIppOkEventsComplete = 0x0007,
    kIppClientErrorNotFound = 0x0406,
    kIppServerErrorInternal = 0x0500,
    kIppServerErrorServiceUnavailable = 0x0503, // the scheduler cannot be reached
    kIppServerErrorNotAcceptingJobs = 0x0506,
};

// Whether an answer refuses the job: every status outside the successful ones (0x0000-0x00FF)
// does. The reason is the answer's text, or the status's name when the text is empty.
bool IsJobRefusal(int status, const std::string& text, const std::string& statusName,
                  std::string& reason);
