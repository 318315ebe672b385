/*
 * Checks the table model that shows recordings by name and date, together with a real
 * QItemSelectionModel attached to it. Files enter as a whole listing or as additions, leave by
 * name, and are reordered by header clicks; after such a step a test reads back the row order and,
 * where it matters, the selected names. The helpers find rows by their shown name, so they work
 * whatever the order is. The tests run under en_US, since date texts and name collation depend on
 * the default locale.
 */
#include "core/RawDataListModel.h"

#include "common/core/FileNameBytes.h"

#include <QItemSelectionModel>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Files dated one hour apart on 15 December 2026 (local time), in the order given.
std::vector<RawDataFileInfo> filesAt(const std::vector<std::pair<const char *, int>> &namesAndHours)
{
    // The five seconds keep the times off midnight, whose text would be the date alone. Two names
    // given the same hour get equal dates, which is how a tie is made.
    std::vector<RawDataFileInfo> files;
    for (const auto &[name, hour] : namesAndHours)
        files.push_back({QString::fromUtf8(name), QDateTime(QDate(2026, 12, 15), QTime(hour, 0, 5)).toUTC()});
    return files;
}

class RawDataListModelTest : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLatin1String("en_US"))); }
    void TearDown() override { QLocale::setDefault(m_saved); }

    QStringList selectedNames() const
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (selection.isRowSelected(row))
                names << model.index(row, 0).data().toString();
        }
        return names;
    }

    void select(const QString &name)
    {
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.index(row, 0).data().toString() == name)
                selection.select(model.index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    RawDataListModel model;
    // Declared after the model, so it is built on a finished model and destroyed before it.
    QItemSelectionModel selection{&model};

private:
    // Takes the default locale when the fixture is built, which is before SetUp() changes it.
    QLocale m_saved;
};

TEST_F(RawDataListModelTest, RowsShowNameAndLocalDateAndHoldTheNameAsGiven)
{
    std::vector<RawDataFileInfo> files = filesAt({{"b.rec", 9}});
    files.push_back({common::fileNameFromBytes("caf\xe9.rec"), QDateTime(QDate(2026, 12, 16), QTime(0, 0)).toUTC()});
    files.push_back({QStringLiteral("undated.rec"), QDateTime()});
    // Put in as b, caf, undated; newest first makes caf (16 December) row 0 and b row 1, and the
    // file without a date comes last.
    model.replaceFiles(files, true);

    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral(u"caf\ufffd.rec"));
    // The byte E9 is no valid UTF-8 here, so the shown text has U+FFFD in its place. The role must
    // give the name exactly as it came in, because the shown text no longer tells such names
    // apart.
    EXPECT_EQ(model.index(0, 0).data(RawDataListModel::kFileNameRole).toString(), common::fileNameFromBytes("caf\xe9.rec"));
    // Midnight in local time gives the date without a time; the conversion to UTC on the way in
    // must not shift it.
    EXPECT_EQ(model.index(0, 1).data().toString(), "12/16/26");
    EXPECT_EQ(model.index(1, 1).data().toString(), "12/15/26 9:00:05 AM");
    EXPECT_EQ(model.index(2, 0).data().toString(), "undated.rec");
    EXPECT_EQ(model.index(2, 1).data().toString(), "");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Date");
    EXPECT_FALSE(model.index(0, 0).flags() & Qt::ItemIsEditable);
}

// A selection is held by the view's selection model through persistent
// indexes: it must stay on the same files whatever the rows do.
TEST_F(RawDataListModelTest, SortsAdditionsAndRemovalsKeepTheSelectionOnItsFiles)
{
    model.replaceFiles(filesAt({{"c.rec", 9}, {"a.rec", 11}, {"d.rec", 8}, {"b.rec", 10}}), false);
    EXPECT_EQ(model.fileNames(), QStringList({"a.rec", "b.rec", "c.rec", "d.rec"}));   // newest first
    select("b.rec");
    select("d.rec");
    // NoUpdate moves the current index to b.rec without touching the two selected rows.
    selection.setCurrentIndex(model.index(1, 0), QItemSelectionModel::NoUpdate);

    model.columnClick(RawDataListSort::kDateColumn);   // oldest first
    EXPECT_EQ(model.fileNames(), QStringList({"d.rec", "c.rec", "b.rec", "a.rec"}));
    EXPECT_EQ(selectedNames(), QStringList({"d.rec", "b.rec"}));
    EXPECT_EQ(selection.currentIndex().data().toString(), "b.rec");

    // Three new files, one of them the oldest of all.
    model.addFiles(filesAt({{"e.rec", 12}, {"f.rec", 7}, {"g.rec", 10}}));
    // g.rec has the same hour as b.rec and goes after it: among equal dates the newcomer comes
    // last.
    EXPECT_EQ(model.fileNames(), QStringList({"f.rec", "d.rec", "c.rec", "b.rec", "g.rec", "a.rec", "e.rec"}));
    EXPECT_EQ(selectedNames(), QStringList({"d.rec", "b.rec"}));
    EXPECT_EQ(selection.currentIndex().data().toString(), "b.rec");

    // x.rec is not listed, so two of the three names count. d.rec was selected and takes its
    // selection with it.
    EXPECT_EQ(model.removeFiles({QStringLiteral("d.rec"), QStringLiteral("e.rec"), QStringLiteral("x.rec")}), 2);
    EXPECT_EQ(model.fileNames(), QStringList({"f.rec", "c.rec", "b.rec", "g.rec", "a.rec"}));
    EXPECT_EQ(selectedNames(), QStringList({"b.rec"}));
    EXPECT_EQ(selection.currentIndex().data().toString(), "b.rec");
    EXPECT_EQ(model.removeFiles({QStringLiteral("x.rec")}), 0);

    model.columnClick(RawDataListSort::kNameColumn);   // after a Date click: descending
    EXPECT_EQ(model.fileNames(), QStringList({"g.rec", "f.rec", "c.rec", "b.rec", "a.rec"}));
    EXPECT_EQ(selectedNames(), QStringList({"b.rec"}));

    // A whole listing replaces every row: newest first again, nothing selected.
    model.replaceFiles(filesAt({{"x.rec", 9}, {"y.rec", 10}}), true);
    EXPECT_EQ(model.fileNames(), QStringList({"y.rec", "x.rec"}));
    EXPECT_EQ(model.sortState().dateMarker(), RawDataListSort::Marker::Descending);
    EXPECT_TRUE(selectedNames().isEmpty());
}

TEST_F(RawDataListModelTest, AWholeListingComesInTheOrderOfTheLastSortUnlessSortedAnew)
{
    model.columnClick(RawDataListSort::kNameColumn);   // before any row, as a click while the folder is read
    // With false the sort chosen by the click holds, although no row existed then. With true
    // below, the hours decide again: b (10), c (9), a (8).
    model.replaceFiles(filesAt({{"c.rec", 9}, {"a.rec", 8}, {"b.rec", 10}}), false);
    EXPECT_EQ(model.fileNames(), QStringList({"a.rec", "b.rec", "c.rec"}));
    EXPECT_EQ(model.sortState().nameMarker(), RawDataListSort::Marker::Ascending);
    model.replaceFiles(filesAt({{"c.rec", 9}, {"a.rec", 8}, {"b.rec", 10}}), true);
    EXPECT_EQ(model.fileNames(), QStringList({"b.rec", "c.rec", "a.rec"}));
    EXPECT_EQ(model.sortState().nameMarker(), RawDataListSort::Marker::None);
}

// Files scattered over the list, many at once (more than a few runs of rows).
TEST_F(RawDataListModelTest, ManyScatteredFilesJoinAndLeaveAtOnceKeepingTheSelection)
{
    std::vector<RawDataFileInfo> listed;
    std::vector<RawDataFileInfo> added;
    QStringList expected;
    // Even numbers are listed first and odd ones added later, one minute apart, so each of the 20
    // new files lands in a place of its own: 37 between 38 and 36, 39 above 38.
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("%1.rec").arg(i, 2, 10, QLatin1Char('0'));
        (i % 2 == 0 ? listed : added).push_back({name, QDateTime(QDate(2026, 12, 15), QTime(0, 0)).addSecs(60 * i).toUTC()});
        expected.prepend(name);   // newest first
    }
    model.replaceFiles(listed, true);
    select(QStringLiteral("10.rec"));
    model.addFiles(added);
    EXPECT_EQ(model.fileNames(), expected);
    EXPECT_EQ(selectedNames(), QStringList({"10.rec"}));

    QSet<QString> leaving;
    for (const RawDataFileInfo &file : listed)
        leaving.insert(file.name);
    // Keeping 10.rec leaves 19 of the 20 listed files to go, from both sides of the selected row.
    leaving.remove(QStringLiteral("10.rec"));
    EXPECT_EQ(model.removeFiles(leaving), 19);
    QStringList left;
    for (const RawDataFileInfo &file : added)
        left.prepend(file.name);
    // Newest first, 10.rec belongs between 11.rec and 09.rec, so it goes in at the index of
    // 09.rec.
    left.insert(left.indexOf(QStringLiteral("09.rec")), QStringLiteral("10.rec"));
    EXPECT_EQ(model.fileNames(), left);
    EXPECT_EQ(selectedNames(), QStringList({"10.rec"}));
}

} // namespace
