#include "ui/PrintJobOptions.h"

#include <QPrintEngine>

namespace {

// Where Qt's print dialogs keep the CUPS options they set on a printer (page
// set, job priority, banner pages, pages per sheet, ...). Only Qt's CUPS
// engine holds it; other engines answer nothing.
constexpr auto kStoredCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

void setOption(QList<PrintJobOption> &options, const QByteArray &name, const QByteArray &value)
{
    for (PrintJobOption &option : options) {
        if (option.first == name) {
            option.second = value;
            return;
        }
    }
    options.append({name, value});
}

QByteArray sides(const PrintJobSettings &settings)
{
    switch (settings.duplex) {
    case QPrinter::DuplexNone:
        break;
    case QPrinter::DuplexAuto:
        // Turned the way the page is read.
        return settings.layout.orientation() == QPageLayout::Landscape ? "two-sided-short-edge"
                                                                       : "two-sided-long-edge";
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    }
    return "one-sided";
}

} // namespace

PrintJobSettings PrintJobSettings::of(const QPrinter &printer)
{
    return {printer.pageLayout(),
            printer.copyCount(),
            printer.collateCopies(),
            printer.duplex(),
            printer.colorMode(),
            printer.printEngine()->property(kStoredCupsOptions).toStringList()};
}

QList<PrintJobOption> printJobOptions(const PrintJobSettings &settings)
{
    QList<PrintJobOption> options;
    setOption(options, "media", settings.layout.pageSize().key().toUtf8());
    if (settings.layout.orientation() == QPageLayout::Landscape)
        setOption(options, "landscape", QByteArray());
    if (settings.copies > 1) {
        setOption(options, "copies", QByteArray::number(settings.copies));
        // "Collate" is what PPD drivers read; the IPP attribute is for the rest.
        if (settings.collate)
            setOption(options, "Collate", "True");
        setOption(options, "multiple-document-handling",
                  settings.collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies");
    }
    setOption(options, "sides", sides(settings));
    // The standard attribute, not a guess at the PPD's ColorModel choice
    // (Gray, Grayscale, KGray...): CUPS marks the PPD's own choice from it,
    // and driverless printers take it as it is. Colour is the queue's default.
    if (settings.colorMode == QPrinter::GrayScale)
        setOption(options, "print-color-mode", "monochrome");
    // The dialogs' own choices last, as Qt's engine puts them.
    for (qsizetype i = 0; i + 1 < settings.storedOptions.size(); i += 2)
        setOption(options, settings.storedOptions[i].toUtf8(), settings.storedOptions[i + 1].toUtf8());
    return options;
}
