// SPDX-License-Identifier: GPL-3.0-or-later
// The print job frame: document and page calls, and the printer error message.

#include "print/PrintJob.h"

#include "platform/Printing.h"
#include "resources/Strings.h"
#include "util/PathUtil.h"

#include <algorithm>
#include <limits>

namespace {

void ReportPrinterError(const std::string& strCall) {
    // The reason is read before anything else can change it: the print system's own, when it
    // refused the job, else the system's error text.
    std::string strReason = PrintJobErrorText();
    if (strReason.empty()) {
        strReason = LastErrorText();
    }
    AfxMessageBox(IDS_PRINTER_ERROR, MbIcon::Stop, MbButtons::Ok, strCall, strReason);
}

} // namespace

bool PrintOnePage(CDC& dc, const std::string& strDocName, const std::function<void()>& drawPage) {
    DOCINFO info;
    info.lpszDocName = strDocName;
    if (StartDoc(dc, info) <= 0) {
        ReportPrinterError("StartDoc");
        return false;
    }
    bool bPrinted = false;
    if (StartPage(dc) > 0) {
        drawPage();
        EndPage(dc);
        bPrinted = true;
    } else {
        ReportPrinterError("StartPage");
    }
    // The print system may still refuse the finished job (a queue that rejects jobs, a scheduler
    // that stopped while the dialog was open): the print must not be lost in silence.
    if (EndDoc(dc) <= 0 && bPrinted) {
        ReportPrinterError("EndDoc");
        bPrinted = false;
    }
    return bPrinted;
}
