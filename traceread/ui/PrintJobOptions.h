#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QPrinter>
#include <QStringList>

using PrintJobOption = QPair<QByteArray, QByteArray>;

// What a print job is to carry of the printer's set-up.
struct PrintJobSettings
{
    QPageLayout layout;   // paper and orientation
    int copies = 1;
    bool collate = true;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QStringList storedOptions;   // names and values in turn, as Qt's print dialogs keep them

    static PrintJobSettings of(const QPrinter &printer);
};

// The CUPS options, by name and value, that print a job as the operator set
// up the printer: what Qt's own engine gives the scheduler (paper,
// orientation, copies, sides, the options its print dialogs keep on the
// printer) and the colour mode, which that engine leaves out. One value per
// name; a later one replaces an earlier one, as cupsAddOption does.
QList<PrintJobOption> printJobOptions(const PrintJobSettings &settings);
