/*
 * Runs the fuzzers' check functions over stored corpus files: each test passes a folder and a
 * check to one helper, which feeds it the whole content of each file in name order.
 */
#include "CbConfigFuzzCheck.h"
#include "SetupFileFuzzCheck.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Every file a fuzzer kept stays checked on every test run.
void replayCorpus(const QString &folder, QString (*check)(const QByteArray &))
{
    const QDir corpus(folder);
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    // Without this a wrong or empty folder would pass, since the loop would check nothing.
    ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
    for (const QString &name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(check(file.readAll()).toStdString(), "") << name.toStdString();
    }
}

TEST(RigsheetFuzzCorpus, EveryCorpusFileHoldsTheRules)
{
    replayCorpus(QStringLiteral(RIGSHEET_FUZZ_CORPUS_DIR), rigsheet::checkSetupFileInput);
}

TEST(RigsheetFuzzCorpus, EveryCbConfigCorpusFileHoldsTheRules)
{
    replayCorpus(QStringLiteral(RIGSHEET_CB_FUZZ_CORPUS_DIR), rigsheet::checkCbConfigInput);
}

} // namespace
