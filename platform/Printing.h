// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Printing: the print dialog that hands back a printer device context, and the document and
// page calls on that context.

#include <memory>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/WinTypes.h"

// Print dialog flags, in and out.
enum : DWORD {
    PD_ALLPAGES = 0x0,
    PD_SELECTION = 0x1,
    PD_PAGENUMS = 0x2,
    PD_NOSELECTION = 0x4,
    PD_NOPAGENUMS = 0x8,
    PD_PRINTTOFILE = 0x20,
    PD_PRINTSETUP = 0x40,
    PD_RETURNDC = 0x100,
    PD_USEDEVMODECOPIESANDCOLLATE = 0x40000,
    PD_HIDEPRINTTOFILE = 0x100000,
};

struct PRINTDLG {
    DWORD Flags = 0;
    WORD nCopies = 1;
};

// The platform's print dialog. DoModal returns IDOK when the user chose to print; the range
// chosen is then in m_pd.Flags (PD_SELECTION, PD_PAGENUMS, or neither for all pages) and the
// printer's device context can be taken once. Printing to a PDF file stays offered even when
// PD_HIDEPRINTTOFILE is asked: without an installed printer it is the only way to print.
class CPrintDialog {
public:
    CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd = nullptr);
    ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    INT_PTR DoModal();
    // The chosen printer's device context; the caller owns it. Null before a confirmed DoModal
    // or when taken already.
    std::unique_ptr<CDC> TakePrinterDC();

    PRINTDLG m_pd;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

struct DOCINFO {
    int cbSize = 20;
    std::string lpszDocName;
    const char* lpszOutput = nullptr;
    const char* lpszDatatype = nullptr;
    DWORD fwType = 0;
};

// The print job on a printer context. Each returns a positive value on success and 0 or less on
// failure (the reason in GetLastError). Drawing calls work on the page between StartPage and
// EndPage, in device pixels, with (0, 0) at the top-left of the printable area.
int StartDoc(CDC& dc, const DOCINFO& info);
int StartPage(CDC& dc);
int EndPage(CDC& dc);
int EndDoc(CDC& dc);
// The print system's own reason for the last failed EndDoc on this thread (the queue rejects
// jobs, the scheduler is gone); empty when it gave none, and the system error code says why.
std::string PrintJobErrorText();

// Test seams. While scripted, the print dialog is not shown: each DoModal records the flags it
// was given and takes the next answer (cancel when the script has run out); a confirmed answer
// prints into a PDF file with the page set up as the answer says.
enum class PrintChoice { Cancel, Selection, AllPages, PageNumbers };
struct PrintDialogAnswer {
    PrintChoice choice = PrintChoice::Cancel;
    std::string strOutputFile; // the PDF written
    // Page size and margins in points (1/72 inch) and the resolution in dots per inch; a zero
    // size keeps the printer's default page.
    double dPageWidth = 0, dPageHeight = 0;
    double dMarginLeft = 0, dMarginTop = 0, dMarginRight = 0, dMarginBottom = 0;
    int nDpi = 600;
};
void ScriptPrintDialogs(std::vector<PrintDialogAnswer> answers);
void StopScriptingPrintDialogs();
const std::vector<DWORD>& RecordedPrintDialogFlags();

// Every document and page call made on a printer context, with the document name and whether
// the wait cursor showed at the time.
struct PrinterCall {
    std::string strName; // "StartDoc", "StartPage", "EndPage", "EndDoc"
    std::string strDocName;
    bool bWaitCursor = false;
};
const std::vector<PrinterCall>& RecordedPrinterCalls();
void ClearRecordedPrinterCalls();
// Makes the named call ("StartDoc", "StartPage", or "EndDoc" as when the print system refuses the
// finished job, with `strReason` as its reason) fail from now on; empty: none fails. A failing
// EndDoc still ends the document, so the PDF is written.
void FailPrinterCallForTest(const std::string& strName, const std::string& strReason = {});
