/*
 * Hands the files of the corpus folder, in name order, to checkRecReaderInput and reports a
 * failure under the file's name.
 */
#include "RecReaderFuzzCheck.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Every file the fuzzer kept stays checked on every test run.
TEST(TracereadFuzzCorpus, EveryCorpusFileIsReadAlikeByEveryWay)
{
    const QDir corpus(QStringLiteral(TRACEREAD_FUZZ_CORPUS_DIR));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    // Without this, an empty or missing folder would pass with nothing checked.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(traceread::checkRecReaderInput(file.readAll()).toStdString(), "") << name.toStdString();
    }
}

} // namespace
