#pragma once

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace common::test {

// Root opens any file or device whatever its mode and however another
// program holds it. A test that needs to be refused runs itself once more as
// an ordinary user (nobody) and expects that run to pass. Returns false when
// that is not possible here (no runuser, or the user may not run the test
// program from where it lies).
inline bool runTestAgainAsOrdinaryUser()
{
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess again;
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(QStringLiteral("runuser"),
                {"-u", "nobody", "--", QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    if (!again.waitForStarted(5000))
        return false;
    EXPECT_TRUE(again.waitForFinished(30000));
    const QByteArray output = again.readAll();
    if (output.contains("failed to execute"))
        return false;
    EXPECT_EQ(again.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return true;
}

} // namespace common::test
