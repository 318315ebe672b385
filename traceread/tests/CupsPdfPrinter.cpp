/*
 * Runs a private CUPS scheduler for print tests and asks it about its jobs. start() lays out a
 * temporary folder, writes the configuration, launches cupsd, waits for its socket and then adds
 * the queue with lpadmin. The administration commands are given that socket explicitly, whereas
 * the job queries go through libcups' default connection and so reach this scheduler only after
 * useInThisProcess() has set the environment. Finished PDFs are picked up from the user's home,
 * outside the temporary folder.
 */
#include "CupsPdfPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>

#include <cups/cups.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kScheduler = "/usr/sbin/cupsd";
const char *const kAdmin = "/usr/sbin/lpadmin";
const char *const kReject = "/usr/sbin/cupsreject";
const char *const kBackend = "/usr/lib/cups/backend/cups-pdf";
const char *const kDescription = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
}

// Asks the account database rather than $HOME, which may point elsewhere, for instance under sudo.
// $HOME serves only when the effective user has no entry.
QString homeFolder()
{
    const passwd *user = getpwuid(geteuid());
    return user ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath();
}

} // namespace

// QTemporaryDir replaces the X's with random characters. Keep the name short: the socket lies in
// this folder, and a Unix socket path is limited to about 108 bytes on Linux.
CupsPdfPrinter::CupsPdfPrinter() : m_folder(QDir::tempPath() + QStringLiteral("/cups-XXXXXX")) {}

CupsPdfPrinter::~CupsPdfPrinter()
{
    // The scheduler has to be gone before the members are destroyed, since m_folder then deletes
    // the spool and socket it works with.
    stop();
}

QString CupsPdfPrinter::unavailableReason()
{
    // Checks stop at the first obstacle, so the reason names one thing even if several are
    // lacking.
    if (geteuid() != 0)
        return QStringLiteral("the PDF printer needs root");
    for (const char *path : {kScheduler, kAdmin, kBackend, kDescription}) {
        if (!QFileInfo::exists(QLatin1String(path)))
            return QStringLiteral("%1 is not installed").arg(QLatin1String(path));
    }
    return QString();
}

QString CupsPdfPrinter::socketPath() const
{
    return m_folder.filePath(QStringLiteral("cups.sock"));
}

void CupsPdfPrinter::useInThisProcess() const
{
    // CUPS takes a server name that starts with a slash as the path of a local socket.
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
}

// Runs a command to its end, 20 seconds at most. Anything but a normal exit with status 0 counts
// as failure, and error then gets the program's name and its combined output; on success error is
// left alone.
bool CupsPdfPrinter::run(const QString &program, const QStringList &arguments, QString *error) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    *error = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAll()).trimmed();
    return false;
}

bool CupsPdfPrinter::start(QString *error)
{
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir root(m_folder.path());
    // These are the folders that cups-files.conf below refers to.
    for (const char *folder : {"spool", "tmp", "cache", "state", "log"})
        root.mkpath(QLatin1String(folder));
    // The filters run as the lp user: they must reach the spool and write temporary files.
    QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup
                                           | QFileDevice::ExeGroup);
    // Everyone may create files here, but the sticky bit lets users delete only their own, as in
    // /tmp. QFile's permissions have no flag for that bit, hence chmod.
    chmod(QFile::encodeName(root.filePath(QStringLiteral("tmp"))).constData(), 01777);

    // The socket is the only address listened on, so no network port is opened that could clash
    // with the machine's own scheduler.
    const QString scheduler = QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                                  .arg(socketPath());
    // A single arg() call fills every %1: with /tmp/cups-ab as root, TempDir becomes
    // /tmp/cups-ab/tmp.
    const QString files = QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                                         "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                         "PageLog %1/log/page_log\n")
                              .arg(root.path());
    if (!writeText(root.filePath(QStringLiteral("cupsd.conf")), scheduler)
        || !writeText(root.filePath(QStringLiteral("cups-files.conf")), files)) {
        *error = QStringLiteral("cannot write the scheduler's configuration");
        return false;
    }

    m_scheduler.setProcessChannelMode(QProcess::ForwardedChannels);
    // With -f cupsd stays in the foreground. If it went to the background, m_scheduler would see
    // its process end and could neither watch nor stop the real one.
    m_scheduler.start(QLatin1String(kScheduler),
                      {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")),
                       QStringLiteral("-s"), root.filePath(QStringLiteral("cups-files.conf"))});
    if (!m_scheduler.waitForStarted(10000)) {
        *error = QStringLiteral("the scheduler did not start");
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    // A started process does not listen yet; the socket's appearance shows that commands can reach
    // it.
    while (!QFileInfo::exists(socketPath())) {
        if (waited.elapsed() > 10000 || m_scheduler.state() != QProcess::Running) {
            *error = QStringLiteral("the scheduler ended or does not listen");
            stop();
            return false;
        }
        // Serves as the pause between looks, yet returns at once if cupsd ends, and lets QProcess
        // update state() although no event loop runs here.
        m_scheduler.waitForFinished(20);
    }
    // -E has to come after -p: there it enables the queue and makes it accept jobs, while ahead of
    // -p it would ask for encryption. The queue becomes the default only if adding it succeeded.
    // After a failure here the scheduler keeps running until stop() or the destructor.
    const QStringList server{QStringLiteral("-h"), socketPath()};
    return run(QLatin1String(kAdmin),
               server + QStringList{QStringLiteral("-p"), QLatin1String(kQueue), QStringLiteral("-E"),
                                    QStringLiteral("-v"), QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                                    QLatin1String(kDescription)},
               error)
        && run(QLatin1String(kAdmin), server + QStringList{QStringLiteral("-d"), QLatin1String(kQueue)}, error);
}

bool CupsPdfPrinter::refuseJobs(QString *error) const
{
    return run(QLatin1String(kReject), {QStringLiteral("-h"), socketPath(), QLatin1String(kQueue)}, error);
}

bool CupsPdfPrinter::removeQueue(QString *error) const
{
    return run(QLatin1String(kAdmin), {QStringLiteral("-h"), socketPath(), QStringLiteral("-x"), QLatin1String(kQueue)},
               error);
}

// May be called repeatedly or without a start. cupsd gets 5 seconds to end in good order before it
// is killed.
void CupsPdfPrinter::stop()
{
    if (m_scheduler.state() == QProcess::NotRunning)
        return;
    m_scheduler.terminate();
    if (!m_scheduler.waitForFinished(5000)) {
        m_scheduler.kill();
        m_scheduler.waitForFinished(5000);
    }
}

// Files are matched by name alone, whatever their age, so token must be unique to the job or a PDF
// from an earlier run is returned. It is placed in a wildcard pattern and should hold no *, ? or
// brackets.
QString CupsPdfPrinter::waitForPdf(const QString &token, int timeoutMilliseconds) const
{
    const QDir output(homeFolder() + QStringLiteral("/PDF"));
    QElapsedTimer waited;
    waited.start();
    do {
        const QStringList found = output.entryList({QStringLiteral("*%1*.pdf").arg(token)}, QDir::Files);
        if (!found.isEmpty()) {
            const QString path = output.filePath(found.first());
            // The file shows while the backend still writes it, and on a busy
            // machine the backend may pause for longer than a poll: wait for
            // the queue to finish its jobs, then until the file stops growing.
            while (activeJobs() > 0 && waited.elapsed() < timeoutMilliseconds)
                QThread::msleep(100);
            // No file has size -1, so at least one pause passes before two sizes can agree. Sizes
            // of 4096, 8192 and 8192 end the wait at the third look.
            qint64 size = -1;
            while (QFileInfo(path).size() != size) {
                size = QFileInfo(path).size();
                QThread::msleep(200);
            }
            return path;
        }
        QThread::msleep(100);
    } while (waited.elapsed() < timeoutMilliseconds);
    return QString();
}

int CupsPdfPrinter::activeJobs() const
{
    cups_job_t *jobs = nullptr;
    // The 0 asks for the jobs of all users, not just the caller's.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ACTIVE);
    cupsFreeJobs(count, jobs);
    return count;
}

std::map<std::string, std::string> CupsPdfPrinter::latestJobAttributes(const std::vector<const char *> &names) const
{
    std::map<std::string, std::string> found;
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue, 0, CUPS_WHICHJOBS_ALL);
    // The scheduler numbers jobs upwards from 1, so the highest id is the newest job and 0 can
    // stand for none.
    int latest = 0;
    for (int i = 0; i < count; ++i)
        latest = std::max(latest, jobs[i].id);
    cupsFreeJobs(count, jobs);
    if (latest == 0)
        return found;

    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    // The URI only names the queue; the request itself travels over the default connection,
    // whatever host is written here.
    const QByteArray queue = QByteArrayLiteral("ipp://localhost/printers/") + kQueue;
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, queue.constData());
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", latest);
    // The job's name is shown to its owner only.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(names.size()), nullptr,
                  names.data());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");   // frees the request
    for (ipp_attribute_t *attribute = ippFirstAttribute(response); attribute;
         attribute = ippNextAttribute(response)) {
        // Skips separators, which have no name, and the operation group with the response's
        // charset and language.
        if (!ippGetName(attribute) || ippGetGroupTag(attribute) != IPP_TAG_JOB)
            continue;
        // Longer values are cut to fit, at 255 characters.
        char text[256];
        ippAttributeString(attribute, text, sizeof text);
        found[ippGetName(attribute)] = text;
    }
    ippDelete(response);
    return found;
}
