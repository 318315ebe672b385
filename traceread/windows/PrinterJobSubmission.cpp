#include "ui/PrinterJob.h"

// Without CUPS the program's printer is painted on directly.
bool PrinterJob::submitsPdf()
{
    return false;
}

QString PrinterJob::submitPdf() const
{
    return QString();
}
