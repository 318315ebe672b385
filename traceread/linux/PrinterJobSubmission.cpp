#include "ui/PrinterJob.h"

#include "ui/PrintJobOptions.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryFile>

#include <cups/cups.h>

bool PrinterJob::submitsPdf()
{
    return true;
}

QString PrinterJob::submitPdf() const
{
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
}
