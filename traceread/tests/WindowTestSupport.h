#pragma once

#include "common/RecordingMessageSink.h"
#include "ui/RawDataChart.h"
#include "ui/RawDataFileList.h"
#include "ui/RawDataStatusBar.h"
#include "ui/TfrmRawTracereader.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// The named child of a dialog or window.
template <typename T>
T *childOf(const QWidget *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A size of the file list given for an 8-point font with 5-pixel characters,
// widened as the list's own font is wider.
inline int listPixels(const QWidget *list, int designPixels)
{
    const double factor = std::max(1.0, list->fontMetrics().averageCharWidth() / 5.0);
    return int(std::lround(designPixels * factor));
}

// Acts on the next modal dialog of type Dialog as soon as it shows (call
// before the command that opens it). A dialog still open a few seconds later
// is rejected, so a test fails instead of hanging.
template <typename Dialog>
void whenModalShows(std::function<void(Dialog *)> act)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(5);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, started, act] {
        if (auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            poll->stop();
            act(dialog);
            if (QApplication::activeModalWidget() == dialog) {
                QTimer::singleShot(5000, dialog, [dialog] {
                    ADD_FAILURE() << "the dialog was still open";
                    dialog->reject();
                });
            }
        } else if (started->elapsed() > 5000) {
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "no dialog showed";
        }
    });
    poll->start();
}

// A main window with recorded operator messages and a folder for raw data files.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        window = std::make_unique<TfrmRawTracereader>();
    }

    void TearDown() override { window.reset(); }

    // Writes a file into the folder; a valid lastWrite becomes its date.
    QString writeFile(const QString &name, const QByteArray &content, const QDateTime &lastWrite = {})
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.flush();
        if (lastWrite.isValid()) {
            EXPECT_TRUE(file.setFileTime(lastWrite, QFileDevice::FileModificationTime));
        }
        return path;
    }

    // A new window that lists the folder, once its list is filled.
    void reopenOnFolder()
    {
        window = std::make_unique<TfrmRawTracereader>(folder.path());
        waitUntilListed();
    }

    // Until the list has shown the last listing of its whole folder asked for.
    void waitUntilListed() const
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->rawDataList()->isFilling(); }, 10000));
    }

    // The texts of a column of the file list, top to bottom.
    QStringList listTexts(int column) const
    {
        const QAbstractItemModel *rows = window->rawDataList()->model();
        QStringList texts;
        for (int row = 0; row < rows->rowCount(); ++row)
            texts << rows->index(row, column).data().toString();
        return texts;
    }

    // Selects the rows whose name shows as one of names, and no other.
    void selectRows(const QStringList &names) const
    {
        RawDataFileList *list = window->rawDataList();
        list->clearSelection();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex name = list->model()->index(row, 0);
            if (names.contains(name.data().toString()))
                list->selectionModel()->select(name, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // n lines "time<TAB>signal", times from start in steps of one minute.
    static QByteArray recLines(int n, double start, double signalBase)
    {
        QByteArray text;
        for (int i = 0; i < n; ++i)
            text += QByteArray::number(start + i / 1440.0, 'f', 8) + '\t' + QByteArray::number(signalBase + i) + "\r\n";
        return text;
    }

    // count points one minute apart from 15 December 2026, signals from signalAt.
    template <typename Signal>
    static RawSeries minuteSeries(int count, Signal signalAt)
    {
        RawSeries series;
        for (int i = 0; i < count; ++i) {
            series.times.push_back(46371.0 + i / 1440.0);
            series.signalValues.push_back(signalAt(i));
        }
        return series;
    }

    // Shows the window with the series drawn.
    void showWithSeries(RawSeries series)
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        chart()->setSeries(std::move(series));
    }

    template <typename T>
    T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QToolButton *button(const char *name) const { return child<QToolButton>(name); }
    QAction *action(const char *name) const { return child<QAction>(name); }
    RawDataChart *chart() const { return window->chart(); }
    RawDataStatusBar *statusBar() const { return window->statusBarPro(); }

    common::RecordingMessageSink messages;
    QTemporaryDir folder;
    std::unique_ptr<TfrmRawTracereader> window;
};
