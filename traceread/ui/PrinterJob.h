#pragma once

#include <QString>

#include <memory>

class QPrinter;
class QTemporaryFile;

// One print job on the program's printer, with an honest answer at the end.
//
// Qt's CUPS engine paints into a PDF file and hands it to the scheduler when
// the painter ends, but never looks at the scheduler's answer: a queue that
// rejects jobs, or a printer removed while the preview was open, loses the
// page while QPainter::end() says true and the printer's state says idle.
// So for a system printer the job paints into a PDF printer of its own, set
// up as the program's printer is (the same PDF that engine makes), and
// submits it with the scheduler's own call, whose answer it checks, with the
// options that engine would have given (copies, sides, the dialogs' choices).
// Where there is no CUPS (Windows), and for a printer that writes a file,
// the program's printer is painted on directly and its own report is checked.
class PrinterJob
{
public:
    explicit PrinterJob(QPrinter &printer);
    ~PrinterJob();
    PrinterJob(const PrinterJob &) = delete;
    PrinterJob &operator=(const PrinterJob &) = delete;

    // Where to paint the page: laid out as the program's printer is.
    QPrinter &device();

    // Call once the painter has ended, with what QPainter::end() returned.
    // Empty when the printer took the job, else why it did not.
    QString finish(bool painterEnded);

private:
    // Each platform's part: whether a job for a system printer goes through a
    // PDF of its own, and handing that PDF to the system with its answer.
    static bool submitsPdf();
    QString submitPdf() const;

    QPrinter &m_printer;
    std::unique_ptr<QTemporaryFile> m_file;
    std::unique_ptr<QPrinter> m_pdf;
};
