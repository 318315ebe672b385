/*
 * Checks that RawDataDrop::of turns dropped URLs into paths in the order dropped, or into a
 * refusal text with no paths. One misfit among good files refuses them all, and the text names it;
 * an empty drop gets the same text without a name.
 */
#include "core/RawDataDrop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RawDataDrop, RecFilesAreTakenInTheOrderDroppedAnythingElseRefusesTheWholeDrop)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    // A folder whose name fits *.rec, so the refusal below cannot rest on the name. b.rec and
    // A.REC are not created, yet both are taken.
    ASSERT_TRUE(dir.mkdir(QStringLiteral("old.rec")));
    auto file = [&dir](const char *name) { return QUrl::fromLocalFile(dir.filePath(QLatin1String(name))); };

    const RawDataDrop taken = RawDataDrop::of({file("b.rec"), file("A.REC")});
    EXPECT_TRUE(taken.refusal.isEmpty());
    EXPECT_EQ(taken.paths, QStringList({dir.filePath("b.rec"), dir.filePath("A.REC")}));

    const std::pair<QList<QUrl>, const char *> refused[] = {
        {{file("a.rec"), file("notes.txt")}, "notes.txt"},
        {{file("old.rec")}, "old.rec"},
        {{QUrl(QStringLiteral("https://example.org/run.rec"))}, "https://example.org/run.rec"},
    };
    for (const auto &[urls, named] : refused) {
        const RawDataDrop drop = RawDataDrop::of(urls);
        EXPECT_TRUE(drop.paths.isEmpty()) << named;
        EXPECT_EQ(drop.refusal,
                  QStringLiteral("Only raw data files (*.rec) can be dropped here; \"%1\" is not one.").arg(named));
    }
    EXPECT_EQ(RawDataDrop::of({}).refusal, "Only raw data files (*.rec) can be dropped here.");
}

} // namespace
