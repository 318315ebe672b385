/*
 * Checks how print settings turn into the name and value options of a print job. Each case starts
 * from the same A4 portrait settings, changes what it is about and compares the whole option list,
 * so an extra, missing or reordered option fails it as well as a wrong value.
 */
#include "ui/PrintJobOptions.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Margins are zero, and everything but the layout keeps the defaults of PrintJobSettings, which
// the first case pins down: media and sides only.
PrintJobSettings a4(QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    PrintJobSettings settings;
    settings.layout = QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF());
    return settings;
}

// Joins the options in order into one string, such as "media=A4 sides=one-sided ", so that a
// failure prints both lists readably. An option with an empty value still shows, as "landscape= ".
std::string listed(const QList<PrintJobOption> &options)
{
    std::string text;
    for (const auto &[name, value] : options)
        text += name.toStdString() + '=' + value.toStdString() + ' ';
    return text;
}

TEST(PrintJobOptions, CarryThePrinterSetUp)
{
    // A case holds a function rather than ready settings, so it states only its difference from
    // the A4 defaults.
    const struct
    {
        const char *name;
        std::function<void(PrintJobSettings &)> setUp;
        QList<PrintJobOption> expected;
    } cases[] = {
        {"defaults", [](PrintJobSettings &) {}, {{"media", "A4"}, {"sides", "one-sided"}}},
        {"landscape Letter",
         [](PrintJobSettings &s) {
             s.layout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF());
         },
         {{"media", "Letter"}, {"landscape", ""}, {"sides", "one-sided"}}},
        {"3 copies collated",
         [](PrintJobSettings &s) {
             // Collated copies add a Collate option besides the handling one; the uncollated case
             // below has only the latter. A single copy gives none of the three.
             s.copies = 3;
             s.collate = true;
         },
         {{"media", "A4"},
          {"copies", "3"},
          {"Collate", "True"},
          {"multiple-document-handling", "separate-documents-collated-copies"},
          {"sides", "one-sided"}}},
        {"2 copies uncollated",
         [](PrintJobSettings &s) {
             s.copies = 2;
             s.collate = false;
         },
         {{"media", "A4"},
          {"copies", "2"},
          {"multiple-document-handling", "separate-documents-uncollated-copies"},
          {"sides", "one-sided"}}},
        {"long edge", [](PrintJobSettings &s) { s.duplex = QPrinter::DuplexLongSide; },
         {{"media", "A4"}, {"sides", "two-sided-long-edge"}}},
        {"short edge", [](PrintJobSettings &s) { s.duplex = QPrinter::DuplexShortSide; },
         {{"media", "A4"}, {"sides", "two-sided-short-edge"}}},
        {"both sides, portrait", [](PrintJobSettings &s) { s.duplex = QPrinter::DuplexAuto; },
         {{"media", "A4"}, {"sides", "two-sided-long-edge"}}},
        {"both sides, landscape",
         [](PrintJobSettings &s) {
             // Replaces the whole settings object, so duplex must be set after it. Automatic
             // duplex follows the orientation: long edge in portrait, short edge here.
             s = a4(QPageLayout::Landscape);
             s.duplex = QPrinter::DuplexAuto;
         },
         {{"media", "A4"}, {"landscape", ""}, {"sides", "two-sided-short-edge"}}},
        {"grayscale", [](PrintJobSettings &s) { s.colorMode = QPrinter::GrayScale; },
         {{"media", "A4"}, {"sides", "one-sided"}, {"print-color-mode", "monochrome"}}},
        {"dialog options",
         [](PrintJobSettings &s) {
             // A flat list with names and values taking turns: page-set is odd, job-priority is
             // 70, job-sheets is "standard,none".
             s.storedOptions = {"page-set", "odd", "job-priority", "70", "job-sheets", "standard,none"};
         },
         {{"media", "A4"},
          {"sides", "one-sided"},
          {"page-set", "odd"},
          {"job-priority", "70"},
          {"job-sheets", "standard,none"}}},
        // The dialog's own choice of a name wins; a name without value is no option.
        {"dialog options replace",
         [](PrintJobSettings &s) {
             s.duplex = QPrinter::DuplexLongSide;
             // The stored one-sided replaces the long edge set above, in the same place and
             // without a second sides entry; number-up is last with no value after it and is
             // dropped.
             s.storedOptions = {"sides", "one-sided", "number-up"};
         },
         {{"media", "A4"}, {"sides", "one-sided"}}},
    };
    // Fresh settings for each case, so nothing carries over from the one before.
    for (const auto &c : cases) {
        PrintJobSettings settings = a4();
        c.setUp(settings);
        EXPECT_EQ(listed(printJobOptions(settings)), listed(c.expected)) << c.name;
    }
}

} // namespace
