// SPDX-License-Identifier: GPL-3.0-or-later
// The print dialog over Qt's, and the printer device context over a QPrinter: document and
// page calls, and the page's painter for the drawing calls.

#include "platform/Printing.h"

#include "platform/DcImpl.h"
#include "platform/PrintSystem.h"
#include "platform/UiThread.h"
#include "platform/WindowImpl.h"

#include <QApplication>
#include <QCursor>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <cerrno>
#include <unistd.h>

namespace {

// One print job: the printer chosen in the dialog and the painter on its pages.
struct PrintJob {
    // Shared with the device context, so the printer outlives the dialog that set it up.
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter; // after the printer: ends the document first when the job goes
    // Pages begun in the current document: StartPage uses it to skip the break before the first
    // page, EndDoc to spot an empty document.
    int nPages = 0;
};

// State for running without a real dialog or printer: scripted answers, what was recorded, and the
// one call that is made to fail.
struct PrintSeams {
    bool scripted = false;
    std::vector<PrintDialogAnswer> answers;
    std::size_t next = 0;
    std::vector<DWORD> flags;
    std::vector<PrinterCall> calls;
    std::string failing;
    std::string failingReason;
};

PrintSeams& Seams() {
    static PrintSeams seams;
    return seams;
}

// Null for a context that carries no print job; each caller tests for that before using the
// pointer.
PrintJob* JobOf(CDC& dc) {
    return static_cast<PrintJob*>(dc.m_impl->job.get());
}

// Called before the checks in the document and page calls, so a call that then fails is recorded
// as well. Nothing is recorded unless dialogs are scripted.
void Record(PrintJob* job, const char* name) {
    if (!Seams().scripted) {
        return;
    }
    const QCursor* cursor = QApplication::overrideCursor();
    Seams().calls.push_back({name, job != nullptr ? job->printer.docName().toStdString() : "",
                             cursor != nullptr && cursor->shape() == Qt::WaitCursor});
}

// Per thread, like the status libcups keeps, so that a reason is read on the thread whose
// hand-over was refused.
std::string& JobErrorText() {
    thread_local std::string text;
    return text;
}

// Does not depend on scripted: a name set by FailPrinterCallForTest also fails calls on a printer
// chosen in the real dialog.
bool FailsForTest(const char* name) {
    if (Seams().failing != name) {
        return false;
    }
    errno = EIO;
    if (Seams().failing == "EndDoc") {
        JobErrorText() = Seams().failingReason; // the print system's, as it refused the job
    }
    return true;
}

// Why a document could not be started: the output file's folder refused, or the device did.
int StartError(const QPrinter& printer) {
    const std::string file = printer.outputFileName().toLocal8Bit().toStdString();
    if (!file.empty()) {
        // The folder of "out.pdf" is ".", of "/out.pdf" it is "/", and of "/tmp/out.pdf" it is
        // "/tmp".
        const std::size_t slash = file.find_last_of('/');
        const std::string folder =
            slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
        // Creating a file needs both write and search permission on its folder. access leaves the
        // cause in errno, such as ENOENT for a missing folder.
        if (::access(folder.c_str(), W_OK | X_OK) != 0) {
            return errno;
        }
    }
    return EIO;
}

// The scripted answer's page on a PDF printer.
void SetUpPdf(QPrinter& printer, const PrintDialogAnswer& answer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(answer.strOutputFile.c_str()));
    printer.setResolution(answer.nDpi);
    // Without a positive width and height the printer keeps the page it already has.
    if (answer.dPageWidth > 0 && answer.dPageHeight > 0) {
        // Page sizes are held upright; a wide page is an upright one turned.
        const bool bWide = answer.dPageWidth > answer.dPageHeight;
        // A page of 842 by 595 points is wide: it is stored as 595 by 842 and turned by Landscape
        // below.
        const QSizeF upright = bWide ? QSizeF(answer.dPageHeight, answer.dPageWidth)
                                     : QSizeF(answer.dPageWidth, answer.dPageHeight);
        const QPageSize size(upright, QPageSize::Point, QString(), QPageSize::ExactMatch);
        const QMarginsF margins(answer.dMarginLeft, answer.dMarginTop, answer.dMarginRight,
                                answer.dMarginBottom);
        printer.setPageLayout(QPageLayout(size,
                                          bWide ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          margins, QPageLayout::Point, QMarginsF(0, 0, 0, 0)));
    }
}

} // namespace

struct CPrintDialog::Impl {
    std::unique_ptr<CDC> dc;
};

CPrintDialog::CPrintDialog(BOOL /*bPrintSetupOnly*/, DWORD dwFlags, CWnd* /*pParentWnd*/)
    : m_impl(std::make_unique<Impl>()) {
    m_pd.Flags = dwFlags | PD_RETURNDC;
}

CPrintDialog::~CPrintDialog() = default;

INT_PTR CPrintDialog::DoModal() {
    AssertUiThread("the print dialog");
    // Drops the context of an earlier run, so that after a cancel TakePrinterDC cannot hand out an
    // old one.
    m_impl->dc.reset();
    auto job = std::make_shared<PrintJob>();
    QPrinter& printer = job->printer;
    PrintChoice choice = PrintChoice::Cancel;
    if (Seams().scripted) {
        // Recorded before the choice rewrites the flags further down, so the list shows what the
        // caller asked for.
        Seams().flags.push_back(m_pd.Flags);
        // Once the scripted answers run out, choice stays at Cancel.
        if (Seams().next < Seams().answers.size()) {
            const PrintDialogAnswer& answer = Seams().answers[Seams().next++];
            choice = answer.choice;
            SetUpPdf(printer, answer);
        }
    } else {
        printer.setPrintRange((m_pd.Flags & PD_SELECTION) != 0 ? QPrinter::Selection
                                                               : QPrinter::AllPages);
        QPrintDialog dialog(&printer);
        winsys::KeepAboveCaller(dialog);
        // The PD_NO flags forbid, while Qt's options allow, hence the test for a clear bit.
        dialog.setOption(QAbstractPrintDialog::PrintSelection, (m_pd.Flags & PD_NOSELECTION) == 0);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, (m_pd.Flags & PD_NOPAGENUMS) == 0);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        // Printing to a PDF file stays offered whatever was asked: on a desktop without an
        // installed printer it is the only way to print.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        if (dialog.exec() == QDialog::Accepted) {
            switch (printer.printRange()) {
            case QPrinter::Selection:
                choice = PrintChoice::Selection;
                break;
            case QPrinter::PageRange:
            case QPrinter::CurrentPage:
                choice = PrintChoice::PageNumbers;
                break;
            default:
                choice = PrintChoice::AllPages;
                break;
            }
        }
    }
    if (choice == PrintChoice::Cancel) {
        return IDCANCEL;
    }
    // The old range bits go first, because all pages is expressed by neither bit being set; a
    // PD_SELECTION passed in would otherwise survive that choice.
    m_pd.Flags &= ~static_cast<DWORD>(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE);
    if (choice == PrintChoice::Selection) {
        m_pd.Flags |= PD_SELECTION;
    } else if (choice == PrintChoice::PageNumbers) {
        m_pd.Flags |= PD_PAGENUMS;
    }
    m_pd.nCopies = static_cast<WORD>(printer.copyCount());

    auto dc = std::make_unique<CDC>();
    CDC::Impl& impl = *dc->m_impl;
    // Taken from the printer after the choice, so the size in device pixels already reflects the
    // chosen paper, orientation and resolution.
    impl.deviceSize = QSize(printer.width(), printer.height());
    impl.origin = QPoint(0, 0);
    impl.clip = QRect(QPoint(0, 0), impl.deviceSize);
    impl.job = std::move(job);
    m_impl->dc = std::move(dc);
    return IDOK;
}

// Gives up ownership: a second call returns null, as does a call after a cancelled dialog.
std::unique_ptr<CDC> CPrintDialog::TakePrinterDC() {
    return std::move(m_impl->dc);
}

// Returns 1, or 0 with the cause in errno. It has to come before StartPage, which demands an
// active painter.
int StartDoc(CDC& dc, const DOCINFO& info) {
    PrintJob* job = JobOf(dc);
    JobErrorText().clear();
    if (job != nullptr) {
        job->printer.setDocName(QString::fromLocal8Bit(info.lpszDocName.c_str()));
        // A null lpszOutput keeps the destination picked in the dialog.
        if (info.lpszOutput != nullptr) {
            job->printer.setOutputFileName(QString::fromLocal8Bit(info.lpszOutput));
        }
    }
    Record(job, "StartDoc");
    if (job == nullptr || job->painter.isActive()) {
        errno = EINVAL;
        return 0;
    }
    if (FailsForTest("StartDoc")) {
        return 0;
    }
    if (!job->painter.begin(&job->printer)) {
        errno = StartError(job->printer);
        return 0;
    }
    job->nPages = 0;
    // From here until EndDoc the context's drawing calls have the page's painter as their device.
    dc.m_impl->device = &job->painter;
    return 1;
}

int StartPage(CDC& dc) {
    PrintJob* job = JobOf(dc);
    Record(job, "StartPage");
    if (job == nullptr || !job->painter.isActive()) {
        errno = EINVAL;
        return 0;
    }
    if (FailsForTest("StartPage")) {
        return 0;
    }
    // The document opens on its first page; later pages are asked for.
    if (job->nPages > 0 && !job->printer.newPage()) {
        errno = EIO;
        return 0;
    }
    // Counted only after success, so a failed first page still leaves the document empty for
    // EndDoc.
    ++job->nPages;
    return 1;
}

// Ends nothing in the printer: the page break is made by the next StartPage, which avoids a blank
// sheet after the last page.
int EndPage(CDC& dc) {
    PrintJob* job = JobOf(dc);
    Record(job, "EndPage");
    return job != nullptr && job->painter.isActive() ? 1 : 0;
}

int EndDoc(CDC& dc) {
    PrintJob* job = JobOf(dc);
    Record(job, "EndDoc");
    JobErrorText().clear();
    if (job == nullptr || !job->painter.isActive()) {
        return 0;
    }
    // Documents without pages are aborted before the painter ends, since ending it is what hands
    // the job over; they count as success.
    const bool bPages = job->nPages > 0;
    if (!bPages) {
        // No page was started: nothing goes to the printer.
        job->printer.abort();
    }
    const bool bEnded = job->painter.end();
    // Cleared whether or not the end succeeded, so that no drawing call reaches a painter that is
    // no longer active.
    dc.m_impl->device = nullptr;
    if (!bPages) {
        return 1;
    }
    // Ending the painter handed the job over: ask whether it was taken.
    if (FailsForTest("EndDoc")) {
        return 0;
    }
    if (!bEnded || job->printer.printerState() == QPrinter::Error) {
        errno = EIO;
        return 0;
    }
    // Only native output goes through the print system. For a PDF file its last status would
    // belong to some other request. The reason for a refusal goes to JobErrorText.
    if (job->printer.outputFormat() == QPrinter::NativeFormat &&
        PrintSystemRefusedLastJob(JobErrorText())) {
        return 0;
    }
    return 1;
}

std::string PrintJobErrorText() {
    return JobErrorText();
}

// Starts a fresh script with empty records, but keeps a failure set by FailPrinterCallForTest.
void ScriptPrintDialogs(std::vector<PrintDialogAnswer> answers) {
    Seams().scripted = true;
    Seams().answers = std::move(answers);
    Seams().next = 0;
    Seams().flags.clear();
    Seams().calls.clear();
}

// Replaces the whole state, and so also drops the failing call and the records.
void StopScriptingPrintDialogs() {
    Seams() = PrintSeams();
}

const std::vector<DWORD>& RecordedPrintDialogFlags() {
    return Seams().flags;
}

// Refers to the live list: later calls add to it, and clearing or rescripting empties it.
const std::vector<PrinterCall>& RecordedPrinterCalls() {
    return Seams().calls;
}

void ClearRecordedPrinterCalls() {
    Seams().calls.clear();
}

// Stays in force for each call of that name until it is replaced or scripting stops. The reason is
// used only for "EndDoc".
void FailPrinterCallForTest(const std::string& strName, const std::string& strReason) {
    Seams().failing = strName;
    Seams().failingReason = strReason;
}
