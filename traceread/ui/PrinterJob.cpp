/*
 * Chooses what a page is painted on and tells how the job ended. The constructor prepares a
 * temporary PDF printer where jobs are submitted that way; device() gives that or the caller's
 * printer, and finish() checks whichever was used once the painter has ended.
 */
#include "ui/PrinterJob.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryFile>

PrinterJob::PrinterJob(QPrinter &printer) : m_printer(printer)
{
    if (!submitsPdf() || printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return;
    m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/traceread-print-XXXXXX.pdf"));
    if (!m_file->open())
        return;   // painting on the printer itself still reports what it can
    // Only the unique name is needed from here on: the PDF printer writes to that path itself, and
    // QTemporaryFile still deletes the file when the job is destroyed.
    m_file->close();
    m_pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pdf->setOutputFormat(QPrinter::PdfFormat);
    m_pdf->setOutputFileName(m_file->fileName());
    m_pdf->setResolution(printer.resolution());
    m_pdf->setPageLayout(printer.pageLayout());
    m_pdf->setFullPage(printer.fullPage());
    m_pdf->setDocName(printer.docName());
    m_pdf->setCreator(printer.creator());
}

PrinterJob::~PrinterJob() = default;

QPrinter &PrinterJob::device()
{
    return m_pdf ? *m_pdf : m_printer;
}

QString PrinterJob::finish(bool painterEnded)
{
    if (!painterEnded)
        return QStringLiteral("the page could not be finished");
    if (!m_pdf) {
        const QPrinter::PrinterState state = m_printer.printerState();
        if (state == QPrinter::Error || state == QPrinter::Aborted)
            return QStringLiteral("the printer reported an error");
        return QString();
    }
    return submitPdf();
}
