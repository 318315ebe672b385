#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

// A CUPS scheduler of the test's own with one PDF queue: its configuration,
// spool and socket live in a temporary folder, so it never meets the
// machine's scheduler or another test run. The PDF backend writes to the
// PDF folder in the home of the user who prints.
//
// Needs root (the backend runs as root) and the cups, cups-bsd and
// printer-driver-cups-pdf packages; unavailableReason() says what is missing.
class CupsPdfPrinter
{
public:
    static constexpr const char *kQueue = "PDF";

    CupsPdfPrinter();
    ~CupsPdfPrinter();   // stops the scheduler
    CupsPdfPrinter(const CupsPdfPrinter &) = delete;
    CupsPdfPrinter &operator=(const CupsPdfPrinter &) = delete;

    // Why the scheduler cannot run on this machine; empty when it can.
    static QString unavailableReason();

    // Points this process's CUPS clients (Qt's print support among them) at
    // the scheduler's socket. Call before anything asks for printers; until
    // start() they find no scheduler and so no printer.
    void useInThisProcess() const;

    // Starts the scheduler and adds the queue as the default; false with a
    // reason when that fails.
    bool start(QString *error);
    void stop();

    // The queue refuses every job from now on, as "cupsreject" makes it.
    bool refuseJobs(QString *error) const;
    // The queue is deleted, as when an administrator removes the printer.
    bool removeQueue(QString *error) const;

    // Waits for the backend's PDF whose name contains token; empty if none
    // came within the time.
    QString waitForPdf(const QString &token, int timeoutMilliseconds) const;

    // The named attributes of the queue's latest job as the scheduler holds
    // them, each as text; empty when there is no job. A job's options are
    // read with Get-Job-Attributes: the job list leaves them out.
    std::map<std::string, std::string> latestJobAttributes(const std::vector<const char *> &names) const;

private:
    QString socketPath() const;
    // Jobs of the queue not yet completed, cancelled or aborted.
    int activeJobs() const;
    bool run(const QString &program, const QStringList &arguments, QString *error) const;

    QTemporaryDir m_folder;
    QProcess m_scheduler;
};
