/*
 * Runs the demo data generator as a separate process, once for each pair of time zone and
 * reference day, and checks the names of the files it writes and the modification time of one of
 * them. The zone goes to the child through its environment, so the test's own zone never changes.
 * The names must follow the local calendar, while the file time is compared in UTC, which gives
 * the same answer wherever the test runs.
 */
#include "PlatformSkips.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The generator run in a time zone of its own, for one reference day.
struct DemoCase
{
    const char *zone;
    const char *day;
    // The calibration's last point, 08:41:59 local on the reference day, in UTC.
    const char *calibrationEndUtc;
};

// Local wall-clock names and times whatever the zone's offset, in winter and in summer.
TEST(DemoRawData, NamesAndFileTimesAreLocalWallClockInEveryTimeZone)
{
    SKIP_ON_WINDOWS("time zones are set through TZ, which the Windows C library reads otherwise");
    // The offset differs in each row: Amsterdam is one hour ahead of UTC in winter and two in
    // summer, New York five behind and four. So 08:41:59 local becomes 07:41:59, 06:41:59,
    // 13:41:59 and 12:41:59.
    const DemoCase cases[] = {
        {"Europe/Amsterdam", "2026-01-15", "2026-01-15T07:41:59Z"},
        {"Europe/Amsterdam", "2026-07-15", "2026-07-15T06:41:59Z"},
        {"America/New_York", "2026-01-15", "2026-01-15T13:41:59Z"},
        {"America/New_York", "2026-07-15", "2026-07-15T12:41:59Z"},
    };
    for (const DemoCase &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.day);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QProcess generator;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Added to a copy of the system's environment, so the generator still finds whatever else
        // it needs there.
        environment.insert(QStringLiteral("TZ"), QString::fromLatin1(c.zone));
        generator.setProcessEnvironment(environment);
        generator.start(QStringLiteral(TRACEREAD_DEMO_GENERATOR),
                        {QStringLiteral("write"), folder.path(), QString::fromLatin1(c.day)});
        ASSERT_TRUE(generator.waitForFinished(60000));
        ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

        const QString day = QString::fromLatin1(c.day).remove(QLatin1Char('-'));
        // Counted on the calendar and not on the digits, so a reference day early in a month would
        // work too.
        const QString dayBefore = QDate::fromString(QString::fromLatin1(c.day), Qt::ISODate)
                                      .addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        const QString threeDaysBefore = QDate::fromString(QString::fromLatin1(c.day), Qt::ISODate)
                                            .addDays(-3).toString(QStringLiteral("yyyyMMdd"));
        QStringList expected{"Hg_" + dayBefore + "_0000.rec", "Hg_" + day + "_0830.rec", "Hg_" + day + "_0845.rec",
                             "Hg_" + day + "_1130.rec", "Hg_" + threeDaysBefore + "_1400.rec"};
        // The file from three days before comes last in the list above but first by name, and the
        // folder is listed by name.
        expected.sort();
        // Joined into one string, so a failure prints both complete lists.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name).join(' ').toStdString(),
                  expected.join(' ').toStdString());

        const QFileInfo calibration(QDir(folder.path()).filePath("Hg_" + day + "_0830.rec"));
        const QDateTime written = calibration.lastModified().toUTC();
        EXPECT_EQ(written.toString(Qt::ISODate).toStdString(), c.calibrationEndUtc);
    }
}

} // namespace
