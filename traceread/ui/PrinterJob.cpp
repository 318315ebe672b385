#include "ui/PrinterJob.h"

#include "ui/PrintJobOptions.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryFile>

#ifndef Q_OS_WIN
#include <cups/cups.h>
#endif

PrinterJob::PrinterJob(QPrinter &printer) : m_printer(printer)
{
#ifndef Q_OS_WIN
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        return;
    m_file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/traceread-print-XXXXXX.pdf"));
    if (!m_file->open())
        return;   // painting on the printer itself still reports what it can
    m_file->close();
    m_pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pdf->setOutputFormat(QPrinter::PdfFormat);
    m_pdf->setOutputFileName(m_file->fileName());
    m_pdf->setResolution(printer.resolution());
    m_pdf->setPageLayout(printer.pageLayout());
    m_pdf->setFullPage(printer.fullPage());
    m_pdf->setDocName(printer.docName());
    m_pdf->setCreator(printer.creator());
#endif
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
#ifdef Q_OS_WIN
    return QString();
#else
    // What Qt's engine would have sent with the page, and the colour mode.
    cups_option_t *options = nullptr;
    int count = 0;
    for (const PrintJobOption &option : printJobOptions(PrintJobSettings::of(m_printer)))
        count = cupsAddOption(option.first.constData(), option.second.constData(), count, &options);
    // A printer's instance ("queue/instance") prints on its queue.
    const QByteArray queue = m_printer.printerName().section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray title = m_printer.docName().toUtf8();
    const int job = cupsPrintFile(queue.constData(), QFile::encodeName(m_file->fileName()).constData(),
                                  title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (job <= 0)
        return QString::fromUtf8(cupsLastErrorString());
    return QString();
#endif
}
