#pragma once

#include "core/RawDataFolderScanner.h"
#include "core/RawDataListModel.h"

#include <QStringList>
#include <QTreeView>

#include <memory>

// The raw data file list lvRawData: one row per *.rec file of the RawData
// folder, its name and its last-write date and time (RawDataListModel),
// sorted by clicks on the column headers (the rules live in RawDataListSort).
// The folder is read on a thread of its own (RawDataFolderScanner): the
// window shows at once and answers while a large folder or a slow share is
// listed; the rows come when the listing is done.
//
// Columns "Name" (125 pixels, fixed) and "Date" (120, resizable between 100
// and 120); the list itself is 125 to 265 pixels wide. These sizes suit an
// 8-point font whose average character is 5 pixels wide: a wider font widens
// them alike (see scaled()). A name too long for its column loses its middle,
// so the end that tells recordings apart stays in view. Several rows can be
// selected, a click selects the whole row, and nothing is edited in place.
class RawDataFileList : public QTreeView
{
    Q_OBJECT

public:
    static constexpr int kNameWidth = 125;
    static constexpr int kDateWidth = 120;
    static constexpr int kDateMinimumWidth = 100;
    static constexpr int kListMinimumWidth = 125;
    static constexpr int kListMaximumWidth = 265;

    explicit RawDataFileList(QWidget *parent = nullptr);
    ~RawDataFileList() override;

    // A size of the list in pixels for this list's font.
    int scaled(int pixels) const;

    // Start: lists the folder (no trailing separator) from now on. Its files
    // come in the order of the last sort: newest first, unless a header was
    // clicked meanwhile. A missing or empty folder lists nothing, silently.
    void listFolder(const QString &folder);
    // Refresh: the folder listed anew; its files replace the rows, newest
    // first, the Date header marked descending.
    void refresh();
    // A listing of the whole folder is under way (filled() follows).
    bool isFilling() const;

    // The folder may have changed. Recordings new to it join the list where
    // its last sort puts them; recordings gone leave it; the rows there keep
    // their order and selection. What went is told through statusMessage,
    // and so is a folder that went missing (its rows leave) or cannot be read
    // (they stay). Looks in the background; calls while a look is under way
    // become one more look.
    void folderMayHaveChanged();

    // A click on header column 0 (Name) or 1 (Date). The selection stays.
    void columnClick(int column);

    // The file names of the selected rows, top to bottom, as the folder gave
    // them: a name that is no valid UTF-8 keeps its bytes (FileNameBytes.h)
    // and shows with U+FFFD in its row.
    QStringList selectedFileNames() const;
    // Every file name, top to bottom, likewise.
    QStringList fileNames() const;

    const RawDataListSort &sortState() const { return m_model->sortState(); }

signals:
    // The rows of a whole listing (start, Refresh) are shown.
    void filled();
    // A word for the status bar about what happened to the folder.
    void statusMessage(const QString &text);

private:
    void listWhole();
    void apply(RawDataFolderScanner::Report report);
    void showMarkers();
    void keepWidthsInLimits(int column, int oldSize, int newSize);

    RawDataListModel *m_model;
    QString m_folder;
    std::unique_ptr<RawDataFolderScanner> m_scanner;
    bool m_initialSortOnFill = false;
    bool m_folderTold = false;   // the status bar said the folder went missing or could not be read
};
